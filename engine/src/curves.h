// VORTEN engine: soil-property profiles, t-z curves and the Q-w tip curve.
//
// Lookups that fall below the soil profile end the run: the generators throw StopRun
// with the stop code and the depth; the run writes the warning into the report.
#pragma once

#include <algorithm>

#include "engine/src/run_state.h"

namespace vorten::engine {

/// Thrown when a depth lies outside a profile; ends the run with `code` (a stop code of
/// call_guard.h).
struct StopRun {
  int code;
  float depth;
};

/// Value of a profile at depth x; false when x lies below the deepest row.
bool profileLookup(const RunState& st, layer_record::Property property, float x, float& value);

/// Mean effective unit weight from the top of the soil down to x.
float meanUnitWeight(const RunState& st, float x);

/// Effective vertical stress at x in psi (the second input of the friction correlation).
float effectiveStressPsi(const RunState& st, float x);

/// Friction angle (degrees) from the blow count n and the effective stress s2 (psi).
float frictionFromBlowCount(float n, float s2);

/// Fills the store with the printed set (five curves per layer) / the analysis set (one
/// curve per increment). Throws StopRun.
void generatePrintedSet(RunState& st);
void generateAnalysisSet(RunState& st);

/// Generates one curve at depth x with soil type `type`. Throws StopRun.
void generateCurve(const RunState& st, TzCurve& curve, float x, int type);

/// Multiplier at depth x over the t-z factor rows (depths F, multipliers m).
float factorAt(const RunState& st, const Table1<kMaxTzFactorRows>& m, float x);
void applyTzFactors(RunState& st);

/// Generates the Q-w curve at the pile tip. Throws StopRun.
void generateTipCurve(RunState& st);
void applyQwFactors(RunState& st);

/// Tip load at tip movement w.
float tipLoadAt(const QwCurve& curve, float w);

/// t read from one curve at movement x (inline: the solution reads curves millions of
/// times in a run).
inline float readCurve(const TzCurve& c, float x) {
  // The first point at or beyond x: its t when it lies at x, otherwise the line from the
  // point before it. Beyond the last point the last t holds.
  const int np = c.points;
  if (np <= 0) return 0.0f;
  const auto& z = c.z;
  int j = 1;
  if (c.ascending) {
    // The same point, found by halving: in an ascending curve the points before it are
    // exactly those below x.
    const float* first = &z[1];
    j += static_cast<int>(std::lower_bound(first, first + (np - 1), x) - first);
  } else {
    while (j < np && z[j] < x) ++j;
  }
  if (z[j] == x || !(z[j] > x)) return c.t[j];
  return c.t[j - 1] + (c.t[j] - c.t[j - 1]) * (x - z[j - 1]) / (z[j] - z[j - 1]);
}

/// Curves that give t at a depth: `upper` alone (lower = 0), or interpolation in depth
/// between `upper` and `lower`. The choice depends on the depth only, so the solution
/// makes it once per increment.
struct CurvePair {
  int upper = 0, lower = 0;
};
CurvePair curvesAt(const RunState& st, float depth);

/// Unit load transfer at a depth and movement x from the curves looked up: above null for
/// no curve, below null for the upper curve alone.
inline float transferBetween(const TzCurve* above, const TzCurve* below, float depth, float x) {
  if (above == nullptr) return 0.0f;
  if (below == nullptr) return readCurve(*above, x);
  const float t1 = readCurve(*above, x);
  const float t2 = readCurve(*below, x);
  return t1 + (t2 - t1) * (depth - above->depth) / (below->depth - above->depth);
}

/// Marks each t-z curve whose movements ascend (readCurve then finds its point by halving).
void findAscendingCurves(RunState& st);

}  // namespace vorten::engine
