// VORTEN plot views: the window of one result plot (TPlotForm).
//
// Life of a window:
//  1. TGraphPlot::Show asks the registered factory (PlotViews.h) for a window; the factory
//     computes the plot's range and creates the form only when the range can be shown.
//  2. The form builds its legend (one entry per active curve, in curve order) and the
//     curve entries of its "&Plot" menu from the curves active at that moment; both are
//     rebuilt only by its own commands (legend editor, active curves).
//  3. Every command writes its setting into the plot (ShowLegend, Markers, SizeFont,
//     WidthLine, names, Visible, Active, the graph title) and sets the plot's AnyChange, so
//     the settings outlive the window and reach the graph-settings file.
//  4. Closing the window destroys it; the plot is told (the on-closed callback) and
//     forgets it. The zoomed range lives only as long as the window.
//
// The mouse: the left button drags a zoom rectangle (never narrower than a twentieth of
// the whole range), the right button zooms out around the point clicked, moving over the
// graph reads the coordinates out into the window title; the legend can be dragged and a
// double click on an entry hides or shows its curve. The keyboard: + and - zoom in and out
// around the centre, the arrow keys pan within the whole range, Home shows the whole
// range, Ctrl+C copies the plot as a picture, Ctrl+Z opens the plot menu; in the legend,
// Space hides or shows the current entry's curve. "Axis Ranges..." sets the range of each
// axis by number.
//
// The legend keeps its place: docked at the graph's lower right corner until the user
// drags it, then at the same place relative to the window, through resizing, another
// window's activation and every re-layout; printouts and pictures take the same place.
// Each entry shows its curve's line and marker beside its name.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "plots/view/PlotPainter.h"
#include "plots/view/PlotPicture.h"

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QPrinter;

namespace vorten {

class TGraphPlot;
class TPlotCanvas;

class TPlotForm : public QWidget {
  Q_OBJECT
public:
  /// The window of `plot` showing `bounds` (the range of ComputeLogicBounds).
  TPlotForm(TGraphPlot& plot, const TFloatRect& bounds, QWidget* parent = nullptr);
  ~TPlotForm() override;

  TGraphPlot& Plot() const { return fPlot; }

  /// Called once when the window closes or is destroyed (whichever comes first).
  void SetOnClosed(std::function<void()> onClosed) { fOnClosed = std::move(onClosed); }

  // Drawing state.
  const TFloatRect& LogicBounds() const { return fLogicBounds; }
  const TFloatRect& MaxLogicBounds() const { return fMaxLogicBounds; }
  void SetLogicBounds(const TFloatRect& bounds);
  const TDrawArea& DrawWindow() const { return fDrawWindow; }
  /// The range and legend place as a printout or picture takes them over.
  TPlotView View() const;

  // Parts, for the main window and for tests.
  QWidget* Canvas() const;
  QListWidget* Legend() const { return fLegend; }
  QMenuBar* MenuBar() const { return fMenuBar; }
  QMenu* PlotMenu() const { return fPlotMenu; }
  /// The curve entries of the plot menu, one per active curve; data() holds the curve's
  /// index in the plot.
  const std::vector<QAction*>& CurveActions() const { return fCurveActions; }
  /// The curve index of each legend entry.
  const std::vector<int>& LegendCurves() const { return fLegendCurves; }
  QPrinter& Printer();

  // Commands of the plot menu.
  void ToggleLegend();
  void ToggleSoilLayer();
  void ToggleWall();
  /// Davisson's offset line and the capacities of the load-settlement curve on or off (the
  /// entry shows only on a plot that carries capacities).
  void ToggleCapacities();
  void SetMarkers(int markers);
  void SetFontSize(int sizeFont);
  void SetLineWidth(int widthLine);
  void EditGraphTitle();
  void EditLegend();
  void EditActiveCurves();
  void EditAxisRanges();
  void Print();
  void PageSetup();
  void SaveToDisk();
  void CopyToClipboard();
  void ToggleLineVisible(int curve);

  // The results of the three dialogs.
  void ApplyLineNames(const QStringList& names);
  void ApplyActiveStates(const std::vector<bool>& active);
  void ApplyGraphTitle(const QString& caption, bool onTop);
  /// Shows exactly this range (the result of "Axis Ranges...").
  void ApplyAxisRanges(const TFloatRect& range);

  // Zoom and pan (the mouse and keyboard commands end here).
  void ZoomToPixels(QPoint origin, QPoint release);
  void ZoomOutAt(QPoint pixel);
  void ZoomInCentre();
  void ZoomOutCentre();
  void ShowWholeRange();
  void PanBy(double dx, double dy);
  /// The coordinate read-out for a mouse position over the canvas.
  void ReadOut(QPoint pixel);

  /// Lays the window out for its current size; with dock the legend goes to the graph's
  /// lower right corner and stays docked there, otherwise it keeps its place.
  void Relayout(bool dock);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildMenu();
  void RefreshMenu();
  void RebuildEntries();
  void SetupLegend();
  void KeepLegendInside();
  void PlaceLegend();
  void UpdateLegendTexts();
  void Changed(bool relayout, bool dock);
  void NotifyClosed();
  QPoint ClampToGraph(QPoint pixel) const;

  TGraphPlot& fPlot;
  std::function<void()> fOnClosed;
  TFloatRect fLogicBounds;
  TFloatRect fMaxLogicBounds;
  TDrawArea fDrawWindow;

  TPlotCanvas* fCanvas = nullptr;
  QListWidget* fLegend = nullptr;
  QMenuBar* fMenuBar = nullptr;
  QMenu* fPlotMenu = nullptr;
  QMenu* fMarkersMenu = nullptr;
  QAction* fCurveSeparator = nullptr;
  std::vector<QAction*> fCurveActions;
  std::vector<int> fLegendCurves;
  int fLegendItemHeight = 16;
  bool fDragLegend = false;
  QPoint fDragPoint;
  /// The legend sits at the graph's lower right corner; otherwise at fLegendPlace, its
  /// corner as fractions of the drawing surface's width and height.
  bool fLegendDocked = true;
  QPointF fLegendPlace;
  std::unique_ptr<QPrinter> fPrinter;

  friend class TPlotCanvas;
};

}  // namespace vorten
