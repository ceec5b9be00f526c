// VORTEN engine: load-settlement solution (see solution.h).
#include "engine/src/solution.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/src/curves.h"

namespace vorten::engine {
namespace {

// Cap on the fixed-point evaluations of one increment's middle movement; when it is reached, the
// last values are kept even though they are not within the tolerance.
constexpr int kMaxEvaluations = 100;  // per increment
// Cap on the tip solutions tried for one head load; when it is reached, searchHeadLoad returns an
// unconverged result whose movements and loads are zero.
constexpr int kMaxSolutions = 100;    // per head load

// Starting tip movements in inches (scaled by kMetresPerInch in S.I.); both sets ascend, so the
// negative set followed by the positive set is already in order.
constexpr float kPositiveSet[9] = {0.0001f, 0.001f, 0.01f, 0.03f, 0.07f, 0.1f, 0.2f, 0.5f, 5.0f};
constexpr float kNegativeSet[9] = {-5.0f, -0.5f, -0.2f, -0.1f, -0.07f, -0.03f, -0.01f, -0.001f, -0.0001f};

}  // namespace

// Interpolates linearly between the settlement rows that bracket depth. For example, rows (0, 0.2)
// and (10, 0.0) give 0.1 at depth 5. When two rows share a depth and depth equals it exactly,
// their mean is used.
float soilSettlementAt(const RunState& st, float depth) {
  const int ns = st.settlementCount;
  const auto& d = st.settlementDepth;
  const auto& s = st.settlement;
  if (ns == 0 || depth < d[1] || depth > d[ns]) return 0.0f;
  for (int j = 1; j <= ns; ++j) {
    if (d[j] == depth) return (j < ns && d[j + 1] == depth) ? (s[j] + s[j + 1]) / 2.0f : s[j];
    // This cannot fire at j = 1 because the guard keeps depth >= d[1], so j - 1 is a real row.
    if (d[j] > depth) return s[j - 1] + (s[j] - s[j - 1]) * (depth - d[j - 1]) / (d[j] - d[j - 1]);
  }
  return 0.0f;
}

// Finds the first row from 2 on whose depth reaches zm and interpolates from the row before it.
// For example, rows (0, 1000) and (20, 2000) give 1250 at zm 5. Above d[2], rows 1 and 2 are used;
// below the deepest row, its value is held.
float axialStiffnessAt(const RunState& st, float zm) {
  const int na = st.aeCount;
  const auto& ae = st.ae;
  const auto& d = st.aeDepth;
  if (na == 1) return ae[1];
  int k = 2;
  if (!(na < 2 || d[2] >= zm)) {
    k = 0;
    for (int j = 3; j <= na; ++j) {
      if (d[j] >= zm) {
        k = j;
        break;
      }
    }
    if (k == 0) return ae[na];  // below the deepest row
  }
  const float span = d[k] - d[k - 1];
  // Two rows at one depth make a step: the deeper row's value is used instead of dividing by zero.
  if (span == 0) return ae[k];
  return ae[k - 1] + (ae[k] - ae[k - 1]) * (zm - d[k - 1]) / span;
}

// Increment 1 is the lowest. For example, length 30 and 10 increments give dL 3: increment 1 has
// zb 30 and zm 28.5, and increment 10 has zb 3 and zm 1.5.
void prepareSolution(RunState& st) {
  findAscendingCurves(st);
  const int n = st.increments;
  const float length = st.length;
  const float dL = length / static_cast<float>(n);
  const bool profile = st.settlementCount > 0;
  for (int i = 1; i <= n; ++i) {
    IncrementGeometry& g = st.geometry[i];
    g.zb = length - static_cast<float>(i - 1) * dL;
    g.zm = g.zb - dL / 2.0f;
    g.depth = st.headCoord + g.zm;
    g.settlement = profile ? soilSettlementAt(st, g.depth) : 0.0f;
    g.ae = axialStiffnessAt(st, g.zm);
    const CurvePair pair = curvesAt(st, g.depth);
    g.upperCurve = pair.upper;
    g.lowerCurve = pair.lower;
  }
}

TipSolution solveTipMovement(RunState& st, float wt, bool distribution) {
  TipSolution out;
  out.tipMovement = wt;
  out.uplift = wt <= 1e-10f;
  out.tipLoad = out.uplift ? 0.0f : tipLoadAt(st.tipCurve, wt);

  const int n = st.increments;
  const float dL = st.length / static_cast<float>(n);
  // Shaft area of one increment: pi times diameter times dL.
  const float as = st.diameter * kPi * dL;
  const bool profile = st.settlementCount > 0;
  const bool uplift = out.uplift;
  const float tolerance = st.tolerance;

  float p1 = out.tipLoad;
  // Movements are carried as magnitudes; the uplift flag keeps the direction.
  float w1 = std::fabs(wt);
  for (int i = 1; i <= n; ++i) {
    const IncrementGeometry& g = st.geometry[i];
    const TzCurve* above = g.upperCurve == 0 ? nullptr : &std::as_const(st).curves[g.upperCurve];
    const TzCurve* below = g.lowerCurve == 0 ? nullptr : &std::as_const(st).curves[g.lowerCurve];
    const float s = g.settlement;
    const float ae = g.ae;

    float m = w1;
    float t = 0, f = 0, p2 = 0, pa = 0, delta = 0, w2 = 0, mNew = 0;
    for (int evaluations = 0;;) {
      // With a settlement profile, r is the pile's movement relative to the soil: m - s in
      // compression, s + m in uplift.
      const float r = profile ? (uplift ? s + m : m - s) : m;
      t = transferBetween(above, below, g.depth, std::fabs(r));
      // A relative movement below 1e-8 reverses the direction of the transfer.
      if (profile && r < 1e-8f) t = -t;
      f = t * as;
      // The load averaged over the lower half is p1 + F/4 when the transfer is uniform along the
      // increment.
      mNew = w1 + (p1 + f / 4.0f) * (dL / 2.0f) / ae;
      if (tolerance - std::fabs(mNew - m) >= 0) break;
      if (++evaluations >= kMaxEvaluations) break;  // keep the last values
      m = mNew;
    }
    // The loads and movements of the increment, from its last evaluation.
    p2 = p1 + f;
    pa = p1 + f / 2.0f;
    // The whole increment shortens under its average load p1 + F/2.
    delta = dL * pa / ae;
    w2 = w1 + delta;
    // A load or a movement beyond the range reaches the head; a middle movement alone may not.
    out.finite = out.finite && std::isfinite(mNew);
    if (distribution) {
      IncrementResult& inc = st.distribution[i];
      inc.bottomDepth = st.headCoord + g.zb;
      inc.bottomLoad = p1;
      inc.bottomMovement = w1;
      inc.middleDepth = g.depth;
      inc.t = t;
      inc.transfer = f;
      inc.averageLoad = pa;
      inc.compression = delta;
      inc.middleMovement = mNew;
    }
    // The top of this increment is the bottom of the next.
    p1 = p2;
    w1 = w2;
  }
  out.headLoad = p1;
  out.headMovement = w1;
  out.finite = out.finite && std::isfinite(p1) && std::isfinite(w1);
  return out;
}

TipSolution solvedTipMovement(RunState& st, float wt) {
  // The key is the float's exact bits, so -0.0f and 0.0f are solved separately.
  const auto key = std::bit_cast<std::uint32_t>(wt);
  if (const auto found = st.solved.find(key); found != st.solved.end()) return found->second;
  const TipSolution sol = solveTipMovement(st, wt, false);
  st.solved.emplace(key, sol);
  return sol;
}

// Loads {100, -50} give 18 movements: the negative set, then the positive set.
void generateTipMovements(RunState& st) {
  bool anyPositive = false, anyNegative = false;
  for (int j = 1; j <= st.headLoadCount; ++j) {
    const float p = st.headLoads[j];
    anyPositive = anyPositive || p > 0;
    anyNegative = anyNegative || p < 0;
  }
  int n = 0;
  auto add = [&st, &n](const float(&set)[9]) {
    for (float w : set) st.tipMovements[++n] = st.english() ? w : w * kMetresPerInch;
  };
  if (anyNegative) add(kNegativeSet);
  if (anyPositive || !anyNegative) add(kPositiveSet);  // all loads zero: the compression set
  st.tipMovementCount = n;
}

void sortTipMovements(RunState& st) {
  const auto first = st.tipMovements.entries.begin() + 1;
  // Only entries 1 to count are sorted; entry 0 keeps its place.
  std::sort(first, first + st.tipMovementCount);
}

// Results are read as ordered by head load. For example, (w 0.01, P 50) and (w 0.03, P 150) give
// 0.02 for p 100; beyond either end, the end's movement is taken.
float startingTipMovement(const RunState& st, float p) {
  const int nt = st.tipMovementCount;
  if (nt <= 0) return 0.0f;
  const auto& r = st.results;
  if (p < r[1].headLoad) return r[1].tipMovement;
  if (p > r[nt].headLoad) return r[nt].tipMovement;
  for (int k = 2; k <= nt; ++k) {
    if (r[k].headLoad < p) continue;
    if (p == r[k].headLoad) {
      if (k < nt && r[k + 1].headLoad == r[k].headLoad) return (r[k].tipMovement + r[k + 1].tipMovement) / 2.0f;
      return r[k].tipMovement;
    }
    return r[k - 1].tipMovement +
           (r[k].tipMovement - r[k - 1].tipMovement) * (p - r[k - 1].headLoad) / (r[k].headLoad - r[k - 1].headLoad);
  }
  return r[nt].tipMovement;  // a single result equal to p
}

HeadLoadResult searchHeadLoad(RunState& st, float p, float w) {
  HeadLoadResult out;
  out.headLoad = p;
  // The tolerance is 0.05 % of the target: p 100 allows 0.05.
  const float tolerance = std::fabs(p) * 0.0005f;
  bool havePositive = false, haveNegative = false;
  float bestPositive = 0, bestNegative = 0, wPositive = 0, wNegative = 0;
  for (int solutions = 1;; ++solutions) {
    const TipSolution sol = solvedTipMovement(st, w);
    const float residual = sol.uplift ? p + sol.headLoad : sol.headLoad - p;
    if (residual > 0 && (!havePositive || residual < bestPositive)) {
      havePositive = true;
      bestPositive = residual;
      wPositive = w;
    }
    if (residual < 0 && (!haveNegative || residual > bestNegative)) {
      haveNegative = true;
      bestNegative = residual;
      wNegative = w;
    }
    // residual == 0 covers p = 0, whose tolerance is zero.
    if (std::fabs(residual) < tolerance || residual == 0) {
      out.headMovement = sol.uplift ? -sol.headMovement : sol.headMovement;
      out.tipMovement = w;
      out.tipLoad = sol.tipLoad;
      out.converged = true;
      out.finite = sol.finite;
      return out;
    }
    if (solutions == kMaxSolutions) return out;  // not converged: zeros
    // Once both signs have been seen, the search halves between the best tip movements on each
    // side; until then it shrinks w by 2 % when the head load is too high and grows it by 2 % when
    // it is too low.
    if (havePositive && haveNegative)
      w = (wPositive + wNegative) / 2.0f;
    else if (residual > 0)
      w = w * 0.98f;
    else
      w = w * 1.02f;
  }
}

}  // namespace vorten::engine
