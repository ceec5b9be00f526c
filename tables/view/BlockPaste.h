// VORTEN table views: pasting a block of numbers at the grid cursor of a table window.
//
// Besides the window's paste command, which replaces all rows, a block of numbers in
// columns (as copied from a spreadsheet or a text file) can be pasted at the cursor: the
// k-th number of the i-th line that holds numbers is entered, as typed text written with
// 15 significant digits, into visible column (column + k) of row (row + i). Numbers beyond
// the last visible column are dropped; rows are added at the end as needed, up to
// MaxRows. Lines are read as by the table import (tables/TableImport.h).
#pragma once

#include <string_view>

namespace vorten {

class TGridTable;

/// The text holds numbers in columns: two lines with numbers, or a line with two numbers.
/// (One number alone is pasted into the cell's text instead.)
bool IsNumberBlock(std::string_view text);

/// Pastes the block at (row, visible column); returns the number of rows filled. An entry
/// error of a column propagates; the rows filled before it stay.
int PasteBlockAt(TGridTable& table, int row, int visibleColumn, std::string_view text);

}  // namespace vorten
