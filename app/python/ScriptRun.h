// VORTEN from Python: runs of the engine in the process, and studies of many runs.
//
// A run goes through the engine's per-call entry (engine::runAnalysis) with a run control
// of its own: no names.dat is written and the current directory is never changed, so
// runs may go on in several threads at once. The engine writes its report and plot data
// as files; a run writes them into a private temporary folder (under TMPDIR), reads them
// back whole and removes the folder before it returns. The deck is either text, written
// into that folder under the project's name, or a deck file read where it lies.
//
// The results are read as the study of vorten-run reads them: the plot-data file's
// load-settlement records, and the review of the results against the project's values
// (the checks and the two capacities); besides them the t-z curves, the Q-w curve and the
// distributions as the file holds them, in the project's units (pounds and inches for
// English results, kilonewtons and metres for S.I. ones).
//
// Nothing here touches the interpreter: the module hands over plain values and takes
// plain values back, and lets other threads run meanwhile.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run/AnalysisRun.h"
#include "app/run/ExitCodes.h"
#include "app/run/ResultChecks.h"
#include "plots/PlotModel.h"

namespace vorten::python {

/// What to run.
struct TRunInput {
  std::string Name;      ///< the name of the run's files, without an extension
  std::string DeckText;  ///< written as Name.vt4d into the run's folder (when DeckFile is empty)
  std::string DeckFile;  ///< a deck read where it lies (an absolute path)
  /// The project's values for the review; without them they are read from the deck of the
  /// current generation (ReadReviewProject).
  std::optional<TReviewProject> Review;
};

struct TTzCurveResult {
  long double Depth = 0;
  std::vector<std::pair<long double, long double>> Points;  ///< (t, z)
};

/// A point of a distribution along the pile: depth, axial load, movement.
using TDistributionPoint = std::array<long double, 3>;

struct TRunResults {
  int Result = 0;        ///< 0 when the run finished and its results were read
  std::string Message;   ///< when Result is not 0: the report's warning, or what went wrong
  std::string Warning;   ///< the report's warning line (a run that stopped)
  std::string Name;      ///< the name of the run's files
  std::string Report;    ///< the report's text, as the engine wrote it
  std::string PlotData;  ///< the plot-data file's text
  TRunFiles Files;       ///< the files the engine was given (the folder is gone)

  int Units = 1;  ///< the results' unit flag: 1 English, otherwise S.I.
  std::vector<TLoadSettlementRecord> TipMovements;
  std::vector<TLoadSettlementRecord> HeadLoads;
  std::vector<TTzCurveResult> TzCurves;
  std::vector<std::pair<long double, long double>> QwCurve;  ///< (Q, w)
  std::vector<std::vector<TDistributionPoint>> Distributions;

  bool Reviewed = false;    ///< the checks and the capacities hold
  std::string ReviewError;  ///< why a finished run's results could not be reviewed
  std::vector<TResultCheck> Checks;
  TCapacities Capacities;
};

/// Runs the deck (see the banner). Never throws for the run itself: a run that does not
/// come to results says so in Result and Message; a temporary folder that cannot be made
/// raises EInOutError.
TRunResults RunPrivately(const TRunInput& input);

/// The report of a run as a run of the deck folder/name.vt4d would have written it: the
/// lines of its head that name the run's folder and files name folder and name instead.
std::string ReportFor(const TRunResults& results, const std::string& folder, const std::string& name);

/// Writes the report (ReportFor) and the plot data of the results into folder as
/// name.vt4o and name.vt4p through the safe-file writer; returns the two paths. A name
/// holding a line break or a "/" is refused (EAssignError); failures raise EInOutError.
std::array<std::string, 2> WriteResults(const TRunResults& results, const std::string& folder, const std::string& name);

/// Runs every input, jobs at a time (0: the number of cores), in threads of its own; the
/// results in the order of the inputs.
std::vector<TRunResults> RunMany(const std::vector<TRunInput>& inputs, unsigned jobs);

/// The name of a deck's run files: its file name without folder and extension.
std::string RunNameOf(const std::string& deck);

}  // namespace vorten::python
