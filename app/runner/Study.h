// vorten-run: a parameter study, many decks in one process.
//
// Each deck is run through the engine's per-call entry with its own run-control value
// (no names.dat, no change of the current directory), `Jobs` decks at a time on worker
// threads. Every deck's report, plot data and run notes are written beside it as a single
// run writes them; the summary and the review take the deck's results from the engine in
// memory, each value as the plot data holds it (ResultChecks.h), instead of reading the
// plot data back. A deck that fails is reported and the others go on. The summary and
// the capacity table are written as decks finish, in the decks' order (only the rows of
// decks that finished ahead of an earlier one wait in memory), so a study's memory does
// not grow with the number of its decks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/run/DynamicLibrary.h"
#include "app/run/ResultChecks.h"
#include "app/runner/WorkbookModule.h"

namespace vorten::study {

/// One result line of a study: a load-settlement record, or the deck's failure.
struct TStudyRow {
  std::string Deck;
  int Result = 0;
  std::string Message;  ///< empty when the deck finished
  std::string Units;    ///< the deck's unit system: "English" or "S.I."
  std::string Loading;  ///< "tip movement" or "head load"; empty for a failure
  int Index = 0;        ///< 1-based within its loading kind
  long double HeadLoad = 0, HeadMovement = 0, TipMovement = 0, TipLoad = 0;
  int Checks = -1;  ///< checks raised for the deck's results; -1 when they were not reviewed
};

struct TStudyOptions {
  std::vector<std::string> Decks;
  unsigned Jobs = 0;          ///< 0: the processors the process may use (UsableProcessors)
  std::string SummaryFile;    ///< --summary FILE.csv; "-": standard output; empty: none
  std::string CapacityFile;   ///< --capacity FILE.csv; "-": standard output; empty: none
  bool WorkbookEach = false;  ///< --xlsx-each: DECK.xlsx beside every deck
  bool CsvEach = false;       ///< --csv-each: the result CSV files beside every deck (DECK.load-settlement.csv, ...)
  bool Progress = false;      ///< an updating progress line on standard error
};

/// The outcome of one deck.
struct TDeckOutcome {
  int Result = 0;
  std::string Message;
  std::vector<TStudyRow> Rows;
  std::string Units;        ///< the results' unit system ("English" or "S.I."); empty without results
  bool Reviewed = false;    ///< the results were reviewed: Checks and Capacities hold
  std::string ReviewError;  ///< why a finished deck's results could not be reviewed
  int Checks = 0;
  TCapacities Capacities;
};

/// The values of the deck's project that the review reads (ReadReviewProject: the deck
/// read as a project of the current generation whatever its extension, without making the
/// project's tables). False with why when the deck cannot be read as a project.
bool ReviewProjectOfDeck(const std::string& deck, TReviewProject& project, std::string& why);

/// Runs one deck of a study (thread-safe); writes DECK.xlsx beside it through the workbook
/// module's entry when one is given, and with csvEach its result CSV files beside it
/// (ResultCsv.h, each named after the deck: "pile.load-settlement.csv").
TDeckOutcome RunStudyDeck(const std::string& deck, runner::TWorkbookEntry workbook, bool csvEach = false);

/// What the result CSV files of a deck are named after: the deck's path without its
/// extension, and a point ("/x/pile.vt4d" gives "/x/pile.").
std::string CsvPrefixOfDeck(const std::string& deck);

/// Loads the workbook module beside the program into library and returns its entry, or
/// null after the library's message.
runner::TWorkbookEntry LoadWorkbookModule(TDynamicLibrary& library);

/// The summary table's header line (CR LF line ends, as every line of the tables).
std::string SummaryHeader();
/// The summary's rows of one deck: one per result line; its last column `checks` is the
/// number of checks raised for the row's deck (empty when not reviewed).
std::string SummaryRows(const std::vector<TStudyRow>& rows);

/// The capacity table's header line.
std::string CapacityHeader();
/// The capacity table's row of one deck (deck, units, Davisson load, load at 10% of the
/// diameter), a load left empty when it is not reached or the deck has no results.
std::string CapacityRow(const std::string& deck, const TDeckOutcome& outcome);

/// Runs the study (its decks checked by CheckStudyFiles first); prints one line per
/// failed deck and the totals (on standard error when the summary goes to standard
/// output: SummaryFile "-" or the file standard output is). Returns 0 when every deck
/// finished, else the largest result code; 130 or 143 when SIGINT or SIGTERM stopped it:
/// the decks under way are finished and the summary holds the decks that ran. The totals
/// line says how many decks ran at a time. A table that cannot be started (its scratch
/// file cannot be made) stops the study before any deck runs, with 73.
int RunStudy(const TStudyOptions& options);

}  // namespace vorten::study
