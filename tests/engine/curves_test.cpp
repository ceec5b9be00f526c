// Soil-property profiles, t-z curve generation, the friction correlation, modification
// factors and the Q-w curve.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/src/curves.h"

using namespace vorten::engine;
using namespace vorten::layer_record;

namespace {

// A state with soil layers read: each layer (type, top, bottom) gets its two profile rows
// from `row(depth)`.
struct Soil {
  std::unique_ptr<RunState> st = std::make_unique<RunState>();

  Soil& units(int u) {
    st->units = u;
    return *this;
  }
  Soil& layer(int type, float top, float bottom, std::array<float, kSlotCount> topRow,
              std::array<float, kSlotCount> bottomRow) {
    const int i = ++st->layerCount;
    st->layers[i] = Layer{i, type, top, bottom};
    st->profileDepth[2 * i - 1] = top;
    st->profileDepth[2 * i] = bottom;
    for (std::size_t c = 0; c < kSlotCount; ++c) {
      st->profile[c][2 * i - 1] = topRow[c];
      st->profile[c][2 * i] = bottomRow[c];
    }
    st->profileRows = 2 * i;
    return *this;
  }
  Soil& pile(int increments, float length, float head, float diameter, float tipArea) {
    st->increments = increments;
    st->length = length;
    st->headCoord = head;
    st->diameter = diameter;
    st->tipArea = tipArea;
    return *this;
  }
};

// Profile row: unit weight, c, phi, e50, blow count, z peak, tres/tmax, unit side, unit tip.
std::array<float, kSlotCount> row(float gam, float c, float phi, float e50, float n, float zpeak, float res, float side,
                                  float tip) {
  return {gam, c, phi, e50, n, zpeak, res, side, tip};
}

void expectPoints(const TzCurve& c, std::initializer_list<std::pair<float, float>> tz) {
  ASSERT_EQ(c.points, static_cast<int>(tz.size()));
  int j = 1;
  for (auto [t, z] : tz) {
    EXPECT_FLOAT_EQ(c.t[j], t) << "point " << j << " of curve at " << c.depth;
    EXPECT_FLOAT_EQ(c.z[j], z) << "point " << j << " of curve at " << c.depth;
    ++j;
  }
}

int stopCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const StopRun& s) {
    return s.code;
  }
  return 0;
}

Soil oneClayLayer() {
  Soil s;
  s.units(1)
      .layer(1, 0, 120, row(0.0361f, 5, 0, 0.01f, 0, 0, 0, 10, 0), row(0.0361f, 5, 0, 0.01f, 0, 0, 0, 10, 0))
      .pile(12, 120, 0, 12, 113.1f);
  return s;
}

}  // namespace

TEST(ProfileLookup, IntervalsBoundariesAndTheBottom) {
  RunState st;
  st.profileRows = 4;
  const float depth[] = {0, 10, 10, 20}, value[] = {1, 2, 5, 6};
  for (int i = 0; i < 4; ++i) {
    st.profileDepth[i + 1] = depth[i];
    st.profile[kUnitSide][i + 1] = value[i];
  }
  struct Case {
    float x;
    bool found;
    float v;
  };
  const Case cases[] = {
      {5, true, 1.5f},     {10, true, 5},  // a layer boundary takes the lower layer's row
      {15, true, 5.5f},    {20, true, 6},  // the deepest row itself
      {-10, true, 0},                      // above the first row: the first interval extended
      {20.001f, false, 0},
  };
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(profileLookup(st, kUnitSide, c.x, v), c.found) << c.x;
    if (c.found) {
      EXPECT_FLOAT_EQ(v, c.v) << c.x;
    }
  }
  // A zero-length interval at the very bottom gives the lower row; rows out of order the mean.
  st.profileDepth[4] = 10;
  float v = 0;
  ASSERT_TRUE(profileLookup(st, kUnitSide, 10, v));
  EXPECT_FLOAT_EQ(v, 6);
  st.profileDepth = {{0, 10, 5, 20, 30}};
  ASSERT_TRUE(profileLookup(st, kUnitSide, 3, v));
  EXPECT_FLOAT_EQ(v, 1.5f);
}

