// VORTEN workspace: everything of the desktop side that lives as long as the main window.
//
// The main window holds one workspace for the whole run of the program: the project's
// tables, the twelve result plots, and the current project, which is replaced as a whole
// on New and Open (the previous one is destroyed first). The command-line runner holds one
// too, so it reads a project and loads its results exactly as the desktop program does.
#pragma once

#include <memory>
#include <string>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"
#include "tables/ProjectTables.h"

namespace vorten {

class TProjectWorkspace {
public:
  /// The tables and plots with their fixed settings, and a new project.
  explicit TProjectWorkspace(TProgramDataHooks hooks = {});
  TProjectWorkspace(const TProjectWorkspace&) = delete;
  TProjectWorkspace& operator=(const TProjectWorkspace&) = delete;

  TProjectTables Tables;
  TPlotCatalogue Plots;

  /// The current project (never null).
  TProgramData& Project() noexcept { return *fProject; }
  const TProgramData& Project() const noexcept { return *fProject; }

  /// Replaces the current project by a new one.
  void NewProject();

  /// Replaces the current project by the project file (kind 1 ".vt4d", 2 ".vt3d",
  /// 3 ".vtd"). Returns the reader's message to show, empty when the whole file was read;
  /// the project then holds what was read before the failure. titleCut, when given, is set
  /// to whether the title line was longer than the title's field (TProjectReadResult).
  std::string OpenProject(const std::string& fileName, int kind, bool* titleCut = nullptr);

  /// Loads the plot-data file beside the current project into the plots; ShowOutput
  /// records whether it was read whole. With reportErrors, a failure comes back with the
  /// message of the information box to show.
  TPlotDataResult LoadResults(bool reportErrors);

  /// The plot-data file was read whole: the result commands are available.
  bool ShowOutput = false;

private:
  TProgramDataHooks fHooks;
  std::unique_ptr<TProgramData> fProject;
};

}  // namespace vorten
