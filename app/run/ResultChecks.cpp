// VORTEN analysis run: the review of a run's results (see ResultChecks.h).
//
// The plot-data file is read once through ReadPlotDataSections: of the t-z curves only
// their depths and last points are kept, of the distributions only the first and the last
// (the engine writes them in ascending order of tip movement, so the largest movements in
// uplift and in compression are at the ends), and the Q-w curve and the load-settlement
// records whole. The results of a run made in this process are taken from memory instead,
// each value as the file holds it, into the same parts. The rules that place a t-z curve
// at a depth, that scale the curves by the modification factors and that give the soil
// settlement at a depth are the engine's, as its solution applies them.
#include "app/run/ResultChecks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>

#include "app/project/ProgramData.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/Units.h"
#include "base/WordReader.h"
#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/layer_record.h"
#include "engine/include/vorten/soil_type.h"
#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"
#include "tables/ProjectTables.h"

namespace vorten {

namespace {

// Movements at or below this are uplift cases for the engine (the tip load is 0 there).
constexpr long double kUpliftLimit = 1e-10L;
// Generated t-z curves in a plot-data file: the first 30 of five per layer.
constexpr int kPlottedGeneratedCurves = 30;
constexpr int kGeneratedCurvesPerLayer = 5;

// ---------------------------------------------------------------------------------------
// Numbers and sentences

struct TUnitNames {
  const char* Length;
  const char* Force;
};

TUnitNames UnitNames(int units) { return units == kUnitsEnglish ? TUnitNames{"in", "lb"} : TUnitNames{"m", "kN"}; }

std::string Length(long double value, int units) { return ReviewNumber(value) + " " + UnitNames(units).Length; }
std::string Force(long double value, int units) { return ReviewNumber(value) + " " + UnitNames(units).Force; }
std::string Percent(long double fraction) { return FormatGeneral(fraction * 100, 3) + "%"; }

// ---------------------------------------------------------------------------------------
// What is kept of the plot-data file

struct TCurveEnd {
  long double Depth = 0;
  int Points = 0;
  long double LastZ = 0;  ///< z of the last point (when Points > 0)
};

// The movements at the middles of the increments, from the tip up, as written. Their
// depths are the project's (the file's are checked against them once).
struct TDistribution {
  std::vector<long double> Movement;
};

class TReviewSections final : public TPlotDataSections {
public:
  std::vector<TCurveEnd> Curves;
  std::vector<std::pair<long double, long double>> Qw;  // (Q, w) as written
  int Increments = 0;
  int DistributionCount = 0;
  long double LowestDepth = 0;  ///< the depth of the first distribution's lowest increment
  TDistribution First, Last;

