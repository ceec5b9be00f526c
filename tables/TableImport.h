// VORTEN tables: reading rows from text and copying rows as text.
//
// The chart-bearing table windows read rows from a text file, paste rows from the
// clipboard and copy rows to it. These operations work on text here; the window reads the
// file or the clipboard and shows the returned message.
//
// A line of numbers: leading blanks and tabs are skipped; a number ends at a blank, a tab,
// a carriage return or the list separator, which is ";" when the decimal separator is ","
// and "," otherwise. A token that is not a number ends the line (the numbers before it
// count). At most 15 numbers are read from a line.
//
// A line whose count of numbers equals the number of visible columns (the grid's data
// columns) fills the next table row: each number is entered, written with 15 significant
// digits, into its visible column as typed text. Rows are added as needed (a row group at
// a time) once the rows the table had are used up; filling stops at MaxRows rows (0: no
// limit); afterwards the rows after the last filled one are deleted. Every filled row, like
// every row added or deleted, marks the table changed. An entry error of a column
// (EAssignError, EMathError) stops the import and propagates; the rows filled before it
// stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorten {

class TGridTable;

/// Most numbers read from one line.
inline constexpr int kMaxNumbersPerLine = 15;

/// ";" for the decimal separator ",", else ",".
char ListSeparatorFor(char decimalSeparator);

/// Reads the numbers of one line into numbers (cleared first); returns their count.
int ParseNumberLine(std::string_view line, std::vector<long double>& numbers, char decimalSeparator = '.');

/// Lines of a text: cut at every CR LF, CR or LF; a last line without a line end counts.
std::vector<std::string_view> SplitTextLines(std::string_view text);

/// Reads a text file's contents into the table, every line handled as above (a file of a
/// single line too). Returns the number of rows filled.
int ImportRowsFromText(TGridTable& table, std::string_view fileText, char decimalSeparator = '.');

/// Pastes clipboard text (nullopt or empty: none on the clipboard), cut into lines as
/// SplitTextLines does (so text copied on any system pastes, with or without a last line end).
/// Returns the message to show: "There is no text available on the Clipboard", "No data
/// was copied from the Clipboard" or "<n> row(s) were copied from the Clipboard".
std::string PasteRowsFromText(TGridTable& table, const std::optional<std::string>& clipboardText,
                              char decimalSeparator = '.');

/// Display texts of the visible columns (those the window shows and an import fills) of
/// every row, joined by the list separator, each row followed by CR LF.
std::string CopyRowsToText(const TGridTable& table, char decimalSeparator = '.');

inline constexpr const char* kNoClipboardTextMessage = "There is no text available on the Clipboard";
inline constexpr const char* kNothingPastedMessage = "No data was copied from the Clipboard";
inline constexpr const char* kRowsPastedSuffix = " row(s) were copied from the Clipboard";
inline constexpr const char* kCopiedMessage = "Data was copied to the Clipboard";

}  // namespace vorten
