// VORTEN plots: loading the plot-data file into the result plots.
#include "plots/ResultLoading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/Units.h"
#include "base/WordReader.h"

namespace vorten {

namespace {

constexpr int kNameDigits = 15;  // shortest general decimal form of a curve depth

// A count read from a damaged file is checked against the words the file still holds
// before lines and points are made for it: a count that claims more values than remain
// can only end in a short read.
void RequireWords(const TWordReader& reader, std::int64_t needed) {
  if (needed > reader.WordsLeft()) throw EInOutError(kIncompleteFileMessage);
}

// The values of a load-settlement record in file order.
std::array<long double*, 4> Values(TLoadSettlementRecord& record) {
  return {&record.HeadLoad, &record.HeadMovement, &record.TipMovement, &record.TipLoad};
}

// One head-load record: false (with its words used up) when the file ends before its four
// numbers or a word is not a number.
bool ReadHeadLoadRecord(TWordReader& reader, TLoadSettlementRecord& record) {
  if (reader.WordsLeft() < 4) return false;
  for (long double* value : Values(record))
    if (!TryParseFloat(reader.ReadWord(), *value)) return false;
  return true;
}

}  // namespace

std::string PlotDataFileName(const std::string& projectFileName) { return ChangeFileExt(projectFileName, ".vt4p"); }

std::string FormatCurveValue(long double value, int digits) {
  if (value == 0 || !std::isfinite(value)) return FormatGeneral(value, digits);
  digits = std::clamp(digits, 1, 21);
  // The exponent of the value rounded to its digits tells how many decimals they take.
  char buffer[80];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(),
                  exponent);
  const int decimals = std::clamp(digits - 1 - exponent, 0, 40);
  result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return FormatGeneral(value, digits);
  return std::string(buffer, result.ptr);
}

// ---------------------------------------------------------------------------------------
// The sections of the file

void TPlotDataSections::TZCurve(TWordReader& reader, int, int points) {
  reader.SkipWords(1 + 2 * static_cast<std::int64_t>(points));
}

void TPlotDataSections::QwCurve(TWordReader& reader, int points) {
  reader.SkipWords(2 * static_cast<std::int64_t>(points));
}

void TPlotDataSections::Distributions(TWordReader& reader, int distributions, int increments, int) {
  reader.SkipWords(static_cast<std::int64_t>(distributions) * 3 * increments);
}

void ReadPlotDataSections(TWordReader& reader, TLoadSettlementSummary& summary, TPlotDataSections& sections) {
  summary = {};

  // t-z curves: a count, then per curve its number, its point count, its depth and the
  // points.
  const int curves = std::max(reader.ReadInteger(), 0);
  if (curves > kMaxPlotDataTZCurves)
    throw EInOutError("The plot-data file lists " + std::to_string(curves) + " t-z curves; it can hold at most " +
                      std::to_string(kMaxPlotDataTZCurves) + ".");
  RequireWords(reader, 3 * static_cast<std::int64_t>(curves));
  sections.BeginTZCurves(curves);
  for (int k = 0; k < curves; ++k) {
    reader.ReadInteger();  // the curve number
    const int points = std::max(reader.ReadInteger(), 0);
    RequireWords(reader, 1 + 2 * static_cast<std::int64_t>(points));
    sections.TZCurve(reader, k, points);
  }
  sections.EndTZCurves();

  // Q-w curve: a count, then the points.
  const int qwPoints = std::max(reader.ReadInteger(), 0);
  RequireWords(reader, 2 * static_cast<std::int64_t>(qwPoints));
  sections.QwCurve(reader, qwPoints);

  // Distributions: their count, the increment count and the unit flag, then the points.
  const int distributions = std::max(reader.ReadInteger(), 0);
  RequireWords(reader, 4 * static_cast<std::int64_t>(distributions));
  sections.BeginDistributions(distributions);
  const int increments = std::max(reader.ReadInteger(), 0);
  const int units = reader.ReadInteger();
  // Every distribution point is three values, every load-settlement record four.
  RequireWords(reader, static_cast<std::int64_t>(distributions) * (3 * static_cast<std::int64_t>(increments) + 4));
  sections.Distributions(reader, distributions, increments, units);

  // Load-settlement records, one per tip movement.
  summary.Units = units;
  summary.TipMovements.reserve(static_cast<std::size_t>(distributions));
  sections.BeginTipMovementRecords(distributions);
  for (int j = 0; j < distributions; ++j) {
    TLoadSettlementRecord record;
    for (long double* value : Values(record)) *value = reader.ReadFloat();
    summary.TipMovements.push_back(record);
    sections.TipMovementRecord(j, record);
  }

  // The results of the given head loads, when the deck has any: records up to the end of
  // the file or a word that is not a number.
  for (TLoadSettlementRecord record; ReadHeadLoadRecord(reader, record);) summary.HeadLoads.push_back(record);
}

