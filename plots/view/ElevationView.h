// VORTEN views: the elevation view, a child window of the main window that draws the
// soil layers and the pile to scale (ElevationViewGeometry.h, ElevationViewPainter.h).
//
// Life of the view:
//   1. ShowElevationView creates it in the main window's MDI area (one instance), or
//      brings the open one to the front.
//   2. It rebuilds its geometry from the current project whenever it is activated, and
//      when the main window calls UpdateElevationView after the layers or the pile changed.
//      It reaches the project only through the workspace, so New and Open are safe.
//   3. Resizing fits the drawing to the window's proportions; while the window has no
//      client area (minimised) it skips drawing and draws again once it has a size.
//   4. The mouse reads out the depth in the window title; "Print" prints a schematic
//      page through the program's print dialog; "Close" (or closing the window, or
//      CloseElevationView) destroys it.
#pragma once

#include <QWidget>
#include <optional>

#include "plots/view/ElevationViewGeometry.h"

class QCheckBox;
class QLabel;
class QMdiArea;
class QPrinter;

namespace vorten {

class TProjectWorkspace;

/// Opens the elevation view of the workspace's project in the MDI area, or brings the
/// open one to the front with its geometry rebuilt.
void ShowElevationView(QMdiArea* area, TProjectWorkspace& workspace);
/// The project's layers or pile changed: an open view rebuilds and repaints.
void UpdateElevationView();
/// Closes the open view (nothing when none is open).
void CloseElevationView();
/// The view is open.
bool ElevationViewOpen();

class TElevationCanvas;

class TDlgSideView : public QWidget {
  Q_OBJECT
public:
  explicit TDlgSideView(TProjectWorkspace& workspace, QWidget* parent = nullptr);

  /// Rebuilds the geometry from the project and repaints; a failure shows its message
  /// and closes the view.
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

private:
  friend class TElevationCanvas;
  void ShowDepthAt(int row);

  TProjectWorkspace& fWorkspace;
  TElevationGeometry fGeometry;
  TElevationCanvas* fCanvas = nullptr;
  QCheckBox* fOmitHatches = nullptr;
  QLabel* fSummary = nullptr;
};

}  // namespace vorten
