// VORTEN table views: pasting a block of cells at the grid cursor of a table window.
#include "tables/view/BlockPaste.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "tables/Evaluator.h"
#include "tables/Table.h"
#include "tables/TableImport.h"
#include "tables/view/TableSnapshot.h"

namespace vorten {

namespace {

std::string Trimmed(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return std::string(text.substr(first, last - first));
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Blanks collapsed to one, none at either end.
std::string Simplified(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A blank is remembered only once something has been written, so leading blanks vanish and
      // trailing ones are never emitted: "  Depth   t " gives "Depth t".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

std::vector<std::string> LineCells(std::string_view line) {
  std::vector<std::string> cells;
  // With a tab anywhere, each tab ends a cell, so inner empty cells are kept: "1\t\t3\t" gives
  // "1", "", "3".
  if (line.find('\t') != std::string_view::npos) {
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      cells.push_back(Trimmed(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start)));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
  }
  std::string cell;
  // Runs of blanks make no empty cell, but a comma after a comma, with or without blanks between,
  // does: "1, 2" gives "1", "2", while "1,,3" gives "1", "", "3". The comma put after the last
  // character ends the last cell.
  bool comma = false;  // the cell before ended at a comma: an empty cell may follow
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : ',';
    if (c == ',' || c == ' ') {
      if (!cell.empty() || (c == ',' && comma)) cells.push_back(cell);
      if (!cell.empty() || c == ',') comma = c == ',';
      cell.clear();
      continue;
    }
    cell += c;
    comma = false;
  }
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

// The item a drop-down cell names (by number or by name), from 1; an EAssignError when it
// names none.
std::int32_t ItemOf(const TEnumColumn& column, const std::string& cell) {
  const std::vector<std::string>& names = column.Names();
  const int count = static_cast<int>(names.size());
  // Names are compared ignoring case and extra blanks, so " deep  clay" names the item "Deep
  // Clay"; the first match gives its position from 1.
  for (int i = 0; i < count; ++i)
    if (Lower(Simplified(names[static_cast<std::size_t>(i)])) == Lower(Simplified(cell))) return i + 1;
  const std::string refusal = "Entry must be one of the " + std::to_string(count) +
                              " items of the list: a number from 1 to " + std::to_string(count) +
                              " or the item's name.";
  // Otherwise the cell is evaluated as an expression, so "1+1" names the second item; an
  // evaluation error and a result that is not a whole number from 1 to count give the same
  // refusal.
  long double x = 0;
  try {
    x = EvaluateExpression(cell);
  } catch (const EVortenError&) {
    throw EAssignError(refusal);
  }
  if (!(x >= 1 && x <= count) || x != std::trunc(x)) throw EAssignError(refusal);
  return static_cast<std::int32_t>(x);
}

// Enters one cell as typed; the column's refusal propagates.
void EnterCell(TColumn& column, int row, const std::string& cell) {
  // A drop-down column stores the item's number; every other column gets the text and applies its
  // own entry check.
  if (column.Kind() == TColumnKind::Enum) {
    column.SetIntValue(row, ItemOf(static_cast<const TEnumColumn&>(column), cell));
    return;
  }
  column.SetStringValue(row, cell);
}

// The column would take the cell (nothing is stored).
bool Accepts(const TColumn& column, const std::string& cell) {
  try {
    // Only the checks written here run: a string column takes anything, any other column other
    // than a drop-down only needs the text to evaluate, so its own limits are not consulted.
    if (column.Kind() == TColumnKind::Enum) {
      ItemOf(static_cast<const TEnumColumn&>(column), cell);
    } else if (column.Kind() != TColumnKind::String) {
      EvaluateExpression(cell);
    }
    return true;
  } catch (const EVortenError&) {
    return false;
  }
}

bool IsNumber(const std::string& cell) {
  long double value;
  // Strictly a number as TryParseFloat reads it, not an expression.
  return TryParseFloat(cell, value);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ColumnName(const TColumn& column) {
  std::string name;
  for (int line = 0; line < column.GetDisplayHeadingCount(); ++line) name += column.GetDisplayHeadings(line) + " ";
  return Simplified(name);
}

std::string TableName(const TGridTable& table) { return Simplified(table.WindowCaption()); }

int Paste(TGridTable& table, int row, int visibleColumn, std::vector<std::vector<std::string>> lines,
          bool mayHaveHeadings) {
  const int columns = table.VisibleColCount();
  if (row < 0 || visibleColumn < 0 || visibleColumn >= columns || lines.empty()) return 0;
  const int group = std::max(table.RowGroup(), 1);
  // Rows are numbered by row group as the grid shows them: with a group of 2, row index 5 is "row
  // 3".
  const auto rowName = [&](int r) { return "row " + std::to_string(r / group + 1); };
  const TColumn& first = *table.VisibleColumn(visibleColumn);

  // A first line of headings is left out.
  const std::vector<std::string>& head = lines.front();
  // The first line is dropped only when headings are possible, none of its cells is empty or a
  // number, and at least one of them is refused by the column it would land in; cells past the
  // last column are not checked.
  bool headings = mayHaveHeadings;
  bool refusedSomewhere = false;
  for (std::size_t k = 0; k < head.size() && headings; ++k) {
    if (head[k].empty() || IsNumber(head[k])) headings = false;
    const int at = visibleColumn + static_cast<int>(k);
    if (at < columns && !Accepts(*table.VisibleColumn(at), head[k])) refusedSomewhere = true;
  }
  if (headings && refusedSomewhere) lines.erase(lines.begin());
  if (lines.empty()) return 0;

  // The shape of the block first: nothing is stored when it does not fit.
  const int room = columns - visibleColumn;
  // All shape checks run before anything is stored, so a refusal here leaves the table untouched.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int width = static_cast<int>(lines[i].size());
    if (width > room)
      throw EAssignError(std::string(kBlockRefusedPrefix) + "in " + Quoted(TableName(table)) + ", " +
                         rowName(row + static_cast<int>(i)) + " would take " + std::to_string(width) +
                         " values from column " + Quoted(ColumnName(first)) + " on, but the table has " +
                         std::to_string(room) + (room == 1 ? " column" : " columns") + " there.");
  }
  const int rows = static_cast<int>(lines.size());
  // MaxRows 0 means no limit; with MaxRows 10, a cursor at row 8 and 3 lines, 11 > 10 is refused
  // with room for 2.
  if (table.MaxRows() > 0 && row + rows > table.MaxRows())
    throw EAssignError(std::string(kBlockRefusedPrefix) + "it has " + std::to_string(rows) + " rows, but " +
                       Quoted(TableName(table)) + " holds at most " + std::to_string(table.MaxRows()) + " rows: from " +
                       rowName(row) + " on there is room for " + std::to_string(table.MaxRows() - row) + ".");
  std::size_t widest = 0;
  for (const auto& line : lines) widest = std::max(widest, line.size());
  // Every column the widest line reaches is checked, not only those of the first line.
  for (std::size_t k = 0; k < widest; ++k) {
    const TColumn& column = *table.VisibleColumn(visibleColumn + static_cast<int>(k));
    if (column.Kind() == TColumnKind::Table)
      throw EAssignError(std::string(kBlockRefusedPrefix) + "column " + Quoted(ColumnName(column)) + " of " +
                         Quoted(TableName(table)) + " takes no typed values (" + rowName(row) + ").");
  }

  // Then the cells, each through its column's check; a refusal puts everything back.
  const TTableSnapshot before = CaptureTable(table);
  const bool changed = table.Changed();
  int filled = 0;
  try {
    for (int i = 0; i < rows; ++i) {
      const int target = row + i;
      while (target >= table.RowCount()) {
        const int count = table.RowCount();
        table.AddRowGroup();
        // Rows are added a group at a time until the target row exists; when a group adds no row
        // the paste is refused instead of looping.
        if (table.RowCount() <= count) throw EAssignError(std::string(kBlockRefusedPrefix) + "no row can be added.");
      }
      const std::vector<std::string>& line = lines[static_cast<std::size_t>(i)];
      for (std::size_t k = 0; k < line.size(); ++k) {
        TColumn& column = *table.VisibleColumn(visibleColumn + static_cast<int>(k));
        try {
          EnterCell(column, target, line[k]);
        } catch (const EVortenError& e) {
          throw EAssignError(std::string(kBlockRefusedPrefix) + "in " + CellPlace(table, column, target) + ":\r" +
                             e.what());
        }
      }
      ++filled;
    }
  } catch (...) {
    // Any exception, not only a column's refusal, restores the table and is then rethrown.
    RestoreTable(table, before);
    table.SetChanged(changed);
    throw;
  }
  // The changed flag is raised whenever the contents now differ from the snapshot.
  if (!(CaptureTable(table) == before)) table.SetChanged(true);
  return filled;
}

}  // namespace

std::vector<std::vector<std::string>> BlockCells(std::string_view text) {
  std::vector<std::vector<std::string>> lines;
  for (std::string_view line : SplitTextLines(text)) {
    std::vector<std::string> cells = LineCells(line);
    // A line that yields no cells, blank or empty, is left out, so it takes no row.
    if (!cells.empty()) lines.push_back(std::move(cells));
  }
  return lines;
}

bool IsBlock(std::string_view text) {
  const auto lines = BlockCells(text);
  // No lines at all is not a block; two or more always are.
  if (lines.size() != 1) return lines.size() > 1;
  const std::vector<std::string>& cells = lines.front();
  if (cells.size() < 2) return false;
  // One line cut at blanks is a block of numbers only ("2 * 3" is one entry).
  if (text.find('\t') != std::string_view::npos) return true;
  return std::all_of(cells.begin(), cells.end(), IsNumber);
}

std::string CellPlace(const TGridTable& table, const TColumn& column, int row) {
  const int group = std::max(table.RowGroup(), 1);
  return Quoted(TableName(table)) + ", row " + std::to_string(row / group + 1) + ", column " +
         Quoted(ColumnName(column));
}

int PasteBlockAt(TGridTable& table, int row, int visibleColumn, std::string_view text) {
  return Paste(table, row, visibleColumn, BlockCells(text), true);
}

int PasteCellAt(TGridTable& table, int row, int visibleColumn, const std::string& cell) {
  // A single trimmed cell with no heading check, so a text its column refuses is reported rather
  // than dropped.
  return Paste(table, row, visibleColumn, {{Trimmed(cell)}}, false);
}

}  // namespace vorten
