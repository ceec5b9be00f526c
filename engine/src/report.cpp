// VORTEN engine: the report and the plot-data file (see report.h).
#include "engine/src/report.h"

#include <algorithm>

#include "engine/include/vorten/run_result.h"
#include "engine/include/vorten/soil_type.h"
#include "engine/src/fields.h"

namespace vorten::engine {
namespace {

// Indexed by std::tm::tm_mon, which counts months from 0; header clamps the index into 0 to 11 so
// that an out-of-range month cannot read past the table.
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// Five blanks and then 73 copies of c, so every rule is 78 characters wide.
std::string rule(char c) { return "     " + std::string(73, c); }

// Folder part of a path with its trailing separator, and the name with its extension.
std::string folderOf(const std::string& path) {
  // Only '/' counts as a separator: "/runs/a.vt4i" gives "/runs/", and a bare name with no slash
  // gives an empty folder.
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
// The part after the last '/': "/runs/a.vt4i" gives "a.vt4i", and a path with no slash is returned
// whole.
std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A count of free width with one blank before it (42 gives " 42"), so that several counts in one
// plot line stay apart.
std::string freeInteger(long value) { return " " + std::to_string(value); }

// A row of the result tables.
std::string resultRow(float headLoad, float headMovement, float tipMovement, float tipLoad) {
  // Four scientific fields of widths 17, 16, 16 and 16, so each row is 65 characters and its
  // columns line up under the captions from resultsTitle.
  return fieldS(headLoad, 17, 4) + fieldS(headMovement, 16, 4) + fieldS(tipMovement, 16, 4) + fieldS(tipLoad, 16, 4);
}

// One 12-character column of the echo tables: a 10-wide scientific field with 3 decimals, then two
// blanks.
std::string S(float v) { return fieldS(v, 10, 3) + blanks(2); }

}  // namespace

// The year is stored counting from 1900, so 1900 is added back; the day, hour, minute and second
// use fieldI with two minimum digits, so 5 prints as "05".
void Report::header(const RunControl& control, const std::tm& now) {
  report.lines({rule('='), "", blanks(20) + "  VORTEN for Windows, Version " + fieldA(trimRight(control.version), 12),
                "", blanks(20) + "   User Identification Number" + fieldI(control.idNumber, 10), "",
                blanks(20) + "   A Program for Computing Load Vs Settlement ",
                blanks(20) + "           For an Axially Loaded Pile ", "", rule('='), "", ""});
  report.lines({"     This analysis was run for:", "", "     " + trimRight(control.organisation),
                "     " + trimRight(control.location), ""});
  report.lines({"     Path to file locations      : " + folderOf(control.deckPath),
                "     Name of input data file     : " + nameOf(control.deckPath),
                "     Name of output file         : " + nameOf(control.reportPath),
                "     Name of plot output file    : " + nameOf(control.plotPath), ""});
  report.lines({rule('-'), blanks(26) + "Time and Date of Analysis", rule('-'), ""});
  report.line(blanks(15) + "Date:  " + kMonths[std::clamp(now.tm_mon, 0, 11)] + " " + fieldI(now.tm_mday, 2, 2) + ", " +
              fieldI(now.tm_year + 1900L, 4) + blanks(5) + "Time:  " + fieldI(now.tm_hour, 2, 2) + ":" +
              fieldI(now.tm_min, 2, 2) + ":" + fieldI(now.tm_sec, 2, 2));
}

// The title is cut or padded to kTitleWidth by fieldA.
void Report::title() {
  report.lines({" ", " " + fieldA(st_.title, kTitleWidth), "", "", "", "  AXIALLY LOADED PILE, CONSTANT OD", ""});
}

// The layers are stored from index 1 to layerCount. The rows are printed even when the units are
// neither English nor SI; only the headings are left out then.
void Report::layers() {
  if (soilHeadings())
    report.lines({"", "", blanks(12) + "LAYER" + blanks(12) + "SOIL TYPE          XTOP        XBOT",
                  si() ? blanks(50) + "M." + blanks(10) + "M." : blanks(49) + "IN." + blanks(9) + "IN."});
  for (int i = 1; i <= st_.layerCount; ++i) {
    const Layer& layer = st_.layers[i];
    report.line(blanks(10) + fieldI(layer.number, 5) + blanks(4) +
                fieldA(soilMethod(layer.type).reportName, kSoilReportNameWidth) + blanks(2) + S(layer.top) +
                S(layer.bottom));
  }
}

// Three tables share the depth column of the profile rows 1 to profileRows; each cell is taken
// from p by a layer_record index.
void Report::profiles() {
  using namespace layer_record;
  TextOut& r = report;
  const auto& p = st_.profile;
  const auto& depth = st_.profileDepth;
  if (soilHeadings())
    r.lines({"", "", blanks(10) + "    XG1        GAM1",
             blanks(10) + (si() ? "     M        kN/M**3" : "    IN.       LB/IN**3")});
  for (int row = 1; row <= st_.profileRows; ++row) r.line(blanks(10) + S(depth[row]) + S(p[kUnitWeight][row]));
  if (soilHeadings())
    r.lines({"", "", blanks(7) + "XSTR         C1          EE50        PHI1   BLOW COUNT   UNIT SIDE    UNIT TIP",
             blanks(7) + (si() ? "  M.       kN/M**2                   DEG.                  kN/M**2     kN/M**2"
                               : " IN.      LB/IN**2                   DEG.                 LB/IN**2    LB/IN**2")});
  for (int row = 1; row <= st_.profileRows; ++row)
    r.line(blanks(3) + S(depth[row]) + S(p[kShearStrength][row]) + S(p[kE50][row]) + S(p[kFrictionAngle][row]) +
           S(p[kBlowCount][row]) + S(p[kUnitSide][row]) + S(p[kUnitTip][row]));
  // The ZPEAK and residual-ratio table is printed only when at least one layer has an API soil
  // type.
  bool api = false;
  for (int i = 1; i <= st_.layerCount; ++i) api = api || isApi(st_.layers[i].type);
  if (api) {
    if (soilHeadings())
      r.lines({"", "", blanks(7) + "XSTR       ZPEAK     tres/tmax",
               blanks(7) + (si() ? "  M.         M.      " : " IN.        IN.      ")});
    for (int row = 1; row <= st_.profileRows; ++row)
      r.line(blanks(3) + S(depth[row]) + S(p[kZPeak][row]) + S(p[kResidualRatio][row]));
  }
  r.lines({"", "  "});
}

// Unlike the soil tables, this heading is printed for every unit system, with length() and force()
// chosen by st_.english().
void Report::axialStiffness() {
  report.lines({"", blanks(9) + "  DEPTH" + blanks(13) + "AE PILE", blanks(12) + length() + blanks(16) + force()});
  for (int j = 1; j <= st_.aeCount; ++j) report.line(fieldS(st_.aeDepth[j], 18, 4) + fieldS(st_.ae[j], 19, 4));
}

// The four values go in one row, under the four captions printed just above.
void Report::pileRecord() {
  report.lines(
      {"", "", "",
       blanks(8) + "PILE LENGTH" + blanks(7) + "HEAD COORD." + blanks(6) + "OUTER DIAMETER" + blanks(7) + "TOLERANCE",
       blanks(12) + length() + blanks(16) + length() + blanks(16) + length() + blanks(15) + length()});
  report.line(fieldS(st_.length, 18, 4) + fieldS(st_.headCoord, 18, 4) + fieldS(st_.diameter, 19, 4) +
              fieldS(st_.tolerance, 18, 4));
}

// The tip movements are read from index 1 to tipMovementCount, one 18-wide field per row.
void Report::tipMovements() {
  report.lines({"", "", "", blanks(8) + "USER-DEFINED TIP MOVEMENTS", blanks(12) + length()});
  for (int j = 1; j <= st_.tipMovementCount; ++j) report.line(fieldS(st_.tipMovements[j], 18, 4));
}

// Loads are printed in fixed point with 3 decimals, unlike the scientific fields of the other
// blocks.
void Report::headLoads() {
  if (soilHeadings())
    report.lines({"", "", blanks(10) + "   LOADS      ", blanks(10) + (si() ? "    KN        " : "    LB.       ")});
  for (int j = 1; j <= st_.headLoadCount; ++j) report.line(blanks(4) + fieldF(st_.headLoads[j], 10, 3));
}

// The depth and settlement columns come from the same index j, so both arrays must hold
// settlementCount values.
void Report::settlements() {
  if (soilHeadings())
    report.lines({"", "", blanks(10) + "   SOIL SETTLEMENT PROFILE", "", blanks(10) + "   DEPTH     SETTLEMENT",
                  blanks(10) + (si() ? "     M           M" : "    IN.         IN")});
  for (int j = 1; j <= st_.settlementCount; ++j)
    report.line(blanks(10) + S(st_.settlementDepth[j]) + S(st_.settlement[j]));
}

// The multipliers use the zero-led Z field: 0.5 prints as 0.500E+00.
void Report::tzFactors() {
  report.lines({"", "", blanks(10) + "DEPTH" + blanks(20) + "t-Multiplier  " + blanks(10) + "z-Multiplier  ",
                blanks(10) + length()});
  for (int j = 1; j <= st_.factorCount; ++j)
    report.line(blanks(7) + fieldZ(st_.factorDepth[j], 10, 3) + blanks(18) + fieldZ(st_.tMultiplier[j], 10, 3) +
                blanks(15) + fieldZ(st_.zMultiplier[j], 10, 3));
}

// Only one Q and one w multiplier, printed under their captions.
void Report::qwFactors() {
  report.lines({"", "", blanks(10) + "PILE TIP" + blanks(17) + "Q-Multiplier  " + blanks(10) + "w-Multiplier ",
                blanks(32) + fieldS(st_.qFactor, 10, 3) + blanks(13) + fieldS(st_.wFactor, 10, 3)});
}

// The same text goes to each chosen file, so the report and the plot data get identical curve and
// result rows.
void Report::toBoth(std::string_view text, bool toReport, bool toPlot) {
  if (toReport) report.line(text);
  if (toPlot) plot.line(text);
}

// The plot data receives the curve count first, then for each curve a row with its number, point
// count and depth, followed by one row per (t, z) point; the report adds its captions only when
// toReport is set.
void Report::tzCurves(const char* caption, int count, bool toReport, bool toPlot) {
  if (toReport)
    report.lines({" ", " ", caption, "", "", blanks(4) + "T-Z       NO. OF    DEPTH TO    LOAD TRANSFER  PILE",
                  blanks(3) + "CURVE NO." + blanks(2) + "POINTS" + blanks(4) + "CURVE," + length() + blanks(3) +
                      "TRANSFER," + stress() + blanks(3) + "MOVEMENT," + length(),
                  ""});
  if (toPlot) plot.line(freeInteger(count));
  // Curves are copied into results_ only on a call that writes them to the plot, so a call for the
  // report alone cannot add them a second time.
  const bool keep = toPlot && results_ != nullptr;
  for (int k = 1; k <= count; ++k) {
    const TzCurve& c = st_.curves[k];
    toBoth(blanks(2) + fieldI(c.number, 5) + fieldI(c.points, 11) + fieldZ(c.depth, 16, 4), toReport, toPlot);
    // str() views line_'s buffer, which the next start() clears; toBoth writes the line before
    // that happens.
    for (int j = 1; j <= c.points; ++j)
      toBoth(line_.start().blanks(31).S(c.t[j], 15, 4).S(c.z[j], 15, 4).str(), toReport, toPlot);
    if (keep) {
      RunResults::TzCurve& kept = results_->tzCurves.emplace_back();
      kept.depth = c.depth;
      for (int j = 1; j <= c.points; ++j) kept.points.push_back({c.t[j], c.z[j]});
    }
  }
}

// Same layout as tzCurves for the single tip curve: its point count in the plot data, then one row
// of load and movement per point.
void Report::qwCurve(const char* caption, bool toReport, bool toPlot) {
  const QwCurve& qw = st_.tipCurve;
  if (toReport)
    report.lines({" ", " ", caption, "", "", blanks(8) + "TIP   LOAD" + blanks(8) + "TIP MOVEMENT",
                  blanks(12) + force() + blanks(15) + length()});
  if (toPlot) plot.line(freeInteger(qw.points));
  for (int j = 1; j <= qw.points; ++j) toBoth(fieldS(qw.q[j], 18, 4) + fieldS(qw.w[j], 19, 4), toReport, toPlot);
  if (toPlot && results_ != nullptr)
    for (int j = 1; j <= qw.points; ++j) results_->qwCurve.push_back({qw.q[j], qw.w[j]});
}

// columns false gives the title only; true also adds the four captions of the resultRow table.
void Report::resultsTitle(const std::string& titleLine, const char* heading, bool columns) {
  report.lines({titleLine, "", "", blanks(8) + heading, blanks(8) + std::string(28, '-'), ""});
  if (columns)
    report.lines({"", blanks(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + blanks(5) + "TIP  LOAD",
                  blanks(11) + force() + blanks(13) + length() + blanks(14) + length() + blanks(12) + force()});
}

// The plot line holds three counts: the tip movements, the increments and the units. Negative
// counts are clamped to 0 before the reserve so that they cannot turn into a huge size_t;
// tipResult later adds one distribution per increment of each solution.
void Report::tipResultsHeading() {
  report.lines({"", ""});
  resultsTitle(" " + fieldA(st_.title, kTitleWidth), "RESULTS DUE TO TIP MOVEMENTS", false);
  plot.line(freeInteger(st_.tipMovementCount) + freeInteger(st_.increments) + freeInteger(st_.units));
  if (results_ != nullptr) {
    results_->distributionCount = std::max(st_.tipMovementCount, 0);  // as the file's reader counts them
    results_->increments = st_.increments;
    results_->units = st_.units;
    results_->distributions.reserve(static_cast<std::size_t>(std::max(st_.tipMovementCount, 0)) *
                                    static_cast<std::size_t>(std::max(st_.increments, 0)));
  }
}

// The uplift sign turns loads and movements negative. The full distribution goes to the report
// only when printSwitch is 0, while the plot rows and the kept results are written on every call.
void Report::tipResult(const TipSolution& sol) {
  const float sign = sol.uplift ? -1.0f : 1.0f;
  if (st_.printSwitch == 0) {
    TextOut& r = report;
    r.lines({" ", "", "", blanks(8) + "APPLIED TIP MOVEMENT" + blanks(8) + "TIP   LOAD",
             blanks(17) + length() + blanks(20) + force(), fieldS(sol.tipMovement, 23, 4) + fieldS(sol.tipLoad, 23, 4),
             "", "", "", " DEPTH     LOAD       LOAD      TOTAL      AVG      DEFORM     TOTAL     AVG",
             blanks(9) + "TRANSFER     INCR      LOAD       LOAD     OF INCR    MVMNT     MVMNT",
             blanks(2) + length() + blanks(5) + stress() + blanks(10) + force() + blanks(7) + force() + blanks(8) +
                 force() + blanks(6) + length() + blanks(8) + length() + blanks(7) + length()});
    // A node row: the depth and, in the load and movement columns, the values at that depth, with
    // blanks where the increment columns stand.
    auto node = [&](float depth, float load, float movement) {
      r.line(line_.start()
                 .text(" ")
                 .F(depth, 6, 1)
                 .blanks(22)
                 .S(sign * load, 10, 3)
                 .blanks(21)
                 .S(sign * movement, 10, 3)
                 .str());
    };
    // Each increment gives a node row at its bottom and then a row of its middle values, and the
    // head node closes the table; with increments at 3 that is 7 rows.
    for (int i = 1; i <= st_.increments; ++i) {
      const IncrementResult& inc = st_.distribution[i];
      node(inc.bottomDepth, inc.bottomLoad, inc.bottomMovement);
      r.line(line_.start()
                 .text(" ")
                 .F(inc.middleDepth, 6, 1)
                 .text(" ")
                 .S(sign * inc.t, 10, 3)
                 .text(" ")
                 .S(sign * inc.transfer, 10, 3)
                 .blanks(10)
                 .S(sign * inc.averageLoad, 10, 3)
                 .text(" ")
                 .S(sign * inc.compression, 10, 3)
                 .blanks(10)
                 .S(sign * inc.middleMovement, 10, 3)
                 .str());
    }
    node(st_.headCoord, sol.headLoad, sol.headMovement);
  }
  // One plot row per increment: the middle depth, the average load and the middle movement, signed
  // as in the report.
  for (int i = 1; i <= st_.increments; ++i) {
    const IncrementResult& inc = st_.distribution[i];
    plot.line(line_.start()
                  .text(" ")
                  .S(inc.middleDepth, 10, 3)
                  .blanks(3)
                  .S(sign * inc.averageLoad, 10, 3)
                  .blanks(3)
                  .S(sign * inc.middleMovement, 10, 3)
                  .str());
    if (results_ != nullptr)
      results_->distributions.push_back({inc.middleDepth, sign * inc.averageLoad, sign * inc.middleMovement});
  }
}

// One row per tip movement from st_.results, to both files, with the same values kept in results_
// when it is set.
void Report::tipResultsTable() {
  report.line(" ");
  resultsTitle(" " + fieldA(st_.title, kTitleWidth), "RESULTS DUE TO TIP MOVEMENTS", true);
  for (int k = 1; k <= st_.tipMovementCount; ++k) {
    const TipSolution& res = st_.results[k];
    toBoth(resultRow(res.headLoad, res.headMovement, res.tipMovement, res.tipLoad), true, true);
    if (results_ != nullptr)
      results_->tipMovements.push_back({res.headLoad, res.headMovement, res.tipMovement, res.tipLoad});
  }
}

// A line holding "1" and then the title, indented by 8 blanks here rather than the single blank of
// the tip sections.
void Report::headLoadHeading() {
  report.line("1");
  resultsTitle(blanks(8) + fieldA(st_.title, kTitleWidth), "RESULTS DUE TO APPLIED LOADS", true);
}

// A search that did not converge still yields a plot row and a kept result, with zero movements
// and tip load, so the plot data has one row for each head load.
void Report::headLoadResult(const HeadLoadResult& res) {
  if (res.converged) {
    toBoth(resultRow(res.headLoad, res.headMovement, res.tipMovement, res.tipLoad), true, true);
    if (results_ != nullptr)
      results_->headLoads.push_back({res.headLoad, res.headMovement, res.tipMovement, res.tipLoad});
  } else {
    report.line(fieldS(res.headLoad, 17, 4) + blanks(5) + "NOT ABLE TO GET CONVERGENCE");
    plot.line(resultRow(res.headLoad, 0.0f, 0.0f, 0.0f));
    if (results_ != nullptr) results_->headLoads.push_back({res.headLoad, 0.0f, 0.0f, 0.0f});
  }
}

// The marker is centred over the message, which is indented by 5 blanks.
void Report::warning(const std::string& message) {
  report.lines({"", blanks(29) + kReportWarningMarker, blanks(5) + message});
}

// For kStopTzStrength the row count and the deepest profile depth are printed first; with no rows
// the depth is 0.
void Report::stop(int code, float x) {
  if (code == kStopTzStrength) {
    const float deepest = st_.profileRows >= 1 ? st_.profileDepth[st_.profileRows] : 0.0f;
    std::string s = fieldS(deepest, 12, 4);
    // Leading blanks are removed: "  1.2500E+01" becomes "1.2500E+01". A field of only blanks
    // yields npos, and the erase then empties the string.
    s.erase(0, s.find_first_not_of(' '));
    report.line(freeInteger(st_.profileRows) + " " + s);
  }
  // A code without an ending text gives a null pointer, which is written as nothing.
  const char* ending = stopWarningEnding(code);
  warning("THE VALUE OF X =" + fieldZ(x, 9, 2) + "IS BEYOND THE EXTENT OF/" + blanks(5) + (ending ? ending : ""));
}

}  // namespace vorten::engine