TEST(TzGeneration, ClayLayerAnalysisAndPrintedSets) {
  Soil s = oneClayLayer();
  generatePrintedSet(*s.st);
  ASSERT_EQ(s.st->curveCount, 5);
  const float printed[] = {0, 30, 60, 89.995f, 119.99f};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(s.st->curves[k + 1].depth, printed[k], 1e-4f);
    EXPECT_EQ(s.st->curves[k + 1].number, k + 1);
  }
  generateAnalysisSet(*s.st);
  ASSERT_EQ(s.st->curveCount, 12);
  for (int k = 1; k <= 12; ++k) {
    const TzCurve& c = s.st->curves[k];
    EXPECT_FLOAT_EQ(c.depth, 10.0f * static_cast<float>(k) - 5.0f);
    expectPoints(c, {{0, 0},
                     {1.8f, 0.01f},
                     {3.8f, 0.02f},
                     {7.9f, 0.04f},
                     {9.7f, 0.06f},
                     {10, 0.08f},
                     {9.7f, 0.12f},
                     {9.3f, 0.16f},
                     {9.3f, 0.5f},
                     {9.3f, 10}});
  }
}

TEST(TzGeneration, CurvesAboveTheSoilAndBelowTheProfile) {
  Soil s = oneClayLayer();
  TzCurve c;
  s.st->layers[1].top = 10;  // soil starts at 10: a curve at 5 carries nothing
  generateCurve(*s.st, c, 5, 3);
  expectPoints(
      c,
      {{0, 0}, {0, 0.01f}, {0, 0.02f}, {0, 0.04f}, {0, 0.06f}, {0, 0.08f}, {0, 0.12f}, {0, 0.16f}, {0, 0.5f}, {0, 10}});
  s.pile(12, 130, 0, 12, 113.1f);  // the lowest increment middle lies at 124.6
  EXPECT_EQ(stopCode([&] { generateAnalysisSet(*s.st); }), 6);
  EXPECT_EQ(s.st->curveCount, 12);  // curves made before the stop stay in the store
}

TEST(TzGeneration, MethodShapes) {
  // Driven pile in sand with friction angle 0 and blow count 0: K = 6000.
  Soil sand;
  sand.units(1).layer(2, 0, 100, row(0.04f, 0, 0, 0, 0, 0, 0, 10, 0), row(0.04f, 0, 0, 0, 0, 0, 0, 10, 0));
  TzCurve c;
  generateCurve(*sand.st, c, 50, 2);
  EXPECT_FLOAT_EQ(c.friction, 0);
  EXPECT_FLOAT_EQ(c.t[2], 0.4f);  // 0.01 / (0.01/10 + 144/6000)
  EXPECT_FLOAT_EQ(c.z[10], 10.0f);
  // In S.I. the same soil (10 kPa) gives t in kPa and z in metres.
  sand.units(2);
  generateCurve(*sand.st, c, 50, 2);
  EXPECT_NEAR(c.t[2], 0.01 / (0.01 / 208.8 + 1.0 / 6000) / 20.88, 1e-6);
  EXPECT_FLOAT_EQ(c.z[2], 0.01f * 0.0254f);
  // Friction angle 33 degrees: K = 10000 + 1333.3 x 1.
  sand.units(1);
  sand.st->profile[kFrictionAngle][1] = sand.st->profile[kFrictionAngle][2] = 33;
  generateCurve(*sand.st, c, 50, 2);
  EXPECT_NEAR(c.t[10], 10.0 / (10.0 / 10 + 144.0 / 11333.3), 1e-5);

  // API clay with z peak 0 and D = 24: zp = 0.24; residual ratio 0 gives 0.9.
  Soil api;
  api.units(1)
      .layer(5, 0, 100, row(0.04f, 5, 0, 0.01f, 0, 0, 0, 8, 0), row(0.04f, 5, 0, 0.01f, 0, 0, 0, 8, 0))
      .pile(10, 90, 0, 24, 450);
  generateCurve(*api.st, c, 50, 5);
  expectPoints(c, {{0, 0},
                   {2.4f, 0.16f * 0.24f},
                   {4, 0.31f * 0.24f},
                   {6, 0.57f * 0.24f},
                   {7.2f, 0.8f * 0.24f},
                   {8, 0.24f},
                   {7.2f, 0.48f},
                   {7.2f, 0.72f},
                   {7.2f, 1.2f},
                   {7.2f, 4.8f}});
  // API sand never softens; its z peak comes from the profile.
  api.st->profile[kZPeak][1] = api.st->profile[kZPeak][2] = 0.1f;
  api.st->profile[kResidualRatio][1] = api.st->profile[kResidualRatio][2] = 0.7f;
  generateCurve(*api.st, c, 50, 6);
  for (int j = 6; j <= 10; ++j) EXPECT_FLOAT_EQ(c.t[j], 8.0f);
  EXPECT_FLOAT_EQ(c.z[10], 2.0f);
  // Drilled shafts scale z with the diameter.
  generateCurve(*api.st, c, 50, 3);
  EXPECT_FLOAT_EQ(c.t[2], 0.51f * 8);
  EXPECT_FLOAT_EQ(c.z[10], 0.1f * 24);
  generateCurve(*api.st, c, 50, 4);
  EXPECT_FLOAT_EQ(c.t[9], 0.96f * 8);
  // A friction angle in a clay layer is kept but does not change its curve.
  api.st->profile[kFrictionAngle][1] = api.st->profile[kFrictionAngle][2] = 40;
  generateCurve(*api.st, c, 50, 3);
  EXPECT_FLOAT_EQ(c.friction, 40);
  EXPECT_FLOAT_EQ(c.t[2], 0.51f * 8);
}

