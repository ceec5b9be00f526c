// The tip-up solution, its lookups, the tip movements and the head-load search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/src/curves.h"
#include "engine/src/solution.h"

using namespace vorten::engine;

namespace {

// A pile of `n` increments in one uniform soil: every t-z curve is (0,0), (tPeak, zPeak),
// (tPeak, 100); the tip curve is (0,0), (qu, 1); AE constant.
std::unique_ptr<RunState> uniformPile(int n, float tPeak, float zPeak, float qu, float ae) {
  auto st = std::make_unique<RunState>();
  st->units = 1;
  st->increments = n;
  st->length = 10;
  st->headCoord = 0;
  st->diameter = 1;
  st->tolerance = 1e-6f;
  st->curveCount = 2;
  const float depths[2] = {0, 10};
  for (int k = 1; k <= 2; ++k) {
    TzCurve& c = st->curves[k];
    c.number = k;
    c.depth = depths[k - 1];
    c.points = 3;
    c.t = {};
    c.z = {};
    c.t[2] = tPeak;
    c.z[2] = zPeak;
    c.t[3] = tPeak;
    c.z[3] = 100;
  }
  st->tipCurve.points = 2;
  st->tipCurve.q[2] = qu;
  st->tipCurve.w[2] = 1;
  st->aeCount = 1;
  st->ae[1] = ae;
  prepareSolution(*st);
  return st;
}

}  // namespace

TEST(Lookups, SoilSettlementProfile) {
  RunState st;
  st.settlementCount = 4;
  const float d[] = {0, 10, 10, 20}, s[] = {4, 2, 1, 0};
  for (int j = 1; j <= 4; ++j) {
    st.settlementDepth[j] = d[j - 1];
    st.settlement[j] = s[j - 1];
  }
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 5), 3);
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 10), 1.5f);  // two points at one depth: their mean
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 15), 0.5f);
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 20), 0);
  EXPECT_FLOAT_EQ(soilSettlementAt(st, -1), 0);
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 21), 0);
  st.settlementCount = 0;
  EXPECT_FLOAT_EQ(soilSettlementAt(st, 5), 0);
}

TEST(Lookups, AxialStiffness) {
  RunState st;
  st.aeCount = 1;
  st.ae[1] = 500;
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 99), 500);  // one row: everywhere
  st.aeCount = 4;
  const float ae[] = {100, 200, 50, 50}, d[] = {0, 10, 10, 20};
  for (int j = 1; j <= 4; ++j) {
    st.ae[j] = ae[j - 1];
    st.aeDepth[j] = d[j - 1];
  }
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 5), 150);
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 10), 200);  // at a step: the upper row
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 15), 50);
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 25), 50);  // below the deepest row: the deepest AE
  st.aeDepth = {{0, 5, 5, 10, 20}};               // a step at the first pair of rows
  st.ae = {{0, 100, 200, 300, 300}};
  EXPECT_FLOAT_EQ(axialStiffnessAt(st, 2), 200);
}

TEST(Lookups, TzCurvesKeepTheirLastValueWhileTheTipCurveExtends) {
  TzCurve c;
  c.points = 2;
  c.t[2] = 5;
  c.z[2] = 1;
  EXPECT_FLOAT_EQ(readCurve(c, 3), 5);
  EXPECT_FLOAT_EQ(readCurve(c, 0.5f), 2.5f);
  QwCurve q;
  q.points = 2;
  q.q[2] = 5;
  q.w[2] = 1;
  EXPECT_FLOAT_EQ(tipLoadAt(q, 3), 15);

  // Between curves the value is interpolated in depth; above the first curve it is the first.
  RunState st;
  st.curveCount = 2;
  st.curves[1] = c;
  st.curves[1].depth = 10;
  st.curves[2] = c;
  st.curves[2].depth = 20;
  st.curves[2].t[2] = 15;
  // The unit load transfer at a depth, from the curves found there.
  auto transferAt = [&st](float depth) {
    const CurvePair pair = curvesAt(st, depth);
    if (pair.upper == 0) return 0.0f;
    return transferBetween(&st.curves[pair.upper], pair.lower == 0 ? nullptr : &st.curves[pair.lower], depth, 1);
  };
  EXPECT_FLOAT_EQ(transferAt(15), 10);
  EXPECT_FLOAT_EQ(transferAt(5), 5);
  EXPECT_FLOAT_EQ(transferAt(25), 15);
  EXPECT_FLOAT_EQ(transferAt(20), 15);
}

TEST(TipSolution, OneIncrementByHand) {
  // t = 2 once the pile moves 0.001; Qu 100 at w 1; AE 1000; L 10, D 1.
  auto st = uniformPile(1, 2, 0.001f, 100, 1000);
  const TipSolution s = solveTipMovement(*st, 0.5f, true);
  const double as = 1 * 3.1416 * 10, f = 2 * as;
  EXPECT_FALSE(s.uplift);
  EXPECT_NEAR(s.tipLoad, 50, 1e-4);
  EXPECT_NEAR(s.headLoad, 50 + f, 1e-3);
  EXPECT_NEAR(s.headMovement, 0.5 + 10 * (50 + f / 2) / 1000, 1e-6);
  const IncrementResult& inc = st->distribution[1];
  EXPECT_NEAR(inc.middleDepth, 5, 1e-6);
  EXPECT_NEAR(inc.bottomDepth, 10, 1e-6);
  EXPECT_NEAR(inc.middleMovement, 0.5 + (50 + f / 4) * 5 / 1000, 1e-6);
  EXPECT_NEAR(inc.compression, 10 * (50 + f / 2) / 1000, 1e-6);
}

