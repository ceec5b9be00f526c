// VORTEN table views: undo and redo of the edits made in a table window.
//
// Each table window keeps a QUndoStack of the changes made through it: cell entries and
// drop-down choices (the row before and after, sub-table included), the row commands Add,
// Insert and Delete, and the commands that replace many rows at once (file import,
// pastes). Undoing or redoing goes through the table like an edit: the table is marked
// changed and its window follows the table's notifications. A command is pushed after
// the change was made, so its first redo does nothing.
#pragma once

#include <QUndoCommand>
#include <vector>

#include "tables/view/TableSnapshot.h"

namespace vorten {

class TGridTable;

/// Base: the table, and the first redo that is skipped.
class TTableCommand : public QUndoCommand {
public:
  TTableCommand(TGridTable& table, const QString& text) : QUndoCommand(text), fTable(table) {}
  void undo() final;
  void redo() final;

protected:
  virtual void Undo(TGridTable& table) = 0;
  virtual void Redo(TGridTable& table) = 0;

private:
  TGridTable& fTable;
  bool fDone = true;
};

/// Rows first .. first + n - 1 changed their values (a cell entry, a drop-down choice).
class TRowsEditCommand : public TTableCommand {
public:
  TRowsEditCommand(TGridTable& table, int first, std::vector<TRowSnapshot> before, std::vector<TRowSnapshot> after,
                   const QString& text);

protected:
  void Undo(TGridTable& table) override;
  void Redo(TGridTable& table) override;

private:
  int fFirst;
  std::vector<TRowSnapshot> fBefore, fAfter;
};

/// A row group was added at the end or inserted at a row.
class TRowsInsertedCommand : public TTableCommand {
public:
  /// row: where the group went (RowCount before the change for Add).
  TRowsInsertedCommand(TGridTable& table, int row, bool atEnd);

protected:
  void Undo(TGridTable& table) override;
  void Redo(TGridTable& table) override;

private:
  int fRow;
  bool fAtEnd;
};

/// The row group holding row was deleted; its rows are kept to be put back.
class TRowsDeletedCommand : public TTableCommand {
public:
  TRowsDeletedCommand(TGridTable& table, int firstRow, std::vector<TRowSnapshot> rows);

protected:
  void Undo(TGridTable& table) override;
  void Redo(TGridTable& table) override;

private:
  int fFirst;
  std::vector<TRowSnapshot> fRows;
};

/// The whole table changed (import, pastes).
class TTableReplacedCommand : public TTableCommand {
public:
  TTableReplacedCommand(TGridTable& table, TTableSnapshot before, TTableSnapshot after, const QString& text);

protected:
  void Undo(TGridTable& table) override;
  void Redo(TGridTable& table) override;

private:
  TTableSnapshot fBefore, fAfter;
};

}  // namespace vorten