TEST(FrictionCorrelation, CurvesAndBlends) {
  struct Case {
    float n, s2, phi;
  };
  const Case cases[] = {
      {4, 0, 34},      {4, 10, 32},     {1, 0, 16},      {15, 20, 34}, {15, 0, 42},  {30, 10, 42},    {55, 10, 48},
      {55, 20, 45},    {70, 30, 43.5f}, {90, 10, 45.5f}, {95, 10, 50}, {5, 30, 30},  {8, 30, 31},     {30, 30, 37.5f},
      {90, 30, 44.5f}, {5, 50, 30.5f},  {50, 50, 39},    {90, 50, 44}, {95, 50, 50}, {12, 40, 31.4f},
  };
  for (const Case& c : cases) EXPECT_NEAR(frictionFromBlowCount(c.n, c.s2), c.phi, 1e-4f) << c.n << " " << c.s2;
}

TEST(FrictionCorrelation, EffectiveStressFromTheMeanUnitWeight) {
  Soil s;
  s.units(1)
      .layer(2, 0, 200, row(0.04f, 0, 0, 0, 20, 0, 0, 5, 0), row(0.06f, 0, 0, 0, 20, 0, 0, 5, 0))
      .layer(2, 200, 400, row(0.05f, 0, 0, 0, 20, 0, 0, 5, 0), row(0.05f, 0, 0, 0, 20, 0, 0, 5, 0));
  EXPECT_FLOAT_EQ(meanUnitWeight(*s.st, 100), 0.045f);  // mean of 0.04 .. 0.05
  EXPECT_NEAR(meanUnitWeight(*s.st, 400), (10 + 10) / 400.0f, 1e-7f);
  EXPECT_FLOAT_EQ(meanUnitWeight(*s.st, -5), 0);
  EXPECT_FLOAT_EQ(meanUnitWeight(*s.st, 0), 0.04f);
  EXPECT_NEAR(effectiveStressPsi(*s.st, 400), 20, 1e-4f);
  s.units(2);
  EXPECT_NEAR(effectiveStressPsi(*s.st, 400), 20 / 6.894757f, 1e-4f);
  // A sand curve without friction angle takes it from the blow count (N 20, s2 = 20 psi).
  s.units(1);
  TzCurve c;
  generateCurve(*s.st, c, 400, 2);
  EXPECT_NEAR(c.friction, frictionFromBlowCount(20, 20), 1e-4f);
  EXPECT_NEAR(c.friction, 36, 1e-4f);
}

TEST(TzFactors, MultiplierRows) {
  RunState st;
  auto rows = [&st](std::initializer_list<std::array<float, 2>> r) {
    st.factorCount = 0;
    for (auto [d, m] : r) {
      const int i = ++st.factorCount;
      st.factorDepth[i] = d;
      st.tMultiplier[i] = m;
    }
  };
  rows({{100, 1.0f}, {100, 0.5f}});
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 100), 0.5f);
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 101), 1.0f);  // below the last row
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 99), 1.0f);   // above the first row
  rows({{0, 1}, {50, 1}, {50, 2}, {100, 3}});
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 25), 1);
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 50), 2);  // a step takes the lower row
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 75), 2.5f);
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 100), 3);
  rows({{10, 4}});
  EXPECT_FLOAT_EQ(factorAt(st, st.tMultiplier, 10), 1);  // one row: no factor

  // Applied to every curve of the store at its depth.
  rows({{0, 2}, {100, 2}});
  for (int i = 1; i <= 2; ++i) st.zMultiplier[i] = 0.5f;
  st.curveCount = 1;
  st.curves[1].depth = 50;
  st.curves[1].points = 2;
  st.curves[1].t[2] = 3;
  st.curves[1].z[2] = 4;
  applyTzFactors(st);
  EXPECT_FLOAT_EQ(st.curves[1].t[2], 6);
  EXPECT_FLOAT_EQ(st.curves[1].z[2], 2);
}