TEST(TipSolution, UpliftAndDowndrag) {
  auto st = uniformPile(4, 2, 0.001f, 100, 1e6f);
  const TipSolution up = solveTipMovement(*st, -0.5f, false);
  EXPECT_TRUE(up.uplift);
  EXPECT_FLOAT_EQ(up.tipLoad, 0);
  EXPECT_NEAR(up.headLoad, 2 * 3.1416 * 10, 1e-3);  // positive here; negated when reported
  const TipSolution zero = solveTipMovement(*st, 0, false);
  EXPECT_TRUE(zero.uplift);

  // The soil settles 1 everywhere: a pile moving 0.5 is dragged down (negative t).
  st->settlementCount = 2;
  st->settlementDepth[1] = 0;
  st->settlementDepth[2] = 10;
  st->settlement[1] = st->settlement[2] = 1;
  prepareSolution(*st);
  const TipSolution drag = solveTipMovement(*st, 0.5f, true);
  EXPECT_NEAR(drag.headLoad, 50 - 2 * 3.1416 * 10, 1e-3);
  EXPECT_LT(st->distribution[1].t, 0);
}

TEST(TipMovements, GeneratedSetsAndSorting) {
  RunState st;
  st.units = 2;
  st.headLoadCount = 2;
  st.headLoads[1] = 100;
  st.headLoads[2] = -50;
  generateTipMovements(st);
  ASSERT_EQ(st.tipMovementCount, 18);
  EXPECT_FLOAT_EQ(st.tipMovements[1], -5.0f * 0.0254f);
  EXPECT_FLOAT_EQ(st.tipMovements[9], -0.0001f * 0.0254f);
  EXPECT_FLOAT_EQ(st.tipMovements[10], 0.0001f * 0.0254f);
  EXPECT_FLOAT_EQ(st.tipMovements[18], 5.0f * 0.0254f);
  st.units = 1;
  st.headLoads[1] = 0;
  generateTipMovements(st);  // only uplift loads
  ASSERT_EQ(st.tipMovementCount, 9);
  EXPECT_FLOAT_EQ(st.tipMovements[1], -5.0f);
  st.headLoads[2] = 0;
  generateTipMovements(st);  // all loads zero: the compression set
  ASSERT_EQ(st.tipMovementCount, 9);
  EXPECT_FLOAT_EQ(st.tipMovements[1], 0.0001f);

  st.tipMovementCount = 5;
  const float given[] = {0.5f, -0.1f, 0, 0.02f, -0.1f};
  for (int j = 1; j <= 5; ++j) st.tipMovements[j] = given[j - 1];
  sortTipMovements(st);
  const float sorted[] = {-0.1f, -0.1f, 0, 0.02f, 0.5f};
  for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(st.tipMovements[j], sorted[j - 1]);
}

TEST(HeadLoadSearch, StartingTipMovements) {
  RunState st;
  EXPECT_FLOAT_EQ(startingTipMovement(st, 10), 0);  // no tip movements
  st.tipMovementCount = 4;
  const float head[] = {-10, 10, 10, 30}, tip[] = {-1, 1, 2, 3};
  for (int k = 1; k <= 4; ++k) {
    st.results[k].headLoad = head[k - 1];
    st.results[k].tipMovement = tip[k - 1];
  }
  EXPECT_FLOAT_EQ(startingTipMovement(st, -20), -1);
  EXPECT_FLOAT_EQ(startingTipMovement(st, 40), 3);
  EXPECT_FLOAT_EQ(startingTipMovement(st, 0), 0);
  EXPECT_FLOAT_EQ(startingTipMovement(st, 10), 1.5f);  // equal to two rows: their mean
  EXPECT_FLOAT_EQ(startingTipMovement(st, 20), 2.5f);
  st.tipMovementCount = 1;
  EXPECT_FLOAT_EQ(startingTipMovement(st, -10), -1);
}

