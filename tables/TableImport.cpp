// VORTEN tables: reading rows from text and copying rows as text.
#include "tables/TableImport.h"

#include "base/NumberFormat.h"
#include "tables/Table.h"

namespace vorten {

namespace {

// A decimal separator other than the point is swapped for a point before parsing, and a token that
// already holds a point is rejected; with ',' the token "3,5" parses as 3.5, while "3.5" fails.
bool ParseToken(std::string_view token, char decimalSeparator, long double& value) {
  if (token.empty()) return false;
  if (decimalSeparator == '.') return TryParseFloat(token, value);
  // Another decimal separator: the point is not part of a number then.
  std::string text(token);
  for (char& c : text) {
    if (c == '.') return false;
    if (c == decimalSeparator) c = '.';
  }
  return TryParseFloat(text, value);
}

// Fills rows from lines; returns the rows filled.
int FillRows(TGridTable& table, const std::vector<std::string_view>& lines, char decimalSeparator) {
  // Rows are overwritten from row 0; only rows past the starting count are added, by AddRowGroup,
  // which grows RowCount by a whole row group.
  const int rowsAtStart = table.RowCount();
  const int columns = table.VisibleColCount();
  std::vector<long double> numbers;
  int filled = 0;
  for (std::string_view line : lines) {
    if (table.MaxRows() > 0 && filled >= table.MaxRows()) break;
    // A line is used only when it holds exactly one number per visible column; other lines are
    // skipped, not counted.
    if (ParseNumberLine(line, numbers, decimalSeparator) != columns || columns == 0) continue;
    const int row = filled;
    // Values that arrive this way are edits like typed ones: without the flag, a table
    // whose rows were only overwritten would not ask to be saved.
    table.SetChanged(true);
    if (row >= rowsAtStart) table.AddRowGroup();
    for (int k = 0; k < columns; ++k)
      table.VisibleColumn(k)->SetStringValue(row, FormatGeneral(numbers[static_cast<std::size_t>(k)], kImportDigits));
    ++filled;
  }
  // Trailing rows left from before are cut one row group at a time from the end; the loop stops if
  // a deletion does not shrink the table, so it cannot spin. Nothing is cut when no line matched.
  if (filled > 0) {
    while (table.RowCount() > filled) {
      const int before = table.RowCount();
      table.SetChanged(true);
      table.DeleteRowGroup(before - 1);
      if (table.RowCount() >= before) break;
    }
  }
  return filled;
}

}  // namespace

// The list separator is ';' when the decimal separator is a comma, otherwise ','.
char ListSeparatorFor(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

// Tokens end at space, tab, CR or the list separator. Parsing stops at the first token that is not
// a number, including an empty one, so "1,,2" yields one number. At most kMaxNumbersPerLine are
// read.
int ParseNumberLine(std::string_view line, std::vector<long double>& numbers, char decimalSeparator) {
  numbers.clear();
  const char listSeparator = ListSeparatorFor(decimalSeparator);
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  while (i < line.size() && static_cast<int>(numbers.size()) < kMaxNumbersPerLine) {
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
           line[end] != listSeparator)
      ++end;
    long double value;
    if (!ParseToken(line.substr(i, end - i), decimalSeparator, value)) break;
    numbers.push_back(value);
    i = end < line.size() ? end + 1 : end;  // past the separator
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  }
  return static_cast<int>(numbers.size());
}

// CR, LF and CRLF each end a line; empty lines between breaks are kept, and a final break adds no
// empty line.
std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

int ImportRowsFromText(TGridTable& table, std::string_view fileText, char decimalSeparator) {
  return FillRows(table, SplitTextLines(fileText), decimalSeparator);
}

std::string PasteRowsFromText(TGridTable& table, const std::optional<std::string>& clipboardText,
                              char decimalSeparator) {
  // Missing or empty clipboard text leaves the table untouched.
  if (!clipboardText || clipboardText->empty()) return kNoClipboardTextMessage;
  const std::vector<std::string_view> lines = SplitTextLines(*clipboardText);
  const int filled = FillRows(table, lines, decimalSeparator);
  if (filled == 0) return kNothingPastedMessage;
  return std::to_string(filled) + kRowsPastedSuffix;
}

// Every row, the last included, ends with CRLF, and cells are joined by the list separator
// ParseNumberLine splits on.
std::string CopyRowsToText(const TGridTable& table, char decimalSeparator) {
  const char separator = ListSeparatorFor(decimalSeparator);
  std::string out;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int k = 0; k < table.VisibleColCount(); ++k) {
      if (k > 0) out += separator;
      out += table.VisibleColumn(k)->GetStringValue(row);
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace vorten
