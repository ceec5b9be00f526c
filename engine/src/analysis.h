// VORTEN engine: one analysis run, from the opened report to the closed files.
//
// Analysis owns the files of the run and the RunState; execute() walks the stages in
// their fixed order: report header, input deck block by block with its echo, curves,
// tip movements and loads, solution, summary, head-load search. A stop or a damaged
// deck ends the report with a warning block and closes the files in their order.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/src/deck_reader.h"
#include "engine/src/run_state.h"
#include "engine/src/text_out.h"
#include "engine/include/vorten/engine.h"

namespace vorten::engine {

class Analysis {
 public:
  Analysis(const RunControl& control, const RunOptions& options);
  ~Analysis();
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  int execute();

  /// The state after execute() (tests look at curves and results).
  const RunState& state() const { return *st_; }

 private:
  // Stages.
  void writeHeader();
  void readControlRecords();
  void readUserTzCurves();
  void readUserQwCurve();
  void readSoilLayers();
  void readAxialStiffness();
  void readPileRecord();
  void makeCurves();
  void readLoading();
  void readFactors();
  void solveTipMovements();
  void searchHeadLoads();

  // Report pieces.
  void writeCurveCaption(const char* caption);
  void writeTzCurves(const char* caption, int count, bool toReport, bool toPlot);
  void writeQwCurve(const char* caption, bool toReport, bool toPlot);
  void writeResultColumns();
  void writeDistribution(const TipSolution& sol);
  void writeWarning(const std::string& message);
  void writeStop(int code, float depth);

  bool openOutputFiles(int& result);
  void closeFiles();
  void console(const char* text);
  int readCount(const char* what, int capacity);

  RunControl control_;
  RunOptions options_;
  std::unique_ptr<RunState> st_;
  DeckReader deck_;
  TextOut report_;
  TextOut plot_;
  std::FILE* notes_ = nullptr;
};

}  // namespace vorten::engine
