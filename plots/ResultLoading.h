// VORTEN plots: loading the plot-data file of an analysis into the result plots.
//
// The plot-data file (".vt4p") written by the engine holds, in order: the t-z curves, the
// Q-w curve, the distributions of load and movement along the pile for every tip movement
// and the load-settlement summary of the pile head (anything after that is not read).
// Values are taken in order through the word reader, so line breaks do not matter.
//
// One walker reads the sections (ReadPlotDataSections); the loader fills the plots from
// them as they come (LoadPlotData), and the summary reader of studies skips the curves and
// distributions (ReadLoadSettlementSummary).
#pragma once

#include <string>

#include "base/FileName.h"
#include "plots/PlotModel.h"

namespace vorten {

class TWordReader;

/// The information box shown when results could not be read after a run.
inline constexpr const char* kPlotDataErrorMessage = "An error occured in running the main program.";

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

/// A number of a curve's name: `digits` significant digits in fixed notation, trailing
/// zeros kept, and never fewer digits than its whole part has ("0.100", "50.0", "1066",
/// "0.000100"); zero is "0".
std::string FormatCurveValue(long double value, int digits);

/// The plot-data file beside a project: its name with the extension ".vt4p".
std::string PlotDataFileName(const std::string& projectFileName);

/// A point of the load-settlement curve as the load-settlement plot (pltAxial) shows it,
/// from the head load and head movement of a record in the file's units: the load in kips
/// for English results (the file holds pounds), in kN otherwise; the movement as written.
TFloatPoint LoadSettlementPoint(int units, long double headLoad, long double headMovement);

/// Reads the plot-data file into the plots. Returns Ok when everything was read. A file
/// that cannot be opened, ends early, holds a word where a number belongs, or lists more
/// t-z curves than a plot-data file can hold gives Ok false (with Message set when
/// reportErrors is true); the plots keep what was loaded before the failure.
///
/// In S.I. results (unit flag other than 1) the displacements of the displacement plots
/// and the settlements of the soil-settlement line are shown in millimetres, as their axis
/// label says, while the file holds metres.
///
/// The distributions are named by what their curves show: in the load plot by the head
/// load they carry ("Head 50.0 kips", "Head 274 kN"), in the displacement plots by their
/// tip movement ("Tip 0.100 in", "Tip 0.500 mm"), with three significant digits, more
/// where two curves of a plot would otherwise share a name; curves of equal head loads
/// (a pile at its capacity) add their tip movement ("Head -231 kips (tip -5.00 in)").
TPlotDataResult ReadPlotData(const std::string& fileName, bool reportErrors, TPlotCatalogue& plots,
                             const TPlotProjectData& project);

/// The load-settlement summary of a plot-data file (its unit flag, the records of the tip
/// movements and of the given head loads), the same records LoadPlotData keeps, read
/// without making the plots: the words of the curves and distributions are counted, not
/// converted. Ok false with the reader's Error for a short or damaged file (the summary is
/// then empty).
TPlotDataResult ReadLoadSettlementSummary(const std::string& fileName, TLoadSettlementSummary& summary);

/// The reading itself, from a word reader positioned at the start of the data. Raises
/// EInOutError for a short or damaged file; the plots keep what was loaded before it.
void LoadPlotData(TWordReader& reader, TPlotCatalogue& plots, const TPlotProjectData& project);

/// What ReadPlotDataSections hands over of the sections of a plot-data file, in the
/// file's order, as it reads them. The words of the t-z curves, the Q-w curve and the
/// distributions are the receiver's to take: each function takes exactly the words it is
/// told of, and these defaults skip them (counted, not converted) and keep nothing.
class TPlotDataSections {
public:
  virtual ~TPlotDataSections() = default;
  /// The count of the t-z curves, before the first.
  virtual void BeginTZCurves(int curves) { (void)curves; }
  /// The curve's depth and its points (t, z): 1 + 2 * points words.
  virtual void TZCurve(TWordReader& reader, int index, int points);
  /// After the last t-z curve.
  virtual void EndTZCurves() {}
  /// The Q-w curve's points (Q, w): 2 * points words.
  virtual void QwCurve(TWordReader& reader, int points);
  /// The count of the distributions, before their increment count and unit flag are read.
  virtual void BeginDistributions(int distributions) { (void)distributions; }
  /// The distributions' points (depth, load, movement): 3 * distributions * increments
  /// words. units is the file's unit flag.
  virtual void Distributions(TWordReader& reader, int distributions, int increments, int units);
  /// The count of the load-settlement records of the tip movements, before the first.
  virtual void BeginTipMovementRecords(int count) { (void)count; }
  /// One of those records (index from 0), as the summary keeps it.
  virtual void TipMovementRecord(int index, const TLoadSettlementRecord& record) {
    (void)index;
    (void)record;
  }
};

/// Walks the sections of a plot-data file from a word reader positioned at its start: the
/// t-z curves, the Q-w curve, the distributions, the load-settlement records of the tip
/// movements and the head-load records. Each count is checked against the words the file
/// still holds before its section is handed to sections; the unit flag and the records go
/// into summary (emptied first). Raises EInOutError for a short or damaged file (a t-z
/// curve count beyond kMaxPlotDataTZCurves included); what was handed over before stays.
void ReadPlotDataSections(TWordReader& reader, TLoadSettlementSummary& summary, TPlotDataSections& sections);

}  // namespace vorten
