// VORTEN engine: the report (.vt4o) and the plot-data file (.vt4p) of one run.
//
// The report opens with its header, echoes each block of the input deck once it is read,
// lists the curves, the results for the tip movements and for the head loads, and ends
// with a warning block when the run stops early. The plot-data file holds the curves,
// the distributions and the result tables. Every number goes through the fixed-width
// fields of fields.h.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "engine/include/vorten/engine.h"
#include "engine/src/fields.h"
#include "engine/src/run_state.h"
#include "engine/src/solution.h"
#include "engine/src/text_out.h"

namespace vorten::engine {

class Report {
public:
  explicit Report(const RunState& st) : st_(st) {}

  TextOut report;  ///< .vt4o
  TextOut plot;    ///< .vt4p

  /// Keeps what is written to the plot data also in results (see RunResults), from now on.
  void keepResults(RunResults* results) { results_ = results; }

  void header(const RunControl& control, const std::tm& now);

  // Echoes of the deck's blocks.
  void title();
  void layers();
  void profiles();
  void axialStiffness();
  void pileRecord();
  void tipMovements();
  void headLoads();
  void settlements();
  void tzFactors();
  void qwFactors();

  /// The t-z curves 1 to count of the store and the Q-w curve, to either file or both.
  void tzCurves(const char* caption, int count, bool toReport, bool toPlot);
  void qwCurve(const char* caption, bool toReport, bool toPlot);

  /// Results for the tip movements: the heading, each solution (its distribution when
  /// printed, its plot rows), then the table of st.results.
  void tipResultsHeading();
  void tipResult(const TipSolution& sol);
  void tipResultsTable();
  /// Results for the head loads: the heading, then one row per search.
  void headLoadHeading();
  void headLoadResult(const HeadLoadResult& res);

  /// The warning block that ends the report early.
  void warning(const std::string& message);
  /// The warning of a stop code (4 to 8) at depth x.
  void stop(int code, float x);

private:
  const char* length() const { return st_.english() ? "IN." : " M."; }
  const char* force() const { return st_.english() ? "LBS" : "KN."; }
  const char* stress() const { return st_.english() ? "PSI" : "KPA"; }
  /// The soil headings are printed only for the two unit systems of the deck.
  bool soilHeadings() const { return st_.units == kUnitsEnglish || st_.units == kUnitsSI; }
  bool si() const { return st_.units == kUnitsSI; }
  /// The title of a results section; `columns`: followed by the captions of its table.
  void resultsTitle(const std::string& titleLine, const char* heading, bool columns);
  void toBoth(std::string_view text, bool toReport, bool toPlot);

  const RunState& st_;
  FieldLine line_;                 ///< the buffer of the lines written for every increment
  RunResults* results_ = nullptr;  ///< the plot data's values for a caller in the process
};

}  // namespace vorten::engine