TEST(TipCurve, DrilledShaftInClay) {
  Soil s;  // unit tip 100 with tip area 1 gives Qu = 100
  s.units(1)
      .layer(3, 0, 200, row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 100), row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 100))
      .pile(10, 100, 0, 1, 1);
  generateTipCurve(*s.st);
  const QwCurve& q = s.st->tipCurve;
  const float load[] = {0, 39.5f, 56, 70, 86.5f, 90, 95, 97, 98, 99};
  const float move[] = {0, 0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};
  ASSERT_EQ(q.points, 10);
  for (int j = 0; j < 10; ++j) {
    EXPECT_FLOAT_EQ(q.q[j + 1], load[j]);
    EXPECT_FLOAT_EQ(q.w[j + 1], move[j]);
  }
}

TEST(TipCurve, DrivenPileInClayParabola) {
  Soil s;  // Qu = 10000 lb from unit tip 10000 on area 1; e50 0.01, D 12
  s.units(1)
      .layer(1, 0, 200, row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 10000), row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 10000))
      .pile(10, 100, 0, 12, 1);
  generateTipCurve(*s.st);
  const QwCurve& q = s.st->tipCurve;
  EXPECT_NEAR(q.q[2], 3535.5f, 0.1f);
  EXPECT_NEAR(q.w[2], 0.12f, 1e-6f);
  EXPECT_NEAR(q.q[9], 10000, 1e-2f);
  EXPECT_NEAR(q.w[9], 0.96f, 1e-5f);
  EXPECT_NEAR(q.q[10], 10000, 1e-2f);
  EXPECT_NEAR(q.w[10], 9.6f, 1e-4f);
  // The same soil in S.I.: the curve is made in kips and inches and converted back.
  s.units(2);
  s.st->diameter = 12 * 0.0254f;
  generateTipCurve(*s.st);
  EXPECT_NEAR(q.w[9], 0.96f * 0.0254f, 1e-6f);
  EXPECT_NEAR(q.q[9], 10000, 0.5f);
}

TEST(TipCurve, DrivenPileInClayWithoutResistance) {
  // No tip resistance at all: zero loads on the movements of the parabola (wu = 4 z50).
  Soil s;
  s.units(1)
      .layer(1, 0, 200, row(0.04f, 0, 0, 0.01f, 0, 0, 0, 5, 0), row(0.04f, 0, 0, 0.01f, 0, 0, 0, 5, 0))
      .pile(10, 100, 0, 12, 1);
  generateTipCurve(*s.st);
  const QwCurve& q = s.st->tipCurve;
  ASSERT_EQ(q.points, 10);
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(q.q[j], 0.0f) << j;
  EXPECT_FLOAT_EQ(q.w[2], 0.12f);
  EXPECT_FLOAT_EQ(q.w[9], 0.96f);
  EXPECT_FLOAT_EQ(q.w[10], 9.6f);
}

