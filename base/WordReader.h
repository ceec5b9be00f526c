// VORTEN project layer: the word reader through which every text file is read.
//
// TWordReader reads a whole file into memory as lines of blank-separated words and hands
// the words out one at a time as text, reals or integers, keeping a current line and the
// position of the next word in it. The reader of numbers names the line and the position
// of a bad word; all its errors are EInOutError, so a file reader catches exactly these.
//
// Lines end in CR LF or LF. A line that is not valid UTF-8 is decoded as Windows-1252
// (projects made by the Windows program); all text comes out as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

  const std::string& OrigString() const noexcept { return fOrigString; }
  int Count() const noexcept { return static_cast<int>(fWords.size()); }
  const std::string& operator[](int index) const { return fWords.at(static_cast<std::size_t>(index)); }
  const std::vector<std::string>& Words() const noexcept { return fWords; }

private:
  std::string fOrigString;
  std::vector<std::string> fWords;
};

class TWordReader {
public:
  /// Reads the whole file (the file is closed again before this returns). A file that
  /// cannot be opened or read raises EInOutError. An empty file has one line without words.
  explicit TWordReader(const std::string& fileName);

  /// A reader over text already in memory, split into lines as a file would be.
  static TWordReader FromText(std::string_view text);

  /// Next word. When the current line is used up, moves on to the next line that holds a
  /// word (lines without words are skipped); past the last line: EInOutError
  /// "This file either invalid or incomplete.".
  std::string ReadWord();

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
  bool Eof() const noexcept { return fLine == LineCount(); }

  /// Word count of the current line (also after some of its words were read); 0 past the
  /// last line.
  int CurrentLineWordCount() const noexcept;

  int Line() const noexcept { return fLine; }  ///< current line, from 0
  int Item() const noexcept { return fItem; }  ///< next word of the current line, from 0
  int LineCount() const noexcept { return static_cast<int>(fLines.size()); }
  const TWordContainer& Lines(int index) const { return fLines.at(static_cast<std::size_t>(index)); }

private:
  TWordReader() = default;
  void LoadText(std::string_view text);
  [[noreturn]] void ConversionError(const char* expected) const;

  std::vector<TWordContainer> fLines;
  int fLine = 0;
  int fItem = 0;
};

/// Message of the error raised when a reader runs past the last line.
inline constexpr const char* kIncompleteFileMessage = "This file either invalid or incomplete.";

}  // namespace vorten
