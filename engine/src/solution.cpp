// VORTEN engine: load-settlement solution (see solution.h).
#include "engine/src/solution.h"

#include <cmath>
#include <utility>

#include "engine/src/curves.h"

namespace vorten::engine {
namespace {

constexpr float kPi = 3.1416f;
constexpr int kMaxEvaluations = 100;  // per increment
constexpr int kMaxSolutions = 100;    // per head load

constexpr float kPositiveSet[9] = {0.0001f, 0.001f, 0.01f, 0.03f, 0.07f, 0.1f, 0.2f, 0.5f, 5.0f};
constexpr float kNegativeSet[9] = {-5.0f, -0.5f, -0.2f, -0.1f, -0.07f, -0.03f, -0.01f, -0.001f, -0.0001f};

}  // namespace

float soilSettlementAt(const RunState& st, float depth) {
  const int ns = st.settlementCount;
  const auto& d = st.settlementDepth;
  const auto& s = st.settlement;
  if (ns == 0 || depth < d[1] || depth > d[static_cast<std::size_t>(ns)]) return 0.0f;
  for (int j = 1; j <= ns; ++j) {
    const auto ju = static_cast<std::size_t>(j);
    if (d[ju] == depth) return (j < ns && d[ju + 1] == depth) ? (s[ju] + s[ju + 1]) / 2.0f : s[ju];
    if (d[ju] > depth) return s[ju - 1] + (s[ju] - s[ju - 1]) * (depth - d[ju - 1]) / (d[ju] - d[ju - 1]);
  }
  return 0.0f;
}

float axialStiffnessAt(const RunState& st, float zm) {
  const int na = st.aeCount;
  const auto& ae = st.ae;
  const auto& d = st.aeDepth;
  if (na == 1) return ae[1];
  int k = 2;
  if (!(na < 2 || d[2] >= zm)) {
    k = 0;
    for (int j = 3; j <= na; ++j) {
      if (d[static_cast<std::size_t>(j)] >= zm) { k = j; break; }
    }
    if (k == 0) return ae[static_cast<std::size_t>(na)];  // below the deepest row
  }
  const auto ku = static_cast<std::size_t>(k);
  const float span = d[ku] - d[ku - 1];
  if (span == 0) return ae[ku];
  return ae[ku - 1] + (ae[ku] - ae[ku - 1]) * (zm - d[ku - 1]) / span;
}

namespace {

void computeGeometry(const RunState& st, std::array<IncrementGeometry, kMaxIncrements + 2>& geometry) {
  const int n = st.increments;
  const float length = st.length;
  const float dL = length / static_cast<float>(n);
  const bool profile = st.settlementCount > 0;
  for (int i = 1; i <= n; ++i) {
    IncrementGeometry& g = geometry[static_cast<std::size_t>(i)];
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

}  // namespace

void prepareSolution(RunState& st) {
  computeGeometry(st, st.geometry);
  st.solutionPrepared = true;
}

TipSolution solveTipMovement(RunState& st, float wt, bool distribution) {
  TipSolution out;
  out.tipMovement = wt;
  out.uplift = wt <= 1e-10f;
  out.tipLoad = out.uplift ? 0.0f : tipLoadAt(st.tipCurve, wt);

  const int n = st.increments;
  const float dL = st.length / static_cast<float>(n);
  const float as = st.diameter * kPi * dL;
  const bool profile = st.settlementCount > 0;
  std::array<IncrementGeometry, kMaxIncrements + 2> local;
  if (!st.solutionPrepared) computeGeometry(st, local);
  const auto& geometry = st.solutionPrepared ? st.geometry : local;

  float p1 = out.tipLoad;
  float w1 = std::fabs(wt);
  for (int i = 1; i <= n; ++i) {
    const IncrementGeometry& g = geometry[static_cast<std::size_t>(i)];
    const CurvePair curves{g.upperCurve, g.lowerCurve};
    const float s = g.settlement;
    const float ae = g.ae;

    float m = w1;
    float t = 0, f = 0, p2 = 0, pa = 0, delta = 0, w2 = 0, mNew = 0;
    for (int evaluations = 0;;) {
      const float r = profile ? (out.uplift ? s + m : m - s) : m;
      t = transferFrom(st, curves, g.depth, std::fabs(r));
      if (profile && r < 1e-8f) t = -t;
      f = t * as;
      p2 = p1 + f;
      pa = p1 + f / 2.0f;
      delta = dL * pa / ae;
      w2 = w1 + delta;
      mNew = w1 + (p1 + f / 4.0f) * (dL / 2.0f) / ae;
      if (st.tolerance - std::fabs(mNew - m) >= 0) break;
      if (++evaluations >= kMaxEvaluations) break;  // keep the last values
      m = mNew;
    }
    if (distribution) {
      IncrementResult& inc = st.distribution[static_cast<std::size_t>(i)];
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
    p1 = p2;
    w1 = w2;
  }
  out.headLoad = p1;
  out.headMovement = w1;
  return out;
}

void generateTipMovements(RunState& st) {
  bool anyPositive = false, anyNegative = false;
  for (int j = 1; j <= st.headLoadCount; ++j) {
    const float p = st.headLoads[static_cast<std::size_t>(j)];
    anyPositive = anyPositive || p > 0;
    anyNegative = anyNegative || p < 0;
  }
  int n = 0;
  auto add = [&st, &n](const float (&set)[9]) {
    for (float w : set) st.tipMovements[static_cast<std::size_t>(++n)] = st.english() ? w : w * 0.0254f;
  };
  if (!anyPositive && !anyNegative) {
    add(kPositiveSet);
  } else {
    if (anyNegative) add(kNegativeSet);
    if (anyPositive) add(kPositiveSet);
  }
  st.tipMovementCount = n;
}

void sortTipMovements(RunState& st) {
  auto& w = st.tipMovements;
  const int n = st.tipMovementCount;
  for (int i = 1; i <= n; ++i) {
    int smallest = i;
    for (int j = i + 1; j <= n; ++j)
      if (w[static_cast<std::size_t>(j)] < w[static_cast<std::size_t>(smallest)]) smallest = j;
    std::swap(w[static_cast<std::size_t>(i)], w[static_cast<std::size_t>(smallest)]);
  }
}

float startingTipMovement(const RunState& st, float p) {
  const int nt = st.tipMovementCount;
  if (nt <= 0) return 0.0f;
  const auto& r = st.results;
  const auto last = static_cast<std::size_t>(nt);
  if (p < r[1].headLoad) return r[1].tipMovement;
  if (p > r[last].headLoad) return r[last].tipMovement;
  for (int k = 2; k <= nt; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    if (r[ku].headLoad < p) continue;
    if (p == r[ku].headLoad) {
      if (k < nt && r[ku + 1].headLoad == r[ku].headLoad) return (r[ku].tipMovement + r[ku + 1].tipMovement) / 2.0f;
      return r[ku].tipMovement;
    }
    return r[ku - 1].tipMovement +
           (r[ku].tipMovement - r[ku - 1].tipMovement) * (p - r[ku - 1].headLoad) / (r[ku].headLoad - r[ku - 1].headLoad);
  }
  return r[last].tipMovement;  // a single result equal to p
}

HeadLoadResult searchHeadLoad(RunState& st, float p, float w) {
  HeadLoadResult out;
  out.headLoad = p;
  const float tolerance = std::fabs(p) * 0.0005f;
  bool havePositive = false, haveNegative = false;
  float bestPositive = 0, bestNegative = 0, wPositive = 0, wNegative = 0;
  for (int solutions = 1;; ++solutions) {
    const TipSolution sol = solveTipMovement(st, w, false);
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
    if (std::fabs(residual) < tolerance || residual == 0) {
      out.headMovement = sol.uplift ? -sol.headMovement : sol.headMovement;
      out.tipMovement = w;
      out.tipLoad = sol.tipLoad;
      out.converged = true;
      return out;
    }
    if (solutions == kMaxSolutions) return out;  // not converged: zeros
    if (havePositive && haveNegative) w = (wPositive + wNegative) / 2.0f;
    else if (residual > 0) w = w * 0.98f;
    else w = w * 1.02f;
  }
}

}  // namespace vorten::engine
