// VORTEN plot views: the window of one result plot.
#include "plots/view/PlotForm.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"
#include "base/view/UiProvider.h"
#include "plots/PlotModel.h"
#include "plots/view/ActiveLinesDialog.h"
#include "plots/view/AxisRangesDialog.h"
#include "plots/view/GraphCaptionDialog.h"
#include "plots/view/LineNamesDialog.h"
#include "plots/view/SaveAttributesDialog.h"

namespace vorten {

// ---------------------------------------------------------------------------------------
// The drawing surface: the plot from a cached picture, with the zoom rectangle over it
// while the mouse drags one, so the plot is not redrawn while the mouse moves.

class TPlotCanvas : public QWidget {
public:
  // The canvas is a child of the form and is put into its layout by the constructor. Mouse
  // tracking makes mouseMoveEvent arrive without a pressed button, so the coordinate read-out
  // follows the cursor. StrongFocus lets the pan and zoom keys reach keyPressEvent. The
  // opaque-paint attribute fits paintEvent, which covers the whole widget with the cached picture.
  explicit TPlotCanvas(TPlotForm& form) : QWidget(&form), fForm(form) {
    setObjectName(QStringLiteral("PaintBox"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
  }

  // Only this marks the cache stale, so the next paint calls DrawPlot again; a plain update() just
  // copies the cache and draws the zoom rectangle on top.
  void Invalidate() {
    fDirty = true;
    update();
  }

  // Drag state: ZoomOrigin is the press point, which mousePressEvent has already checked lies in
  // the graph area; MovePoint is the current corner, clamped to the graph area so the rectangle
  // never leaves it.
  bool Zooming = false;
  QPoint ZoomOrigin;
  QPoint MovePoint;

protected:
  // The cache is kept in device pixels: an 800×600 widget at ratio 1.5 gives a 1200×900 pixmap
  // tagged with ratio 1.5, so drawPixmap at (0,0) covers exactly the widget. A size mismatch
  // (resize, another screen) forces a redraw even when the cache is not dirty.
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (fDirty || fCache.size() != pixels) {
      fCache = QPixmap(pixels);
      fCache.setDevicePixelRatio(ratio);
      fCache.fill(Qt::white);
      QPainter painter(&fCache);
      // The draw area is a copy, so the painter pointer set here lives only for this paint and is
      // never stored in the form.
      TDrawArea area = fForm.fDrawWindow;
      area.Canvas = &painter;
      DrawPlot(fForm.Plot(), fForm.LogicBounds(), area);
      fDirty = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, fCache);
    // The rectangle is normalised because the drag may run in any direction from the origin; the
    // cosmetic pen stays one device pixel wide at any scale.
    if (Zooming) {
      QPen pen(Qt::black, 1, Qt::DotLine);
      pen.setCosmetic(true);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(ZoomOrigin, MovePoint).normalized());
    }
  }

  // The legend keeps its own place (PlaceLegend): docked, or where the user put it.
  void resizeEvent(QResizeEvent*) override { fForm.Relayout(false); }

  // The canvas takes the focus on any press, but presses outside the graph area do nothing else.
  // Left starts a zoom drag, right zooms out around the point pressed.
  void mousePressEvent(QMouseEvent* event) override {
    setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    const TPixelRect& ga = fForm.DrawWindow().GraphArea;
    // Both edges of the graph area count as inside.
    const bool inside = at.x() >= ga.Left && at.x() <= ga.Right && at.y() >= ga.Top && at.y() <= ga.Bottom;
    if (!inside) return;
    if (event->button() == Qt::LeftButton) {
      Zooming = true;
      ZoomOrigin = MovePoint = at;
    } else if (event->button() == Qt::RightButton) {
      fForm.ZoomOutAt(at);
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    // The read-out updates on every move, dragging or not.
    fForm.ReadOut(at);
    if (Zooming) {
      MovePoint = fForm.ClampToGraph(at);
      update();
    }
  }

  // Only the left button that started a drag ends it. ZoomToPixels gets the raw release point and
  // clamps it itself; update() removes the rectangle even when that zoom changes nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!Zooming || event->button() != Qt::LeftButton) return;
    Zooming = false;
    fForm.ZoomToPixels(ZoomOrigin, event->position().toPoint());
    update();
  }

