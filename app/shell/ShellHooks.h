// VORTEN desktop program: where the windows of the views plug into the main window.
//
// The main window knows the data windows, the table and plot windows, the export dialog
// and the elevation view only through these functions, set once by the program's entry
// (main.cpp). A command whose function is not set does nothing visible; the export entry
// is then disabled. Tables and plots show their windows through the factories that the
// registration functions install (tables/TableWindow.h, plots/PlotWindow.h).
#pragma once

#include <functional>

#include "app/shell/DataWindows.h"

class QMdiArea;
class QWidget;

namespace vorten {

class TPlotCatalogue;

struct TShellHooks {
  /// Opens a data window or brings it to the front (ShowDataWindow of DataWindows.h).
  std::function<void(TDataWindowKind, IDataWindowHost&)> ShowDataWindow;
  /// Commits and closes every data window; false when one refuses (CloseDataWindows).
  std::function<bool(IDataWindowHost&)> CloseDataWindows;
  /// Loads the open data windows again after a unit switch (RefreshDataWindows).
  std::function<void(IDataWindowHost&)> RefreshDataWindows;
  /// Makes the active child window commit what is typed in it (its deactivation step),
  /// before a menu opens and before a command that saves, replaces or runs the project.
  /// False (after the window's message) when an entry is refused: the command stops.
  std::function<bool(IDataWindowHost&)> CommitActiveWindow;

  /// Installs the factory of table windows on the MDI area (once, at start-up).
  std::function<void(QMdiArea*)> RegisterTableWindows;
  /// Installs the factory of plot windows on the MDI area (once, at start-up).
  std::function<void(QMdiArea*)> RegisterPlotWindows;
  /// The modal export dialog over the result plots (downdrag: the displacement plot with
  /// the soil settlements takes part).
  std::function<bool(QWidget*, TPlotCatalogue&, bool downdrag)> ShowExportDialog;
  /// Opens the elevation view of the current project (created on demand) or brings it
  /// to the front.
  std::function<void(IDataWindowHost&)> ShowElevationView;
};

}  // namespace vorten
