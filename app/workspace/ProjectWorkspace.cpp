// VORTEN workspace: the tables, the result plots and the current project.
#include "app/workspace/ProjectWorkspace.h"

#include "app/workspace/ProjectPlotData.h"

namespace vorten {

// A project is made at once, so Project() is never null.
TProjectWorkspace::TProjectWorkspace(TProgramDataHooks hooks) : fHooks(std::move(hooks)) { NewProject(); }

void TProjectWorkspace::NewProject() {
  // Both projects are built over the same Tables, so the old one is released before the new one is
  // made.
  fProject.reset();
  fProject = std::make_unique<TProgramData>(Tables, fHooks);
  ShowOutput = false;
}

std::string TProjectWorkspace::OpenProject(const std::string& fileName, int kind, bool* titleCut) {
  fProject.reset();
  TProjectReadResult read = TProgramData::CreateFromFile(Tables, fileName, kind, fHooks);
  // On a failed read, Data still holds what was read before the failure.
  fProject = std::move(read.Data);
  ShowOutput = false;
  if (titleCut) *titleCut = read.TitleCut;
  return read.Message;
}

TPlotDataResult TProjectWorkspace::LoadResults(bool reportErrors) {
  const TPlotDataResult result =
      ReadPlotData(PlotDataFileName(fProject->FileName), reportErrors, Plots, PlotProjectData(*fProject, Tables));
  // A partial read leaves the result commands unavailable.
  ShowOutput = result.Ok;
  return result;
}

}  // namespace vorten