// ---------------------------------------------------------------------------------------
// Filling the plots

namespace {

// The sections as the plots take them.
class TPlotFilling : public TPlotDataSections {
public:
  TPlotFilling(TPlotCatalogue& plots, const TPlotProjectData& project) : fPlots(plots), fProject(project) {}

  // t-z curves: (t, z) pairs become points (z, t); shorter curves are padded with copies of
  // their last point so that every line has the largest point count.
  void BeginTZCurves(int curves) override {
    fPlots.pltTZcurves.SetLineCount(curves);
    fPointCounts.reserve(static_cast<std::size_t>(curves));
  }
  void TZCurve(TWordReader& reader, int k, int points) override {
    TGraphPlot& tz = fPlots.pltTZcurves;
    fPointCounts.push_back(points);
    fMaxPoints = std::max(fMaxPoints, points);
    tz.SetCount(fMaxPoints);
    const char* depthUnit = fProject.Units == kUnitsEnglish ? " in" : " m";
    tz.Lines(k).SetLineName(FormatGeneral(reader.ReadFloat(), kNameDigits) + depthUnit);
    for (int j = 0; j < points; ++j) {
      TFloatPoint& point = tz.Data(k, j);
      point.y = reader.ReadFloat();
      point.x = reader.ReadFloat();
    }
  }
  void EndTZCurves() override {
    TGraphPlot& tz = fPlots.pltTZcurves;
    for (int k = 0; k < static_cast<int>(fPointCounts.size()); ++k) {
      const int points = fPointCounts[static_cast<std::size_t>(k)];
      if (points == 0) continue;  // no last point to repeat
      const TFloatPoint last = tz.Data(k, points - 1);
      for (int j = points; j < fMaxPoints; ++j) tz.Data(k, j) = last;
    }
  }

  // Q-w curve: (Q, w) pairs.
  void QwCurve(TWordReader& reader, int points) override {
    fPlots.PltQW.SetCount(points);
    for (int j = 0; j < points; ++j) {
      TFloatPoint& point = fPlots.PltQW.Data(0, j);
      point.x = reader.ReadFloat();
      point.y = reader.ReadFloat();
    }
  }