  // Handled keys are accepted; any other key goes to QWidget so it can propagate as usual.
  void keyPressEvent(QKeyEvent* event) override {
    // Pan steps of a tenth of the view; up is towards the top edge of the graph, which is
    // the smaller y of a depth plot and the larger y otherwise.
    const double up = fForm.Plot().XOnTop ? -0.1 : 0.1;
    switch (event->key()) {
      case Qt::Key_Plus:
      case Qt::Key_Equal:
        fForm.ZoomInCentre();
        break;
      case Qt::Key_Minus:
        fForm.ZoomOutCentre();
        break;
      case Qt::Key_Home:
        fForm.ShowWholeRange();
        break;
      case Qt::Key_Left:
        fForm.PanBy(-0.1, 0);
        break;
      case Qt::Key_Right:
        fForm.PanBy(0.1, 0);
        break;
      case Qt::Key_Up:
        fForm.PanBy(0, up);
        break;
      case Qt::Key_Down:
        fForm.PanBy(0, -up);
        break;
      default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
  }

private:
  // The canvas reads the form's draw window, plot and bounds on each paint and sends every zoom,
  // pan and read-out back to the form.
  TPlotForm& fForm;
  QPixmap fCache;
  // Starts true, so the first paint always draws the plot.
  bool fDirty = true;
};

// ---------------------------------------------------------------------------------------

namespace {

// The legend's font size at design, in points (the plot's LegendFont).
constexpr int kLegendDesignPoints = 11;

// The curve name exactly as stored, untrimmed; UpdateLegendTexts trims it only for visible curves.
QString Name(const TLine& line) { return QString::fromStdString(line.LineName()); }

// A curve's name as a menu entry: an "&" in it is shown, not taken as an access key.
QString MenuText(const TLine& line) { return Name(line).replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The data of a legend entry beside its text and colour.
constexpr int kCurveRole = Qt::UserRole;        // the curve's index in the plot
// Set by UpdateLegendTexts; the delegate draws the line sample only when this is true.
constexpr int kVisibleRole = Qt::UserRole + 1;  // the curve is drawn

// WCAG contrast of two colours.
double Contrast(const QColor& a, const QColor& b) {
  // Relative luminance from sRGB channels in 0..1, linearised piecewise: white gives 1.0 and black
  // gives 0.
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  // The order of the colours does not matter; the result runs from 1 (same luminance) to 21 (black
  // on white: 1.05 / 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A legend entry: the curve's line with its marker (when the curve is drawn), then its
// name in its colour. The entry chosen is marked in the palette's highlight colours, its
// text in black or white instead when the palette's own pair reads poorly.
class TLegendDelegate : public QStyledItemDelegate {
public:
  // The plot is held by reference, so WidthLine and Markers are read at each paint and changes
  // show on the next repaint without a new delegate.
  TLegendDelegate(const TGraphPlot& plot, QObject* parent) : QStyledItemDelegate(parent), fPlot(plot) {}

  /// The sample's length and the room before the name, in pixels at the legend's resolution.
  static int SampleLength(int pixelsPerInch) { return pixelsPerInch / 4; }
  // At 96 ppi the sample is 24 pixels long and the text starts at 4 + 24 + 6 = 34 pixels.
  static int TextLeft(int pixelsPerInch) { return 4 + SampleLength(pixelsPerInch) + 6; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    // Without a widget the screen's assumed resolution is used for the sample and the text offset.
    const int ppi = option.widget ? option.widget->logicalDpiX() : kScreenPixelsPerInch;
    // The curve colour comes from the item's foreground brush, which RebuildEntries sets.
    const QColor colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
    painter->save();
    // Each row is first cleared to the palette's Base colour, so the style's own selection
    // background never shows.
    painter->fillRect(r, option.palette.color(QPalette::Base));
    if (index.data(kVisibleRole).toBool()) {
      // The pen is the plot's line width, held to at most a quarter of the row height and at least
      // 1: WidthLine 10 in a 20-pixel row draws 5 wide.
      const int pen = std::max(1, std::min(fPlot.WidthLine, r.height() / 4));
      // The sample starts 4 pixels in, centred vertically, and gets markers when the plot's
      // Markers setting is above zero.
      DrawLineSample(*painter, QPoint(r.left() + 4, r.center().y()), SampleLength(ppi), index.data(kCurveRole).toInt(),
                     colour, pen, ppi, ppi, fPlot.Markers > 0, true);
    }
    const QRect text = r.adjusted(TextLeft(ppi), 0, 0, 0);
    QColor ink = colour;
    // Only the text part of a selected row is highlighted, starting 3 pixels left of the text. The
    // active or inactive colour group is chosen the way the window's focus state dictates.
    if (option.state & QStyle::State_Selected) {
      const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
      const QColor background = option.palette.color(group, QPalette::Highlight);
      ink = option.palette.color(group, QPalette::HighlightedText);
      // Below the 4.5 contrast ratio the palette's highlighted-text colour is replaced by black or
      // white, whichever contrasts more with the highlight.
      if (Contrast(ink, background) < 4.5)
        ink =
            Contrast(Qt::black, background) >= Contrast(Qt::white, background) ? QColor(Qt::black) : QColor(Qt::white);
      painter->fillRect(text.adjusted(-3, 0, 0, 0), background);
    }
    painter->setFont(option.font);
    painter->setPen(ink);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

private:
  const TGraphPlot& fPlot;
};

}  // namespace

// Current and maximal bounds both start at the given bounds; the maximal ones limit zoom and pan
// and are what Home restores. The order below matters. The legend is a child of the canvas so it
// floats over the plot. The menu must exist before RebuildEntries adds curve actions to it. The
// resolution and LegendFont are set before SetupLegend uses them. Relayout(true) docks the legend
// once the window has its size.
TPlotForm::TPlotForm(TGraphPlot& plot, const TFloatRect& bounds, QWidget* parent)
    : QWidget(parent), fPlot(plot), fLogicBounds(bounds), fMaxLogicBounds(bounds) {
  setObjectName(QStringLiteral("PlotForm"));
  setWindowTitle(QString::fromStdString(plot.Caption));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);

  fCanvas = new TPlotCanvas(*this);
  fLegend = new QListWidget(fCanvas);
  fLegend->setObjectName(QStringLiteral("Legend"));
  fLegend->setFrameShape(QFrame::Box);
  fLegend->setLineWidth(1);
  fLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fLegend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fLegend->setSelectionMode(QAbstractItemView::SingleSelection);
  fLegend->setUniformItemSizes(true);
  // White like the window; the entry chosen keeps the palette's highlight colours.
  QPalette legendColours = white;
  legendColours.setColor(QPalette::Base, Qt::white);
  fLegend->setPalette(legendColours);
  fLegend->setItemDelegate(new TLegendDelegate(fPlot, fLegend));
  // Two filters: the viewport gets the mouse events that drag the legend, the list itself the keys
  // that toggle a curve.
  fLegend->viewport()->installEventFilter(this);
  fLegend->installEventFilter(this);
  // Rows list only active curves, so the row is mapped to the plot's curve index through
  // fLegendCurves.
  connect(fLegend, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = fLegend->row(item);
    if (row >= 0) ToggleLineVisible(fLegendCurves[static_cast<std::size_t>(row)]);
  });

  fMenuBar = new QMenuBar(this);
  BuildMenu();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(fMenuBar);
  layout->addWidget(fCanvas, 1);
  // Focus given to the form goes to the canvas, where the zoom and pan keys are handled.
  setFocusProxy(fCanvas);

  fDrawWindow.PixelsPerInchX = fCanvas->logicalDpiX();
  fDrawWindow.PixelsPerInchY = fCanvas->logicalDpiY();
  fPlot.LegendFont = kLegendDesignPoints;
  RebuildEntries();
  SetupLegend();
  resize(800, 600);
  Relayout(true);
}

// Destroying the form without a close event still reports the closing once.
TPlotForm::~TPlotForm() { NotifyClosed(); }

QWidget* TPlotForm::Canvas() const { return fCanvas; }

// The callback is moved out and the member cleared before the call, so it runs at most once. A
// nested NotifyClosed from the callback, or from the destructor after a close event, finds it
// empty. The explicit nullptr is needed because a moved-from std::function is in an unspecified
// state.
void TPlotForm::NotifyClosed() {
  if (!fOnClosed) return;
  const std::function<void()> onClosed = std::move(fOnClosed);
  fOnClosed = nullptr;
  onClosed();
}

void TPlotForm::closeEvent(QCloseEvent* event) {
  // The close is never refused; the callback hears of it before the window goes.
  event->accept();
  NotifyClosed();
}

// ---------------------------------------------------------------------------------------
// The plot menu

void TPlotForm::BuildMenu() {
  fPlotMenu = fMenuBar->addMenu(tr("&Plot"));
  fPlotMenu->setObjectName(QStringLiteral("PlotMenu"));
  // Visibility and check marks are set from the plot each time the menu opens, not kept in step as
  // settings change.
  connect(fPlotMenu, &QMenu::aboutToShow, this, [this] { RefreshMenu(); });

  // Every action gets an object name (RefreshMenu finds the toggles by it) and a triggered handler
  // bound to the form.
  const auto add = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  // These four are checkable; RefreshMenu sets their state from the plot.
  add(fPlotMenu, "PlotLegend", tr("Show &Legend"), [this] { ToggleLegend(); })->setCheckable(true);
  add(fPlotMenu, "PlotSoilLayer", tr("Show Soil La&yer"), [this] { ToggleSoilLayer(); })->setCheckable(true);
  add(fPlotMenu, "ShowWallGeometry", tr("Show &Wall Geometry"), [this] { ToggleWall(); })->setCheckable(true);
  add(fPlotMenu, "PlotCapacities", tr("Show Capaci&ties"), [this] { ToggleCapacities(); })->setCheckable(true);

  fMarkersMenu = fPlotMenu->addMenu(tr("Show &Markers"));
  fMarkersMenu->menuAction()->setObjectName(QStringLiteral("PlotMarkers"));
  auto* markers = new QActionGroup(fMarkersMenu);
  // ExclusiveOptional allows at most one checked entry but also none, which is what the menu shows
  // when Markers holds a value not listed here.
  markers->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  const std::pair<int, QString> markerChoices[] = {{0, tr("&Never")},
                                                   {1, tr("Every &Increment")},
                                                   {2, tr("Every &2 Increments")},
                                                   {3, tr("Every &3 Increments")},
                                                   {5, tr("Every &5 Increments")},
                                                   {10, tr("Every &10 Increments")}};
  for (const auto& [tag, caption] : markerChoices) {
    // The empty name passed to add is replaced at once, giving names such as "Mark5" for every
    // five increments.
    QAction* action = add(fMarkersMenu, "", caption, [this, tag = tag] { SetMarkers(tag); });
    action->setObjectName(QStringLiteral("Mark%1").arg(tag));
    action->setData(tag);
    action->setCheckable(true);
    markers->addAction(action);
  }
  connect(fMarkersMenu, &QMenu::aboutToShow, this, [this] {
    // The entry whose data equals the plot's Markers is checked each time the submenu opens.
    for (QAction* action : fMarkersMenu->actions()) action->setChecked(action->data().toInt() == fPlot.Markers);
  });

  QMenu* fontSize = fPlotMenu->addMenu(tr("&Font Size"));
  fontSize->menuAction()->setObjectName(QStringLiteral("FontSize"));
  // Font tags are tenths of the default size; SetupLegend multiplies by them, so 15 with
  // LegendFont 11 gives 15 × 11 / 10 = 16 points.
  const std::pair<int, QString> fontChoices[] = {{10, tr("&Default")},    {15, tr("1.5 * Default")},
                                                 {20, tr("2 * Default")}, {25, tr("2.5 * Default")},
                                                 {30, tr("3 * Default")}, {40, tr("4 * Default")}};
  for (const auto& [tag, caption] : fontChoices)
    add(fontSize, "", caption, [this, tag = tag] { SetFontSize(tag); })->setData(tag);

  QMenu* lineWidth = fPlotMenu->addMenu(tr("Line Wi&dth"));
  lineWidth->menuAction()->setObjectName(QStringLiteral("LineWidth"));
  // Width tags are stored directly as the plot's WidthLine.
  const std::pair<int, QString> widthChoices[] = {{1, tr("&Default")},
                                                  {2, tr("2 * Default")},
                                                  {4, tr("4 * Default")},
                                                  {6, tr("6 * Default")},
                                                  {10, tr("10 * Default")}};
  for (const auto& [tag, caption] : widthChoices)
    add(lineWidth, "", caption, [this, tag = tag] { SetLineWidth(tag); })->setData(tag);

  add(fPlotMenu, "PlotCaption", tr("G&raph Title"), [this] { EditGraphTitle(); });
  add(fPlotMenu, "mLineName", tr("&Edit Legend"), [this] { EditLegend(); });
  add(fPlotMenu, "ActiveGraphs", tr("&Active Curves"), [this] { EditActiveCurves(); });
  fPlotMenu->addSeparator();

  // Zooming from the keyboard; the keys themselves are handled by the drawing surface.
  add(fPlotMenu, "ZoomIn", tr("Zoom &In") + QStringLiteral("\t+"), [this] { ZoomInCentre(); });
  add(fPlotMenu, "ZoomOut", tr("Zoom &Out") + QStringLiteral("\t-"), [this] { ZoomOutCentre(); });
  add(fPlotMenu, "WholeRange", tr("W&hole Plot") + QStringLiteral("\tHome"), [this] { ShowWholeRange(); });
  add(fPlotMenu, "AxisRanges", tr("A&xis Ranges..."), [this] { EditAxisRanges(); });
  fPlotMenu->addSeparator();

  // Actions added to the form with this context fire only while the focus is inside this window,
  // so each open plot answers its own keys.
  const auto scoped = [this](QAction* action, const QKeySequence& keys) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  };
  add(fPlotMenu, "PlotPrint", tr("&Print..."), [this] { Print(); });
  add(fPlotMenu, "PlotPage", tr("Pa&ge Setup"), [this] { PageSetup(); });
  add(fPlotMenu, "PlotSave", tr("&Save To Disk..."), [this] { SaveToDisk(); });
  // The standard Copy key copies the picture of the window that has the focus.
  scoped(add(fPlotMenu, "PlotCopy", tr("&Copy Picture"), [this] { CopyToClipboard(); }), QKeySequence::Copy);
  // RebuildEntries appends one checkable entry per active curve after this separator, at the end
  // of the menu.
  fCurveSeparator = fPlotMenu->addSeparator();

