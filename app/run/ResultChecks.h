// VORTEN analysis run: what a reviewing engineer is told about a run's results, and the
// capacities read from its load-settlement curve.
//
// After every run (the desktop program, vorten-run and studies alike) the results are
// reviewed against the project they came from: a check is raised, with one sentence in
// the system's words and the numbers that triggered it, wherever a result rests on weak
// ground (a tip movement beyond the Q-w curve, no tip resistance, a head load that did
// not converge or converged only by plunging, t-z curves read beyond their last point
// over a share of the shaft, ...). The capacities are read from the computed
// load-settlement curve of the pile head: the offset-limit load of Davisson and the load
// at a head movement of 10% of the pile's diameter.
//
// Loads and movements are in the project's units as the plot-data file holds them:
// pounds and inches (English), kilonewtons and metres (S.I.).
#pragma once

#include <string>
#include <vector>

namespace vorten {

class TProgramData;

/// What a check concerns: the plot or table a reader opens to see it.
enum class TCheckTopic {
  LoadSettlement,  ///< the load-settlement curve (pltAxial)
  QwCurve,         ///< the Q-w curve (PltQW)
  TzCurves,        ///< the t-z curves (pltTZcurves)
  Distributions,   ///< the load and displacement distributions (pltLoad, pltDisp)
  HeadLoads,       ///< the given head loads (TblTopload)
  SoilLayers,      ///< the soil layers (D2)
  Pile,            ///< the pile properties
};

struct TResultCheck {
  TCheckTopic Topic = TCheckTopic::LoadSettlement;
  std::string Text;  ///< one sentence, ending in a full stop
};

/// A load read from the load-settlement curve by a criterion.
struct TCapacityLoad {
  bool Reached = false;
  long double Load = 0;             ///< head load where the criterion is met (when reached)
  long double Movement = 0;         ///< head movement there (when reached)
  long double LargestMovement = 0;  ///< the largest head movement computed (when not reached)
};

struct TCapacities {
  /// Davisson's offset limit: the curve meets the line movement = Load * Elastic + Offset.
  TCapacityLoad Davisson;
  /// The load at a head movement of 10% of the pile's diameter.
  TCapacityLoad TenPercentDiameter;
  long double Elastic = 0;  ///< the pile's elastic compression per unit load, L/(A.E)
  long double Offset = 0;   ///< 0.15 in + D/120 (English), 0.004 m + D/120 (S.I.)
};

struct TResultReview {
  bool Read = false;        ///< the plot-data file was read whole; nothing else holds otherwise
  std::string Error;        ///< why it could not be read
  int Units = 1;            ///< the unit flag of the plot-data file
  std::vector<TResultCheck> Checks;
  TCapacities Capacities;
};

/// Reviews the results in the plot-data file against the project they were computed for.
TResultReview ReviewResults(const TProgramData& project, const std::string& plotDataFile);

}  // namespace vorten
