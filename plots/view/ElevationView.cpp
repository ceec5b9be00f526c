// VORTEN plot views: the elevation view window.
#include "plots/view/ElevationView.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "base/NumberFormat.h"
#include "base/view/UiProvider.h"
#include "plots/view/ElevationViewPainter.h"

namespace vorten {

namespace {

constexpr const char* kCaption = "Elevation View";
constexpr const char* kPrintTitle = "Soil-Pile Profile";
constexpr const char* kPrinterFailedMessage = "The printer could not be started.";
/// The printout's pixel sizes are meant for this resolution.
constexpr int kPrintResolution = 600;

/// The one open view (cleared by Qt when it is destroyed).
QPointer<TDlgSideView> gView;

/// The two hatches with their soil kinds.
QGridLayout* HatchLegend(QWidget* parent) {
  auto* legend = new QGridLayout;
  const TElevationColors colors = ScreenColors(parent->palette());
  int row = 0;
  for (const auto& [sand, name] : {std::pair{false, "Clay"}, std::pair{true, "Sand"}}) {
    // The background is filled before the hatch so the gaps in the hatch brush show it; the frame
    // is shrunk by one pixel so its right and bottom edges fall inside the 32×16 pixmap.
    QPixmap swatch(32, 16);
    swatch.fill(colors.Background);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), HatchBrush(sand));
    painter.setPen(colors.Foreground);
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    auto* sample = new QLabel(parent);
    sample->setPixmap(swatch);
    legend->addWidget(sample, row, 0);
    legend->addWidget(new QLabel(name, parent), row, 1);
    ++row;
  }
  legend->setColumnStretch(1, 1);
  return legend;
}

/// What the view shows of the pile, in the project's length unit.
QString PileSummary(const TElevationInput& project, const TElevationGeometry& geometry) {
  // Without layers only this line is shown, not the pile's sizes.
  if (geometry.Layers.empty()) return "No soil layers";
  const std::string unit = project.Units == kUnitsEnglish ? " in" : " m";
  auto length = [&](long double value) { return FormatGeneral(value, kDisplayDigits) + unit; };
  // The tip is the head coordinate plus the length: head at 2 m and length 10 m give "Tip at: 12
  // m".
  return QString::fromStdString("Length: " + length(project.PLength) + "\nHead at: " + length(project.HeadCoord) +
                                "\nTip at: " + length(project.HeadCoord + project.PLength) + "\nDiameter: " +
                                length(project.OD) + "\nLayers: " + std::to_string(geometry.Layers.size()));
}

}  // namespace

/// The drawing area: paints the profile and reads out the depth under the mouse.
class TElevationCanvas : public QWidget {
public:
  explicit TElevationCanvas(TDlgSideView& view) : QWidget(&view), fView(view) {
    setObjectName("Canvas");
    // Tracking delivers moves with no button pressed, so the depth readout follows the mouse.
    setMouseTracking(true);
    // Qt does not erase the area first, so each paint must cover the whole canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 160);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The hatch choice is read from the check box at each paint; toggling it triggers update (see
    // the constructor).
    PaintElevation(painter, size(), fView.fGeometry, fView.OmitHatches(), ScreenColors(palette()), font());
  }
  void mouseMoveEvent(QMouseEvent* event) override { fView.ShowDepthAt(event->position().toPoint().y()); }

private:
  TDlgSideView& fView;
};

TDlgSideView::TDlgSideView(TElevationSource source, QWidget* parent) : QWidget(parent), fSource(std::move(source)) {
  setObjectName("DlgSideView");
  setWindowTitle(kCaption);

  // The canvas is created first because the check box's toggled signal is connected to it.
  fCanvas = new TElevationCanvas(*this);

  auto* title = new QLabel("Pile Geometry", this);
  title->setObjectName("PileGeometryLabel");
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);

  auto* print = new QPushButton("&Print", this);
  print->setObjectName("Button1");
  print->setToolTip("Print the soil-pile profile (Ctrl+P)");
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  auto* printKey = new QShortcut(QKeySequence::Print, this);
  // Ctrl+P acts only while the focus is inside the view, not anywhere in the main window.
  printKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(printKey, &QShortcut::activated, this, [this] { Print(); });

  fOmitHatches = new QCheckBox("&Omit Hatches", this);
  fOmitHatches->setObjectName("OmitHatchCheckBox");
  fOmitHatches->setToolTip("Click to omit hatches from printing");
  connect(fOmitHatches, &QCheckBox::toggled, fCanvas, qOverload<>(&QWidget::update));

  auto* close = new QPushButton("&Close", this);
  close->setObjectName("OK_Button");
  close->setToolTip("Press to Close");
  connect(close, &QPushButton::clicked, this, [this] { CloseView(); });

  fSummary = new QLabel(this);
  fSummary->setObjectName("PileSummary");
  fSummary->setToolTip("The pile is drawn one and a half times as wide as it is.");

  auto* controls = new QVBoxLayout;
  controls->addWidget(title);
  controls->addWidget(fSummary);
  controls->addSpacing(6);
  controls->addWidget(print);
  controls->addWidget(fOmitHatches);
  controls->addSpacing(12);
  controls->addLayout(HatchLegend(this));
  controls->addStretch(1);
  controls->addWidget(close);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 8, 8);
  // Stretch 1 gives the canvas all spare width; the controls keep their preferred width.
  layout->addWidget(fCanvas, 1);
  layout->addLayout(controls);
}

