// VORTEN engine: the stages of one run and the report they write (see analysis.h).
#include "engine/src/analysis.h"

#include <algorithm>
#include <ctime>

#include "engine/src/curves.h"
#include "engine/src/fields.h"
#include "engine/src/solution.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"

namespace vorten::engine {
namespace {

constexpr int kTitleWidth = 72;

const char* const kSoilTypeNames[7] = {
    "",
    "  Driven Pile in Clay   ",
    "  Driven Pile in Sand   ",
    " Drilled Shaft in Clay  ",
    " Drilled Shaft in Sand  ",
    "Driven Pile in Clay, API",
    "Driven Pile in Sand, API",
};

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

std::string rule(char c) { return "     " + std::string(73, c); }

// Folder part of a path with its trailing separator, and the name with its extension.
std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string nameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string freeInteger(long value) { return " " + std::to_string(value); }

}  // namespace

Analysis::Analysis(const RunControl& control, const RunOptions& options)
    : control_(control), options_(options), st_(std::make_unique<RunState>()) {}

Analysis::~Analysis() { closeFiles(); }

void Analysis::console(const char* text) {
  if (options_.console) {
    std::fputs(text, options_.console);
    std::fflush(options_.console);
  }
}

int Analysis::execute() {
  const std::string reportPath = trimRight(control_.reportPath);
  if (reportPath.empty() || !report_.open(reportPath)) return kRunFileError;
  writeHeader();

  int result = kRunFinished;
  if (!openOutputFiles(result)) {
    closeFiles();
    return result;
  }
  console("\n\n\n         COMPUTATION IS PROCEEDING.......\n");

  try {
    readControlRecords();
    if (st_->userTz()) readUserTzCurves();
    if (st_->userQw()) readUserQwCurve();
    if (st_->hasSoilLayers()) readSoilLayers();
    readAxialStiffness();
    readPileRecord();
    makeCurves();
    readLoading();
    readFactors();
    solveTipMovements();
    searchHeadLoads();
  } catch (const StopRun& stop) {
    writeStop(stop.code, stop.depth);
    result = stop.code;
  } catch (const DeckError& error) {
    writeWarning(error.what());
    result = kRunDeckError;
  } catch (const std::exception&) {
    writeWarning("THE ANALYSIS COULD NOT BE COMPLETED");
    result = kRunDeckError;
  }
  closeFiles();
  return result;
}

bool Analysis::openOutputFiles(int& result) {
  const std::string deckPath = trimRight(control_.deckPath);
  const std::string plotPath = trimRight(control_.plotPath);
  const std::string notesPath = trimRight(control_.notesPath);
  result = kRunFileError;

  if (deckPath.empty()) { writeWarning("NO INPUT DECK IS NAMED IN THE RUN-CONTROL FILE"); return false; }
  if (!deck_.open(deckPath)) { writeWarning("THE INPUT DECK CANNOT BE OPENED"); return false; }
  if (plotPath.empty()) { writeWarning("NO PLOT DATA FILE IS NAMED IN THE RUN-CONTROL FILE"); return false; }
  if (!plot_.open(plotPath)) { writeWarning("THE PLOT DATA FILE CANNOT BE OPENED"); return false; }
  if (notesPath.empty()) { writeWarning("NO RUN NOTES FILE IS NAMED IN THE RUN-CONTROL FILE"); return false; }
  // The run-notes file is created when missing and otherwise left as it is.
  notes_ = std::fopen(notesPath.c_str(), "ab");
  if (!notes_) { writeWarning("THE RUN NOTES FILE CANNOT BE OPENED"); return false; }
  result = kRunFinished;
  return true;
}

void Analysis::closeFiles() {
  // Order: input deck (read whole when opened), report, run notes, plot data.
  report_.close();
  if (notes_) {
    std::fclose(notes_);
    notes_ = nullptr;
  }
  plot_.close();
}

void Analysis::writeHeader() {
  TextOut& r = report_;
  r.line(rule('='));
  r.line();
  r.line(blanks(20) + "  VORTEN for Windows, Version " + fieldA(trimRight(control_.version), 12));
  r.line();
  r.line(blanks(20) + "   User Identification Number" + fieldI(control_.idNumber, 10));
  r.line();
  r.line(blanks(20) + "   A Program for Computing Load Vs Settlement ");
  r.line(blanks(20) + "           For an Axially Loaded Pile ");
  r.line();
  r.line(rule('='));
  r.line();
  r.line();

  r.line("     This analysis was run for:");
  r.line();
  r.line("     " + trimRight(control_.organisation));
  r.line("     " + trimRight(control_.location));
  r.line();

  const std::string deckPath = trimRight(control_.deckPath);
  r.line("     Path to file locations      : " + folderOf(deckPath));
  r.line("     Name of input data file     : " + nameOf(deckPath));
  r.line("     Name of output file         : " + nameOf(trimRight(control_.reportPath)));
  r.line("     Name of plot output file    : " + nameOf(trimRight(control_.plotPath)));
  r.line();

  std::tm now{};
  if (options_.clock) {
    now = *options_.clock;
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  r.line(rule('-'));
  r.line(blanks(26) + "Time and Date of Analysis");
  r.line(rule('-'));
  r.line();
  r.line(blanks(15) + "Date:  " + kMonths[std::clamp(now.tm_mon, 0, 11)] + " " + fieldI(now.tm_mday, 2, 2) + ", " +
         fieldI(now.tm_year + 1900L, 4) + blanks(5) + "Time:  " + fieldI(now.tm_hour, 2, 2) + ":" +
         fieldI(now.tm_min, 2, 2) + ":" + fieldI(now.tm_sec, 2, 2));
}

int Analysis::readCount(const char* what, int capacity) {
  deck_.beginRecord();
  const int n = deck_.readInt(what);
  if (n > capacity)
    deck_.failAtLast(std::string("THE ") + what + " " + std::to_string(n) + " EXCEEDS THE CAPACITY OF " +
                     std::to_string(capacity));
  return n;
}

void Analysis::readControlRecords() {
  RunState& st = *st_;
  deck_.beginRecord();
  st.title = leftChars(deck_.readText(), kTitleWidth);
  st.increments = readCount("NUMBER OF INCREMENTS", kMaxIncrements);
  if (st.increments < 1) deck_.failAtLast("THE NUMBER OF INCREMENTS MUST BE AT LEAST 1");
  st.printSwitch = deck_.readInt("PRINT SWITCH");
  st.units = deck_.readInt("UNIT SYSTEM");
  if (st.english()) {
    st.depthLabel = "IN.";
    st.movementLabel = "IN.";
    st.forceLabel = "LBS";
    st.stressLabel = "PSI";
  } else {
    st.depthLabel = " M.";
    st.movementLabel = " M.";
    st.forceLabel = "KN.";
    st.stressLabel = "KPA";
  }
  deck_.beginRecord();
  st.methodTz = deck_.readInt("T-Z CURVE SWITCH");
  st.methodQw = deck_.readInt("Q-W CURVE SWITCH");

  TextOut& r = report_;
  r.line(" ");
  r.line(" " + fieldA(st.title, kTitleWidth));
  r.line();
  r.line();
  r.line();
  r.line("  AXIALLY LOADED PILE, CONSTANT OD");
  r.line();
}

void Analysis::readUserTzCurves() {
  RunState& st = *st_;
  const int nc = std::max(0, readCount("NUMBER OF T-Z CURVES", kMaxTzCurves));
  for (int k = 1; k <= nc; ++k) {
    TzCurve& c = st.curves[static_cast<std::size_t>(k)];
    deck_.beginRecord();
    c.number = deck_.readInt("T-Z CURVE NUMBER");
    c.depth = deck_.readReal("T-Z CURVE DEPTH");
    const int np = deck_.readInt("NUMBER OF T-Z CURVE POINTS");
    if (np > kMaxTzPoints)
      deck_.failAtLast("THE NUMBER OF T-Z CURVE POINTS " + std::to_string(np) + " EXCEEDS THE CAPACITY OF " +
                       std::to_string(kMaxTzPoints));
    c.points = std::max(0, np);
    for (int j = 1; j <= c.points; ++j) {
      deck_.beginRecord();
      c.t[static_cast<std::size_t>(j)] = deck_.readReal("UNIT LOAD TRANSFER");
      c.z[static_cast<std::size_t>(j)] = deck_.readReal("PILE MOVEMENT");
    }
    st.curveCount = k;
  }
}

void Analysis::readUserQwCurve() {
  QwCurve& qw = st_->tipCurve;
  const int nq = std::max(0, readCount("NUMBER OF Q-W CURVE POINTS", kMaxQwPoints));
  if (nq > 0) deck_.beginRecord();
  for (int j = 1; j <= nq; ++j) {
    qw.q[static_cast<std::size_t>(j)] = deck_.readReal("TIP LOAD");
    qw.w[static_cast<std::size_t>(j)] = deck_.readReal("TIP MOVEMENT");
    qw.points = j;
  }
}

void Analysis::readSoilLayers() {
  RunState& st = *st_;
  TextOut& r = report_;
  const bool headings = st.units == 1 || st.units == 2;
  const bool si = st.units == 2;

  const int nl = std::max(0, readCount("NUMBER OF SOIL LAYERS", kMaxLayers));
  for (int i = 1; i <= nl; ++i) {
    Layer& layer = st.layers[static_cast<std::size_t>(i)];
    deck_.beginRecord();
    layer.number = deck_.readInt("LAYER NUMBER");
    layer.type = deck_.readInt("SOIL TYPE");
    if (layer.type < 1 || layer.type > 6)
      deck_.failAtLast("SOIL TYPE " + std::to_string(layer.type) + " IS NOT ONE OF 1 TO 6");
    layer.top = deck_.readReal("TOP OF LAYER");
    layer.bottom = deck_.readReal("BOTTOM OF LAYER");
    st.layerCount = i;
  }
  if (headings) {
    r.line();
    r.line();
    r.line(blanks(12) + "LAYER" + blanks(12) + "SOIL TYPE          XTOP        XBOT");
    r.line(si ? blanks(50) + "M." + blanks(10) + "M." : blanks(49) + "IN." + blanks(9) + "IN.");
  }
  for (int i = 1; i <= nl; ++i) {
    const Layer& layer = st.layers[static_cast<std::size_t>(i)];
    r.line(blanks(10) + fieldI(layer.number, 5) + blanks(4) + fieldA(kSoilTypeNames[layer.type], 24) + blanks(2) +
           fieldS(layer.top, 10, 3) + blanks(2) + fieldS(layer.bottom, 10, 3) + blanks(2));
  }

  static const char* const kNames[kProfileColumns] = {
      "",          "UNIT WEIGHT",      "SHEAR STRENGTH", "FRICTION ANGLE",     "E50",
      "BLOW COUNT", "Z PEAK",          "TRES/TMAX RATIO", "UNIT SIDE FRICTION", "UNIT TIP RESISTANCE"};
  auto& p = st.profile;
  for (int row = 1; row <= 2 * nl; ++row) {
    const auto ru = static_cast<std::size_t>(row);
    const Layer& layer = st.layers[static_cast<std::size_t>((row + 1) / 2)];
    deck_.beginRecord();
    p[kDepth][ru] = row % 2 == 1 ? layer.top : layer.bottom;
    for (int col = kUnitWeight; col < kProfileColumns; ++col) p[static_cast<std::size_t>(col)][ru] = deck_.readReal(kNames[col]);
    st.profileRows = row;
  }

  auto S = [](float v) { return fieldS(v, 10, 3) + blanks(2); };
  if (headings) {
    r.line();
    r.line();
    r.line(blanks(10) + "    XG1        GAM1");
    r.line(blanks(10) + (si ? "     M        kN/M**3" : "    IN.       LB/IN**3"));
  }
  for (int row = 1; row <= st.profileRows; ++row) {
    const auto ru = static_cast<std::size_t>(row);
    r.line(blanks(10) + S(p[kDepth][ru]) + S(p[kUnitWeight][ru]));
  }
  if (headings) {
    r.line();
    r.line();
    r.line(blanks(7) + "XSTR         C1          EE50        PHI1   " + "BLOW COUNT   UNIT SIDE    UNIT TIP");
    r.line(blanks(7) + (si ? std::string("  M.       kN/M**2                   DEG.     ") + "             kN/M**2     kN/M**2"
                           : std::string(" IN.      LB/IN**2                   DEG.     ") + "            LB/IN**2    LB/IN**2"));
  }
  for (int row = 1; row <= st.profileRows; ++row) {
    const auto ru = static_cast<std::size_t>(row);
    r.line(blanks(3) + S(p[kDepth][ru]) + S(p[kShearStrength][ru]) + S(p[kE50][ru]) + S(p[kFriction][ru]) +
           S(p[kBlowCount][ru]) + S(p[kUnitSide][ru]) + S(p[kUnitTip][ru]));
  }
  const bool api = std::any_of(st.layers.begin() + 1, st.layers.begin() + 1 + nl,
                               [](const Layer& l) { return l.type == 5 || l.type == 6; });
  if (api) {
    if (headings) {
      r.line();
      r.line();
      r.line(blanks(7) + "XSTR       ZPEAK     tres/tmax");
      r.line(blanks(7) + (si ? "  M.         M.      " : " IN.        IN.      "));
    }
    for (int row = 1; row <= st.profileRows; ++row) {
      const auto ru = static_cast<std::size_t>(row);
      r.line(blanks(3) + S(p[kDepth][ru]) + S(p[kZPeak][ru]) + S(p[kResidual][ru]));
    }
  }
  r.line();
  r.line("  ");
}

void Analysis::readAxialStiffness() {
  RunState& st = *st_;
  const int na = readCount("NUMBER OF AXIAL STIFFNESS POINTS", kMaxAePoints);
  if (na < 1) deck_.failAtLast("THE AXIAL STIFFNESS TABLE HAS NO ROWS");
  deck_.beginRecord();
  for (int j = 1; j <= na; ++j) {
    const auto ju = static_cast<std::size_t>(j);
    st.ae[ju] = deck_.readReal("AXIAL STIFFNESS");
    if (!(st.ae[ju] > 0)) deck_.failAtLast("THE AXIAL STIFFNESS MUST BE POSITIVE");
    st.aeDepth[ju] = deck_.readReal("DEPTH BELOW THE PILE HEAD");
    st.aeCount = j;
  }
  TextOut& r = report_;
  r.line();
  r.line(blanks(9) + "  DEPTH" + blanks(13) + "AE PILE");
  r.line(blanks(12) + st.depthLabel + blanks(16) + st.forceLabel);
  for (int j = 1; j <= na; ++j)
    r.line(fieldS(st.aeDepth[static_cast<std::size_t>(j)], 18, 4) + fieldS(st.ae[static_cast<std::size_t>(j)], 19, 4));
}

void Analysis::readPileRecord() {
  RunState& st = *st_;
  deck_.beginRecord();
  st.tolerance = deck_.readReal("CONVERGENCE TOLERANCE");
  st.length = deck_.readReal("PILE LENGTH");
  st.headCoord = deck_.readReal("HEAD COORDINATE");
  st.diameter = deck_.readReal("OUTSIDE DIAMETER");
  if (!(st.diameter > 0)) deck_.failAtLast("THE OUTSIDE DIAMETER MUST BE POSITIVE");
  st.tipArea = deck_.readReal("TIP AREA");
  TextOut& r = report_;
  r.line();
  r.line();
  r.line();
  r.line(blanks(8) + "PILE LENGTH" + blanks(7) + "HEAD COORD." + blanks(6) + "OUTER DIAMETER" + blanks(7) + "TOLERANCE");
  r.line(blanks(12) + st.depthLabel + blanks(16) + st.depthLabel + blanks(16) + st.depthLabel + blanks(15) +
         st.movementLabel);
  r.line(fieldS(st.length, 18, 4) + fieldS(st.headCoord, 18, 4) + fieldS(st.diameter, 19, 4) +
         fieldS(st.tolerance, 18, 4));
}

void Analysis::writeCurveCaption(const char* caption) {
  report_.line(" ");
  report_.line(" ");
  report_.line(caption);
  report_.line();
  report_.line();
}

void Analysis::writeTzCurves(const char* caption, int count, bool toReport, bool toPlot) {
  const RunState& st = *st_;
  if (toReport) {
    writeCurveCaption(caption);
    report_.line(blanks(4) + "T-Z       NO. OF    DEPTH TO    LOAD " + "TRANSFER  PILE");
    report_.line(blanks(3) + "CURVE NO." + blanks(2) + "POINTS" + blanks(4) + "CURVE," + st.depthLabel + blanks(3) +
                 "TRANSFER," + st.stressLabel + blanks(3) + "MOVEMENT," + st.movementLabel);
    report_.line();
  }
  if (toPlot) plot_.line(freeInteger(count));
  for (int k = 1; k <= count; ++k) {
    const TzCurve& c = st.curves[static_cast<std::size_t>(k)];
    const std::string header = blanks(2) + fieldI(c.number, 5) + fieldI(c.points, 11) + fieldZ(c.depth, 16, 4);
    if (toReport) report_.line(header);
    if (toPlot) plot_.line(header);
    for (int j = 1; j <= c.points; ++j) {
      const std::string point =
          blanks(31) + fieldS(c.t[static_cast<std::size_t>(j)], 15, 4) + fieldS(c.z[static_cast<std::size_t>(j)], 15, 4);
      if (toReport) report_.line(point);
      if (toPlot) plot_.line(point);
    }
  }
}

void Analysis::writeQwCurve(const char* caption, bool toReport, bool toPlot) {
  const RunState& st = *st_;
  const QwCurve& qw = st.tipCurve;
  if (toReport) {
    writeCurveCaption(caption);
    report_.line(blanks(8) + "TIP   LOAD" + blanks(8) + "TIP MOVEMENT");
    report_.line(blanks(12) + st.forceLabel + blanks(15) + st.movementLabel);
  }
  if (toPlot) plot_.line(freeInteger(qw.points));
  for (int j = 1; j <= qw.points; ++j) {
    const std::string point = fieldS(qw.q[static_cast<std::size_t>(j)], 18, 4) + fieldS(qw.w[static_cast<std::size_t>(j)], 19, 4);
    if (toReport) report_.line(point);
    if (toPlot) plot_.line(point);
  }
}

void Analysis::makeCurves() {
  RunState& st = *st_;
  if (st.userTz()) writeTzCurves(" USER-DEFINED T-Z CURVES", st.curveCount, true, true);
  if (st.userQw()) writeQwCurve(" USER-DEFINED Q-W CURVE", true, false);
  if (!st.userTz()) {
    generatePrintedSet(st);
    writeTzCurves(" INTERNALLY GENERATED T-Z CURVES", st.curveCount, true, false);
    writeTzCurves("", std::min(st.curveCount, kMaxPlottedGeneratedCurves), false, true);
  }
  if (st.userQw()) writeQwCurve("", false, true);
  if (!st.userTz()) generateAnalysisSet(st);
  if (!st.userQw()) {
    generateTipCurve(st);
    writeQwCurve(" INTERNALLY GENERATED Q-W CURVE", true, true);
  }
}

void Analysis::readLoading() {
  RunState& st = *st_;
  TextOut& r = report_;
  const int nt = readCount("NUMBER OF TIP MOVEMENTS", kMaxTipMovements);
  if (nt > 0) {
    deck_.beginRecord();
    for (int j = 1; j <= nt; ++j) st.tipMovements[static_cast<std::size_t>(j)] = deck_.readReal("TIP MOVEMENT");
    st.tipMovementCount = nt;
    sortTipMovements(st);
    r.line();
    r.line();
    r.line();
    r.line(blanks(8) + "USER-DEFINED TIP MOVEMENTS");
    r.line(blanks(12) + st.movementLabel);
    for (int j = 1; j <= nt; ++j) r.line(fieldS(st.tipMovements[static_cast<std::size_t>(j)], 18, 4));
  }

  const int nh = std::max(0, readCount("NUMBER OF HEAD LOADS", kMaxHeadLoads));
  for (int j = 1; j <= nh; ++j) {
    deck_.beginRecord();
    st.headLoads[static_cast<std::size_t>(j)] = deck_.readReal("HEAD LOAD");
    st.headLoadCount = j;
  }
  if (nh > 0) {
    if (st.units == 1 || st.units == 2) {
      r.line();
      r.line();
      r.line(blanks(10) + "   LOADS      ");
      r.line(blanks(10) + (st.units == 1 ? "    LB.       " : "    KN        "));
    }
    for (int j = 1; j <= nh; ++j) r.line(blanks(4) + fieldF(st.headLoads[static_cast<std::size_t>(j)], 10, 3));
  }
  if (nt == 0) generateTipMovements(st);  // a negative count leaves no tip movements

  const int ns = std::max(0, readCount("NUMBER OF SOIL SETTLEMENT POINTS", kMaxSettlementPoints));
  for (int j = 1; j <= ns; ++j) {
    deck_.beginRecord();
    st.settlementDepth[static_cast<std::size_t>(j)] = deck_.readReal("SETTLEMENT PROFILE DEPTH");
    st.settlement[static_cast<std::size_t>(j)] = deck_.readReal("SOIL SETTLEMENT");
    st.settlementCount = j;
  }
  if (ns > 0) {
    if (st.units == 1 || st.units == 2) {
      r.line();
      r.line();
      r.line(blanks(10) + "   SOIL SETTLEMENT PROFILE");
      r.line();
      r.line(blanks(10) + "   DEPTH     SETTLEMENT");
      r.line(blanks(10) + (st.units == 1 ? "    IN.         IN" : "     M           M"));
    }
    for (int j = 1; j <= ns; ++j)
      r.line(blanks(10) + fieldS(st.settlementDepth[static_cast<std::size_t>(j)], 10, 3) + blanks(2) +
             fieldS(st.settlement[static_cast<std::size_t>(j)], 10, 3) + blanks(2));
  }
}

void Analysis::readFactors() {
  RunState& st = *st_;
  TextOut& r = report_;
  deck_.beginRecord();
  st.modTz = deck_.readInt("T-Z FACTOR SWITCH");
  if (st.modTz > 0) {
    const int nf = std::max(0, readCount("NUMBER OF T-Z FACTOR ROWS", kMaxTzFactorRows));
    for (int j = 1; j <= nf; ++j) {
      const auto ju = static_cast<std::size_t>(j);
      deck_.beginRecord();
      st.factorDepth[ju] = deck_.readReal("T-Z FACTOR DEPTH");
      st.tMultiplier[ju] = deck_.readReal("T-MULTIPLIER");
      st.zMultiplier[ju] = deck_.readReal("Z-MULTIPLIER");
      st.factorCount = j;
    }
    r.line();
    r.line();
    r.line(blanks(10) + "DEPTH" + blanks(20) + "t-Multiplier  " + blanks(10) + "z-Multiplier  ");
    r.line(blanks(10) + st.depthLabel);
    for (int j = 1; j <= nf; ++j) {
      const auto ju = static_cast<std::size_t>(j);
      r.line(blanks(7) + fieldZ(st.factorDepth[ju], 10, 3) + blanks(18) + fieldZ(st.tMultiplier[ju], 10, 3) + blanks(15) +
             fieldZ(st.zMultiplier[ju], 10, 3));
    }
    applyTzFactors(st);
  }

  deck_.beginRecord();
  st.modQw = deck_.readInt("Q-W FACTOR SWITCH");
  if (st.modQw >= 1) {
    deck_.beginRecord();
    st.qFactor = deck_.readReal("Q-MULTIPLIER");
    st.wFactor = deck_.readReal("W-MULTIPLIER");
    r.line();
    r.line();
    r.line(blanks(10) + "PILE TIP" + blanks(17) + "Q-Multiplier  " + blanks(10) + "w-Multiplier ");
    r.line(blanks(32) + fieldS(st.qFactor, 10, 3) + blanks(13) + fieldS(st.wFactor, 10, 3));
    applyQwFactors(st);
  }
}

void Analysis::writeResultColumns() {
  const RunState& st = *st_;
  report_.line(blanks(8) + "TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT" + blanks(5) + "TIP  LOAD");
  report_.line(blanks(11) + st.forceLabel + blanks(13) + st.movementLabel + blanks(14) + st.movementLabel + blanks(12) +
               st.forceLabel);
}

void Analysis::writeDistribution(const TipSolution& sol) {
  const RunState& st = *st_;
  TextOut& r = report_;
  const float sign = sol.uplift ? -1.0f : 1.0f;
  r.line(" ");
  r.line();
  r.line();
  r.line(blanks(8) + "APPLIED TIP MOVEMENT" + blanks(8) + "TIP   LOAD");
  r.line(blanks(17) + st.movementLabel + blanks(20) + st.forceLabel);
  r.line(fieldS(sol.tipMovement, 23, 4) + fieldS(sol.tipLoad, 23, 4));
  r.line();
  r.line();
  r.line();
  r.line(" DEPTH     LOAD" + blanks(7) + "LOAD" + blanks(6) + "TOTAL" + blanks(6) + "AVG" + blanks(6) + "DEFORM" + blanks(5) +
         "TOTAL     AVG");
  r.line(blanks(9) + "TRANSFER     INCR" + blanks(6) + "LOAD" + blanks(7) + "LOAD" + blanks(5) + "OF INCR    MVMNT     MVMNT");
  r.line(blanks(2) + st.depthLabel + blanks(5) + st.stressLabel + blanks(10) + st.forceLabel + blanks(7) + st.forceLabel +
         blanks(8) + st.forceLabel + blanks(6) + st.movementLabel + blanks(8) + st.movementLabel + blanks(7) +
         st.movementLabel);
  auto node = [&](float depth, float load, float movement) {
    r.line(" " + fieldF(depth, 6, 1) + blanks(22) + fieldS(sign * load, 10, 3) + blanks(21) + fieldS(sign * movement, 10, 3));
  };
  for (int i = 1; i <= st.increments; ++i) {
    const IncrementResult& inc = st.distribution[static_cast<std::size_t>(i)];
    node(inc.bottomDepth, inc.bottomLoad, inc.bottomMovement);
    r.line(" " + fieldF(inc.middleDepth, 6, 1) + " " + fieldS(sign * inc.t, 10, 3) + " " + fieldS(sign * inc.transfer, 10, 3) +
           blanks(10) + fieldS(sign * inc.averageLoad, 10, 3) + " " + fieldS(sign * inc.compression, 10, 3) + blanks(10) +
           fieldS(sign * inc.middleMovement, 10, 3));
  }
  node(st.headCoord, sol.headLoad, sol.headMovement);
}

void Analysis::solveTipMovements() {
  RunState& st = *st_;
  TextOut& r = report_;
  r.line();
  r.line();
  r.line(" " + fieldA(st.title, kTitleWidth));
  r.line();
  r.line();
  r.line(blanks(8) + "RESULTS DUE TO TIP MOVEMENTS");
  r.line(blanks(8) + std::string(28, '-'));
  r.line();

  prepareSolution(st);
  const int nt = st.tipMovementCount;
  plot_.line(freeInteger(nt) + freeInteger(st.increments) + freeInteger(st.units));
  for (int k = 1; k <= nt; ++k) {
    const TipSolution sol = solveTipMovement(st, st.tipMovements[static_cast<std::size_t>(k)], true);
    if (st.printSwitch == 0) writeDistribution(sol);
    const float sign = sol.uplift ? -1.0f : 1.0f;
    for (int i = 1; i <= st.increments; ++i) {
      const IncrementResult& inc = st.distribution[static_cast<std::size_t>(i)];
      plot_.line(" " + fieldS(inc.middleDepth, 10, 3) + blanks(3) + fieldS(sign * inc.averageLoad, 10, 3) + blanks(3) +
                 fieldS(sign * inc.middleMovement, 10, 3));
    }
    st.results[static_cast<std::size_t>(k)] = sol;
  }

  r.line(" ");
  r.line(" " + fieldA(st.title, kTitleWidth));
  r.line();
  r.line();
  r.line(blanks(8) + "RESULTS DUE TO TIP MOVEMENTS");
  r.line(blanks(8) + std::string(28, '-'));
  r.line();
  r.line();
  writeResultColumns();
  for (int k = 1; k <= nt; ++k) {
    TipSolution& res = st.results[static_cast<std::size_t>(k)];
    if (res.uplift) {  // the stored table runs from uplift to compression
      res.headLoad = -res.headLoad;
      res.headMovement = -res.headMovement;
      res.tipLoad = -res.tipLoad;
    }
    const std::string text = fieldS(res.headLoad, 17, 4) + fieldS(res.headMovement, 16, 4) +
                             fieldS(res.tipMovement, 16, 4) + fieldS(res.tipLoad, 16, 4);
    r.line(text);
    plot_.line(text);
  }
}

void Analysis::searchHeadLoads() {
  RunState& st = *st_;
  const int nh = st.headLoadCount;
  if (nh <= 0) return;
  writeConsoleBanner(options_.console);

  Table1<kMaxHeadLoads> starts{};
  for (int j = 1; j <= nh; ++j)
    starts[static_cast<std::size_t>(j)] = startingTipMovement(st, st.headLoads[static_cast<std::size_t>(j)]);
  st.tipMovements = starts;
  st.tipMovementCount = nh;

  TextOut& r = report_;
  r.line("1");
  r.line(blanks(8) + fieldA(st.title, kTitleWidth));
  r.line();
  r.line();
  r.line(blanks(8) + "RESULTS DUE TO APPLIED LOADS");
  r.line(blanks(8) + std::string(28, '-'));
  r.line();
  r.line();
  writeResultColumns();
  for (int j = 1; j <= nh; ++j) {
    const auto ju = static_cast<std::size_t>(j);
    const HeadLoadResult res = searchHeadLoad(st, st.headLoads[ju], starts[ju]);
    if (res.converged) {
      const std::string text = fieldS(res.headLoad, 17, 4) + fieldS(res.headMovement, 16, 4) +
                               fieldS(res.tipMovement, 16, 4) + fieldS(res.tipLoad, 16, 4);
      r.line(text);
      plot_.line(text);
    } else {
      r.line(fieldS(res.headLoad, 17, 4) + blanks(5) + "NOT ABLE TO GET CONVERGENCE");
      plot_.line(fieldS(res.headLoad, 17, 4) + fieldS(0.0f, 16, 4) + fieldS(0.0f, 16, 4) + fieldS(0.0f, 16, 4));
    }
  }
}

void Analysis::writeWarning(const std::string& message) {
  report_.line();
  report_.line(blanks(29) + "**** WARNING ****");
  report_.line(blanks(5) + message);
}

void Analysis::writeStop(int code, float depth) {
  const RunState& st = *st_;
  if (code == kStopTzStrength) {
    const float deepest = st.profileRows >= 1 ? st.profile[kDepth][static_cast<std::size_t>(st.profileRows)] : 0.0f;
    std::string s = fieldS(deepest, 12, 4);
    s.erase(0, s.find_first_not_of(' '));
    report_.line(freeInteger(st.profileRows) + " " + s);
  }
  const char* ending = stopWarningEnding(code);
  report_.line();
  report_.line(blanks(29) + "**** WARNING ****");
  report_.line(blanks(5) + "THE VALUE OF X =" + fieldZ(depth, 9, 2) + "IS BEYOND THE EXTENT OF/" + blanks(5) +
               (ending ? ending : ""));
}

}  // namespace vorten::engine
