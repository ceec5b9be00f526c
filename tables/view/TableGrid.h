// VORTEN table views: the grid of a table window.
//
// TGridTableModel presents a TGridTable to Qt's item views without copying it: one view
// column per visible table column, one view row per table row, the heading lines (with
// their units) as the column headings, row numbers from 1 (all rows of a row group show
// the group's number) as the row headings. Cells of columns with controls (drop-down
// lists, sub-table buttons) show no text: the window places the controls over them.
//
// TTableGrid is the view. It does not store anything itself: every move away from the
// current cell first asks its owner (CanLeave), which stores the cell's text in the table
// and may refuse, so the cursor stays on an entry that cannot be stored. Moves refused
// this way: arrow and page keys (moveCursor), mouse clicks on another cell, Enter. The
// text editor opens on the current cell as soon as the cursor arrives (it is always
// shown) and on any typed key; it never opens on a cell that holds a control. The current
// cell always shows a frame, drawn above its editor or control.
#pragma once

#include <QAbstractTableModel>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

class QLineEdit;

namespace vorten {

class TGridTable;
class TColumn;

class TGridTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TGridTableModel(QObject* parent = nullptr);

  /// Shows a table (nullptr: none, after the window has let go of it).
  void SetTable(TGridTable* table);
  TGridTable* Table() const noexcept { return fTable; }
  /// Reads the table's structure again (visible columns, rows, headings).
  void Rebuild();
  /// A cell of the table changed (table column index, row).
  void CellChanged(int colIndex, int row);

  /// Table column shown in view column `column` (nullptr outside).
  TColumn* ColumnAt(int column) const;
  /// View column of a table column index, -1 when hidden.
  int ViewColumnOf(int colIndex) const;
  /// The table column shown in a view column places controls over its cells.
  bool HasControls(int column) const;
  int HeadingRows() const noexcept { return fHeadingRows; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  TGridTable* fTable = nullptr;
  std::vector<TColumn*> fColumns;  // visible columns, in view order
  int fRows = 0;
  int fHeadingRows = 0;
};

/// Editor of the text cells: a frameless line edit. Storing happens in the window's own
/// commit, so setModelData does nothing; the window's event filter on the editor takes
/// the keys (Enter, Escape, Tab, arrows at the text's ends).
class TCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  std::function<void(QLineEdit*)> OnEditorCreated;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
  bool eventFilter(QObject* object, QEvent* event) override;
};

/// The drop-down placed over a cell of an enumerated column. The arrow, page, Home and End
/// keys move the grid's cursor as in any other column (they never change the choice); the
/// list opens with Alt+Down, Alt+Up, F4 or Space, and the choice changes only when an item
/// of the open list is chosen. Typed letters choose nothing.
class TCellCombo : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TTableGrid : public QTableView {
  Q_OBJECT
public:
  explicit TTableGrid(QWidget* parent = nullptr);

  /// Asked before the cursor leaves the current cell for target; false refuses the move.
  std::function<bool(const QModelIndex& target)> CanLeave;
  /// Enter pressed on the grid (with or without the editor).
  std::function<void()> OnEnter;
  /// The current cell moved (after the move).
  std::function<void(const QModelIndex& current)> OnCurrentMoved;

  /// The line edit open on the current cell, nullptr when none.
  QLineEdit* CurrentEditor() const;
  /// Opens the editor on the current cell when it takes text.
  void OpenEditor();
  /// Moves the cursor to a cell without asking (the window has committed already).
  void PlaceCursor(const QModelIndex& index);
  /// Text of the top-left cell.
  void SetTopLeftText(const QString& text);
  /// Handles a navigation key as if the grid had it (from the editor).
  void NavigationKey(QKeyEvent* event);
  /// Size the window gives the grid (whole columns and rows).
  void SetHintSize(QSize size);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  /// Moving the cursor opens the editor (off while the window rebuilds unseen).
  void SetEditOnMove(bool on);
  /// The frame drawn over the current cell, above its editor or control, whether or not
  /// the grid has the focus.
  QWidget* CurrentFrame() const noexcept { return fFrame; }
  /// Puts the frame over the current cell again (after the cells or controls moved).
  void UpdateCurrentFrame();

protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

private:
  QString fTopLeft;
  QSize fHint;
  QWidget* fCorner = nullptr;
  QWidget* fFrame = nullptr;
  bool fPlacing = false;
};

}  // namespace vorten
