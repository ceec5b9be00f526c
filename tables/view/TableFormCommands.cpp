// VORTEN table views: the table window's contents (TTableForm): the controls over cells and the
// commands (row commands, undo and redo, pastes).
#include <QLineEdit>
#include <QUndoStack>

#include "base/view/UiProvider.h"
#include "tables/Table.h"
#include "tables/view/BlockPaste.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableSnapshot.h"
#include "tables/view/TableUndo.h"

namespace vorten {
// ---------------------------------------------------------------------------------------
// Controls over cells

void TTableForm::ControlFocused(TColumn* column, int controlIndex) {
  if (!fTable || fTable->IndexOf(column) < 0 || controlIndex >= column->ControlCount()) return;
  column->ControlEntered(controlIndex);  // the table moves the grid cursor to the control's cell
}

// Runs under ui::Guarded: it first makes the control's cell current, then applies the item, and
// records an undo step only when the column's integer value for that row actually changed.
void TTableForm::ComboActivated(TColumn* column, int controlIndex, int item) {
  ui::Guarded(this, [&] {
    if (!fTable || fTable->IndexOf(column) < 0 || controlIndex >= column->ControlCount()) return;
    const int row = column->GetControl(controlIndex).Row;
    const int viewColumn = fModel->ViewColumnOf(fTable->IndexOf(column));
    if (fGrid->currentIndex() != fModel->index(row, viewColumn)) {
      // The cell being left refused its entry: the choice does not count.
      MoveCursorTo(fTable->IndexOf(column), row);
      // If the cursor still is not on the control's cell after MoveCursorTo, SyncControls(row) is
      // called and the choice is dropped without touching the column.
      if (fGrid->currentIndex() != fModel->index(row, viewColumn)) {
        SyncControls(row);
        return;
      }
    }
    // The row is captured before ComboChanged, so the undo step holds the state from before the
    // choice; `was` lets a repeated pick of the same item push nothing.
    std::vector<TRowSnapshot> before = CaptureRows(*fTable, row, 1);
    const int was = column->GetIntValue(row);
    column->ComboChanged(controlIndex, item);
    // Only a changed value marks the table changed and pushes a one-row step named "Choice";
    // picking the item already shown does neither.
    if (fTable && column->GetIntValue(row) != was) {
      fTable->SetChanged(true);
      fUndo->push(new TRowsEditCommand(*fTable, row, std::move(before), CaptureRows(*fTable, row, 1),
                                       QStringLiteral("Choice")));
    }
    // SyncControls runs whether or not the value changed.
    SyncControls(row);
  });
}

// Unlike ComboActivated, the cursor is always moved to the control's cell first; if the cell being
// left refused its entry, the click is dropped, and no undo step is recorded here.
void TTableForm::ButtonClicked(TColumn* column, int controlIndex) {
  ui::Guarded(this, [&] {
    if (!fTable || fTable->IndexOf(column) < 0 || controlIndex >= column->ControlCount()) return;
    const int row = column->GetControl(controlIndex).Row;
    MoveCursorTo(fTable->IndexOf(column), row);
    const int viewColumn = fModel->ViewColumnOf(fTable->IndexOf(column));
    if (fGrid->currentIndex() != fModel->index(row, viewColumn)) return;  // the cell left refused
    column->ButtonClicked(controlIndex);
  });
}

// ---------------------------------------------------------------------------------------
// Commands

int TTableForm::CurrentDataRow() const {
  const QModelIndex current = fGrid->currentIndex();
  // Gives -1 when there is no current cell or the grid row lies past the table's rows; with a
  // table of 4 rows, a cursor on grid row 4 gives -1.
  return current.isValid() && fTable && current.row() < fTable->RowCount() ? current.row() : -1;
}

// Enter moves down one row; from the last row it wraps to row 0 of the next column, and from the
// last column to column 0. With 3 rows and 2 columns, (2,1) goes to (0,0).
void TTableForm::EnterPressed() {
  if (!fTable) return;
  const int rows = fModel->rowCount();
  const int columns = fModel->columnCount();
  if (rows == 0 || columns == 0) return;
  const QModelIndex current = fGrid->currentIndex();
  // With no current cell the move starts from (0,0), so Enter lands on (1,0) when there are at
  // least 2 rows.
  int row = current.isValid() ? current.row() : 0;
  int column = current.isValid() ? current.column() : 0;
  if (row + 1 < rows) {
    ++row;
  } else {
    row = 0;
    column = column + 1 < columns ? column + 1 : 0;
  }
  // The target is computed first, but the cursor moves only if the current cell's entry is stored;
  // a refused entry keeps the cursor where it is.
  if (!LeaveCell()) return;
  const QModelIndex target = fModel->index(row, column);
  fGrid->PlaceCursor(target);
  fGrid->scrollTo(target);
  // A text column gets its editor opened and focused; a column of controls gives the focus to the
  // control on that cell instead.
  if (!fModel->HasControls(column)) {
    fGrid->OpenEditor();
    if (QLineEdit* editor = fGrid->CurrentEditor()) editor->setFocus(Qt::OtherFocusReason);
  } else if (QWidget* control = ControlAt(column, row)) {
    control->setFocus(Qt::OtherFocusReason);
  }
}

void TTableForm::AddRow() {
  if (!fTable || !LeaveCell()) return;
  const int before = fTable->RowCount();
  const bool allShown = fRowsVisible >= before;
  // If every row was shown, the shown count grows by one row group, capped at MaxRowsVisible: with
  // 10 of 10 shown, a group of 2 and a maximum of 11, fRowsVisible becomes 11.
  if (allShown) fRowsWanted = fRowsVisible = std::min(fRowsVisible + fTable->RowGroup(), MaxRowsVisible());
  // fSuspendRebuild holds grid rebuilds during AddRowGroup; on an exception the flag is cleared,
  // the table is marked changed and the grid is rebuilt before the exception goes on.
  fSuspendRebuild = true;
  try {
    fTable->AddRowGroup();
  } catch (...) {
    fSuspendRebuild = false;
    fTable->SetChanged(true);
    RebuildGrid();
    throw;
  }
  fSuspendRebuild = false;
  fTable->SetChanged(true);
  // The column is read before RebuildGrid; std::max turns the -1 of an invalid index into column
  // 0.
  const int column = std::max(fGrid->currentIndex().column(), 0);
  RebuildGrid();
  // A step is pushed only if rows were really added; the new rows start at the old count `before`.
  if (fTable->RowCount() > before) {
    fUndo->push(new TRowsInsertedCommand(*fTable, before, true));
    // The new rows are shown, with the cursor in the first of them.
    const QModelIndex target = fModel->index(before, column);
    fGrid->PlaceCursor(target);
    fGrid->scrollTo(target, QAbstractItemView::PositionAtBottom);
  }
}

// Unlike AddRow, there is no suspended rebuild around InsertRowGroup; with no data row under the
// cursor, the command throws kGridRowMessage.
void TTableForm::InsertRow() {
  if (!fTable) return;
  const int row = CurrentDataRow();
  if (row < 0) throw EVortenError(kGridRowMessage);
  if (!LeaveCell()) return;
  fTable->SetChanged(true);
  const int before = fTable->RowCount();
  if (fRowsVisible >= before)
    fRowsWanted = fRowsVisible = std::min(fRowsVisible + fTable->RowGroup(), MaxRowsVisible());
  fTable->InsertRowGroup(row);
  if (fTable->RowCount() > before) {
    const int group = fTable->RowGroup();
    // The undo step starts at the first row of the cursor's group: with a group of 3 and row 7,
    // 3*(7/3) = 6.
    fUndo->push(new TRowsInsertedCommand(*fTable, group * (row / group), false));
  }
}

void TTableForm::DeleteRow() {
  if (!fTable) return;
  const int row = CurrentDataRow();
  if (row < 0) throw EVortenError(kGridRowMessage);
  if (!LeaveCell()) return;
  fTable->SetChanged(true);
  const int group = fTable->RowGroup();
  const int first = group * (row / group);
  // The whole group is captured before deletion so that undo can put it back; with a group of 2
  // and row 5, rows 4 and 5 are captured.
  std::vector<TRowSnapshot> rows = CaptureRows(*fTable, first, group);
  const int before = fTable->RowCount();
  fTable->DeleteRowGroup(row);
  // A step is pushed only if the row count dropped.
  if (fTable->RowCount() < before) fUndo->push(new TRowsDeletedCommand(*fTable, first, std::move(rows)));
}

void TTableForm::Undo() {
  // The cheap checks come first, so with nothing to undo the cell is not stored; a refused entry
  // blocks the undo.
  if (!fTable || !fUndo->canUndo() || !LeaveCell()) return;
  fUndo->undo();
}

void TTableForm::Redo() {
  if (!fTable || !fUndo->canRedo() || !LeaveCell()) return;
  fUndo->redo();
}

// Snapshots the whole table, runs change with rebuilds suspended, rebuilds once, then pushes a
// single step named by name. On an exception, what change did is still rebuilt and recorded before
// the exception is rethrown.
void TTableForm::ReplaceRows(const QString& name, const std::function<void()>& change) {
  TTableSnapshot before = CaptureTable(*fTable);
  // allShown is taken before change, so the rows it adds are shown only if all rows were shown
  // before.
  const bool allShown = fRowsVisible >= fTable->RowCount();
  const auto record = [&] {
    if (!fTable) return;
    // Rows come as by the Add command: shown while there is room.
    if (allShown && fRowsVisible < std::min(fTable->RowCount(), MaxRowsVisible())) {
      // With 8 of 8 rows shown, a change bringing the table to 12 rows and a maximum of 10,
      // fRowsVisible becomes 10 and the window is laid out again.
      fRowsWanted = fRowsVisible = std::min(fTable->RowCount(), MaxRowsVisible());
      LayoutWindow();
    }
    TTableSnapshot after = CaptureTable(*fTable);
    if (after == before) return;  // refused whole, or nothing changed: no step to undo
    fUndo->push(new TTableReplacedCommand(*fTable, std::move(before), std::move(after), name));
  };
  // One rebuild of the grid at the end, not one per row the change adds or deletes.
  fSuspendRebuild = true;
  try {
    change();
  } catch (...) {
    fSuspendRebuild = false;
    RebuildGrid();
    record();
    throw;
  }
  fSuspendRebuild = false;
  RebuildGrid();
  record();
}

void TTableForm::PasteBlock(const QString& text) {
  if (!fTable) return;
  const std::string block = text.toStdString();
  const QModelIndex current = fGrid->currentIndex();
  const bool onControl = current.isValid() && fModel->HasControls(current.column());
  // A line of text without tabs on a drop-down's cell is one cell: an item's name.
  const bool oneCell = onControl && !text.trimmed().contains(QLatin1Char('\n')) &&
                       !text.trimmed().contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\t'));
  // "Wide" on a drop-down cell is one cell; text with a tab or several lines is pasted as a block
  // only if IsBlock accepts it. Anything else goes to the open editor's own paste.
  if (!oneCell && !IsBlock(block)) {
    if (QLineEdit* editor = fGrid->CurrentEditor()) editor->paste();
    return;
  }
  // A paste needs a current cell whose entry can be stored; the whole paste is then one undo step
  // named "Paste".
  if (!current.isValid() || !LeaveCell()) return;
  ReplaceRows(QStringLiteral("Paste"), [&] {
    if (oneCell)
      PasteCellAt(*fTable, current.row(), current.column(), block);
    else
      PasteBlockAt(*fTable, current.row(), current.column(), block);
  });
}

}  // namespace vorten
