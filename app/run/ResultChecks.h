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
#include <utility>
#include <vector>

namespace vorten {

namespace engine {
struct RunResults;
}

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
  bool Read = false;  ///< the plot-data file was read whole; nothing else holds otherwise
  std::string Error;  ///< why it could not be read
  int Units = 1;      ///< the unit flag of the plot-data file
  std::vector<TResultCheck> Checks;
  TCapacities Capacities;
};

/// Reviews the results in the plot-data file against the project they were computed for.
TResultReview ReviewResults(const TProgramData& project, const std::string& plotDataFile);

// ---------------------------------------------------------------------------------------
// The review in parts, for callers that review many runs (studies): the project's values
// are taken once into a TReviewProject, and the plot-data file is read once for both the
// review and the load-settlement summary.

struct TLoadSettlementSummary;

/// The values of a project that the review reads, in the project's units.
struct TReviewProject {
  int Units = 1;  ///< the project's unit system: 1 English, otherwise S.I.
  int NINC = 0;
  long double PLength = 0, HeadCoord = 0, OD = 0;
  bool UserTz = false, UserQw = false;
  /// The axial stiffness: (depth below the pile head, A.E) in the table's order.
  std::vector<std::pair<long double, long double>> AxialStiffness;
  /// The bottoms of the soil layers, top layer first (when the curves are generated).
  std::vector<long double> LayerBottoms;
  /// The soil-settlement profile (depth, settlement) when the project uses down-drag.
  std::vector<std::pair<long double, long double>> Settlement;
  /// The t-z modification factors (depth, t-multiplier, z-multiplier) when they are used.
  struct TFactorRow {
    long double Depth = 0, TMultiplier = 1, ZMultiplier = 1;
  };
  std::vector<TFactorRow> TzFactors;
  /// The Q-w modification factors (1 and 1 when they are not used).
  long double QFactor = 1, wFactor = 1;
};

/// The values the review reads from a project and its tables.
TReviewProject ReviewProjectOf(const TProgramData& project);

/// The same values read straight from a deck of the current generation (whatever its
/// extension), record by record as the project reader reads them, without making the
/// project's tables (studies review every deck). False with why (the reader's message) when
/// the deck cannot be read; the project then holds what was read before.
bool ReadReviewProject(const std::string& deckFile, TReviewProject& project, std::string& why);

/// ReviewResults over the project's values. When summary is given it receives the
/// load-settlement summary of the file (as ReadLoadSettlementSummary reads it; empty when
/// the file cannot be read).
TResultReview ReviewResults(const TReviewProject& project, const std::string& plotDataFile,
                            TLoadSettlementSummary* summary = nullptr);

/// The review and the summary of the results of a run made in this process through the
/// engine's entry (engine::RunOptions::results), without reading its plot-data file: each
/// value is taken as the file holds it (rounded to its field's significant digits, a zero
/// without sign), so the review and the summary are those ReviewResults gives from the file.
/// Call it only for results ReadableAsWritten accepts.
TResultReview ReviewResults(const TReviewProject& project, const engine::RunResults& results,
                            TLoadSettlementSummary* summary = nullptr);

/// The load-settlement summary of a run's results in memory, as ReadLoadSettlementSummary
/// reads it from the plot-data file.
void LoadSettlementSummaryOf(const engine::RunResults& results, TLoadSettlementSummary& summary);

/// True when the results in memory read as their plot-data file reads: every value is a
/// number and there are no more t-z curves than a plot-data file holds. For other results
/// the file is read, and says what is wrong with it.
bool ReadableAsWritten(const engine::RunResults& results);

/// A value of the results in memory as the plot-data file holds it: rounded to `digits`
/// significant digits, as the engine's field writes it, and read back as the word reader
/// reads the field (the nearest extended-precision value; a zero without sign).
long double AsWritten(float value, int digits);

/// The share of the shaft, as a fraction, above which a reading of the t-z curves beyond
/// their last point (and a shaft beyond the depths of the t-z curves given) is a check.
inline constexpr long double kShaftShareThreshold = 0.10L;

/// A number as the checks and the capacities print it: general format with five
/// significant digits, or as many as the number has digits before the point.
std::string ReviewNumber(long double value);

/// "Davisson load: ..." / "Load at 10% of the diameter: ..." as vorten-run prints them:
/// the load and the head movement there, or "not reached (largest head movement computed:
/// ...)", in the units of the unit system (1 English: lb and in; otherwise kN and m).
std::string CapacityLine(const char* name, const TCapacityLoad& capacity, int units);

}  // namespace vorten
