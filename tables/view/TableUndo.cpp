// VORTEN table views: undo and redo of the edits made in a table window.
#include "tables/view/TableUndo.h"

#include "tables/Table.h"

namespace vorten {

// Every undo and redo marks the table changed, even one that returns to the state before the first
// edit.
void TTableCommand::undo() {
  Undo(fTable);
  fTable.SetChanged(true);
}

void TTableCommand::redo() {
  // QUndoStack::push calls redo at once. fDone is true only on that call, so the change already
  // made is not applied a second time.
  if (fDone) {  // pushed after the change was made
    fDone = false;
    return;
  }
  Redo(fTable);
  fTable.SetChanged(true);
}

TRowsEditCommand::TRowsEditCommand(TGridTable& table, int first, std::vector<TRowSnapshot> before,
                                   std::vector<TRowSnapshot> after, const QString& text)
    : TTableCommand(table, text), fFirst(first), fBefore(std::move(before)), fAfter(std::move(after)) {}

void TRowsEditCommand::Undo(TGridTable& table) { RestoreRows(table, fFirst, fBefore); }
void TRowsEditCommand::Redo(TGridTable& table) { RestoreRows(table, fFirst, fAfter); }

TRowsInsertedCommand::TRowsInsertedCommand(TGridTable& table, int row, bool atEnd)
    : TTableCommand(table, atEnd ? QStringLiteral("Add Row") : QStringLiteral("Insert Row")),
      fRow(row),
      fAtEnd(atEnd) {}

// Removes the group at fRow; a row outside the table does nothing.
void TRowsInsertedCommand::Undo(TGridTable& table) {
  if (fRow >= 0 && fRow < table.RowCount()) table.DeleteRowGroup(fRow);
}

// Add appends at the end whatever fRow holds. Insert accepts fRow equal to RowCount.
void TRowsInsertedCommand::Redo(TGridTable& table) {
  if (fAtEnd)
    table.AddRowGroup();
  else if (fRow >= 0 && fRow <= table.RowCount())
    table.InsertRowGroup(fRow);
}

TRowsDeletedCommand::TRowsDeletedCommand(TGridTable& table, int firstRow, std::vector<TRowSnapshot> rows)
    : TTableCommand(table, QStringLiteral("Delete Row")), fFirst(firstRow), fRows(std::move(rows)) {}

void TRowsDeletedCommand::Undo(TGridTable& table) {
  // fFirst equal to RowCount means the deleted group was the last one, so it is appended.
  // RestoreRows then fills only the rows the new group has.
  if (fFirst < 0 || fFirst > table.RowCount()) return;
  if (fFirst == table.RowCount())
    table.AddRowGroup();
  else
    table.InsertRowGroup(fFirst);
  RestoreRows(table, fFirst, fRows);
}

void TRowsDeletedCommand::Redo(TGridTable& table) {
  if (fFirst >= 0 && fFirst < table.RowCount()) table.DeleteRowGroup(fFirst);
}

TTableReplacedCommand::TTableReplacedCommand(TGridTable& table, TTableSnapshot before, TTableSnapshot after,
                                             const QString& text)
    : TTableCommand(table, text), fBefore(std::move(before)), fAfter(std::move(after)) {}

// RestoreTable sets the row count first, then the values.
void TTableReplacedCommand::Undo(TGridTable& table) { RestoreTable(table, fBefore); }
void TTableReplacedCommand::Redo(TGridTable& table) { RestoreTable(table, fAfter); }

}  // namespace vorten
