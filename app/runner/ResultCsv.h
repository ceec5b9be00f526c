// vorten-run: a run's results as tidy CSV files, one per result plot, for pandas, R or a
// spreadsheet: one row per point, the curve's name in the first column, then the tip
// movement the curve belongs to where it has one, then the values, each column's unit in
// its header (lb, in and psi for English decks; kN, m and kPa for S.I. decks). The values
// are those of the plot-data file, as the summary of a study takes them.
//
//   load-settlement.csv            curve ("tip movement" or "head load"), index, head load,
//                                  head movement, tip movement, tip load
//   load-distribution.csv          curve ("tip movement N"), tip movement, depth, load
//   displacement-distribution.csv  curve ("tip movement N"), tip movement, depth, movement
//   soil-settlement.csv            (decks with down-drag) the displacement distributions and
//                                  the soil-settlement profile (curve "soil settlement", no
//                                  tip movement): curve, tip movement, depth, movement
//   tz-curves.csv                  curve ("t-z curve N"), depth of the curve, z, t
//   qw-curve.csv                   curve ("Q-w curve"), tip movement, tip load
//
// Files are CR LF text written through the safe-file writer.
#pragma once

#include <string>
#include <vector>

namespace vorten::runner {

/// The CSV files of a run, in the order above; soil-settlement.csv only with downdrag.
std::vector<std::string> ResultCsvFiles(bool downdrag);

/// The file names ResultCsvFiles gives, each after prefix ("DIR/", or "deck." beside a
/// deck), whether or not the deck uses down-drag (for the checks before a study).
std::vector<std::string> ResultCsvPaths(const std::string& prefix);

/// Writes the CSV files of the finished run of deck (its plot data beside it), each named
/// prefix + file. Returns 0, or the exit code with why: 65 when the plot data or the deck
/// cannot be read, 73 when a file cannot be written.
int WriteResultCsv(const std::string& deck, const std::string& prefix, std::string& why);

}  // namespace vorten::runner