TEST(HeadLoadSearch, ConvergesWithinTheTolerance) {
  auto st = uniformPile(10, 2, 0.05f, 200, 1e5f);
  const float targets[][2] = {{100, 0.1f}, {150, 0.3f}, {-40, -0.02f}};  // load, starting tip movement
  for (const auto& [target, start] : targets) {
    const HeadLoadResult r = searchHeadLoad(*st, target, start);
    ASSERT_TRUE(r.converged) << target;
    const TipSolution check = solveTipMovement(*st, r.tipMovement, false);
    const float reached = check.uplift ? -check.headLoad : check.headLoad;
    EXPECT_LT(std::fabs(reached - target), std::fabs(target) * 0.0005f) << target;
    EXPECT_FLOAT_EQ(r.headLoad, target);
    EXPECT_FLOAT_EQ(r.headMovement, check.uplift ? -check.headMovement : check.headMovement);
    EXPECT_FLOAT_EQ(r.tipLoad, check.tipLoad);
  }
  // A head load of 0 from a tip movement of 0 is met at once.
  const HeadLoadResult zero = searchHeadLoad(*st, 0, 0);
  EXPECT_TRUE(zero.converged);
  // Beyond what the pile can carry in uplift: no convergence, zeros reported.
  const HeadLoadResult tooMuch = searchHeadLoad(*st, -1e6f, -0.01f);
  EXPECT_FALSE(tooMuch.converged);
  EXPECT_FLOAT_EQ(tooMuch.headLoad, -1e6f);
  EXPECT_FLOAT_EQ(tooMuch.tipMovement, 0);
  EXPECT_FLOAT_EQ(tooMuch.headMovement, 0);
}

// The searches keep their solutions for the run: a search through kept solutions ends
// exactly as one that solves every tip movement afresh, whatever was searched before.
TEST(HeadLoadSearch, KeptSolutionsGiveTheSameResultsToTheBit) {
  auto fresh = [] { return uniformPile(10, 2, 0.05f, 200, 1e5f); };
  const float targets[][2] = {{100, 0.1f}, {150, 0.3f}, {-40, -0.02f}, {150, 0.1f}, {-1e6f, -0.01f}, {100, 0.1f}};
  auto same = [](const HeadLoadResult& a, const HeadLoadResult& b) {
    return std::memcmp(&a.headMovement, &b.headMovement, sizeof a.headMovement) == 0 &&
           std::memcmp(&a.tipMovement, &b.tipMovement, sizeof a.tipMovement) == 0 &&
           std::memcmp(&a.tipLoad, &b.tipLoad, sizeof a.tipLoad) == 0 && a.converged == b.converged &&
           a.finite == b.finite;
  };
  auto shared = fresh();
  for (const auto& [target, start] : targets) {
    auto alone = fresh();
    EXPECT_TRUE(same(searchHeadLoad(*shared, target, start), searchHeadLoad(*alone, target, start))) << target;
  }
  // Tip movements close together are kept apart, each with its own solution.
  std::vector<float> movements = {0.1f, -0.02f, 0.0f, -0.0f, 0.3f};
  for (int k = 1; k <= 20; ++k) movements.push_back(0.1f * (1 + 1e-5f * static_cast<float>(k)));
  for (float w : movements) solvedTipMovement(*shared, w);
  for (float w : movements) {
    const TipSolution a = solveTipMovement(*shared, w, false), b = solvedTipMovement(*shared, w);
    EXPECT_EQ(std::memcmp(&a.headLoad, &b.headLoad, sizeof a.headLoad), 0) << w;
    EXPECT_EQ(std::memcmp(&a.headMovement, &b.headMovement, sizeof a.headMovement), 0) << w;
    EXPECT_EQ(a.uplift, b.uplift);
  }
}

// Halving finds the same point as the walk from the first point on every ascending curve
// (repeated movements included) and every movement (on a point, between, outside, NaN);
// a curve whose movements do not ascend is walked.
TEST(Lookups, AscendingCurvesReadAsWalkedCurves) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pointCount(1, kMaxTzPoints);
  std::uniform_real_distribution<float> step(0.0f, 0.2f), value(-50.0f, 50.0f);
  for (int trial = 0; trial < 300; ++trial) {
    TzCurve c;
    c.points = pointCount(random);
    float z = -1;
    for (int j = 1; j <= c.points; ++j) {
      z += trial % 3 == 0 && j % 4 == 0 ? 0.0f : step(random);  // some curves repeat movements
      c.z[j] = z;
      c.t[j] = value(random);
    }
    std::vector<float> movements = {std::nanf(""), -5.0f, z + 5.0f};
    for (int j = 1; j <= c.points; ++j) movements.insert(movements.end(), {c.z[j], c.z[j] + 0.01f, c.z[j] - 0.01f});
    RunState st;
    st.curveCount = 1;
    st.curves[1] = c;
    findAscendingCurves(st);
    ASSERT_TRUE(st.curves[1].ascending);
    for (float x : movements) {
      const float halved = readCurve(st.curves[1], x), walked = readCurve(c, x);
      ASSERT_TRUE(halved == walked || (std::isnan(halved) && std::isnan(walked))) << "trial " << trial << " x " << x;
    }
  }
  TzCurve falling;
  falling.points = 3;
  falling.z = {{0, 0.3f, 0.1f, 0.2f}};
  falling.t = {{0, 1, 2, 3}};
  RunState st;
  st.curveCount = 1;
  st.curves[1] = falling;
  findAscendingCurves(st);
  EXPECT_FALSE(st.curves[1].ascending);
  EXPECT_FLOAT_EQ(readCurve(st.curves[1], 0.25f), 0.25f / 0.3f);  // walked: the first point, from the origin
}
