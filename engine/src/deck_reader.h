// VORTEN engine: reader of the input deck (.vt4d), record by record and block by block.
//
// A record starts on a new line; its values are separated by blanks or commas (a run of
// them is one separator) and may run on over the following lines until the record has
// all its values; whatever follows the last value on its line is skipped. A record of
// no values reads no line. Every failure raises DeckError with a message in the
// report's words that names the line and the position of the value on it.
//
// The block readers fill the run's state and write nothing: the run writes each block's
// echo (report.h) before it reads the next block.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/src/run_state.h"

namespace vorten::engine {

class DeckError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Raises DeckError for a value of the run (`what`) beyond the single-precision numbers: the
/// run ends as for a damaged deck.
[[noreturn]] void failBeyondRange(const std::string& what);

class DeckReader {
 public:
  /// Reads the whole file. Returns false when it cannot be opened or read.
  bool open(const std::string& path);
  /// Builds the reader over text already in memory (tests, benchmarks).
  void openText(std::string_view text);

  /// Moves to the start of the next line: the next record begins there.
  void beginRecord();
  /// Record 1: the whole current line (call beginRecord first).
  std::string readText();
  /// Next value of the current record as an integer or a single-precision real;
  /// `what` names the value in messages (capitals).
  int readInt(const char* what);
  float readReal(const char* what);
  /// A record of one count; DeckError when it exceeds the capacity of its table.
  int readCount(const char* what, int capacity);
  [[noreturn]] void failCapacity(const char* what, int count, int capacity) const;

  /// Raises DeckError for the value read last (line and position from 1) with the complaint.
  [[noreturn]] void failAtLast(const std::string& complaint) const;

 private:
  std::string_view nextToken(const char* what);

  std::vector<std::string> lines_;
  int line_ = -1;          // index of the current line
  std::size_t col_ = 0;    // next character of the current line
  int item_ = 0;           // values taken from the current line
  int lastLine_ = 0, lastItem_ = 0;
};

// Blocks of the deck in their order.
void readControlRecords(DeckReader& deck, RunState& st);
void readUserTzCurves(DeckReader& deck, RunState& st);
void readUserQwCurve(DeckReader& deck, RunState& st);
void readLayers(DeckReader& deck, RunState& st);
void readProfiles(DeckReader& deck, RunState& st);  ///< two layer records per layer
void readAxialStiffness(DeckReader& deck, RunState& st);
void readPileRecord(DeckReader& deck, RunState& st);
int readTipMovements(DeckReader& deck, RunState& st);  ///< returns the count as written
void readHeadLoads(DeckReader& deck, RunState& st);
void readSettlements(DeckReader& deck, RunState& st);
void readTzFactors(DeckReader& deck, RunState& st);
void readQwFactors(DeckReader& deck, RunState& st);

}  // namespace vorten::engine