  void BeginTZCurves(int curves) override { Curves.reserve(static_cast<std::size_t>(curves)); }
  void TZCurve(TWordReader& reader, int, int points) override {
    TCurveEnd curve;
    curve.Depth = reader.ReadFloat();
    curve.Points = points;
    if (points > 1) reader.SkipWords(2 * static_cast<std::int64_t>(points - 1));
    if (points > 0) {
      reader.SkipWords(1);  // t
      curve.LastZ = reader.ReadFloat();
    }
    Curves.push_back(curve);
  }
  void QwCurve(TWordReader& reader, int points) override {
    Qw.reserve(static_cast<std::size_t>(points));
    for (int j = 0; j < points; ++j) {
      const long double q = reader.ReadFloat();
      Qw.emplace_back(q, reader.ReadFloat());
    }
  }
  void Distributions(TWordReader& reader, int distributions, int increments, int) override {
    DistributionCount = distributions;
    Increments = increments;
    for (int i = 0; i < distributions; ++i) {
      if (i != 0 && i != distributions - 1) {
        reader.SkipWords(3 * static_cast<std::int64_t>(increments));
        continue;
      }
      TDistribution& d = i == 0 ? First : Last;
      d.Movement.resize(static_cast<std::size_t>(increments));
      for (std::size_t j = 0; j < static_cast<std::size_t>(increments); ++j) {
        if (i == 0 && j == 0)
          LowestDepth = reader.ReadFloat();
        else
          reader.SkipWords(1);  // the depth
        reader.SkipWords(1);    // the load
        d.Movement[j] = reader.ReadFloat();
      }
    }
    if (distributions == 1) Last = First;
  }
};

// ---------------------------------------------------------------------------------------
// The engine's rules

// The t-z curves read at a depth: a curve at that depth, the first curve above the first
// curve's depth, the last one below the last curve's depth, otherwise the two around it
// (interpolated in depth). Indexes into curves; -1 for none.
std::pair<int, int> CurvesAt(const std::vector<long double>& depths, long double depth) {
  const int count = static_cast<int>(depths.size());
  for (int k = 0; k < count; ++k) {
    const long double d = depths[static_cast<std::size_t>(k)];
    if (d == depth) return {k, -1};
    if (d > depth) return k == 0 ? std::pair{0, -1} : std::pair{k - 1, k};
    if (k == count - 1) return {k, -1};
  }
  return {-1, -1};
}

// The z-multiplier at a depth over the factor rows.
long double ZMultiplierAt(const std::vector<TReviewProject::TFactorRow>& rows, long double x) {
  const std::size_t n = rows.size();
  if (n < 2 || x < rows[0].Depth) return 1;
  std::size_t k = 0;
  for (std::size_t j = 1; j < n; ++j)
    if (rows[j].Depth >= x) {
      k = j;
      break;
    }
  if (k == 0) return 1;
  if (x == rows[n - 1].Depth) return rows[k].ZMultiplier;
  if (x == rows[k].Depth)
    return k + 1 < n && rows[k + 1].Depth == rows[k].Depth ? rows[k + 1].ZMultiplier : rows[k].ZMultiplier;
  return rows[k - 1].ZMultiplier + (rows[k].ZMultiplier - rows[k - 1].ZMultiplier) * (x - rows[k - 1].Depth) /
                                       (rows[k].Depth - rows[k - 1].Depth);
}

// The soil settlement at a depth: 0 outside the profile, linear inside it, the mean of two
// points at one depth.
long double SettlementAt(const std::vector<std::pair<long double, long double>>& profile, long double depth) {
  const std::size_t n = profile.size();
  if (n == 0 || depth < profile[0].first || depth > profile[n - 1].first) return 0;
  for (std::size_t j = 0; j < n; ++j) {
    const auto [d, s] = profile[j];
    if (d == depth) return j + 1 < n && profile[j + 1].first == depth ? (s + profile[j + 1].second) / 2 : s;
    if (d > depth) {
      const auto [d0, s0] = profile[j - 1];
      return s0 + (s - s0) * (depth - d0) / (d - d0);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------
// The capacities

// The elastic compression of the pile per unit head load: the integral of dz / AE(z) over
// the pile's length, AE linear between the table's depths and constant beyond its ends.
// Rows without a positive stiffness (the engine refuses them in a deck) are passed over;
// NaN when none is left.
long double ElasticCompression(std::vector<std::pair<long double, long double>> table, long double length) {
  std::erase_if(table, [](const auto& row) { return !(row.second > 0) || !std::isfinite(row.first); });
  if (table.empty() || !(length > 0)) return NAN;
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // dz / AE over [a, b] where AE runs linearly from ea to eb.
  auto piece = [](long double a, long double b, long double ea, long double eb) -> long double {
    const long double h = b - a;
    if (!(h > 0)) return 0;
    if (std::fabs(eb - ea) <= 1e-9L * ea) return 2 * h / (ea + eb);
    return h * std::log(eb / ea) / (eb - ea);
  };
  long double sum = 0;
  const long double top = std::min(table.front().first, length);
  if (top > 0) sum += top / table.front().second;  // above the first row
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    const auto [d0, e0] = table[i];
    const auto [d1, e1] = table[i + 1];
    const long double a = std::max(d0, 0.0L), b = std::min(d1, length);
    if (!(b > a) || !(d1 > d0)) continue;
    auto at = [&](long double z) { return e0 + (e1 - e0) * (z - d0) / (d1 - d0); };
    sum += piece(a, b, at(a), at(b));
  }
  const long double bottom = std::max(table.back().first, 0.0L);
  if (length > bottom) sum += (length - bottom) / table.back().second;  // below the last row
  return sum;
}

struct TCurvePoint {
  long double Load = 0, Movement = 0;
};

// The first crossing of the curve (from the origin) where excess(point) becomes >= 0,
// interpolated linearly between the computed points on either side.
template <typename Excess>
TCapacityLoad Crossing(const std::vector<TCurvePoint>& curve, Excess excess) {
  TCapacityLoad out;
  TCurvePoint before;
  long double fBefore = excess(before);
  for (const TCurvePoint& p : curve) {
    const long double f = excess(p);
    if (f >= 0) {
      const long double s = fBefore < 0 ? fBefore / (fBefore - f) : 0;
      out.Reached = true;
      out.Load = before.Load + s * (p.Load - before.Load);
      out.Movement = before.Movement + s * (p.Movement - before.Movement);
      return out;
    }
    before = p;
    fBefore = f;
  }
  for (const TCurvePoint& p : curve) out.LargestMovement = std::max(out.LargestMovement, p.Movement);
  return out;
}

TCapacities Capacities(const TReviewProject& project, const std::vector<TLoadSettlementRecord>& records, int units) {
  TCapacities c;
  std::vector<TCurvePoint> curve;
  for (const TLoadSettlementRecord& r : records)
    if (r.HeadLoad > 0) curve.push_back({r.HeadLoad, r.HeadMovement});
  std::stable_sort(curve.begin(), curve.end(), [](const auto& a, const auto& b) { return a.Movement < b.Movement; });

  const long double d = project.OD;
  c.Offset = (units == kUnitsEnglish ? 0.15L : 0.004L) + d / 120;
  c.Elastic = ElasticCompression(project.AxialStiffness, project.PLength);
  if (std::isfinite(c.Elastic)) {
    c.Davisson = Crossing(curve, [&](const TCurvePoint& p) { return p.Movement - (p.Load * c.Elastic + c.Offset); });
  } else {
    c.Elastic = 0;
    c.Davisson = Crossing(curve, [](const TCurvePoint&) { return -1.0L; });  // never reached
  }
  const long double target = 0.1L * d;
  c.TenPercentDiameter = Crossing(curve, [&](const TCurvePoint& p) { return p.Movement - target; });
  return c;
}

// ---------------------------------------------------------------------------------------
// The checks

class TReviewer {
public:
  TReviewer(const TReviewProject& project, const TReviewSections& file, const TLoadSettlementSummary& summary,
            TResultReview& review)
      : fProject(project), fFile(file), fSummary(summary), fReview(review), fUnits(summary.Units) {}

  void Run() {
    if (!ResultsMatchTheProject()) return;
    TipBeyondTheQwCurve();
    NoTipResistance();
    HeadLoads();
    ShaftBeyondTheUserCurves();
    TzCurvesBeyondTheirLastPoint();
    fReview.Capacities = Capacities(fProject, fSummary.TipMovements, fUnits);
  }

private:
  void Raise(TCheckTopic topic, std::string text) { fReview.Checks.push_back({topic, std::move(text)}); }
  std::string L(long double v) const { return Length(v, fUnits); }
  std::string F(long double v) const { return Force(v, fUnits); }
  long double TipDepth() const { return fProject.HeadCoord + fProject.PLength; }

  // Results of another unit system, increment count or pile than the project's are those
  // of an earlier state of the project: nothing else is judged from them.
  bool ResultsMatchTheProject() {
    const bool english = fUnits == kUnitsEnglish;
    const bool projectEnglish = fProject.Units == kUnitsEnglish;
    std::string differs;
    if (english != projectEnglish)
      differs = std::string("they are in ") + (english ? "English" : "S.I.") + " units, the project in " +
                (projectEnglish ? "English" : "S.I.") + " units";
    else if (fFile.DistributionCount > 0 && fFile.Increments != fProject.NINC)
      differs =
          "they have " + std::to_string(fFile.Increments) + " increments, the project " + std::to_string(fProject.NINC);
    else if (fFile.DistributionCount > 0 && fProject.NINC > 0 && fFile.Increments > 0) {
      // The middle of the lowest increment (S(10,3): four significant digits in the file).
      const long double dL = fProject.PLength / fProject.NINC;
      const long double expected = TipDepth() - dL / 2;
      const long double written = fFile.LowestDepth;
      if (std::fabs(written - expected) > 1e-3L * std::max({std::fabs(expected), std::fabs(dL), 1e-6L}))
        differs = "their lowest increment lies at " + L(written) + ", the project's at " + L(expected);
    }
    if (differs.empty()) return true;
    Raise(TCheckTopic::LoadSettlement, "The results were computed for another state of the project (" + differs +
                                           "): run the analysis again before reading them.");
    return false;
  }

  // The results in compression (tip movement down): the tip-movement records and the
  // head loads that converged.
  std::vector<const TLoadSettlementRecord*> CompressionResults() const {
    std::vector<const TLoadSettlementRecord*> out;
    for (const TLoadSettlementRecord& r : fSummary.TipMovements)
      if (r.TipMovement > kUpliftLimit) out.push_back(&r);
    for (const TLoadSettlementRecord& r : fSummary.HeadLoads)
      if (!NotConverged(r) && r.TipMovement > kUpliftLimit) out.push_back(&r);
    return out;
  }

  static bool NotConverged(const TLoadSettlementRecord& r) {
    return r.HeadLoad != 0 && r.HeadMovement == 0 && r.TipMovement == 0 && r.TipLoad == 0;
  }

  // The Q-w curve as the solution used it: the file's curve after the Q-w factors.
  std::pair<long double, long double> LastQwPoint() const {
    const auto [q, w] = fFile.Qw.back();
    return {q * fProject.QFactor, w * fProject.wFactor};
  }

  void TipBeyondTheQwCurve() {
    if (fFile.Qw.empty()) return;
    const auto [qLast, wLast] = LastQwPoint();
    if (!(wLast > 0) || !(qLast > 0)) return;  // no tip resistance: a check of its own
    const auto results = CompressionResults();
    const TLoadSettlementRecord* largest = nullptr;
    int beyond = 0;
    for (const TLoadSettlementRecord* r : results)
      if (r->TipMovement > wLast) {
        ++beyond;
        if (!largest || r->TipMovement > largest->TipMovement) largest = r;
      }
    if (!largest) return;
    const bool factors = fProject.QFactor != 1 || fProject.wFactor != 1;
    const std::string count =
        beyond == 1 ? "1 of " + std::to_string(results.size()) + " results in compression lies"
                    : std::to_string(beyond) + " of " + std::to_string(results.size()) + " results in compression lie";
    Raise(TCheckTopic::QwCurve, "The tip movement of " + L(largest->TipMovement) +
                                    " lies beyond the last point of the Q-w curve (" + L(wLast) + ", " + F(qLast) +
                                    (factors ? " after the Q-w factors" : "") + "): its tip load of " +
                                    F(largest->TipLoad) + " is extrapolated on the line through the origin, " +
                                    FormatGeneral(largest->TipLoad / qLast, 3) + " times the last point's load (" +
                                    count + " beyond the curve).");
  }

  void NoTipResistance() {
    const auto results = CompressionResults();
    if (results.empty()) return;
    for (const TLoadSettlementRecord* r : results)
      if (r->TipLoad != 0) return;
    const bool generated = !fProject.UserQw;
    if (generated && !fProject.LayerBottoms.empty() && TipDepth() > fProject.LayerBottoms.back()) {
      Raise(TCheckTopic::SoilLayers, "No tip resistance was generated: the pile tip at " + L(TipDepth()) +
                                         " lies below the deepest soil layer (its bottom at " +
                                         L(fProject.LayerBottoms.back()) +
                                         "), so the Q-w curve is empty and every tip load is 0.");
      return;
    }
    if (fFile.Qw.empty()) {
      Raise(TCheckTopic::QwCurve, std::string("No tip resistance was ") + (generated ? "generated" : "given") +
                                      ": the Q-w curve has no points, so every tip load is 0.");
      return;
    }
    bool load = false;
    for (const auto& [q, w] : fFile.Qw) load |= q != 0;
    if (load && fProject.QFactor == 0) {
      Raise(TCheckTopic::QwCurve,
            "No tip resistance was used: the Q-multiplier of 0 takes every load off the Q-w "
            "curve, so every tip load is 0.");
      return;
    }
    Raise(TCheckTopic::QwCurve,
          std::string("No tip resistance was ") + (generated ? "generated" : "given") + ": the Q-w curve " +
              (generated ? "generated at the pile tip (" + L(TipDepth()) + ")" : std::string("given")) +
              " carries no load, so every tip load is 0.");
  }

  void HeadLoads() {
    const long double limit = 0.1L * fProject.OD;
    for (const TLoadSettlementRecord& r : fSummary.HeadLoads) {
      if (NotConverged(r)) {
        Raise(TCheckTopic::HeadLoads, "The head load of " + F(r.HeadLoad) +
                                          " did not converge: no tip movement within the search gives it, and its "
                                          "results are zeros.");
      } else if (std::fabs(r.HeadMovement) > limit) {
        Raise(TCheckTopic::HeadLoads, "The head load of " + F(r.HeadLoad) + " converged only at a head movement of " +
                                          L(r.HeadMovement) + ", above 10% of the pile's diameter (" + L(limit) +
                                          "): the pile " + (r.HeadLoad > 0 ? "plunges" : "pulls out") +
                                          " under this load.");
      }
    }
  }

  // The increments whose middle lies at each depth of the project's pile.
  std::vector<long double> IncrementDepths() const {
    std::vector<long double> depths;
    const int n = fProject.NINC;
    if (n < 1 || !(fProject.PLength > 0)) return depths;
    const long double dL = fProject.PLength / n;
    for (int i = 1; i <= n; ++i) depths.push_back(fProject.HeadCoord + fProject.PLength - (i - 1) * dL - dL / 2);
    return depths;
  }

  // User curves apply above the first curve and below the last as those curves stand.
  void ShaftBeyondTheUserCurves() {
    if (!fProject.UserTz) return;
    if (fFile.Curves.empty()) {
      Raise(TCheckTopic::TzCurves, "No t-z curve was given: the shaft carries no side load at any movement.");
      return;
    }
    const std::vector<long double> depths = IncrementDepths();
    if (depths.empty()) return;
    const long double first = fFile.Curves.front().Depth, last = fFile.Curves.back().Depth;
    long double above = 0, below = 0;
    for (long double d : depths) {
      above += d < first ? 1 : 0;
      below += d > last ? 1 : 0;
    }
    const long double n = static_cast<long double>(depths.size());
    if (above / n > kShaftShareThreshold)
      Raise(TCheckTopic::TzCurves, "The first t-z curve lies at " + L(first) + ", below the pile head at " +
                                       L(fProject.HeadCoord) + ": its curve is used unchanged over the " +
                                       Percent(above / n) + " of the shaft above it.");
    if (below / n > kShaftShareThreshold)
      Raise(TCheckTopic::TzCurves, "The deepest t-z curve lies at " + L(last) + ", above the pile tip at " +
                                       L(TipDepth()) + ": its curve is used unchanged over the " + Percent(below / n) +
                                       " of the shaft below it.");
  }

  // The share of the shaft, at the largest tip movement, whose movement relative to the
  // soil exceeds the last z of the t-z curves read there.
  void TzCurvesBeyondTheirLastPoint() {
    const auto& records = fSummary.TipMovements;
    if (records.empty() || fFile.Curves.empty() || fFile.Increments < 1) return;
    if (static_cast<int>(records.size()) != fFile.DistributionCount) return;
    // The largest tip movement: the first (uplift) or the last (compression) distribution;
    // on equal sizes the compression one.
    const bool last = std::fabs(records.back().TipMovement) >= std::fabs(records.front().TipMovement);
    const TDistribution& dist = last ? fFile.Last : fFile.First;
    const long double tipMovement = last ? records.back().TipMovement : records.front().TipMovement;
    const bool uplift = tipMovement <= kUpliftLimit;

    // The last z of each curve as the solution reads it: a user curve scaled at its own
    // depth; a generated curve is made at the increment's depth and scaled there.
    std::vector<long double> curveDepths, lastZ;
    for (const TCurveEnd& c : fFile.Curves) {
      curveDepths.push_back(c.Depth);
      lastZ.push_back(c.Points > 0 ? c.LastZ * (fProject.UserTz ? ZMultiplierAt(fProject.TzFactors, c.Depth) : 1) : 0);
    }
    // Generated curves beyond the 30 the file holds are not known here.
    const bool capped =
        !fProject.UserTz && static_cast<int>(fFile.Curves.size()) >= kPlottedGeneratedCurves &&
        static_cast<int>(fProject.LayerBottoms.size()) * kGeneratedCurvesPerLayer > kPlottedGeneratedCurves;

    const std::vector<long double> depths = IncrementDepths();
    if (depths.size() != dist.Movement.size()) return;
    int exceeded = 0;
    const std::size_t n = depths.size();
    for (std::size_t j = 0; j < n; ++j) {
      const long double depth = depths[j];
      if (capped && depth > curveDepths.back()) continue;
      const auto [upper, lower] = CurvesAt(curveDepths, depth);
      if (upper < 0) continue;
      const std::size_t u = static_cast<std::size_t>(upper);
      if (fFile.Curves[u].Points == 0 && (lower < 0 || fFile.Curves[static_cast<std::size_t>(lower)].Points == 0))
        continue;  // no points: nothing is read
      // Between two curves the t read is constant in the movement beyond both last points.
      long double end = lastZ[u];
      if (lower >= 0) end = std::max(end, lastZ[static_cast<std::size_t>(lower)]);
      if (!fProject.UserTz) end *= ZMultiplierAt(fProject.TzFactors, depth);
      const long double m = uplift ? -dist.Movement[j] : dist.Movement[j];
      long double r = m;
      if (!fProject.Settlement.empty()) {
        const long double s = SettlementAt(fProject.Settlement, depth);
        r = uplift ? s + m : m - s;
      }
      if (std::fabs(r) > end) ++exceeded;
    }
    const long double share = static_cast<long double>(exceeded) / static_cast<long double>(n);
    if (!(share > kShaftShareThreshold)) return;
    Raise(TCheckTopic::TzCurves, "At the largest tip movement, " + L(tipMovement) +
                                     ", the t-z curves are read beyond their last point over " + Percent(share) +
                                     " of the shaft (more than " + Percent(kShaftShareThreshold) +
                                     "): there the side load is held at each curve's last t.");
  }

  const TReviewProject& fProject;
  const TReviewSections& fFile;
  const TLoadSettlementSummary& fSummary;
  TResultReview& fReview;
  int fUnits;
};

}  // namespace

std::string ReviewNumber(long double value) {
  int digits = 5;
  if (std::isfinite(value) && std::fabs(value) >= 1)
    digits = std::max(digits, static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1);
  return FormatGeneral(value, std::min(digits, 21));
}

std::string CapacityLine(const char* name, const TCapacityLoad& capacity, int units) {
  const TUnitNames u = UnitNames(units);
  std::string line = std::string(name) + ": ";
  if (capacity.Reached)
    return line + ReviewNumber(capacity.Load) + " " + u.Force + " at a head movement of " +
           ReviewNumber(capacity.Movement) + " " + u.Length;
  return line + "not reached (largest head movement computed: " + ReviewNumber(capacity.LargestMovement) + " " +
         u.Length + ")";
}

TReviewProject ReviewProjectOf(const TProgramData& project) {
  const TProjectTables& tables = project.Tables();
  TReviewProject p;
  p.Units = project.fUnits;
  p.NINC = project.NINC;
  p.PLength = project.PLength;
  p.HeadCoord = project.HeadCoord;
  p.OD = project.OD;
  p.UserTz = project.UserTz;
  p.UserQw = project.UserQw;
  const TGridTable& ae = *tables.TblAE2;
  for (int row = 0; row < ae.RowCount(); ++row)
    p.AxialStiffness.emplace_back(ae.GetFloatValue(0, row), ae.GetFloatValue(1, row));
  if (!project.UserTz || !project.UserQw) {
    const TGridTable& layers = *tables.D2;
    for (int row = 0; row < layers.RowCount(); ++row)
      p.LayerBottoms.push_back(layers.GetFloatValue(soil_layers::kBottom, row));
  }
  if (project.downdrag == 1) {
    const TGridTable& settlement = *tables.TblSettlement2;
    for (int row = 0; row < settlement.RowCount(); ++row)
      p.Settlement.emplace_back(settlement.GetFloatValue(0, row), settlement.GetFloatValue(1, row));
  }
  if (project.ModTZ == 1) {
    const TGridTable& factors = *tables.TblTZFactors2;
    for (int row = 0; row < factors.RowCount(); ++row)
      p.TzFactors.push_back(
          {factors.GetFloatValue(0, row), factors.GetFloatValue(1, row), factors.GetFloatValue(2, row)});
  }
  if (project.ModQw == 1) {
    p.QFactor = project.QFactor;
    p.wFactor = project.wFactor;
  }
  return p;
}

bool ReadReviewProject(const std::string& deckFile, TReviewProject& p, std::string& why) {
  p = {};
  try {
    TWordReader reader(deckFile);
    auto integer = [&] { return reader.ReadInteger(); };
    auto real = [&] { return reader.ReadFloat(); };
    auto count = [&] { return std::max(integer(), 0); };  // a negative count gives no rows
    reader.ReadLine();                                    // the title
    p.NINC = integer();
    integer();  // the report switch
    p.Units = std::clamp<int>(integer(), kUnitsEnglish, kUnitsSI);
    p.UserTz = integer() == 2;
    p.UserQw = integer() == 2;
    if (p.UserTz)
      for (int curve = 0, curves = count(); curve < curves; ++curve) {
        integer();  // the curve number
        real();     // its depth
        for (int point = 0, points = count(); point < points; ++point) reader.SkipWords(2);
      }
    if (p.UserQw) reader.SkipWords(2 * static_cast<std::int64_t>(count()));
    if (!p.UserTz || !p.UserQw) {
      std::vector<int> types;
      for (int layer = 0, layers = count(); layer < layers; ++layer) {
        integer();  // the layer number
        const int type = integer();
        if (!isSoilType(type)) throw EInOutError(kIncompleteFileMessage);
        types.push_back(type);
        real();  // the top
        p.LayerBottoms.push_back(real());
      }
      // Two property records a layer, as the soil method's slots lay them out.
      for (int type : types)
        for (int location = 0; location < 2; ++location)
          for (int slot = 0; slot < layer_record::kSlotCount; ++slot)
            if (soilMethod(type).recordSlots[slot] != layer_record::kSkipped || reader.CurrentLineWordCount() == 9)
              real();
    }
    for (int row = 0, rows = count(); row < rows; ++row) {
      const long double ae = real();
      p.AxialStiffness.emplace_back(real(), ae);
    }
    real();  // the tolerance
    p.PLength = real();
    if (reader.CurrentLineWordCount() == 5) p.HeadCoord = real();
    p.OD = real();
    real();                     // the tip area
    reader.SkipWords(count());  // tip movements
    reader.SkipWords(count());  // head loads
    for (int row = 0, rows = count(); row < rows; ++row) {
      const long double depth = real();
      p.Settlement.emplace_back(depth, real());
    }
    if (std::clamp<int>(integer(), 0, 1) == 1)
      for (int row = 0, rows = count(); row < rows; ++row) {
        TReviewProject::TFactorRow f;
        f.Depth = real();
        f.TMultiplier = real();
        f.ZMultiplier = real();
        p.TzFactors.push_back(f);
      }
    if (std::clamp<int>(integer(), 0, 1) == 1) {
      p.QFactor = real();
      p.wFactor = real();
    }
    return true;
  } catch (const std::exception& e) {  // the reader's EInOutError, or no memory
    why = e.what();
    return false;
  }
}

TResultReview ReviewResults(const TReviewProject& project, const std::string& plotDataFile,
                            TLoadSettlementSummary* summaryOut) {
  TResultReview review;
  TLoadSettlementSummary summary;
  TReviewSections file;
  try {
    TWordReader reader(plotDataFile);
    ReadPlotDataSections(reader, summary, file);
    review.Read = true;
  } catch (const EVortenError& e) {
    review.Error = e.what();
  } catch (const std::exception& e) {
    review.Error = std::string("The plot-data file cannot be read: ") + e.what();
  }
  if (!review.Read) {
    if (summaryOut) *summaryOut = {};
    return review;
  }
  review.Units = summary.Units;
  try {
    TReviewer(project, file, summary, review).Run();
  } catch (const std::exception& e) {  // no memory for the review: it says so, whole or not at all
    review = {};
    review.Error = std::string("The results cannot be reviewed: ") + e.what();
    if (summaryOut) *summaryOut = {};
    return review;
  }
  if (summaryOut) *summaryOut = std::move(summary);
  return review;
}

long double AsWritten(float value, int digits) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? 0.0L : static_cast<long double>(value);
  // The digits the engine's field writes (the correctly rounded conversion), then the
  // nearest extended-precision value of that decimal: one exact division or product when
  // the power of ten is exact in extended precision (up to 10^27), else the reader's own.
  constexpr int kExactPowers = 27;
  static constexpr auto kPowers = [] {
    std::array<long double, kExactPowers + 1> powers{};
    long double p = 1;
    for (long double& power : powers) {
      power = p;
      p *= 10;
    }
    return powers;
  }();
  char text[48];
  const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(std::fabs(value)),
                                     std::chars_format::scientific, digits - 1);
  std::uint64_t mantissa = 0;
  const char* p = text;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p != '.') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), written.ptr, exponent);
  const int scale = exponent - (digits - 1);
  long double magnitude = 0;
  if (scale >= 0 && scale <= kExactPowers) {
    magnitude = static_cast<long double>(mantissa) * kPowers[static_cast<std::size_t>(scale)];
  } else if (scale < 0 && -scale <= kExactPowers) {
    magnitude = static_cast<long double>(mantissa) / kPowers[static_cast<std::size_t>(-scale)];
  } else if (ParseFloat(std::string_view(text, static_cast<std::size_t>(written.ptr - text)), magnitude) !=
             TParseResult::Ok) {
    magnitude = std::fabs(value);
  }
  return value < 0 ? -magnitude : magnitude;
}

