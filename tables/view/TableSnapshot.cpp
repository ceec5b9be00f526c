// VORTEN table views: copies of table rows for undo and redo in the table windows.
#include "tables/view/TableSnapshot.h"

#include <algorithm>

#include "tables/Table.h"

namespace vorten {

namespace {

// Reads only the field that matches the column's kind and leaves the others at 0 or empty, so
// operator== can compare all fields. An enumerated column keeps its chosen item as an integer. A
// table column's sub-table is captured recursively, and only when the row's object is a
// TGridTable; otherwise SubTable stays null.
TCellSnapshot CaptureCell(const TColumn& column, int row) {
  TCellSnapshot cell;
  switch (column.Kind()) {
    case TColumnKind::Float:
      cell.Float = column.GetFloatValue(row);
      break;
    case TColumnKind::Int:
    case TColumnKind::Enum:
      cell.Int = column.GetIntValue(row);
      break;
    case TColumnKind::String:
      cell.Text = column.GetStringValue(row);
      break;
    case TColumnKind::Table:
      if (auto* sub = dynamic_cast<const TGridTable*>(column.GetObjValue(row)))
        cell.SubTable = std::make_shared<TTableSnapshot>(CaptureTable(*sub));
      break;
  }
  return cell;
}

// Writes only values that differ from the stored ones, so an unchanged cell raises no
// notification. A sub-table is restored into the row's existing sub-table; a null snapshot, or a
// row without a TGridTable, leaves it untouched.
void RestoreCell(TColumn& column, int row, const TCellSnapshot& cell) {
  switch (column.Kind()) {
    case TColumnKind::Float:
      if (column.GetFloatValue(row) != cell.Float) column.SetFloatValue(row, cell.Float);
      break;
    case TColumnKind::Int:
    case TColumnKind::Enum:
      if (column.GetIntValue(row) != cell.Int) column.SetIntValue(row, cell.Int);
      break;
    case TColumnKind::String:
      if (column.GetStringValue(row) != cell.Text) column.SetStringValue(row, cell.Text);
      break;
    case TColumnKind::Table:
      if (cell.SubTable)
        if (auto* sub = dynamic_cast<TGridTable*>(column.GetObjValue(row))) RestoreTable(*sub, *cell.SubTable);
      break;
  }
}

}  // namespace

bool operator==(const TCellSnapshot& a, const TCellSnapshot& b) {
  if (a.Float != b.Float || a.Int != b.Int || a.Text != b.Text) return false;
  // Two null sub-tables are equal, and a null one never equals a present one; only two present
  // ones are compared row by row.
  if (!a.SubTable || !b.SubTable) return !a.SubTable && !b.SubTable;
  return *a.SubTable == *b.SubTable;
}

bool operator==(const TTableSnapshot& a, const TTableSnapshot& b) { return a.Rows == b.Rows; }

std::vector<TRowSnapshot> CaptureRows(const TGridTable& table, int first, int count) {
  std::vector<TRowSnapshot> rows;
  // Out-of-range rows are clamped away: first = -2, count = 5 on a table of 10 rows gives rows 0,
  // 1 and 2.
  for (int row = std::max(first, 0); row < first + count && row < table.RowCount(); ++row) {
    TRowSnapshot cells;
    // Every table column is captured in table order, so RestoreRows pairs cells with columns by
    // index.
    for (int col = 0; col < table.ColCount(); ++col) cells.push_back(CaptureCell(*table.GetColumn(col), row));
    rows.push_back(std::move(cells));
  }
  return rows;
}

TTableSnapshot CaptureTable(const TGridTable& table) { return TTableSnapshot{CaptureRows(table, 0, table.RowCount())}; }

void RestoreRows(TGridTable& table, int first, const std::vector<TRowSnapshot>& rows) {
  const int columns = table.ColCount();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = first + static_cast<int>(i);
    // Rows are never added here; RestoreTable sets the row count before calling this.
    if (row < 0 || row >= table.RowCount()) continue;
    const TRowSnapshot& cells = rows[i];
    // Extra cells of a wider snapshot are dropped; columns beyond a narrower one keep their
    // values.
    const int count = std::min(columns, static_cast<int>(cells.size()));
    // The first column first: an enumerated one chooses the row's sub-table.
    for (int pass = 0; pass < 3; ++pass) {
      for (int col = 0; col < count; ++col) {
        TColumn& column = *table.GetColumn(col);
        const bool isFirst = col == 0;
        const bool isTable = column.Kind() == TColumnKind::Table;
        // Table columns come last, in pass 2, so each sub-table is restored after the first column
        // has chosen its template.
        if ((pass == 0 && isFirst) || (pass == 1 && !isFirst && !isTable) || (pass == 2 && !isFirst && isTable))
          RestoreCell(column, row, cells[static_cast<std::size_t>(col)]);
      }
    }
  }
}

void RestoreTable(TGridTable& table, const TTableSnapshot& snapshot) {
  const int rows = static_cast<int>(snapshot.Rows.size());
  // Row groups are deleted from the end. A group may hold several rows, so the count can fall
  // below the target; the next loop adds groups back. The break ends the loop when a deletion
  // removed nothing.
  while (table.RowCount() > rows) {
    const int before = table.RowCount();
    table.DeleteRowGroup(before - 1);
    if (table.RowCount() >= before) break;
  }
  // A group may add several rows, so the count can end above the snapshot's; those extra rows keep
  // their values.
  while (table.RowCount() < rows) {
    const int before = table.RowCount();
    table.AddRowGroup();
    if (table.RowCount() <= before) break;
  }
  RestoreRows(table, 0, snapshot.Rows);
}

}  // namespace vorten
