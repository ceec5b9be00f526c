// VORTEN plot views: the elevation view, a child window of the main window that draws the
// soil layers and the pile to scale (ElevationViewGeometry.h, ElevationViewPainter.h).
//
// Life of the view:
//   1. ShowElevationView creates it in the main window's MDI area (one instance), or
//      brings the open one to the front.
//   2. It rebuilds its geometry whenever it is activated, and when the main window calls
//      UpdateElevationView after the layers or the pile changed, from what the main
//      window's source gives it then (TElevationInput): it keeps nothing of a project, so
//      New and Open are safe.
//   3. Resizing fits the drawing to the window's proportions; while the window has no
//      client area (minimised) it skips drawing and draws again once it has a size.
//   4. The mouse reads out the depth in the window title; "Print" prints a schematic
//      page through the program's print dialog; "Close" (or closing the window, or
//      CloseElevationView) destroys it.
//   5. While the view is active its own commands answer their access keys (Alt+P, Alt+O,
//      Alt+C), before the main window's menus that use the same letters.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "plots/view/ElevationViewGeometry.h"

class QCheckBox;
class QLabel;
class QMdiArea;
class QPrinter;

namespace vorten {

/// Where the view takes what it draws: called at every rebuild.
using TElevationSource = std::function<TElevationInput()>;

/// Opens the elevation view in the MDI area, or brings the open one to the front with its
/// geometry rebuilt; either way the view takes its input from source from then on.
void ShowElevationView(QMdiArea* area, TElevationSource source);
/// The project's layers or pile changed: an open view asks its source again, rebuilds and
/// repaints.
void UpdateElevationView();
/// Closes the open view (nothing when none is open).
void CloseElevationView();
/// The view is open.
bool ElevationViewOpen();

class TElevationCanvas;

class TDlgSideView : public QWidget {
  Q_OBJECT
public:
  explicit TDlgSideView(TElevationSource source, QWidget* parent = nullptr);

  /// The source of the next rebuilds.
  void SetSource(TElevationSource source);
  /// Rebuilds the geometry from the source's input and repaints; a failure shows its
  /// message and closes the view.
  void Rebuild();
  /// Prints after the print dialog is confirmed (600 dpi, landscape, one page).
  void Print();
  /// Prints on a printer already set up (no dialog); false when it cannot be started.
  bool PrintOn(QPrinter& printer) const;
  /// Closes the view (its MDI child window when it has one).
  void CloseView();

  const TElevationGeometry& Geometry() const noexcept { return fGeometry; }
  bool OmitHatches() const;
  /// The data window shown in the drawing area, none while the area is empty.
  std::optional<TExtent> Shown() const;
  QWidget* Canvas() const;

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TElevationCanvas;
  void ShowDepthAt(int row);
  /// A key event that is the access key of one of the view's buttons: claimed before any
  /// shortcut of the main window, and on its press the button is clicked. False for any
  /// other key.
  bool AnswerAccessKey(QEvent* event);

  TElevationSource fSource;
  TElevationInput fInput;
  TElevationGeometry fGeometry;
  TElevationCanvas* fCanvas = nullptr;
  QCheckBox* fOmitHatches = nullptr;
  QLabel* fSummary = nullptr;
};

}  // namespace vorten