void TDlgSideView::SetSource(TElevationSource source) { fSource = std::move(source); }

void TDlgSideView::Rebuild() {
  const bool built = ui::Guarded(this, [&] {
    // An empty source yields a default input.
    fInput = fSource ? fSource() : TElevationInput{};
    fGeometry = BuildElevationGeometry(fInput);
  });
  // After a failure the view closes and is not repainted.
  if (!built) {
    CloseView();
    return;
  }
  fSummary->setText(PileSummary(fInput, fGeometry));
  fCanvas->update();
}

bool TDlgSideView::OmitHatches() const { return fOmitHatches->isChecked(); }

std::optional<TExtent> TDlgSideView::Shown() const {
  // Depends on the canvas's current size, so the same geometry maps to a different extent after a
  // resize.
  return FitExtent(fGeometry.Extent, fCanvas->width(), fCanvas->height());
}

QWidget* TDlgSideView::Canvas() const { return fCanvas; }

void TDlgSideView::ShowDepthAt(int row) {
  const std::optional<TExtent> shown = Shown();
  if (!shown) return;
  // The readout replaces the window title.
  setWindowTitle(QString::fromStdString(DepthReadout(DepthOfRow(*shown, fCanvas->height(), row))));
}

bool TDlgSideView::PrintOn(QPrinter& printer) const {
  printer.setResolution(kPrintResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(kPrintTitle);
  QPainter painter;
  // When painting cannot start, nothing is printed and false is returned.
  if (!painter.begin(&printer)) return false;
  PrintElevation(painter, QSize(printer.width(), printer.height()), fGeometry, font());
  // The result of end() is the result of the print.
  return painter.end();
}

void TDlgSideView::Print() {
  ui::Guarded(this, [&] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPrintResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(kPrintTitle);
    // A cancelled dialog ends the print without a message.
    if (!ui::Ui().PrintDialog(this, printer)) return;
    if (!PrintOn(printer)) ui::Ui().Information(this, kPrinterFailedMessage);
  });
}

void TDlgSideView::CloseView() {
  // In the MDI area the child window is closed; with WA_DeleteOnClose on both, view and child
  // window are destroyed.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

bool TDlgSideView::AnswerAccessKey(QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only Alt on its own counts (the keypad flag is ignored): Alt+Shift+P is not an access key.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key->key())));
  for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
    // Hidden or disabled buttons are skipped; "&Print" has the mnemonic Alt+P.
    if (!button->isVisible() || !button->isEnabled() || QKeySequence::mnemonic(button->text()) != pressed) continue;
    // Claimed as an override, the key comes back as a press instead of reaching a menu.
    if (event->type() == QEvent::KeyPress) {
      button->setFocus(Qt::ShortcutFocusReason);
      button->click();
    }
    event->accept();
    return true;
  }
  return false;
}

bool TDlgSideView::event(QEvent* event) {
  if (AnswerAccessKey(event)) return true;
  // Rebuilding on each activation and show picks up changes made elsewhere while the view was in
  // the background.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) Rebuild();
  return QWidget::event(event);
}

bool TDlgSideView::eventFilter(QObject* watched, QEvent* event) {
  // The child window's frame may hold the focus itself (after a click on its title).
  if (watched == parentWidget() && AnswerAccessKey(event)) return true;
  return QWidget::eventFilter(watched, event);
}

void ShowElevationView(QMdiArea* area, TElevationSource source) {
  // Only one view exists: the open one takes the new source, is restored if minimised, activated
  // and rebuilt.
  if (gView) {
    gView->SetSource(std::move(source));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(gView->parentWidget())) {
      sub->showNormal();
      area->setActiveSubWindow(sub);
    }
    gView->Rebuild();
    return;
  }
  auto* view = new TDlgSideView(std::move(source));
  view->setAttribute(Qt::WA_DeleteOnClose);
  auto* sub = new QMdiSubWindow;
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWidget(view);
  area->addSubWindow(sub);
  sub->installEventFilter(view);
  // Rebuilds only when the child window turns active, not on other state changes while it stays
  // active.
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, view,
                   [view](Qt::WindowStates before, Qt::WindowStates now) {
                     if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) view->Rebuild();
                   });
  gView = view;
  // Taller than wide, as a pile is, but never larger than the area.
  const QSize room = area->viewport()->size();
  // Each side is the area's size capped at 560 by 600, then raised to at least 320: a 1000×500
  // area gives 560×500, a 200×200 area gives 320×320.
  sub->resize(std::max(std::min(room.width(), 560), 320), std::max(std::min(room.height(), 600), 320));
  sub->show();
  area->setActiveSubWindow(sub);
}

void UpdateElevationView() {
  if (gView) gView->Rebuild();
}

void CloseElevationView() {
  if (gView) gView->CloseView();
}

bool ElevationViewOpen() { return !gView.isNull(); }

}  // namespace vorten
