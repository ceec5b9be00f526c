// VORTEN engine: one analysis run, from the opened report to the closed files.
//
// Analysis owns the files of the run and the RunState; execute() walks the stages in
// their fixed order: report header, input deck block by block with its echo, curves,
// tip movements and loads, solution, summary, head-load search. A stop, a damaged deck
// or a solution beyond the range of single-precision numbers ends the report with a
// warning block. The files are closed and their writes checked at the end.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/include/vorten/engine.h"
#include "engine/src/deck_reader.h"
#include "engine/src/report.h"
#include "engine/src/run_state.h"

namespace vorten::engine {

class Analysis {
 public:
  Analysis(const RunControl& control, const RunOptions& options);
  ~Analysis();
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;

  int execute();

 private:
  int openInputAndOutputs();
  void analyse();
  void makeCurves();
  void solveTipMovements();
  void searchHeadLoads();
  int closeFiles(int result);
  void console(const std::string& text);

  RunControl control_;
  RunOptions options_;
  std::unique_ptr<RunState> st_;
  DeckReader deck_;
  Report out_;
  std::FILE* notes_ = nullptr;
};

}  // namespace vorten::engine
