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

/// Options of one run that are not part of names.dat.
struct RunOptions {
  std::FILE* console = nullptr;  ///< progress lines; nullptr keeps the run silent
  std::optional<std::tm> clock;  ///< time printed in the report; empty: local clock now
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
