// VORTEN plots: loading the plot-data file into the result plots.
#include "plots/ResultLoading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/WordReader.h"

namespace vorten {

namespace {

constexpr int kNameDigits = 15;  // shortest general decimal form of a curve depth

// Counts the words not yet handed out by a reader, so that a count read from a damaged
// file is checked against what the file can still hold before lines and points are made
// for it: a count that claims more values than remain can only end in a short read.
class TRemainingWords {
public:
  explicit TRemainingWords(const TWordReader& reader) : fReader(reader) {
    const int lines = reader.LineCount();
    fAfter.assign(static_cast<std::size_t>(lines) + 1, 0);
    for (int i = lines - 1; i >= 0; --i)
      fAfter[static_cast<std::size_t>(i)] =
          fAfter[static_cast<std::size_t>(i) + 1] + reader.Lines(i).Count();
  }

  std::int64_t Count() const {
    const int line = fReader.Line();
    if (line >= fReader.LineCount()) return 0;
    return fAfter[static_cast<std::size_t>(line) + 1] + fReader.Lines(line).Count() -
           fReader.Item();
  }

  // Raises the reader's end-of-file error when fewer than `needed` words remain.
  void Require(std::int64_t needed) const {
    if (needed > Count()) throw EInOutError(kIncompleteFileMessage);
  }

private:
  const TWordReader& fReader;
  std::vector<std::int64_t> fAfter;  // words in the lines from index i on
};

}  // namespace

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return fileName.substr(0, dot) + extension;
  return fileName + extension;
}

std::string PlotDataFileName(const std::string& projectFileName) {
  return ChangeFileExt(projectFileName, ".vt4p");
}

