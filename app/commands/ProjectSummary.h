// VORTEN project commands: what the Project Overview and the calculation package say of
// the project and its results, as texts in the system's words, without a widget.
//
// One summary serves both: the key inputs, the soil layers with their methods, the state
// of the results, the load-settlement records, the two capacities and every check of the
// review. Numbers carry their units: the project's for the inputs, the results' own for
// the results (pounds and inches, or kilonewtons and metres, as the plot-data file and the
// report hold them). Inputs are written with the fields' 8 significant digits, results as
// the checks write them (5 significant digits, or all those before the point).
//
// The calculation package also lists the input tables as the project holds them
// (InputTables): every table the project's switches put to use, and each layer's data and
// each user t-z curve below its table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/run/ResultChecks.h"

namespace vorten {

class TGraphPlot;
class TGridTable;
class TProgramData;
class TProjectCommands;

/// A named value: "Pile length", "480 in".
struct TSummaryRow {
  std::string Name;
  std::string Value;
};

/// A table of texts: headings with their units, one row of cells per record.
struct TSummaryTable {
  std::string Caption;
  std::vector<std::string> Headings;
  std::vector<bool> Numeric;  ///< per column: numbers (aligned to the right)
  std::vector<std::vector<std::string>> Rows;
};

/// How the results stand beside the project.
enum class TResultsState {
  None,        ///< no results are loaded
  Unreadable,  ///< results were loaded but cannot be reviewed
  Current,     ///< the results are those of the project as it stands
  Outdated,    ///< the project changed after the results were computed
};

struct TProjectSummary {
  std::string Title;
  std::string FileName;  ///< the project file's full path
  std::string Units;     ///< "English (lb, in)" or "S.I. (kN, m)"
  std::vector<TSummaryRow> Pile;
  std::vector<TSummaryRow> Analysis;  ///< curve sources, loading, down-drag, factors, increments
  TSummaryTable Layers;               ///< no rows when the curves do not come from soil layers
  TResultsState Results = TResultsState::None;
  std::string ResultsNote;     ///< a sentence on the state of the results (empty when current)
  std::string ResultsTime;     ///< when the results were computed ("2025-03-01 14:05"), empty without results
  TSummaryTable TipMovements;  ///< the load-settlement records of the tip movements
  TSummaryTable HeadLoads;     ///< the records of the given head loads (no rows when none)
  std::vector<TSummaryRow> Capacities;
  std::vector<TResultCheck> Checks;
};

/// The summary of the commands' project and results.
TProjectSummary SummariseProject(const TProjectCommands& commands);

/// The input tables as the project holds them (see the banner), each with its caption.
std::vector<TSummaryTable> InputTables(const TProgramData& project);
/// A table's visible columns (headings with their units) and rows, as its window shows them.
TSummaryTable TableContents(const TGridTable& table);

/// What a check's topic opens: "Load-settlement curve", "Q-w curve", ...
std::string CheckTopicName(TCheckTopic topic);

/// "1 check was raised", "2 checks were raised" (empty for none).
std::string ChecksRaised(std::size_t count);

/// The completion message of a run: the engine's message, and a second line saying how
/// many checks the review raised ("2 checks were raised: see the Project Overview.") when
/// there are any.
std::string RunCompletedMessage(const TResultReview& review);

/// Marks the capacities of the review on the load-settlement plot (Davisson's offset line
/// and the capacities reached, with their labels in the plot's units); clears them when
/// the review has none.
void MarkCapacities(TGraphPlot& loadSettlement, const TResultReview& review);

/// A result with its unit, written as the checks write numbers (ReviewNumber): "194054 lb".
std::string ResultValue(long double value, const std::string& unit);

}  // namespace vorten