TEST(TipCurve, UltimateResistanceFromStrengthOrFriction) {
  // Clay: unit tip 0 and shear strength 5 give q = 45; API clay and sand share one shape.
  Soil clay;
  clay.units(1)
      .layer(5, 0, 700, row(0.07f, 5, 0, 0.01f, 0, 0, 0, 5, 0), row(0.07f, 5, 0, 0.01f, 0, 0, 0, 5, 0))
      .pile(10, 600, 0, 10, 2);
  generateTipCurve(*clay.st);
  EXPECT_FLOAT_EQ(clay.st->tipCurve.q[8], 90);  // r = 1.0 at w = 0.1 D
  EXPECT_FLOAT_EQ(clay.st->tipCurve.w[8], 1.0f);
  // Sand: phi 30, mean unit weight 0.07, tip at 600: q = 0.07 x 600 x Nq(30), Nq ~ 18.4.
  Soil sand;
  sand.units(1)
      .layer(6, 0, 700, row(0.07f, 0, 30, 0, 0, 0, 0, 5, 0), row(0.07f, 0, 30, 0, 0, 0, 0, 5, 0))
      .pile(10, 600, 0, 10, 1);
  generateTipCurve(*sand.st);
  const double nq = std::exp(3.1416 * std::tan(30 * 3.1416 / 180)) * std::pow(std::tan((45 + 15) * 3.1416 / 180), 2);
  EXPECT_NEAR(nq, 18.4, 0.01);
  EXPECT_NEAR(sand.st->tipCurve.q[8], 0.07 * 600 * nq, 0.01);
  // Driven pile in sand: a power law through Qu at w = 0.05 D, exponent 0.5 at 30 degrees.
  sand.st->layers[1].type = 2;
  generateTipCurve(*sand.st);
  const double qu = 0.07 * 600 * nq;
  EXPECT_NEAR(sand.st->tipCurve.q[5], qu * std::sqrt(0.05 / 0.5), 0.01);
  EXPECT_NEAR(sand.st->tipCurve.q[10], qu * std::sqrt(1.0 / 0.5), 0.02);  // no cap beyond Qu
  // The exponent follows the deepest t-z curve of the store: 40 degrees gives 0.25.
  sand.st->curveCount = 2;
  sand.st->curves[1].depth = 590;
  sand.st->curves[1].friction = 30;
  sand.st->curves[2].depth = 595;
  sand.st->curves[2].friction = 40;
  generateTipCurve(*sand.st);
  EXPECT_NEAR(sand.st->tipCurve.q[10], qu * std::pow(1.0 / 0.5, 0.25), 0.02);
}

TEST(TipCurve, TipOutsideTheSoil) {
  // Below the last layer: no curve and no stop.
  Soil s = oneClayLayer();
  s.pile(12, 130, 0, 12, 113.1f);
  generateTipCurve(*s.st);
  EXPECT_EQ(s.st->tipCurve.points, 0);
  // A layer that reaches the tip while the profile does not (layers out of order):
  // clay stops with 5, sand with 8 at its friction-angle lookup.
  Soil bad;
  bad.units(1)
      .layer(1, 0, 150, row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 0), row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 0))
      .layer(1, 150, 100, row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 0), row(0.04f, 5, 0, 0.01f, 0, 0, 0, 5, 0))
      .pile(10, 150, 0, 12, 100);
  EXPECT_EQ(stopCode([&] { generateTipCurve(*bad.st); }), 5);
  bad.st->layers[1].type = 2;
  EXPECT_EQ(stopCode([&] { generateTipCurve(*bad.st); }), 8);
}

TEST(TipCurve, LoadLookupAndFactors) {
  QwCurve c;
  c.points = 2;
  c.q[2] = 1000;
  c.w[2] = 1;
  EXPECT_FLOAT_EQ(tipLoadAt(c, 2), 2000);  // beyond the last point: line through the origin
  EXPECT_FLOAT_EQ(tipLoadAt(c, 0.25f), 250);
  EXPECT_FLOAT_EQ(tipLoadAt(c, 0), 0);
  EXPECT_FLOAT_EQ(tipLoadAt(c, -1), 0);
  QwCurve full;  // 50 points: the same rule beyond the last one
  full.points = 50;
  for (int j = 2; j <= 50; ++j) {
    full.q[j] = 10.0f * static_cast<float>(j - 1);
    full.w[j] = static_cast<float>(j - 1);
  }
  EXPECT_FLOAT_EQ(tipLoadAt(full, 98), 980);
  EXPECT_FLOAT_EQ(tipLoadAt(QwCurve{}, 1), 0);  // empty curve
  QwCurve single;                               // one point at the origin: nothing to extend
  single.points = 1;
  EXPECT_FLOAT_EQ(tipLoadAt(single, 1), 0);

  RunState st;
  st.tipCurve = c;
  st.qFactor = 2;
  st.wFactor = 0.5f;
  applyQwFactors(st);
  EXPECT_FLOAT_EQ(st.tipCurve.q[2], 2000);
  EXPECT_FLOAT_EQ(st.tipCurve.w[2], 0.5f);
}