void LoadPlotData(TWordReader& reader, TPlotCatalogue& plots, const TPlotProjectData& project) {
  const TRemainingWords remaining(reader);

  // Preparation.
  for (TGraphPlot* plot : {&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown,
                           &plots.pltTZcurves, &plots.PltExtraTZ})
    plot->LimitActive = false;
  for (TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal}) {
    plot->SetLineCount(0);
    plot->SetLineCount(9);
  }
  plots.pltCombine.SetLineCount(3);
  for (TGraphPlot* plot : {&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown, &plots.pltAxial,
                           &plots.pltTZcurves, &plots.PltQW})
    plot->ResetForLoading();
  plots.pltAxial.SetLineCount(1);
  plots.pltLoad.SetLineCount(9);
  plots.pltDisp.SetLineCount(9);
  plots.pltDispDown.SetLineCount(9);
  plots.PltQW.SetLineCount(1);

  // t-z curves: (t, z) pairs become points (z, t); shorter curves are padded with copies of
  // their last point so that every line has the largest point count.
  TGraphPlot& tz = plots.pltTZcurves;
  const int curves = std::max(reader.ReadInteger(), 0);
  if (curves > kMaxPlotDataTZCurves)
    throw EInOutError("The plot-data file lists " + std::to_string(curves) +
                      " t-z curves; it can hold at most " +
                      std::to_string(kMaxPlotDataTZCurves) + ".");
  remaining.Require(3 * static_cast<std::int64_t>(curves));
  tz.SetLineCount(curves);
  std::vector<int> pointCounts;
  pointCounts.reserve(static_cast<std::size_t>(curves));
  int maxPoints = 2;
  const char* depthUnit = project.Units == 1 ? " in" : " m";
  for (int k = 0; k < curves; ++k) {
    reader.ReadInteger();  // the curve number
    const int points = std::max(reader.ReadInteger(), 0);
    remaining.Require(1 + 2 * static_cast<std::int64_t>(points));
    pointCounts.push_back(points);
    maxPoints = std::max(maxPoints, points);
    tz.SetCount(maxPoints);
    tz.Lines(k).SetLineName(FormatGeneral(reader.ReadFloat(), kNameDigits) + depthUnit);
    for (int j = 0; j < points; ++j) {
      TFloatPoint& point = tz.Data(k, j);
      point.y = reader.ReadFloat();
      point.x = reader.ReadFloat();
    }
  }
  for (int k = 0; k < curves; ++k) {
    const int points = pointCounts[static_cast<std::size_t>(k)];
    if (points == 0) continue;  // no last point to repeat
    const TFloatPoint last = tz.Data(k, points - 1);
    for (int j = points; j < maxPoints; ++j) tz.Data(k, j) = last;
  }

  // Q-w curve: (Q, w) pairs.
  const int qwPoints = std::max(reader.ReadInteger(), 0);
  remaining.Require(2 * static_cast<std::int64_t>(qwPoints));
  plots.PltQW.SetCount(qwPoints);
  for (int j = 0; j < qwPoints; ++j) {
    TFloatPoint& point = plots.PltQW.Data(0, j);
    point.x = reader.ReadFloat();
    point.y = reader.ReadFloat();
  }

  // Distributions: one line per tip movement in the load and displacement plots.
  TGraphPlot& load = plots.pltLoad;
  TGraphPlot& disp = plots.pltDisp;
  TGraphPlot& dispDown = plots.pltDispDown;
  const int distributions = std::max(reader.ReadInteger(), 0);
  remaining.Require(4 * static_cast<std::int64_t>(distributions));
  load.SetLineCount(distributions);
  disp.SetLineCount(distributions);
  dispDown.SetLineCount(project.Downdrag ? distributions + 1 : distributions);
  const int increments = std::max(reader.ReadInteger(), 0);
  const int units = reader.ReadInteger();
  // Every distribution point is three values, every summary record four.
  remaining.Require(static_cast<std::int64_t>(distributions) *
                    (3 * static_cast<std::int64_t>(increments) + 4));
  // Without distributions the only line that can exist is the soil-settlement line, whose
  // points come from the settlement table below: the increment count is not given to it
  // (a file of no tip movements bounds nothing about that count).
  if (distributions > 0) {
    load.SetCount(increments);
    disp.SetCount(increments);
    dispDown.SetCount(increments);
  }
  const bool english = units == 1;
  for (int i = 0; i < distributions; ++i) {
    for (int j = 0; j < increments; ++j) {
      long double depth = reader.ReadFloat();
      long double axialLoad = reader.ReadFloat();
      long double displacement = reader.ReadFloat();
      if (english) {
        depth /= 12;         // inches to feet
        axialLoad /= 1000;   // pounds to kips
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
  if (project.Downdrag) {
    TLine& settlement = dispDown.Lines(distributions);
    settlement.SetCount(static_cast<int>(project.Settlement.size()));
    for (int r = 0; r < settlement.Count(); ++r) {
      const auto& [depth, value] = project.Settlement[static_cast<std::size_t>(r)];
      TFloatPoint& point = settlement.Points(r);
      point.y = project.SettlementUnits == 1 ? depth / 12 : depth;
      // Millimetres on the axis in S.I., like the pile displacements.
      point.x = english ? value : value * 1000;
    }
    settlement.SetLineName("Soil Settl.");
  }

  // Load-settlement curve of the pile head: (head load, head movement); the tip movement
  // and tip load of each record are read and not used.
  TGraphPlot& axial = plots.pltAxial;
  axial.SetCount(distributions + 1);
  for (int j = 1; j <= distributions; ++j) {
    TFloatPoint& point = axial.Data(0, j);
    point.x = reader.ReadFloat();
    point.y = reader.ReadFloat();
    reader.ReadFloat();
    reader.ReadFloat();
    if (english) point.x /= 1000;
  }
  if (distributions >= 1)
    axial.Data(0, 0) = axial.Data(0, 1).x > 0 ? TFloatPoint{} : axial.Data(0, 1);
  else
    axial.Data(0, 0) = TFloatPoint{};

  BuildSoilLayerLines(load, project);
  BuildSoilLayerLines(disp, project);
  BuildSoilLayerLines(dispDown, project);

  for (TGraphPlot* plot : plots.All()) plot->SetUnits(units);
}

TPlotDataResult ReadPlotData(const std::string& fileName, bool reportErrors,
                             TPlotCatalogue& plots, const TPlotProjectData& project) {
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

}  // namespace vorten
