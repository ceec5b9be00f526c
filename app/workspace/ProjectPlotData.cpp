// VORTEN workspace: what the result plots take from the current project.
#include "app/workspace/ProjectPlotData.h"

#include "app/project/ProgramData.h"
#include "tables/ProjectTables.h"

namespace vorten {

TPlotProjectData PlotProjectData(const TProgramData& project, const TProjectTables& tables) {
  TPlotProjectData data;
  data.Units = project.fUnits;
  data.UserTz = project.UserTz;
  data.UserQw = project.UserQw;
  // The down-drag switch is an int, and only the value 1 counts as on.
  data.Downdrag = project.downdrag == 1;

  const TGridTable& layers = *tables.D2;
  // Each row gives a pair of soil-type code and bottom depth, in table order.
  for (int row = 0; row < layers.RowCount(); ++row)
    data.Layers.push_back(
        {layers.GetIntValue(soil_layers::kSoilType, row), layers.GetFloatValue(soil_layers::kBottom, row)});

  const TGridTable& settlement = *tables.TblSettlement2;
  // Columns 0 and 1 are read as depth and settlement.
  for (int row = 0; row < settlement.RowCount(); ++row)
    data.Settlement.emplace_back(settlement.GetFloatValue(0, row), settlement.GetFloatValue(1, row));
  // The table's own unit system is kept apart from the project's Units.
  data.SettlementUnits = settlement.Units();
  return data;
}

}  // namespace vorten
