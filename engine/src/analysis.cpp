// VORTEN engine: one analysis run, from the opened report to the closed files.
//
// Analysis owns the files of the run and the RunState; execute() walks the stages in
// their fixed order: report header, input deck block by block with its echo, curves,
// tip movements and loads, solution, summary, head-load search. A stop, a damaged deck
// or a solution beyond the range of single-precision numbers ends the report with a
// warning block. The files are closed and their writes checked at the end.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/run_files.h"
#include "engine/src/curves.h"
#include "engine/src/deck_reader.h"
#include "engine/src/fields.h"
#include "engine/src/file_io.h"
#include "engine/src/report.h"
#include "engine/src/solution.h"

namespace vorten::engine {
namespace {

class Analysis {
public:
  Analysis(const RunControl& control, const RunOptions& options)
      : control_(control), options_(options), st_(std::make_unique<RunState>()), out_(*st_) {}
  ~Analysis() {
    if (notes_) std::fclose(notes_);
  }
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  int execute();

private:
  int run();
  int openInputAndOutputs();
  void analyse();
  void makeCurves();
  void solveTipMovements();
  void searchHeadLoads();
  int closeFiles(int result);
  void console(const std::string& text);
  void refuse(const std::string& path);

  RunControl control_;
  RunOptions options_;
  std::unique_ptr<RunState> st_;
  DeckReader deck_;
  Report out_;
  std::FILE* notes_ = nullptr;
};

// The solution for a tip movement or a head load that left the single-precision numbers.
[[noreturn]] void failSolution(const char* what, float value) {
  const std::string number = fieldS(value, 10, 3);
  failBeyondRange(std::string("SOLUTION FOR ") + what + " " + number.substr(number.find_first_not_of(' ')));
}

void Analysis::console(const std::string& text) {
  if (options_.console) {
    std::fputs(text.c_str(), options_.console);
    std::fflush(options_.console);
  }
}

// A run file at whose name stands something other than a regular file (or a link, which
// the run replaces): the run refuses to start.
void Analysis::refuse(const std::string& path) {
  console("  THE RUN FILE " + path + " IS NOT A REGULAR FILE; THE RUN IS REFUSED\n");
}

int Analysis::execute() {
  const int result = run();
  if (options_.results != nullptr && result != kRunFinished) *options_.results = {};
  return result;
}

int Analysis::run() {
  if (options_.results != nullptr) {
    *options_.results = {};
    out_.keepResults(options_.results);
  }
  if (control_.reportPath.empty()) return kRunFileError;
  // Before anything is opened or written: a FIFO, a device, a folder or a socket at the
  // name of a run file refuses the run, and nothing is created.
  const std::string unusable = firstUnusableRunFile(control_.reportPath, control_.plotPath, control_.notesPath);
  if (!unusable.empty()) {
    refuse(unusable);
    return kRunFileError;
  }
  if (!out_.report.open(control_.reportPath)) {
    if (out_.report.notRegular()) refuse(control_.reportPath);
    return kRunFileError;
  }
  std::tm now{};
  if (options_.clock) {
    now = *options_.clock;
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  out_.header(control_, now);

  int result = openInputAndOutputs();
  if (result != kRunFinished) return closeFiles(result);
  console("\n\n\n         COMPUTATION IS PROCEEDING.......\n");
  try {
    analyse();
  } catch (const StopRun& stop) {
    out_.stop(stop.code, stop.depth);
    result = stop.code;
  } catch (const DeckError& error) {
    out_.warning(error.what());
    result = kRunDeckError;
  } catch (const std::exception&) {
    out_.warning("THE ANALYSIS COULD NOT BE COMPLETED");
    result = kRunDeckError;
  }
  return closeFiles(result);
}

int Analysis::openInputAndOutputs() {
  auto fail = [this](const char* message) {
    out_.warning(message);
    return kRunFileError;
  };
  if (control_.deckPath.empty()) return fail("NO INPUT DECK IS NAMED IN THE RUN-CONTROL FILE");
  if (!deck_.open(control_.deckPath)) return fail("THE INPUT DECK CANNOT BE OPENED");
  if (control_.plotPath.empty()) return fail("NO PLOT DATA FILE IS NAMED IN THE RUN-CONTROL FILE");
  if (!out_.plot.open(control_.plotPath)) {
    if (out_.plot.notRegular()) refuse(control_.plotPath);
    return fail("THE PLOT DATA FILE CANNOT BE OPENED");
  }
  if (control_.notesPath.empty()) return fail("NO RUN NOTES FILE IS NAMED IN THE RUN-CONTROL FILE");
  // The run-notes file is created when missing and otherwise left as it is (a link at its
  // name is replaced by a new empty file).
  OpenOutcome notesOutcome = OpenOutcome::kOpened;
  notes_ = openRunFileForWriting(control_.notesPath, true, notesOutcome);
  if (!notes_) {
    if (notesOutcome == OpenOutcome::kNotRegular) refuse(control_.notesPath);
    return fail("THE RUN NOTES FILE CANNOT BE OPENED");
  }
  return kRunFinished;
}

int Analysis::closeFiles(int result) {
  // The plot data first, so that the report can still tell when it could not be written.
  out_.plot.close();
  if (out_.plot.failed()) {
    out_.warning("THE PLOT DATA FILE CANNOT BE WRITTEN");
    console("  THE PLOT DATA FILE CANNOT BE WRITTEN: " + control_.plotPath + "\n");
    result = kRunFileError;
  }
  out_.report.close();
  if (out_.report.failed()) {
    console("  THE REPORT FILE CANNOT BE WRITTEN: " + control_.reportPath + "\n");
    result = kRunFileError;
  }
  if (notes_) std::fclose(notes_);
  notes_ = nullptr;
  return result;
}

void Analysis::analyse() {
  RunState& st = *st_;
  readControlRecords(deck_, st);
  out_.title();
  if (st.userTz()) readUserTzCurves(deck_, st);
  if (st.userQw()) readUserQwCurve(deck_, st);
  if (st.hasSoilLayers()) {
    readLayers(deck_, st);
    out_.layers();
    readProfiles(deck_, st);
    out_.profiles();
  }
  readAxialStiffness(deck_, st);
  out_.axialStiffness();
  readPileRecord(deck_, st);
  out_.pileRecord();
  makeCurves();

  const int nt = readTipMovements(deck_, st);
  if (nt > 0) {
    sortTipMovements(st);
    out_.tipMovements();
  }
  readHeadLoads(deck_, st);
  if (st.headLoadCount > 0) out_.headLoads();
  if (nt == 0) generateTipMovements(st);  // a negative count leaves no tip movements
  readSettlements(deck_, st);
  if (st.settlementCount > 0) out_.settlements();
  readTzFactors(deck_, st);
  if (st.modTz > 0) {
    out_.tzFactors();
    applyTzFactors(st);
  }
  readQwFactors(deck_, st);
  if (st.modQw >= 1) {
    out_.qwFactors();
    applyQwFactors(st);
  }
  solveTipMovements();
  searchHeadLoads();
}

void Analysis::makeCurves() {
  RunState& st = *st_;
  if (st.userTz()) out_.tzCurves(" USER-DEFINED T-Z CURVES", st.curveCount, true, true);
  if (st.userQw()) out_.qwCurve(" USER-DEFINED Q-W CURVE", true, false);
  if (!st.userTz()) {
    generatePrintedSet(st);
    out_.tzCurves(" INTERNALLY GENERATED T-Z CURVES", st.curveCount, true, false);
    out_.tzCurves("", std::min(st.curveCount, kMaxPlottedGeneratedCurves), false, true);
  }
  if (st.userQw()) out_.qwCurve("", false, true);
  if (!st.userTz()) generateAnalysisSet(st);
  if (!st.userQw()) {
    generateTipCurve(st);
    out_.qwCurve(" INTERNALLY GENERATED Q-W CURVE", true, true);
  }
}

void Analysis::solveTipMovements() {
  RunState& st = *st_;
  out_.tipResultsHeading();
  prepareSolution(st);
  for (int k = 1; k <= st.tipMovementCount; ++k) {
    TipSolution sol = solveTipMovement(st, st.tipMovements[k], true);
    if (!sol.finite) failSolution("TIP MOVEMENT", sol.tipMovement);
    out_.tipResult(sol);
    if (sol.uplift) {  // the stored table runs from uplift to compression
      sol.headLoad = -sol.headLoad;
      sol.headMovement = -sol.headMovement;
      sol.tipLoad = -sol.tipLoad;
    }
    st.results[k] = sol;
  }
  out_.tipResultsTable();
}

void Analysis::searchHeadLoads() {
  RunState& st = *st_;
  const int nh = st.headLoadCount;
  if (nh <= 0) return;
  writeConsoleBanner(options_.console);

  Table1<kMaxHeadLoads> starts{};
  for (int j = 1; j <= nh; ++j) starts[j] = startingTipMovement(st, st.headLoads[j]);
  st.tipMovements = starts;
  st.tipMovementCount = nh;

  out_.headLoadHeading();
  for (int j = 1; j <= nh; ++j) {
    const HeadLoadResult res = searchHeadLoad(st, st.headLoads[j], starts[j]);
    if (!res.finite) failSolution("HEAD LOAD", res.headLoad);
    out_.headLoadResult(res);
  }
}

}  // namespace

int runAnalysis(const RunControl& control, const RunOptions& options) {
  try {
    Analysis analysis(control, options);
    return analysis.execute();
  } catch (...) {
    if (options.results != nullptr) *options.results = {};
    return kRunFileError;  // not even the report could be set up
  }
}

}  // namespace vorten::engine