  // Ctrl+Z opens the plot menu.
  auto* openMenu = new QAction(this);
  // Ctrl+Z opens the plot menu in the menu bar, or as a popup at the form's top left when the bar
  // is hidden.
  scoped(openMenu, QKeySequence(Qt::CTRL | Qt::Key_Z));
  connect(openMenu, &QAction::triggered, this, [this] {
    if (fMenuBar->isVisible())
      fMenuBar->setActiveAction(fPlotMenu->menuAction());
    else
      fPlotMenu->popup(mapToGlobal(QPoint(0, 0)));
  });
}

// The actions are found by the object names given in BuildMenu; the two submenus are found by the
// names set on their menu actions.
void TPlotForm::RefreshMenu() {
  const auto action = [this](const char* name) { return fPlotMenu->findChild<QAction*>(QString::fromLatin1(name)); };
  QAction* legend = action("PlotLegend");
  // The toggles show only when the plot has something to toggle; the wall entry is enabled only
  // while soil layers are shown.
  legend->setVisible(fPlot.LineCount() > 0);
  legend->setChecked(fPlot.ShowLegend);
  QAction* layers = action("PlotSoilLayer");
  layers->setVisible(fPlot.LayerLineCount() > 0);
  layers->setChecked(fPlot.ShowLayers);
  QAction* wall = action("ShowWallGeometry");
  wall->setVisible(fPlot.WallLineCount > 0);
  wall->setEnabled(fPlot.ShowLayers);
  wall->setChecked(fPlot.ShowWall);
  QAction* capacities = action("PlotCapacities");
  capacities->setVisible(!fPlot.Capacities.Empty());
  capacities->setChecked(fPlot.ShowCapacities);
  for (const char* name : {"FontSize", "LineWidth"}) action(name)->setVisible(fPlot.ShowFontWidth);
  // Each curve entry carries its curve index as data, so its check mark follows that curve's
  // Visible flag.
  for (QAction* curve : fCurveActions) curve->setChecked(fPlot.Lines(curve->data().toInt()).Visible);
}

// The printer is made on first use and kept, so Page Setup changes carry over to later prints from
// this window.
QPrinter& TPlotForm::Printer() {
  if (!fPrinter) {
    // The page set-up of the window: a letter page with a margin of one inch all round.
    fPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fPrinter->setPageSize(QPageSize(QPageSize::Letter));
    fPrinter->setPageMargins(QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    fPrinter->setDocName(QString::fromStdString(fPlot.Caption));
  }
  return *fPrinter;
}

// ---------------------------------------------------------------------------------------
// Legend and curve entries

void TPlotForm::RebuildEntries() {
  // fLegendCurves maps legend row and curve-action position to the curve's index in the plot, in
  // plot order, active curves only.
  fLegendCurves.clear();
  for (int i = 0; i < fPlot.LineCount(); ++i)
    if (fPlot.Lines(i).Active) fLegendCurves.push_back(i);

  fLegend->clear();
  // Old curve actions are removed and deleted before the new ones are added; clear() above drops
  // the old legend rows.
  for (QAction* action : fCurveActions) {
    fPlotMenu->removeAction(action);
    delete action;
  }
  fCurveActions.clear();
  for (std::size_t k = 0; k < fLegendCurves.size(); ++k) {
    const int curve = fLegendCurves[k];
    auto* item = new QListWidgetItem(fLegend);
    // The colour is chosen by the curve's position k among the legend rows, with a default draw
    // area.
    item->setForeground(CurveColour(TDrawArea{}, fPlot.Lines(curve), static_cast<int>(k)));
    item->setData(kCurveRole, curve);
    // Row height comes from fLegendItemHeight, which SetupLegend sets before its own call of this
    // method.
    item->setSizeHint(QSize(0, fLegendItemHeight));
    QAction* action = fPlotMenu->addAction(MenuText(fPlot.Lines(curve)));
    action->setCheckable(true);
    action->setChecked(fPlot.Lines(curve).Visible);
    action->setData(curve);
    connect(action, &QAction::triggered, this, [this, curve] { ToggleLineVisible(curve); });
    fCurveActions.push_back(action);
  }
  // Texts and check marks are filled in only after the rows, actions and fLegendCurves line up one
  // to one, as UpdateLegendTexts requires.
  UpdateLegendTexts();

  // Legend sizing: the height of the entries; widened (never narrowed) to the widest text
  // after the line samples.
  fLegend->resize(fLegend->width(), static_cast<int>(fLegendCurves.size()) * fLegendItemHeight + 3);
  const QFontMetrics metrics(fLegend->font());
  const int ppi = fCanvas->logicalDpiX();
  // Width is measured as if every curve were visible, with the " *" mark, so toggling a curve
  // never makes the text overflow. At 96 ppi a 100-pixel text needs 100 + 24 + 34 = 158 pixels.
  // The floor is 21 or the current width.
  int width = std::max(fLegend->width(), 21);
  for (int row = 0; row < fLegend->count(); ++row)
    width = std::max(width, metrics.horizontalAdvance(fLegend->item(row)->text().trimmed() + QStringLiteral(" *")) +
                                ppi / 4 + TLegendDelegate::TextLeft(ppi));
  fLegend->resize(width, fLegend->height());
  // The legend shows only with curves, with ShowLegend set and with at least one active curve.
  fLegend->setVisible(fPlot.LineCount() > 0 && fPlot.ShowLegend && !fLegendCurves.empty());
  PlaceLegend();
}

// A visible curve's name is trimmed and marked with " *"; a hidden one shows its name as stored.
// The menu copy escapes "&".
void TPlotForm::UpdateLegendTexts() {
  for (std::size_t k = 0; k < fLegendCurves.size(); ++k) {
    const TLine& line = fPlot.Lines(fLegendCurves[k]);
    const QString name = Name(line);
    QListWidgetItem* item = fLegend->item(static_cast<int>(k));
    item->setText(line.Visible ? name.trimmed() + QStringLiteral(" *") : name);
    item->setData(kVisibleRole, line.Visible);
    fCurveActions[k]->setText(MenuText(line));
    fCurveActions[k]->setChecked(line.Visible);
  }
}

void TPlotForm::SetupLegend() {
  // The family is only requested; the serif hint guides the fallback when it is missing.
  QFont font(QStringLiteral("Liberation Serif"));
  font.setStyleHint(QFont::Serif);
  // Point size is the plot's font size scaled by LegendFont tenths, at least 1: SizeFont 10 with
  // LegendFont 11 gives 11 points.
  const int points = std::max(1, fPlot.SizeFont * fPlot.LegendFont / 10);
  font.setPointSize(points);
  fLegend->setFont(font);
  // Room for the text and for a marker (a sixteenth of an inch across) with its pen.
  fLegendItemHeight = std::max(
      {points * 3 / 2, QFontMetrics(font).height() + 2, fCanvas->logicalDpiY() / 16 + 2 * fPlot.WidthLine + 2});
  // Width is reset to the minimum so the rebuild can narrow the legend after a smaller font;
  // RebuildEntries itself only widens.
  fLegend->resize(21, fLegend->height());
  RebuildEntries();
}

// A docked legend sits in the bottom-right corner of the graph area. An undocked one keeps its
// place as a fraction of the canvas: (0.5, 0.25) on 800×600 puts it at (400, 150).
void TPlotForm::PlaceLegend() {
  if (fLegendDocked) {
    const TPixelRect& ga = fDrawWindow.GraphArea;
    fLegend->move(ga.Right - fLegend->width(), ga.Bottom - fLegend->height());
  } else {
    fLegend->move(static_cast<int>(std::lround(fLegendPlace.x() * fCanvas->width())),
                  static_cast<int>(std::lround(fLegendPlace.y() * fCanvas->height())));
  }
  KeepLegendInside();
}

// Clamps the legend into the canvas. When the legend is larger than the canvas, max(0, ...) pins
// it to the top or left edge.
void TPlotForm::KeepLegendInside() {
  QPoint at = fLegend->pos();
  at.setX(std::max(0, std::min(at.x(), fCanvas->width() - fLegend->width())));
  at.setY(std::max(0, std::min(at.y(), fCanvas->height() - fLegend->height())));
  fLegend->move(at);
}

bool TPlotForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fLegend && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int row = fLegend->currentRow();
    // Space, Return or Enter toggle the curve of the current row and are consumed; without a
    // current row they go on to the list.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
      ToggleLineVisible(fLegendCurves[static_cast<std::size_t>(row)]);
      return true;
    }
  }
  if (watched == fLegend->viewport()) {
    // Dragging the legend: a press grabs it, moving carries it (never out of the window),
    // releasing drops it. The press still selects the entry under the mouse.
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        fDragLegend = true;
        // The press stores the offset from the legend's corner to the mouse and is not consumed,
        // so the list still selects the row under it; any mouse button starts the drag.
        fDragPoint = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - fLegend->pos();
        break;
      case QEvent::MouseMove:
        if (fDragLegend) {
          // Both positions are taken relative to the same offset, so the legend follows the mouse
          // while the canvas itself stays put.
          fLegend->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - fDragPoint);
          KeepLegendInside();
          // From now on the legend stays at this place of the window.
          fLegendDocked = false;
          // Zero size is skipped so the fractions never divide by zero; the previous place is kept
          // then.
          if (fCanvas->width() > 0 && fCanvas->height() > 0)
            fLegendPlace = QPointF(static_cast<double>(fLegend->x()) / fCanvas->width(),
                                   static_cast<double>(fLegend->y()) / fCanvas->height());
          // Consumed so the list does not also drag-select rows while the legend moves.
          return true;
        }
        break;
      case QEvent::MouseButtonRelease:
        fDragLegend = false;
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Commands

void TPlotForm::Changed(bool relayout, bool dock) {
  fPlot.AnyChange = true;
  if (relayout)
    Relayout(dock);
  else
    fCanvas->Invalidate();
}

// The legend is a widget over the canvas, so showing or hiding it needs no redraw of the plot.
void TPlotForm::ToggleLegend() {
  fPlot.ShowLegend = !fPlot.ShowLegend;
  fLegend->setVisible(fPlot.LineCount() > 0 && fPlot.ShowLegend && !fLegendCurves.empty());
  fPlot.AnyChange = true;
}

void TPlotForm::ToggleSoilLayer() {
  fPlot.ShowLayers = !fPlot.ShowLayers;
  Changed(true, true);
}

void TPlotForm::ToggleWall() {
  fPlot.ShowWall = !fPlot.ShowWall;
  Changed(true, true);
}

void TPlotForm::ToggleCapacities() {
  fPlot.ShowCapacities = !fPlot.ShowCapacities;
  // The same plain redraw serves markers, line width and curve visibility; none of them moves the
  // graph area.
  Changed(false, false);
}

void TPlotForm::SetMarkers(int markers) {
  fPlot.Markers = markers;
  Changed(false, false);
}

void TPlotForm::SetFontSize(int sizeFont) {
  fPlot.SizeFont = sizeFont;
  // The legend is resized for the new font first, so the relayout that follows docks it at its new
  // size.
  SetupLegend();
  Changed(true, true);
}

void TPlotForm::SetLineWidth(int widthLine) {
  fPlot.WidthLine = widthLine;
  Changed(false, false);
}

// Shared by the curve menu entries, legend double-clicks and the legend's Space and Enter keys.
void TPlotForm::ToggleLineVisible(int curve) {
  TLine& line = fPlot.Lines(curve);
  line.Visible = !line.Visible;
  UpdateLegendTexts();
  Changed(false, false);
}

void TPlotForm::EditGraphTitle() {
  TGraphCaptionDialog dialog(QString::fromStdString(fPlot.UserCaption), fPlot.UserCaptionOnTop, this);
  dialog.exec();
  // However the dialog was closed, its text and place apply.
  ApplyGraphTitle(dialog.Caption(), dialog.OnTop());
}

void TPlotForm::ApplyGraphTitle(const QString& caption, bool onTop) {
  fPlot.UserCaption = caption.toStdString();
  fPlot.UserCaptionOnTop = onTop;
  // The layout is redone for the title, but a user-placed legend keeps its place.
  Changed(true, false);
}

// Inactive curves are listed too; the names come back in plot order.
void TPlotForm::EditLegend() {
  QStringList names;
  for (int i = 0; i < fPlot.LineCount(); ++i) names << Name(fPlot.Lines(i));
  TLineNamesDialog dialog(names, this);
  if (dialog.exec() == QDialog::Accepted) ApplyLineNames(dialog.Names());
}

void TPlotForm::ApplyLineNames(const QStringList& names) {
  // Names are matched by index; surplus names are ignored and curves beyond the list keep theirs.
  for (int i = 0; i < fPlot.LineCount() && i < names.size(); ++i) fPlot.Lines(i).SetLineName(names[i].toStdString());
  // A full rebuild, because new names can widen the legend and change the menu texts.
  RebuildEntries();
  fPlot.AnyChange = true;
}

void TPlotForm::EditActiveCurves() {
  QStringList names;
  std::vector<bool> active;
  for (int i = 0; i < fPlot.LineCount(); ++i) {
    names << Name(fPlot.Lines(i));
    active.push_back(fPlot.Lines(i).Active);
  }
  TActiveLinesDialog dialog(names, active, this);
  if (dialog.exec() == QDialog::Accepted) ApplyActiveStates(dialog.States());
}

void TPlotForm::EditAxisRanges() {
  TAxisRangesDialog dialog(fLogicBounds, QString::fromStdString(fPlot.XAxisTitle()),
                           QString::fromStdString(fPlot.YAxisTitle()), this);
  if (dialog.exec() == QDialog::Accepted) ApplyAxisRanges(dialog.Range());
}

void TPlotForm::ApplyAxisRanges(const TFloatRect& range) { SetLogicBounds(range); }

void TPlotForm::ApplyActiveStates(const std::vector<bool>& active) {
  for (int i = 0; i < fPlot.LineCount() && static_cast<std::size_t>(i) < active.size(); ++i)
    fPlot.Lines(i).Active = active[static_cast<std::size_t>(i)];
  // Curves made inactive leave the legend and the menu; the rebuild also re-sizes and re-places
  // the legend.
  RebuildEntries();
  Changed(false, false);
}

// Only an undocked legend gets an explicit place; otherwise LegendPlace keeps its TPlotView
// default.
TPlotView TPlotForm::View() const {
  TPlotView view;
  view.Bounds = fLogicBounds;
  // A docked legend is docked in the printout and the picture too.
  if (!fLegendDocked && fCanvas->width() > 0 && fCanvas->height() > 0)
    view.LegendPlace = QPointF(static_cast<double>(fLegend->x()) / fCanvas->width(),
                               static_cast<double>(fLegend->y()) / fCanvas->height());
  return view;
}

void TPlotForm::Print() {
  QPrinter& printer = Printer();
  // The name is set again because the caption may have changed since the printer was made.
  printer.setDocName(QString::fromStdString(fPlot.Caption));
  if (!ui::Ui().PrintDialog(this, printer)) return;
  // Errors from printing are handled by ui::Guarded; a false result only gets the message.
  ui::Guarded(this, [&] {
    if (!PrintPlot(printer, fPlot, View())) ui::Ui().Information(this, tr("The plot could not be printed."));
  });
  // The canvas picture is redrawn afterwards.
  fCanvas->Invalidate();
}

void TPlotForm::PageSetup() { ui::Ui().PageSetupDialog(this, Printer()); }

void TPlotForm::SaveToDisk() {
  QString proposed = QString::fromStdString(fPlot.Caption);
  // A "/" in the caption would make the proposed name a path, so it becomes "-".
  proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
  const QString fileName = ui::Ui().SaveFileName(this, tr("Save To Disk"), proposed + QStringLiteral(".bmp"),
                                                 PictureFileFilter(), QStringLiteral("bmp"));
  if (fileName.isEmpty()) return;
  // An unrecognised extension is refused before the attributes dialog opens.
  if (PictureFormatOf(fileName) == TPictureFormat::Unknown) {
    ui::Ui().Information(this, tr("Pictures are saved as Bitmap (.bmp), PNG (.png), SVG (.svg) or PDF (.pdf) files."));
    return;
  }
  TSaveAttributesDialog dialog(this);
  // The attributes dialog starts from the chosen format and the screen's horizontal resolution.
  dialog.SetPictureDefaults(PictureFormatOf(fileName), fDrawWindow.PixelsPerInchX);
  if (dialog.exec() != QDialog::Accepted) return;
  ui::Guarded(this, [&] { SavePlotPicture(fileName, fPlot, View(), dialog.Attributes()); });
}

void TPlotForm::CopyToClipboard() {
  ui::Guarded(this, [&] {
    // The image has the canvas's device-pixel size, and its resolution is scaled by the same
    // ratio: 96 ppi at ratio 2 gives 192.
    const qreal ratio = fCanvas->devicePixelRatioF();
    const QSize size = (QSizeF(fCanvas->size()) * ratio).toSize();
    const int resolution = static_cast<int>(std::lround(fDrawWindow.PixelsPerInchX * ratio));
    const QImage image = RenderPlotImage(fPlot, View(), size, resolution);
    // A null image is turned into an error so ui::Guarded reports it; the clipboard is left
    // unchanged.
    if (image.isNull()) throw EInOutError(kNotEnoughMemoryMessage);
    QGuiApplication::clipboard()->setImage(image);
  });
}

// ---------------------------------------------------------------------------------------
// Zoom, pan and read-out

QPoint TPlotForm::ClampToGraph(QPoint pixel) const {
  const TPixelRect& ga = fDrawWindow.GraphArea;
  // The upper limit is raised to the lower one when the area is inverted, keeping std::clamp's lo
  // ≤ hi rule: Left 50, Right 40 clamps x to 50.
  return QPoint(std::clamp(pixel.x(), ga.Left, std::max(ga.Left, ga.Right)),
                std::clamp(pixel.y(), ga.Top, std::max(ga.Top, ga.Bottom)));
}

// Zoom, pan, Home and the axis dialog all end here; only the picture is redrawn, not the layout.
void TPlotForm::SetLogicBounds(const TFloatRect& bounds) {
  fLogicBounds = bounds;
  fCanvas->Invalidate();
}

void TPlotForm::ZoomToPixels(QPoint origin, QPoint release) {
  // A release in the same column or row as the press spans no area, so a plain click does not
  // zoom.
  if (release.x() == origin.x() || release.y() == origin.y()) return;
  // The origin already lies in the graph area (mousePressEvent checks it), so only the release
  // point needs clamping.
  const QPoint end = ClampToGraph(release);
  const QPointF a = PixelToLogic(fPlot, fDrawWindow, fLogicBounds, origin.x(), origin.y());
  const QPointF b = PixelToLogic(fPlot, fDrawWindow, fLogicBounds, end.x(), end.y());
  // The selected rectangle is limited by the maximal bounds.
  SetLogicBounds(ZoomToRect(fMaxLogicBounds, a.x(), a.y(), b.x(), b.y()));
}

void TPlotForm::ZoomOutAt(QPoint pixel) {
  // Zooms out around the clicked point in plot coordinates.
  const QPointF at = PixelToLogic(fPlot, fDrawWindow, fLogicBounds, pixel.x(), pixel.y());
  SetLogicBounds(ZoomOut(fLogicBounds, fMaxLogicBounds, at.x(), at.y()));
}

void TPlotForm::ZoomInCentre() { SetLogicBounds(vorten::ZoomInCentre(fLogicBounds, fMaxLogicBounds)); }

void TPlotForm::ZoomOutCentre() {
  // Zooms out around the centre of the current view.
  SetLogicBounds(ZoomOut(fLogicBounds, fMaxLogicBounds, (fLogicBounds.Left + fLogicBounds.Right) / 2,
                         (fLogicBounds.Top + fLogicBounds.Bottom) / 2));
}

void TPlotForm::ShowWholeRange() { SetLogicBounds(fMaxLogicBounds); }

// dx and dy are fractions of the view; the canvas passes ±0.1 per key.
void TPlotForm::PanBy(double dx, double dy) { SetLogicBounds(Pan(fLogicBounds, fMaxLogicBounds, dx, dy)); }

void TPlotForm::ReadOut(QPoint pixel) {
  // Outside the graph area the read-out shows the value at the nearest edge.
  const QPoint at = ClampToGraph(pixel);
  const QPointF value = PixelToLogic(fPlot, fDrawWindow, fLogicBounds, at.x(), at.y());
  // The title is rebuilt from the plot's caption each time, so the coordinates are replaced rather
  // than appended.
  setWindowTitle(QString::fromStdString(fPlot.Caption + " X: " + FormatGeneral(value.x(), kReadoutDigits) +
                                        " Y: " + FormatGeneral(value.y(), kReadoutDigits)));
}

// ---------------------------------------------------------------------------------------
// Layout

void TPlotForm::Relayout(bool dock) {
  // The resolution is read again because the window may have moved to another screen.
  fDrawWindow.PixelsPerInchX = fCanvas->logicalDpiX();
  fDrawWindow.PixelsPerInchY = fCanvas->logicalDpiY();
  LayoutWindow(fDrawWindow, fPlot, fCanvas->width(), fCanvas->height());
  // Screen drawing clears MessedUp and PrintLegend after LayoutWindow.
  fDrawWindow.MessedUp = false;
  fDrawWindow.PrintLegend = false;
  // Without dock, as on a resize, an undocked legend keeps its relative place; with dock it
  // returns to the corner of the new graph area.
  if (dock) fLegendDocked = true;
  PlaceLegend();
  fCanvas->Invalidate();
}

}  // namespace vorten
