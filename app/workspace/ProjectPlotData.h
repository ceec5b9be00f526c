// VORTEN workspace: what the result plots take from the current project.
//
// The plot model knows nothing of the project's classes; the main window (and the
// command-line runner) fill a TPlotProjectData from the project data and its tables
// before the results are loaded.
#pragma once

#include "plots/PlotModel.h"

namespace vorten {

class TProgramData;
class TProjectTables;

/// The project's unit system, curve sources, down-drag switch, the soil layers of
/// "Soil Layers" (type code and bottom depth) and the rows of "Soil Settlement Profile"
/// (depth, settlement) with that table's own unit system.
TPlotProjectData PlotProjectData(const TProgramData& project, const TProjectTables& tables);

}  // namespace vorten