  // Distributions: one line per tip movement in the load and displacement plots.
  void BeginDistributions(int distributions) override {
    fPlots.pltLoad.SetLineCount(distributions);
    fPlots.pltDisp.SetLineCount(distributions);
    fPlots.pltDispDown.SetLineCount(fProject.Downdrag ? distributions + 1 : distributions);
  }
  void Distributions(TWordReader& reader, int distributions, int increments, int units) override {
    TGraphPlot& load = fPlots.pltLoad;
    TGraphPlot& disp = fPlots.pltDisp;
    TGraphPlot& dispDown = fPlots.pltDispDown;
    // Without distributions the only line that can exist is the soil-settlement line, whose
    // points come from the settlement table below: the increment count is not given to it
    // (a file of no tip movements bounds nothing about that count).
    if (distributions > 0) {
      load.SetCount(increments);
      disp.SetCount(increments);
      dispDown.SetCount(increments);
    }
    fEnglish = units == kUnitsEnglish;
    for (int i = 0; i < distributions; ++i) {
      for (int j = 0; j < increments; ++j) {
        long double depth = reader.ReadFloat();
        long double axialLoad = reader.ReadFloat();
        long double displacement = reader.ReadFloat();
        if (fEnglish) {
          depth /= 12;        // inches to feet
          axialLoad /= 1000;  // pounds to kips
        } else {
          // S.I. displacements are in metres in the file; their axis shows millimetres.
          displacement *= 1000;
        }
        load.Data(i, j) = {axialLoad, depth};
        disp.Data(i, j) = {displacement, depth};
        dispDown.Data(i, j) = {displacement, depth};
      }
    }

    // The soil-settlement profile on the extra line of the down-drag plot (nothing read).
    if (fProject.Downdrag) {
      TLine& settlement = dispDown.Lines(distributions);
      settlement.SetCount(static_cast<int>(fProject.Settlement.size()));
      for (int r = 0; r < settlement.Count(); ++r) {
        const auto& [depth, value] = fProject.Settlement[static_cast<std::size_t>(r)];
        TFloatPoint& point = settlement.Points(r);
        point.y = fProject.SettlementUnits == kUnitsEnglish ? depth / 12 : depth;
        // Millimetres on the axis in S.I., like the pile displacements.
        point.x = fEnglish ? value : value * 1000;
      }
      settlement.SetLineName("Soil Settl.");
      settlement.OwnColour = kSoilSettlementColour;
    }
  }

  // Load-settlement records: the curve of the pile head is (head load, head movement).
  void BeginTipMovementRecords(int count) override { fPlots.pltAxial.SetCount(count + 1); }
  void TipMovementRecord(int j, const TLoadSettlementRecord& record) override {
    fPlots.pltAxial.Data(0, j + 1) =
        LoadSettlementPoint(fEnglish ? kUnitsEnglish : kUnitsSI, record.HeadLoad, record.HeadMovement);
  }

private:
  TPlotCatalogue& fPlots;
  const TPlotProjectData& fProject;
  std::vector<int> fPointCounts;
  int fMaxPoints = 2;
  bool fEnglish = false;
};

// One quantity of each distribution as its names show it.
struct TNamedValue {
  const char* Prefix;  ///< "Head " or "Tip "
  const char* Inner;   ///< the same inside another name's brackets: "head " or "tip "
  const char* Unit;    ///< " kips", " kN", " in" or " mm"
  std::vector<long double> Values;
};

constexpr int kNameValueDigits = 3;
// The plot-data file writes five significant digits: more never tell two values apart.
constexpr int kMostNameValueDigits = 5;

// The names of a plot's distributions by `named`; `other` is added, in brackets, to the
// names of equal values.
std::vector<std::string> DistributionNames(const TNamedValue& named, const TNamedValue& other) {
  const std::vector<long double>& v = named.Values;
  const std::size_t n = v.size();
  std::vector<int> digits(n, kNameValueDigits);
  // Different values whose names agree take a digit more, both of them, until they differ.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        if (v[i] == v[j] || FormatCurveValue(v[i], digits[i]) != FormatCurveValue(v[j], digits[j])) continue;
        const int more = std::max(digits[i], digits[j]) + 1;
        if (more > kMostNameValueDigits) continue;
        digits[i] = digits[j] = more;
        again = true;
      }
  }
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i) {
    std::string name = named.Prefix + FormatCurveValue(v[i], digits[i]) + named.Unit;
    const bool shared = std::count(v.begin(), v.end(), v[i]) > 1;
    if (shared && i < other.Values.size())
      name += " (" + std::string(other.Inner) + FormatCurveValue(other.Values[i], kNameValueDigits) + other.Unit + ")";
    names.push_back(std::move(name));
  }
  return names;
}

