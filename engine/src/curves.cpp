// VORTEN engine: profiles, t-z curves and the Q-w curve (see curves.h).
//
// All arithmetic is single precision, done in the order the formulas are written;
// elementary functions are evaluated in double on float arguments and rounded once.
// Only the initial stiffness K of the driven-pile-in-sand t-z curve, and the one
// expression that uses it, are in double.
#include "engine/src/curves.h"

#include <algorithm>
#include <cmath>

#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/soil_type.h"
#include "engine/src/deck_reader.h"
#include "engine/src/fields.h"

namespace vorten::engine {

using namespace layer_record;

namespace {

// Fixed t-z shapes, points 2 to 10 (index 0 is point 2).
constexpr float kClayDrivenRatio[9] = {0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
// Movements in inches for the driven-pile-in-clay shape of an English run; entry j pairs with
// kClayDrivenRatio[j], whose ratios peak at 1.0 on the fifth point and settle at 0.93.
constexpr float kClayDrivenZEnglish[9] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
// Each entry is the English entry times 0.0254, so an S.I. run gets the same shape in metres.
constexpr float kClayDrivenZSI[9] = {0.000254f, 0.000508f, 0.001016f, 0.001524f, 0.002032f,
                                     0.003048f, 0.004064f, 0.0127f,   0.254f};
// Absolute movements in inches for the driven-pile-in-sand hyperbola; generateCurve feeds them to
// the formula in inches and multiplies only the stored z by kMetresPerInch for S.I. runs.
constexpr float kSandDrivenZ[9] = {0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
// Fractions of the diameter shared by both drilled-shaft shapes; multiplied by st.diameter, they
// come out in the run's own units with no conversion.
constexpr float kShaftZOverD[9] = {0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.1f};
// Clay rises to 0.955 tmax on the seventh point and softens to 0.835; the sand row next peaks at
// 0.965 and ends at 0.95.
constexpr float kShaftClayRatio[9] = {0.51f, 0.72f, 0.90f, 0.925f, 0.945f, 0.955f, 0.925f, 0.90f, 0.835f};
constexpr float kShaftSandRatio[9] = {0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f};
// Multiples of z peak; the fifth entry, 1.0, is where the curve reaches tmax.
constexpr float kApiZOverZp[9] = {0.16f, 0.31f, 0.57f, 0.80f, 1.0f, 2.0f, 3.0f, 5.0f, 20.0f};
// Only points 2 to 6 rise; generateCurve gives points 7 to 10 the residual ratio for clay API and
// 1.0 for sand API.
constexpr float kApiRatioRising[5] = {0.30f, 0.50f, 0.75f, 0.90f, 1.0f};

// Fixed Q-w shapes, points 2 to 10.
constexpr float kTipShaftWOverD[9] = {0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};
// Fractions of Qu paired with kTipShaftWOverD; they approach 1 but never reach it.
constexpr float kTipShaftClayRatio[9] = {0.395f, 0.56f, 0.70f, 0.865f, 0.90f, 0.95f, 0.97f, 0.98f, 0.99f};
constexpr float kTipShaftSandRatio[9] = {0.2f, 0.345f, 0.485f, 0.64f, 0.73f, 0.83f, 1.015f, 1.195f, 1.46f};
// Paired with kTipApiRatio and used by both API types through the default branch of
// generateTipCurve.
constexpr float kTipApiWOverD[9] = {0.0005f, 0.001f, 0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.15f, 0.2f};
constexpr float kTipApiRatio[9] = {0.0625f, 0.125f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.0f, 1.0f};
// Tip movements in inches; the driven-pile-in-sand tip curve computes its loads from them first
// and converts them to metres afterwards.
constexpr float kTipSandDrivenW[9] = {0.0001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.5f, 0.75f, 1.0f};

// Friction angle against blow count, three curves of the correlation.
struct CurvePoint {
  // A point of a correlation curve: blow count n and friction angle phi in degrees.
  float n, phi;
};
// The rows must be sorted by n, since curveValue takes the first point at or above n.
constexpr CurvePoint kCurveC[] = {{0, 0}, {2, 32}, {4, 34}, {6, 36}, {10, 38}, {15, 42}, {20, 45}};
constexpr CurvePoint kCurveB[] = {{6, 30},  {10, 32}, {15, 34}, {20, 36}, {25, 37}, {30, 39},
                                  {35, 40}, {40, 41}, {45, 42}, {50, 44}, {55, 45}};
constexpr CurvePoint kCurveA[] = {{10, 31}, {15, 32}, {20, 34}, {25, 35}, {30, 36}, {35, 36},
                                  {40, 37}, {45, 38}, {50, 39}, {55, 39}, {60, 40}, {65, 41},
                                  {70, 42}, {75, 42}, {80, 43}, {85, 44}, {90, 44}};

// Piecewise-linear lookup clamped at both ends. For kCurveB and n = 12, the first point with n ≥
// 12 is (15, 34), so the result is 32 + 2 × 2 / 5 = 32.8.
template <std::size_t K>
float curveValue(const CurvePoint (&c)[K], float n) {
  if (n <= c[0].n) return c[0].phi;
  for (std::size_t i = 1; i < K; ++i) {
    if (n <= c[i].n) return c[i - 1].phi + (c[i].phi - c[i - 1].phi) * (n - c[i - 1].n) / (c[i].n - c[i - 1].n);
  }
  return c[K - 1].phi;
}

// A generated curve whose points leave the single-precision numbers ends the run.
template <int N>
void requireFinite(const Table1<N>& a, const Table1<N>& b, int points, const std::string& curve) {
  // Checks entries 1 to points of both columns; one infinite or NaN value ends the run with the
  // curve's name.
  for (int j = 1; j <= points; ++j)
    if (!std::isfinite(a[j]) || !std::isfinite(b[j])) failBeyondRange(curve);
}

float fsqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }
float ftan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
float fexp(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }
float fpow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }

// Soil type of the layer holding the depth of an analysis-set curve.
int layerTypeAt(const RunState& st, float x) {
  const int nl = st.layerCount;
  if (nl < 1) return 0;
  if (x <= st.layers[1].bottom) return st.layers[1].type;
  if (x >= st.layers[nl].top) return st.layers[nl].type;
  for (int i = 1; i <= nl; ++i)
    if (st.layers[i].bottom >= x) return st.layers[i].type;
  return st.layers[nl].type;
}

// Friction angle at x: the profile value, or for a sand method without one the value
// from the blow count. Throws StopRun.
float frictionAt(const RunState& st, float x, int type) {
  float phi = 0;
  if (!profileLookup(st, kFrictionAngle, x, phi)) throw StopRun{kStopProperty, x};
  // A friction angle below 1e-10 counts as not given; only sand methods then fall back on the blow
  // count, so clay layers keep 0.
  if (phi < 1e-10f && isSand(type)) {
    float n = 0;
    if (!profileLookup(st, kBlowCount, x, n)) throw StopRun{kStopProperty, x};
    // A blow count of zero or less gives a friction angle of 0.
    phi = n <= 0 ? 0.0f : frictionFromBlowCount(n, effectiveStressPsi(st, x));
  }
  return phi;
}

// Initial stiffness (psf per inch) of the driven-pile-in-sand t-z curve, in double; its
// constants are single-precision literals like every other constant of the engine.
double sandDrivenStiffness(double phi) {
  // Plateaus joined by ramps: phi 30 gives 6000 + 1333.3 × 2, about 8666.6.
  constexpr double slope = 1333.3f;
  if (phi <= 28.0f) return 6000.0f;
  if (phi <= 31.0f) return 6000.0f + slope * (phi - 28.0f);
  if (phi <= 32.0f) return 10000.0f;
  if (phi <= 34.0f) return 10000.0f + slope * (phi - 32.0f);
  if (phi <= 35.0f) return 14000.0f;
  if (phi <= 38.0f) return 14000.0f + slope * (phi - 35.0f);
  return 18000.0f;
}

void setPoint(TzCurve& c, int j, float t, float z) {
  c.t[j] = t;
  c.z[j] = z;
}

// Fills points 2 to 10 only; with tmax 0 every t is 0 at the usual z, the curve used above the
// soil.
void fillClayDriven(TzCurve& c, float tmax, bool english) {
  const float* z = english ? kClayDrivenZEnglish : kClayDrivenZSI;
  for (int j = 0; j < 9; ++j) setPoint(c, j + 2, kClayDrivenRatio[j] * tmax, z[j]);
}

}  // namespace

// Interpolates the property's column over profile rows 1 to m, taking the first row deeper than x
// as the lower end. Depths 0, 10, 20 with values 100, 200, 400 give 300 at x = 15. A depth above
// row 1 is extrapolated from rows 1 and 2; one below the deepest row fails.
bool profileLookup(const RunState& st, Property property, float x, float& value) {
  const int m = st.profileRows;
  if (m < 2) return false;
  const auto& d = st.profileDepth;
  const auto& v = st.profile[property];
  int k = 0;
  for (int j = 2; j <= m; ++j) {
    if (d[j] > x) {
      k = j;
      break;
    }
  }
  if (k == 0) {
    if (x <= d[m])
      k = m;
    else
      return false;
  }
  const float length = d[k] - d[k - 1];
  if (length > 0)
    value = v[k - 1] + (x - d[k - 1]) * (v[k] - v[k - 1]) / length;
  else if (length == 0)
    value = v[k];  // two rows at one depth: the lower row
  else
    value = (v[k - 1] + v[k]) / 2.0f;
  return true;
}

// Trapezoid-rule mean of the unit weight from the first profile depth to x. Depths 0, 10, 20 with
// weights 100, 120, 140 at x = 15: 1100 for the first segment plus (120 + 130) / 2 × 5 = 625, and
// 1725 / 15 = 115.
float meanUnitWeight(const RunState& st, float x) {
  const int m = st.profileRows;
  const auto& d = st.profileDepth;
  const auto& g = st.profile[kUnitWeight];
  if (m < 2 || x < d[1]) return 0.0f;
  // At the first depth the division below would be by zero, so the value there is returned
  // instead.
  if (x == d[1]) {
    float top = 0;
    profileLookup(st, kUnitWeight, x, top);
    return top;
  }
  float area = 0;
  for (int j = 2; j <= m; ++j) {
    const float a = d[j - 1], b = d[j];
    if (b > x) {
      const float gx = g[j - 1] + (x - a) * (g[j] - g[j - 1]) / (b - a);
      area = area + (g[j - 1] + gx) / 2.0f * (x - a);
      break;
    }
    // A segment whose depth does not increase adds no area.
    if (b > a) area = area + (g[j - 1] + g[j]) / 2.0f * (b - a);
  }
  return area / (x - d[1]);
}

// The vertical stress is the mean unit weight times depth; an S.I. value is divided by kKpaPerPsi
// to give psi.
float effectiveStressPsi(const RunState& st, float x) {
  const float sigma = meanUnitWeight(st, x) * x;
  return st.english() ? sigma : sigma / kKpaPerPsi;
}

// The stress s2 picks the curves: at 40 or more curve A alone, above 20 a blend of B toward A, at
// 20 or less a blend of C or B. For n = 30 and s2 = 30: 39 − 10 × 3 / 20 = 37.5.
float frictionFromBlowCount(float n, float s2) {
  const float phiA = curveValue(kCurveA, n);
  const float phiB = curveValue(kCurveB, n);
  const float phiC = curveValue(kCurveC, n);
  if (s2 >= 40.0f) {
    if (n <= 10.0f) return 30.0f + 0.1f * n;
    if (n <= 90.0f) return phiA;
    return 50.0f;
  }
  if (n > 90.0f) return 50.0f;
  // For 55 < n ≤ 90, n = 60 and s2 = 30 give 40 + 10 × 5 / 20 = 42.5.
  if (n > 55.0f) return phiA + (40.0f - s2) * (45.0f - phiA) / 20.0f;
  if (s2 > 20.0f) {
    if (n <= 6.0f) return 30.0f;
    if (n < 10.0f) return 30.0f + 0.5f * (n - 6.0f);
    return phiB - (s2 - 20.0f) * (phiB - phiA) / 20.0f;
  }
  if (n < 6.0f) return phiC - (s2 / 20.0f) * (phiC - 30.0f);
  if (n <= 20.0f) return phiC - s2 * (phiC - phiB) / 20.0f;
  if (n < 55.0f) return phiB + (20.0f - s2) * (45.0f - phiB) / 20.0f;
  // Only n exactly 55 with s2 at most 20 reaches this line.
  return phiB - (s2 - 20.0f) * (phiB - phiA) / 20.0f;  // n exactly 55
}

// All four properties are read for every method, and a lookup fails only when the depth lies below
// the deepest profile row or fewer than two rows exist, so an unused property can still stop the
// run.
void generateCurve(const RunState& st, TzCurve& c, float x, int type) {
  const bool english = st.english();
  c.depth = x;
  c.points = kGeneratedCurvePoints;
  c.friction = 0;
  setPoint(c, 1, 0.0f, 0.0f);

  // Depths grow downward: a depth above the first layer's top carries no load.
  if (st.layerCount >= 1 && x < st.layers[1].top) {
    fillClayDriven(c, 0.0f, english);  // above the soil: no load transfer
    return;
  }
  float tmax = 0, zPeak = 0, residual = 0;
  if (!profileLookup(st, kUnitSide, x, tmax)) throw StopRun{kStopTzStrength, x};
  c.friction = frictionAt(st, x, type);
  if (!profileLookup(st, kZPeak, x, zPeak)) throw StopRun{kStopProperty, x};
  if (!profileLookup(st, kResidualRatio, x, residual)) throw StopRun{kStopProperty, x};

  const float od = st.diameter;
  switch (type) {
    case kDrivenPileInSand: {
      // t = z / (z / tmax + kSquareInchesPerSquareFoot / k): the initial slope is k turned into
      // psi per inch, and t approaches tmax as z grows.
      const double k = sandDrivenStiffness(static_cast<double>(c.friction));
      for (int j = 0; j < 9; ++j) {
        const double z = static_cast<double>(kSandDrivenZ[j]);
        if (english) {
          setPoint(c, j + 2, static_cast<float>(z / (z / static_cast<double>(tmax) + kSquareInchesPerSquareFoot / k)),
                   kSandDrivenZ[j]);
        } else {
          // For S.I. the hyperbola runs in psf and inches, so only tmax is converted in and t
          // converted back.
          constexpr double psfPerKpa = kPsfPerKpa;
          const double tmaxPsf = psfPerKpa * static_cast<double>(tmax);
          const double t = (z / (z / tmaxPsf + 1.0f / k)) / psfPerKpa;
          setPoint(c, j + 2, static_cast<float>(t), kSandDrivenZ[j] * kMetresPerInch);
        }
      }
      break;
    }
    case kDrilledShaftInClay:
      for (int j = 0; j < 9; ++j) setPoint(c, j + 2, kShaftClayRatio[j] * tmax, kShaftZOverD[j] * od);
      break;
    case kDrilledShaftInSand:
      for (int j = 0; j < 9; ++j) setPoint(c, j + 2, kShaftSandRatio[j] * tmax, kShaftZOverD[j] * od);
      break;
    case kDrivenPileInClayApi:
    case kDrivenPileInSandApi: {
      // Without a positive z peak the curve uses 1% of the diameter; without a positive residual
      // ratio, 0.9.
      const float zp = zPeak > 0 ? zPeak : 0.01f * od;
      const float rho = residual > 0 ? residual : 0.9f;
      for (int j = 0; j < 9; ++j) {
        const float r = j < 5 ? kApiRatioRising[j] : (type == kDrivenPileInClayApi ? rho : 1.0f);
        setPoint(c, j + 2, r * tmax, kApiZOverZp[j] * zp);
      }
      break;
    }
    default:
      fillClayDriven(c, tmax, english);
      break;
  }
  requireFinite(c.t, c.z, c.points, "T-Z CURVE GENERATED AT X =" + fieldZ(x, 9, 2));
}

// Five curves per layer. A layer from 10 to 20 gets depths 10, 12.5, 15, 17.495 and 19.99, the
// last kept 0.01 above the bottom.
void generatePrintedSet(RunState& st) {
  int n = 0;
  st.curveCount = 0;
  for (int i = 1; i <= st.layerCount; ++i) {
    const Layer& layer = st.layers[i];
    const float m = (layer.top + layer.bottom) / 2.0f;
    const float b = layer.bottom - 0.01f;
    const float depths[5] = {layer.top, (layer.top + m) / 2.0f, m, (m + b) / 2.0f, b};
    for (float x : depths) {
      TzCurve& c = st.curves[++n];
      c.number = n;
      st.curveCount = n;  // curves made so far stay in the store when a lookup stops the run
      generateCurve(st, c, x, layer.type);
    }
  }
}

// One curve at the middle of each increment: head 0, length 100 and four increments give 12.5,
// 37.5, 62.5 and 87.5. It overwrites the printed set in the store, so it must follow the printing
// of that set.
void generateAnalysisSet(RunState& st) {
  st.curveCount = 0;
  const int n = st.increments;
  for (int k = 1; k <= n; ++k) {
    const float x = st.headCoord + (static_cast<float>(k) - 0.5f) * st.length / static_cast<float>(n);
    TzCurve& c = st.curves[k];
    c.number = k;
    st.curveCount = k;
    generateCurve(st, c, x, layerTypeAt(st, x));
  }
}

// The multiplier is 1 above the first row, below the last, or with fewer than two rows. Rows at
// depths 0 and 10 with multipliers 1 and 2 give 1.5 at depth 5; an exact hit on a repeated depth
// takes the lower row.
float factorAt(const RunState& st, const Table1<kMaxTzFactorRows>& m, float x) {
  const int nf = st.factorCount;
  const auto& f = st.factorDepth;
  if (nf == 0 || x < f[1] || nf < 2) return 1.0f;
  int k = 0;
  for (int j = 2; j <= nf; ++j) {
    if (f[j] >= x) {
      k = j;
      break;
    }
  }
  if (k == 0) return 1.0f;
  if (x == f[nf]) return m[k];
  if (x == f[k]) return f[k + 1] == f[k] ? m[k + 1] : m[k];
  return m[k - 1] + (m[k] - m[k - 1]) * (x - f[k - 1]) / (f[k] - f[k - 1]);
}

// Changes st.curves in place, so it must run once, after the analysis set exists.
void applyTzFactors(RunState& st) {
  for (int k = 1; k <= st.curveCount; ++k) {
    TzCurve& c = st.curves[k];
    const float tm = factorAt(st, st.tMultiplier, c.depth);
    const float zm = factorAt(st, st.zMultiplier, c.depth);
    for (int j = 1; j <= c.points; ++j) {
      c.t[j] *= tm;
      c.z[j] *= zm;
    }
  }
}

// The tip lies at headCoord + length; with no layers, or a tip below the last layer, the curve
// keeps zero points.
void generateTipCurve(RunState& st) {
  QwCurve& qw = st.tipCurve;
  qw = QwCurve{};
  const float xt = st.length + st.headCoord;
  const int nl = st.layerCount;
  if (nl < 1) return;
  int layer = 0;
  if (xt <= st.layers[1].bottom)
    layer = 1;
  else
    for (int i = 2; i <= nl && layer == 0; ++i)
      if (st.layers[i].bottom >= xt) layer = i;
  if (layer == 0) return;  // the tip lies below the last layer: no curve

  const int type = st.layers[layer].type;
  const bool english = st.english();
  const float od = st.diameter;
  const float area = st.tipArea;
  const float deepest = st.profileRows >= 1 ? st.profileDepth[st.profileRows] : 0.0f;
  float q = 0;

  // The row checks run first, so the lookups below cannot fail and their results need no test; a
  // unit tip of 1e-5 or less is replaced by 9 times the shear strength.
  if (!isSand(type)) {
    if (st.profileRows < 2 || xt > deepest) throw StopRun{kStopTipStrength, xt};
    profileLookup(st, kUnitTip, xt, q);
    if (q <= 1e-5f) {
      float c = 0;
      profileLookup(st, kShearStrength, xt, c);
      q = 9.0f * c;
    }
  } else {
    // The friction lookup comes first, so a missing profile here stops with kStopProperty before
    // the unit-weight check.
    const float phi = frictionAt(st, xt, type);
    if (st.profileRows < 2 || xt > deepest) throw StopRun{kStopUnitWeight, xt};
    if (!profileLookup(st, kUnitTip, xt, q)) throw StopRun{kStopTipResistance, xt};
    if (q <= 1e-4f) {
      // Nq = e^(π tan φ) tan²(45 + φ/2); for φ = 30, about 6.13 × 3 ≈ 18.4, times the vertical
      // stress.
      const float tanPhi = ftan(phi * kPi / 180.0f);
      const float tanHalf = ftan((45.0f + phi / 2.0f) * kPi / 180.0f);
      const float nq = fexp(kPi * tanPhi) * (tanHalf * tanHalf);
      const float sigma = meanUnitWeight(st, xt) * xt;
      q = nq * sigma;
    }
  }
  const float qu = q * area;

  qw.points = kGeneratedCurvePoints;
  auto set = [&qw](int j, float load, float movement) {
    qw.q[j] = load;
    qw.w[j] = movement;
  };
  set(1, 0.0f, 0.0f);
  switch (type) {
    case kDrivenPileInClay: {
      float e = 0;
      profileLookup(st, kE50, xt, e);
      // The parabola needs a positive z50; without it the curve would be all NaN.
      if (!(e > 0))
        throw DeckError("THE E50 AT THE PILE TIP IS NOT POSITIVE: THE TIP CURVE OF A DRIVEN PILE IN CLAY NEEDS IT");
      // The parabola q = k√w is worked in kips and inches, with z50 = 2 e50 D; k = Qu / (2√z50)
      // gives half of Qu at z50.
      const float z50 = english ? 2.0f * e * od : 2.0f * e * od / kMetresPerInch;
      const float quk = english ? qu : qu / kKnPerKip;
      const float k = 0.5f * quk / fsqrt(z50);
      const float ratio = quk / k;
      // With no tip resistance k is 0 and Qu / k undefined: wu is then 4 z50, its value
      // for every other Qu.
      const float wu = k == 0 ? 4.0f * z50 : ratio * ratio;
      // Points 2 to 8 lie at 1/8 to 7/8 of wu.
      for (int j = 2; j <= 8; ++j) {
        const float w = static_cast<float>(j - 1) * wu / 8.0f;
        set(j, k * fsqrt(w), w);
      }
      set(9, quk, wu);
      set(10, quk, 10.0f * wu);
      // An S.I. run converts points 2 to 10 back to kilonewtons and metres.
      if (!english)
        for (int j = 2; j <= 10; ++j) set(j, qw.q[j] * kKnPerKip, qw.w[j] * kMetresPerInch);
      break;
    }
    case kDrivenPileInSand: {
      const float quk = english ? qu : qu / kKnPerKip;
      const float dIn = english ? od : od / kMetresPerInch;
      // The load is Qu (w / wr)^p, reaching Qu at wr = 0.05 D: with D = 12 in, p = 0.5 and w =
      // 0.15, it is Qu / 2.
      const float wr = 0.05f * dIn;
      // Friction angle of the deepest t-z curve of the store (0 for the user's curves).
      float phiDeep = 0;
      // The first curve seeds the search, and the deepest one wins; an empty store leaves 0, so p
      // is 0.5.
      if (!st.userTz()) {
        float depth = 0;
        for (int k = 1; k <= st.curveCount; ++k) {
          const TzCurve& c = st.curves[k];
          if (k == 1 || c.depth > depth) {
            depth = c.depth;
            phiDeep = c.friction;
          }
        }
      }
      const float p = phiDeep <= 31.0f ? 0.5f : (phiDeep <= 38.0f ? 0.333f : 0.25f);
      for (int j = 0; j < 9; ++j) {
        const float w = kTipSandDrivenW[j];
        const float load = quk * fpow(w / wr, p);
        if (english)
          set(j + 2, load, w);
        else
          set(j + 2, load * kKnPerKip, w * kMetresPerInch);
      }
      break;
    }
    case kDrilledShaftInClay:
      for (int j = 0; j < 9; ++j) set(j + 2, kTipShaftClayRatio[j] * qu, kTipShaftWOverD[j] * od);
      break;
    case kDrilledShaftInSand:
      for (int j = 0; j < 9; ++j) set(j + 2, kTipShaftSandRatio[j] * qu, kTipShaftWOverD[j] * od);
      break;
    default:  // the API types
      for (int j = 0; j < 9; ++j) set(j + 2, kTipApiRatio[j] * qu, kTipApiWOverD[j] * od);
      break;
  }
  requireFinite(qw.q, qw.w, qw.points, "GENERATED Q-W CURVE");
}

// With no tip curve the point count is 0 and nothing changes.
void applyQwFactors(RunState& st) {
  QwCurve& qw = st.tipCurve;
  for (int j = 1; j <= qw.points; ++j) {
    qw.q[j] *= st.qFactor;
    qw.w[j] *= st.wFactor;
  }
}

// Returns 0 for movements at or below 1e-10 or an empty curve; otherwise it interpolates toward
// the first point whose movement is at or above w.
float tipLoadAt(const QwCurve& c, float w) {
  if (w <= 1e-10f) return 0.0f;
  const int nq = c.points;
  if (nq <= 0) return 0.0f;
  int k = nq + 1;
  for (int j = 2; j <= nq; ++j) {
    if (c.w[j] >= w) {
      k = j;
      break;
    }
  }
  // The entry after the last point is the origin: beyond the curve the load follows the
  // line through the origin and the last point.
  const float q2 = k <= nq ? c.q[k] : 0.0f;
  const float w2 = k <= nq ? c.w[k] : 0.0f;
  const float q1 = c.q[k - 1], w1 = c.w[k - 1];
  // Two points at one movement give the load of the earlier point.
  if (w2 - w1 == 0) return q1;
  return q1 + (q2 - q1) * (w - w1) / (w2 - w1);
}

// Needs the curves sorted by depth. It returns one curve (second index 0) on an exact hit, above
// the first curve or below the last, the bracketing pair otherwise, and a default pair for an
// empty store.
CurvePair curvesAt(const RunState& st, float depth) {
  const int nc = st.curveCount;
  for (int k = 1; k <= nc; ++k) {
    const float d = st.curves[k].depth;
    if (d == depth) return {k, 0};
    if (d > depth) return k == 1 ? CurvePair{1, 0} : CurvePair{k - 1, k};  // above the first curve: its value
    if (k == nc) return {k, 0};
  }
  return {};
}

// A curve is ascending while its z values never decrease; a curve of one point stays ascending.
void findAscendingCurves(RunState& st) {
  for (int k = 1; k <= st.curveCount; ++k) {
    TzCurve& c = st.curves[k];
    c.ascending = true;
    for (int j = 1; j < c.points && c.ascending; ++j) c.ascending = c.z[j] <= c.z[j + 1];
  }
}

}  // namespace vorten::engine
