// VORTEN desktop program: what the drawings of the project take from it.
#include "app/shell/ProjectDrawings.h"

#include "app/project/ProgramData.h"
#include "app/workspace/ProjectPlotData.h"
#include "tables/ProjectTables.h"

namespace vorten {

TElevationInput ElevationInputOf(const TProgramData& project, const TProjectTables& tables) {
  TElevationInput input;
  input.Layers = PlotProjectData(project, tables).Layers;
  input.OD = project.OD;
  input.PLength = project.PLength;
  input.HeadCoord = project.HeadCoord;
  input.CircPile = project.CircPile;
  input.Units = project.fUnits;
  return input;
}

bool HasSoilProfile(const TProgramData& project, const TProjectTables& tables) {
  return !(project.UserTz && project.UserQw) && tables.D2->RowCount() > 0;
}

}  // namespace vorten
