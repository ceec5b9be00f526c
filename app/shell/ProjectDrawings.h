// VORTEN desktop program: what the drawings of the project take from it. The elevation
// view, the Project Overview and the calculation package draw the same profile.
#pragma once

#include "plots/view/ElevationViewGeometry.h"

namespace vorten {

class TProgramData;
class TProjectTables;

/// The soil layers of "Soil Layers" and the pile (diameter, length, head) in the
/// project's length unit, as the elevation view draws them.
TElevationInput ElevationInputOf(const TProgramData& project, const TProjectTables& tables);

/// The project draws a soil profile: its curves come from soil layers (not both entered
/// by the user) and it has layers.
bool HasSoilProfile(const TProgramData& project, const TProjectTables& tables);

}  // namespace vorten
