// VORTEN engine: reader of the input deck (.vt4d), record by record and block by block.
//
// The deck's text is held in one block and read through a cursor, so that a deck costs
// about its own size in memory whatever its lines hold (millions of empty lines, one
// endless line).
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
  /// Reads the whole file (a symbolic link is followed). Returns false when it cannot be
  /// opened, is not a regular file (a FIFO, a device, a folder) or cannot be read.
  bool open(const std::string& path);
  /// Builds the reader over a copy of text already in memory (tests, benchmarks).
  void openText(std::string_view text);

  /// Moves to the start of the next line: the next record begins there.
  void beginRecord();
  /// Record 1: the whole current line (call beginRecord first); valid until the reader
  /// is opened again or destroyed.
  std::string_view readText();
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
  void start();
  bool atEnd() const { return lineStart_ >= text_.size(); }
  void nextLine();
  /// Number of lines in the deck: the line ends, and a last line without one.
  std::size_t lineCount() const;

  // The deck's text is kept whole, as read; a cursor walks it line by line. A line ends at
  // LF, and a CR just before the LF (or before the end of the text) is not part of it.
  std::string text_;
  bool started_ = false;       // the first line has been entered
  std::size_t line_ = 0;       // number of the current line, from 1
  std::size_t lineStart_ = 0;  // first character of the current line (text_.size(): past the last line)
  std::size_t lineEnd_ = 0;    // end of the current line's characters
  std::size_t col_ = 0;        // next character of the current line
  int item_ = 0;               // values taken from the current line
  std::size_t lastLine_ = 0;
  int lastItem_ = 0;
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
