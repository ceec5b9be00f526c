// VORTEN engine header: the C++ entry behind IVORTEN.
//
// One call runs one analysis from the run-control data to the closed report and plot-data
// files. All state of the run lives in an object created inside the call, so the entry
// is re-entrant: a batch may run several decks at once from several threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vorten::engine {

/// The eight lines of names.dat as the engine keeps them.
struct RunControl {
  std::string version;        ///< first 12 characters of line 1
  std::string organisation;   ///< first 256 characters of line 2
  std::string location;       ///< first 256 characters of line 3
  std::int32_t idNumber = 0;  ///< line 4
  // The four paths are kept whole, exactly as written on their lines.
  std::string deckPath;        ///< line 5: input deck (read)
  std::string reportPath;      ///< line 6: report .vt4o (written)
  std::string plotPath;        ///< line 7: plot data .vt4p (written)
  std::string notesPath;       ///< line 8: run notes .vt4r (created when missing)
  bool pathReadError = false;  ///< a path line could not be read ("FILE ERRORS!")
};

/// The results of a run as its plot-data file holds them, for a caller in the same process
/// (a study) that would otherwise read the file back. Each value is the one its field in
/// the file was written from, in the file's order and with the file's signs; the file rounds
/// it to the field's significant digits (kPlotDataDigits, the t-z curves' depths
/// kPlotDataDepthDigits, the distributions kPlotDataDistributionDigits), so a value read
/// back from the file is the value here rounded to those digits.
struct RunResults {
  struct Point {
    float a = 0, b = 0;
  };
  struct TzCurve {
    float depth = 0;
    std::vector<Point> points;  ///< (t, z)
  };
  struct DistributionPoint {
    float depth = 0, load = 0, movement = 0;
  };
  struct Record {
    float headLoad = 0, headMovement = 0, tipMovement = 0, tipLoad = 0;
  };
  int units = 0;                                 ///< the unit flag of the file
  std::vector<TzCurve> tzCurves;                 ///< the t-z curves of the plot data
  std::vector<Point> qwCurve;                    ///< the Q-w curve: (Q, w)
  int increments = 0;                            ///< points of each distribution
  int distributionCount = 0;                     ///< distributions, one a tip movement
  std::vector<DistributionPoint> distributions;  ///< distribution after distribution, from the tip up
  std::vector<Record> tipMovements;              ///< the load-settlement records of the tip movements
  std::vector<Record> headLoads;  ///< the records of the given head loads (not converged: the load and zeros)
};

/// Significant digits of the plot-data file's fields.
inline constexpr int kPlotDataDigits = 5;              ///< records, t-z points, Q-w points
inline constexpr int kPlotDataDepthDigits = 4;         ///< the depth of a t-z curve
inline constexpr int kPlotDataDistributionDigits = 4;  ///< the distributions

/// Options of one run that are not part of names.dat.
struct RunOptions {
  std::FILE* console = nullptr;  ///< progress lines; nullptr keeps the run silent
  std::optional<std::tm> clock;  ///< time printed in the report; empty: local clock now
  /// When given, receives the results of a run that finishes (result 0) as the plot-data
  /// file holds them; it is emptied first and stays empty for a run that does not finish.
  RunResults* results = nullptr;
};

/// Reads names.dat (or another run-control file). A missing file or missing lines leave
/// the fields empty; the file is never created.
RunControl readRunControl(const std::string& path);

/// Writes the two banner lines of the engine to the console stream (nothing if null).
void writeConsoleBanner(std::FILE* console);

/// Runs one analysis (steps from opening the report to closing the files) and returns
/// the result code of vorten::RunResult: kRunFileError also when the report or the
/// plot data could not be written whole (a line naming the file goes to the console).
/// Never throws.
int runAnalysis(const RunControl& control, const RunOptions& options = {});

}  // namespace vorten::engine
