// VORTEN engine: the tip-up solution of the pile and the head-load search.
#pragma once

#include "engine/src/run_state.h"

namespace vorten::engine {

/// Soil settlement at a depth from the settlement profile (0 outside it).
float soilSettlementAt(const RunState& st, float depth);

/// Axial stiffness at distance zm below the pile head.
float axialStiffnessAt(const RunState& st, float zm);

/// Fixes what every solution of this run shares per increment (depths, soil settlement,
/// AE, the t-z curves to read). Call after the curves, the settlement profile and the
/// factors are final, before the first solution.
void prepareSolution(RunState& st);

/// Solves the pile for tip movement wt from the tip up. When `distribution` is true the
/// increments are kept in st.distribution (index 1 is the lowest increment). A solution
/// whose loads or movements leave the single-precision numbers is not `finite`.
TipSolution solveTipMovement(RunState& st, float wt, bool distribution);

/// solveTipMovement(st, wt, false), made once per tip movement of a run and kept in
/// st.solved: the same solution to the bit. Call after prepareSolution only.
TipSolution solvedTipMovement(RunState& st, float wt);

/// Tip movements of deck block 9 when its count is 0, from the head loads.
void generateTipMovements(RunState& st);

/// Sorts the user's tip movements into ascending order.
void sortTipMovements(RunState& st);

/// Starting tip movement of the search for head load p (from the stored results).
float startingTipMovement(const RunState& st, float p);

/// Result of the search for one head load.
struct HeadLoadResult {
  float headLoad = 0;      ///< the target
  float headMovement = 0;  ///< negated in an uplift case
  float tipMovement = 0;
  float tipLoad = 0;
  bool converged = false;
  bool finite = true;  ///< the solution it converged to is finite
};

/// Searches the tip movement that gives head load p, starting from w.
HeadLoadResult searchHeadLoad(RunState& st, float p, float w);

}  // namespace vorten::engine