bool ReadableAsWritten(const engine::RunResults& r) {
  if (static_cast<int>(r.tzCurves.size()) > kMaxPlotDataTZCurves) return false;
  auto finite = [](std::initializer_list<float> values) {
    for (float v : values)
      if (!std::isfinite(v)) return false;
    return true;
  };
  for (const auto& curve : r.tzCurves) {
    if (!finite({curve.depth})) return false;
    for (const auto& p : curve.points)
      if (!finite({p.a, p.b})) return false;
  }
  for (const auto& p : r.qwCurve)
    if (!finite({p.a, p.b})) return false;
  for (const auto& p : r.distributions)
    if (!finite({p.depth, p.load, p.movement})) return false;
  for (const auto* records : {&r.tipMovements, &r.headLoads})
    for (const auto& rec : *records)
      if (!finite({rec.headLoad, rec.headMovement, rec.tipMovement, rec.tipLoad})) return false;
  return true;
}

void LoadSettlementSummaryOf(const engine::RunResults& r, TLoadSettlementSummary& summary) {
  summary = {};
  summary.Units = r.units;
  auto record = [](const engine::RunResults::Record& rec) {
    constexpr int d = engine::kPlotDataDigits;
    return TLoadSettlementRecord{AsWritten(rec.headLoad, d), AsWritten(rec.headMovement, d),
                                 AsWritten(rec.tipMovement, d), AsWritten(rec.tipLoad, d)};
  };
  summary.TipMovements.reserve(r.tipMovements.size());
  for (const auto& rec : r.tipMovements) summary.TipMovements.push_back(record(rec));
  summary.HeadLoads.reserve(r.headLoads.size());
  for (const auto& rec : r.headLoads) summary.HeadLoads.push_back(record(rec));
}