// The distributions are named by what their curves show: the load distributions by the
// load at the pile head, the displacement distributions by the movement of the tip, in the
// units of the plots' axes (kips and inches, or kN and millimetres).
void NameDistributions(TPlotCatalogue& plots) {
  const bool english = plots.Summary.Units == kUnitsEnglish;
  TNamedValue head{"Head ", "head ", english ? " kips" : " kN", {}};
  TNamedValue tip{"Tip ", "tip ", english ? " in" : " mm", {}};
  for (const TLoadSettlementRecord& record : plots.Summary.TipMovements) {
    head.Values.push_back(english ? record.HeadLoad / 1000 : record.HeadLoad);
    tip.Values.push_back(english ? record.TipMovement : record.TipMovement * 1000);
  }
  const auto apply = [](TGraphPlot& plot, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(plot.LineCount()); ++i)
      plot.Lines(static_cast<int>(i)).SetLineName(names[i]);
  };
  apply(plots.pltLoad, DistributionNames(head, tip));
  const std::vector<std::string> tips = DistributionNames(tip, head);
  apply(plots.pltDisp, tips);
  apply(plots.pltDispDown, tips);
}

}  // namespace

TFloatPoint LoadSettlementPoint(int units, long double headLoad, long double headMovement) {
  return {units == kUnitsEnglish ? headLoad / 1000 : headLoad, headMovement};  // pounds to kips
}

void LoadPlotData(TWordReader& reader, TPlotCatalogue& plots, const TPlotProjectData& project) {
  plots.Summary = {};

  // Preparation.
  for (TGraphPlot* plot : {&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown, &plots.pltTZcurves, &plots.PltExtraTZ})
    plot->LimitActive = false;
  for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) {
    plot->SetLineCount(0);
    plot->SetLineCount(9);
  }
  plots.pltCombine.SetLineCount(3);
  for (TGraphPlot* plot :
       {&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown, &plots.pltAxial, &plots.pltTZcurves, &plots.PltQW})
    plot->ResetForLoading();
  plots.pltAxial.SetLineCount(1);
  plots.pltLoad.SetLineCount(9);
  plots.pltDisp.SetLineCount(9);
  plots.pltDispDown.SetLineCount(9);
  plots.PltQW.SetLineCount(1);

  // The sections, each into its plots as it is read; all four values of every record are
  // kept as written for the summary.
  TPlotFilling filling(plots, project);
  ReadPlotDataSections(reader, plots.Summary, filling);

  // The head-load curve starts at the origin after a positive first load, else at its
  // first point.
  TGraphPlot& axial = plots.pltAxial;
  if (!plots.Summary.TipMovements.empty())
    axial.Data(0, 0) = axial.Data(0, 1).x > 0 ? TFloatPoint{} : axial.Data(0, 1);
  else
    axial.Data(0, 0) = TFloatPoint{};

  NameDistributions(plots);

  BuildSoilLayerLines(plots.pltLoad, project);
  BuildSoilLayerLines(plots.pltDisp, project);
  BuildSoilLayerLines(plots.pltDispDown, project);

  for (TGraphPlot* plot : plots.All()) plot->SetUnits(plots.Summary.Units);
}

TPlotDataResult ReadPlotData(const std::string& fileName, bool reportErrors, TPlotCatalogue& plots,
                             const TPlotProjectData& project) {
  TPlotDataResult result;
  try {
    TWordReader reader(fileName);
    LoadPlotData(reader, plots, project);
    result.Ok = true;
  } catch (const EInOutError& e) {
    result.Error = e.what();
    if (reportErrors) result.Message = kPlotDataErrorMessage;
  }
  return result;
}

TPlotDataResult ReadLoadSettlementSummary(const std::string& fileName, TLoadSettlementSummary& summary) {
  TPlotDataResult result;
  try {
    TWordReader reader(fileName);
    TPlotDataSections skipping;  // the words of the curves and distributions are counted
    ReadPlotDataSections(reader, summary, skipping);
    result.Ok = true;
  } catch (const EInOutError& e) {
    summary = {};
    result.Error = e.what();
  }
  return result;
}

}  // namespace vorten
