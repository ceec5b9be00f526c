// VORTEN base: the word reader through which every text file is read.
//
// TWordReader reads a whole file into memory as lines of blank-separated words and hands
// the words out one at a time as text, reals or integers, keeping a current line and the
// position of the next word in it. The reader of numbers names the line and the position
// of a bad word; all its errors are EInOutError, so a file reader catches exactly these.
//
// Lines end in CR LF or LF. A line that is not valid UTF-8 is decoded as Windows-1252
// (projects made by the Windows program); all text comes out as UTF-8.
//
// The text is kept as one block and its lines and words are found as they are read, so a
// file costs about its own size in memory however many lines or words it holds. Only
// regular files are read: a device, pipe or folder is refused before anything is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorten {

/// The words of one line and the line exactly as read (without its line end).
class TWordContainer {
public:
  explicit TWordContainer(std::string line);

  /// Splits a line: leading and trailing blanks and control characters go; then each word
  /// runs up to the first blank or tab, and blanks and control characters after it are
  /// skipped. A blank line has no words; words are never empty.
  static std::vector<std::string> SplitWords(std::string_view line);

  const std::string& OrigString() const& noexcept { return fOrigString; }
  std::string OrigString() && noexcept { return std::move(fOrigString); }
  int Count() const noexcept { return static_cast<int>(fWords.size()); }
  const std::string& operator[](int index) const { return fWords.at(static_cast<std::size_t>(index)); }
  const std::vector<std::string>& Words() const& noexcept { return fWords; }
  std::vector<std::string> Words() && noexcept { return std::move(fWords); }

private:
  std::string fOrigString;
  std::vector<std::string> fWords;
};

class TWordReader {
public:
  /// Reads the whole file (the file is closed again before this returns). A file that
  /// cannot be opened or read, or that is not a regular file, raises EInOutError
  /// ("Cannot open file "<name>": Not a regular file" for a device, pipe or socket). An
  /// empty file has one line without words.
  explicit TWordReader(const std::string& fileName);

  /// A reader over text already in memory, split into lines as a file would be.
  static TWordReader FromText(std::string_view text);

  /// Next word. When the current line is used up, moves on to the next line that holds a
  /// word (lines without words are skipped); past the last line: EInOutError
  /// "This file either invalid or incomplete.".
  std::string ReadWord();

  /// Passes over the next count words without looking at them, as count ReadWord calls
  /// would (EInOutError "This file either invalid or incomplete." past the last line).
  void SkipWords(std::int64_t count);

  /// Next word as a real number. A word that is not one raises EInOutError
  /// "Error on Line <line> Item <position>" CR "A floating point number was expected but
  /// not found." with the line and the word's position in it counted from 1.
  long double ReadFloat();

  /// Next word as a number without fractional part within the 32-bit signed range ("3",
  /// "3.0", "3E2"); otherwise EInOutError as ReadFloat with
  /// "An integer was expected but not found.".
  std::int32_t ReadInteger();

  /// The current line exactly as read, whole; then moves to the start of the next line.
  /// Past the last line: EInOutError "This file either invalid or incomplete.".
  std::string ReadLine();

  /// True when every line has been passed.
  bool Eof() const noexcept { return fLine == fLineCount; }

  /// Word count of the current line (also after some of its words were read); 0 past the
  /// last line.
  int CurrentLineWordCount() const noexcept;

  /// Words not yet handed out: the rest of the current line and every later line.
  std::int64_t WordsLeft() const noexcept { return fWordsLeft; }

  int Line() const noexcept { return fLine; }  ///< current line, from 0
  int Item() const noexcept { return fItem; }  ///< next word of the current line, from 0
  int LineCount() const noexcept { return fLineCount; }
  /// Line index (0..LineCount()-1) with its words, made when asked for.
  TWordContainer Lines(int index) const;

private:
  TWordReader() = default;
  void LoadText(std::string_view text);
  void EnterLine(std::size_t start);
  void NextLine();
  [[noreturn]] void ConversionError(const char* expected) const;

  std::string fText;          // the decoded lines, each followed by a line feed
  std::size_t fStart = 0;     // the current line: its first character,
  std::size_t fEnd = 0;       // its line feed,
  std::size_t fWordsEnd = 0;  // the end of its last word,
  std::size_t fNext = 0;      // where its next word is looked for
  int fLine = 0;
  int fItem = 0;
  int fLineCount = 0;
  std::int64_t fWordsLeft = 0;
  mutable int fSeekLine = 0;           // a line start found by Lines, where the next
  mutable std::size_t fSeekStart = 0;  // search for a later line begins
};

/// Message of the error raised when a reader runs past the last line.
inline constexpr const char* kIncompleteFileMessage = "This file either invalid or incomplete.";

}  // namespace vorten