TResultReview ReviewResults(const TReviewProject& project, const engine::RunResults& r,
                            TLoadSettlementSummary* summaryOut) {
  TResultReview review;
  TLoadSettlementSummary summary;
  try {
    // What TReviewSections keeps of the file, from the values it was written from.
    TReviewSections file;
    file.Curves.reserve(r.tzCurves.size());
    for (const auto& curve : r.tzCurves) {
      TCurveEnd end;
      end.Depth = AsWritten(curve.depth, engine::kPlotDataDepthDigits);
      end.Points = static_cast<int>(curve.points.size());
      if (!curve.points.empty()) end.LastZ = AsWritten(curve.points.back().b, engine::kPlotDataDigits);
      file.Curves.push_back(end);
    }
    file.Qw.reserve(r.qwCurve.size());
    for (const auto& p : r.qwCurve)
      file.Qw.emplace_back(AsWritten(p.a, engine::kPlotDataDigits), AsWritten(p.b, engine::kPlotDataDigits));
    file.DistributionCount = r.distributionCount;
    file.Increments = r.increments;
    const std::size_t increments = static_cast<std::size_t>(std::max(r.increments, 0));
    const std::size_t count = static_cast<std::size_t>(std::max(r.distributionCount, 0));
    if (count > 0 && increments > 0 && r.distributions.size() >= count * increments) {
      constexpr int d = engine::kPlotDataDistributionDigits;
      file.LowestDepth = AsWritten(r.distributions.front().depth, d);
      for (const std::size_t i : {std::size_t{0}, count - 1}) {
        TDistribution& kept = i == 0 ? file.First : file.Last;
        kept.Movement.resize(increments);
        for (std::size_t j = 0; j < increments; ++j)
          kept.Movement[j] = AsWritten(r.distributions[i * increments + j].movement, d);
      }
    }
    LoadSettlementSummaryOf(r, summary);
    review.Read = true;
    review.Units = summary.Units;
    TReviewer(project, file, summary, review).Run();
  } catch (const std::exception& e) {  // no memory for the review: it says so, whole or not at all
    review = {};
    review.Error = std::string("The results cannot be reviewed: ") + e.what();
    if (summaryOut) *summaryOut = {};
    return review;
  }
  if (summaryOut) *summaryOut = std::move(summary);
  return review;
}

TResultReview ReviewResults(const TProgramData& project, const std::string& plotDataFile) {
  return ReviewResults(ReviewProjectOf(project), plotDataFile);
}

}  // namespace vorten
