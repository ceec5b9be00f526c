// VORTEN table views: copies of table rows for undo and redo in the table windows.
//
// A snapshot holds the values of rows as they are stored: floats and integers exactly,
// texts, the chosen item of an enumerated column, and for a table column the whole
// sub-table of the row (recursively). Restoring puts the values back through the columns,
// so every rule and notification of the model runs as for an edit: an enumerated first
// column is restored first (which gives the row a sub-table of the right template), then
// the other columns, then the sub-table's own rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorten {

class TGridTable;
struct TTableSnapshot;

/// Stored value of one cell.
struct TCellSnapshot {
  long double Float = 0;
  std::int32_t Int = 0;
  std::string Text;
  std::shared_ptr<TTableSnapshot> SubTable;  ///< a table column's sub-table, if any
};

using TRowSnapshot = std::vector<TCellSnapshot>;

struct TTableSnapshot {
  std::vector<TRowSnapshot> Rows;
};

/// The same stored values (sub-tables compared row by row).
bool operator==(const TCellSnapshot& a, const TCellSnapshot& b);
bool operator==(const TTableSnapshot& a, const TTableSnapshot& b);

/// Values of rows first .. first + count - 1 (rows that do not exist are left out).
std::vector<TRowSnapshot> CaptureRows(const TGridTable& table, int first, int count);
TTableSnapshot CaptureTable(const TGridTable& table);

/// Puts captured rows back into the existing rows from `first` on.
void RestoreRows(TGridTable& table, int first, const std::vector<TRowSnapshot>& rows);
/// Gives the table the snapshot's row count and values (no MajorChange of its own beyond
/// those of the row changes; the caller rebuilds its window).
void RestoreTable(TGridTable& table, const TTableSnapshot& snapshot);

}  // namespace vorten
