// VORTEN plots: loading the plot-data file of an analysis into the result plots.
//
// The plot-data file (".vt4p") written by the engine holds, in order: the t-z curves, the
// Q-w curve, the distributions of load and movement along the pile for every tip movement
// and the load-settlement summary of the pile head (anything after that is not read).
// Values are taken in order through the word reader, so line breaks do not matter.
#pragma once

#include <string>

#include "base/FileName.h"
#include "plots/PlotModel.h"

namespace vorten {

class TWordReader;

/// The information box shown when results could not be read after a run.
inline constexpr const char* kPlotDataErrorMessage =
    "An error occured in running the main program.";

/// A plot-data file holds at most this many t-z curves; a file that lists more is refused.
inline constexpr int kMaxPlotDataTZCurves = 101;

/// Outcome of ReadPlotData.
struct TPlotDataResult {
  /// The whole sequence was read; the main window keeps this as its ShowOutput.
  bool Ok = false;
  /// Text of the information box (one OK button) to show; set only when the file could not
  /// be read and errors are to be reported.
  std::string Message;
  /// The reader's own description of the failure (line and word), for logs and tools.
  std::string Error;
};

/// The plot-data file beside a project: its name with the extension ".vt4p".
std::string PlotDataFileName(const std::string& projectFileName);

/// Reads the plot-data file into the plots. Returns Ok when everything was read. A file
/// that cannot be opened, ends early, holds a word where a number belongs, or lists more
/// t-z curves than a plot-data file can hold gives Ok false (with Message set when
/// reportErrors is true); the plots keep what was loaded before the failure.
///
/// In S.I. results (unit flag other than 1) the displacements of the displacement plots
/// and the settlements of the soil-settlement line are shown in millimetres, as their axis
/// label says, while the file holds metres.
TPlotDataResult ReadPlotData(const std::string& fileName, bool reportErrors,
                             TPlotCatalogue& plots, const TPlotProjectData& project);

/// The load-settlement summary of a plot-data file (its unit flag, the records of the tip
/// movements and of the given head loads), the same records LoadPlotData keeps, read
/// without making the plots: the words of the curves and distributions are counted, not
/// converted. Ok false with the reader's Error for a short or damaged file.
TPlotDataResult ReadLoadSettlementSummary(const std::string& fileName, TLoadSettlementSummary& summary);

/// The reading itself, from a word reader positioned at the start of the data. Raises
/// EInOutError for a short or damaged file; the plots keep what was loaded before it.
void LoadPlotData(TWordReader& reader, TPlotCatalogue& plots, const TPlotProjectData& project);


}  // namespace vorten
