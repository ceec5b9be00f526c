// VORTEN table views: pasting a block of cells at the grid cursor of a table window (Ctrl+V),
// and the words that name a cell in the window's messages.
//
// The block is clipboard text, as a spreadsheet or a text file gives it: lines cut at CR LF,
// CR or LF, empty lines left out; a line that holds a tab is cut at its tabs (empty cells at
// its end dropped), any other line at commas and runs of blanks. A first line whose every
// cell is text that its column would refuse (a line of headings: "Depth  t  z") is left out.
//
// The k-th cell of the i-th line goes into visible column (column + k) of row (row + i), as
// if it were typed there: through the column's own entry check (the evaluator, an integer
// column's limits), and into a drop-down column only as one of its items, by number (1 to
// the number of items) or by name. Rows are added at the end as the block needs them.
//
// The paste is all or nothing. The whole block is refused, with a message that names the
// table, the row and the column, when a line holds more cells than there are columns from
// the cursor's on, when the block needs more rows than the table may hold, when a cell
// would land in a column that takes no typed value (a column of buttons), or when any cell
// is refused by its column; the table is then left as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorten {

class TColumn;
class TGridTable;

/// The cells of clipboard text, line by line (empty lines left out); the heading line is
/// still there.
std::vector<std::vector<std::string>> BlockCells(std::string_view text);

/// The text holds more than one cell: two lines, a line of cells cut at tabs, or a line of
/// numbers cut at blanks or commas ("1 2"; not "2 * 3", which is one entry). One cell alone
/// is pasted into the cell's text instead.
bool IsBlock(std::string_view text);

/// The words that name a cell in messages: "Soil Layers", row 2, column "Bottom of Layer (in)"
/// (the table's window caption, the row as the grid numbers it, the column's headings with
/// their unit).
std::string CellPlace(const TGridTable& table, const TColumn& column, int row);

/// "The block was not pasted: "
inline constexpr const char* kBlockRefusedPrefix = "The block was not pasted: ";

/// Pastes the block at (row, visible column) as described above; returns the number of rows
/// it filled. A refusal raises EAssignError with the message, the table as it was before.
int PasteBlockAt(TGridTable& table, int row, int visibleColumn, std::string_view text);

/// Pastes one cell's text at (row, visible column) with the same checks as a block (a name
/// of a drop-down item, for example, pasted on the drop-down's cell).
int PasteCellAt(TGridTable& table, int row, int visibleColumn, const std::string& cell);

}  // namespace vorten
