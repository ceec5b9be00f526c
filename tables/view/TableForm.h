// VORTEN table views: the table window's contents (TTableForm).
//
// One form edits one TGridTable: the grid (TableGrid.h) with the headings, row numbers
// and the top-left text, the drop-down lists and buttons that the columns' control
// descriptions ask for over their cells, the row commands Add, Insert and Delete, the
// table's comments and help picture below. The window host (TableWindowHost.h) puts the
// form into an MDI child window, a modal dialog or an embedding widget.
//
// Leaving a cell stores its text: every way of leaving (arrow keys, a click on another
// cell, Enter, the focus leaving the grid, another window becoming active, closing, a row
// command) first runs LeaveCell, which stores the text through the column and, when the
// column refuses it, shows the message and keeps the cursor and the focus on the entry.
// While the focus is being brought back no further check runs, so a box raised while the
// focus moves is shown once, and two windows that both hold a bad entry do not pull the
// focus to and fro.
//
// The form reaches its table until the table lets go of the window (Detach); after that
// it does nothing but wait for its host to delete it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QUndoStack;
class QVBoxLayout;
class QAction;

namespace vorten {

class TGridTable;
class TColumn;
class TGridTableModel;
class TTableGrid;
class TCellDelegate;
struct TGridGeometry;
struct TSizeCandidate;

/// "Grid.Row not in valid range": Insert or Delete without a current data row.
inline constexpr const char* kGridRowMessage = "Grid.Row not in valid range";

class TTableForm : public QWidget {
  Q_OBJECT
public:
  explicit TTableForm(TGridTable& table, QWidget* parent = nullptr);
  ~TTableForm() override;
  /// The forms that edit a table now, in opening order.
  static std::vector<TTableForm*> OpenForms();

  /// Opening: rows visible, the table's notifications and controls, the grid.
  void Open();
  /// Lays the form out as it would open (every column, the rows a window shows at first)
  /// without opening it: the table is only read, for the size of its window.
  void Measure();
  /// The keyboard goes to the current cell: its editor (the text selected, so typing
  /// replaces it) or its control.
  void FocusCurrentCell();
  /// The table lets go of the window: forget it.
  void Detach();
  TGridTable* Table() const noexcept { return fTable; }

  void SetModal(bool modal) { fModal = modal; }
  bool IsModal() const noexcept { return fModal; }
  /// What the host does to fit the form, and to bring its window to the front.
  std::function<void()> OnLayoutChanged;
  std::function<void()> OnBringToFront;
  std::function<void(const QString&)> OnTitle;

  // Notifications of the table
  void CellChanged(int colIndex, int row);
  void MajorChange();
  void Retitle();
  void MoveCursorTo(int colIndex, int row);
  void PictureChanged();

  // Leaving
  /// Stores the current cell's text; false (after the message) when it cannot be stored.
  bool CommitCell();
  /// CommitCell for a move away from the cell; false refuses the move (the focus comes
  /// back to the entry). While the focus is coming back it refuses without a message.
  bool LeaveCell();
  /// The window may close.
  bool CloseQuery();
  /// Another window became active.
  void Deactivated();

  // Commands
  void AddRow();
  void InsertRow();
  void DeleteRow();
  void Undo();
  void Redo();
  /// Pastes a block of numbers at the cursor (see BlockPaste.h).
  void PasteBlock(const QString& text);
  /// Enter: the next row; after the last row the first row of the next column.
  void EnterPressed();

  // Geometry (window snapping)
  /// The grid as it is now, in the form's terms (the host adds its frame).
  TGridGeometry GridGeometry() const;
  /// Shows the columns and rows of a chosen size.
  void ApplySize(const TSizeCandidate& candidate);
  /// Shows fewer columns (a horizontal scroll bar) or rows, down to one of each.
  void ShowAtMost(int columns, int rows);
  int RowsVisible() const noexcept { return fRowsVisible; }
  int ColumnsVisible() const noexcept { return fColumnsVisible; }

  TTableGrid* Grid() const noexcept { return fGrid; }
  TGridTableModel* Model() const noexcept { return fModel; }
  QUndoStack* UndoStack() const noexcept { return fUndo; }
  QPushButton* AddButton() const noexcept { return fBtnAdd; }
  QPushButton* InsertButton() const noexcept { return fBtnIns; }
  QPushButton* DeleteButton() const noexcept { return fBtnDel; }
  QLabel* CommentsLabel() const noexcept { return fComments; }
  /// The control placed over a cell (view column, row), nullptr when none.
  QWidget* ControlAt(int viewColumn, int row) const;
  /// The margin m: the screen's pixels per inch divided by 20.
  int Margin() const noexcept { return fMargin; }

protected:
  /// Most rows the window shows at its opening and after Add and Insert.
  virtual int MaxRowsVisible() const { return 10; }
  /// The table's values changed (cells or rows).
  virtual void ValuesChanged() {}
  /// Width the content besides the grid needs (buttons, chart, file controls, comments).
  virtual int ContentWidth() const;
  QVBoxLayout* FormLayout() const noexcept { return fLayout; }
  /// Index in the form layout right after the row buttons.
  int IndexAfterButtons() const;
  /// Runs a change of many rows (an import, a paste) as one undoable command; an error of
  /// the change propagates after the rows it changed were recorded.
  void ReplaceRows(const QString& name, const std::function<void()>& change);
  bool eventFilter(QObject* object, QEvent* event) override;

private:
  // Properties of a control widget: its view column and its index among the column's controls.
  static constexpr const char* kViewColumnProperty = "vortenViewColumn";
  static constexpr const char* kControlProperty = "vortenControl";

  void RebuildGrid();
  /// Sizes the grid to show ColumnsVisible whole columns and RowsVisible whole rows;
  /// fitHost: the host then takes the form's size.
  void LayoutWindow(bool fitHost = true);
  void ComputeMetrics();
  void CreateControls();
  void SyncControls(int row);
  void UpdateButtons();
  void ScheduleRestore();
  std::optional<std::string> StoreCurrentCell();
  void ShowEntryError(const std::string& message);
  void OnEditorCreated(QLineEdit* editor);
  bool EditorKey(QLineEdit* editor, QKeyEvent* event);
  bool EditorShortcut(QLineEdit* editor, QKeyEvent* event);
  void OnCurrentMoved();
  void GridExit(QWidget* now);
  bool InsideGrid(const QWidget* widget) const;
  void FocusOutOfGrid(bool forward);
  void ComboActivated(TColumn* column, int controlIndex, int item);
  void ButtonClicked(TColumn* column, int controlIndex);
  void ControlFocused(TColumn* column, int controlIndex);
  int CurrentDataRow() const;
  int FirstScrolledColumn() const;
  int FirstScrolledRow() const;
  void ScrollTo(int firstColumn, int firstRow);

  TGridTable* fTable;
  TGridTableModel* fModel;
  TTableGrid* fGrid;
  TCellDelegate* fDelegate;
  QUndoStack* fUndo;
  QVBoxLayout* fLayout;
  QHBoxLayout* fButtonRow;
  QPushButton* fBtnAdd;
  QPushButton* fBtnIns;
  QPushButton* fBtnDel;
  QLabel* fComments;
  QLabel* fHelpImage;
  QAction* fPasteAction;

  int fMargin = 4;
  int fRowsVisible = 0;
  int fRowsWanted = 0;  // the rows the window is sized for while the table has as many
  int fColumnsVisible = 0;
  int fRowHeight = 0;
  int fHeaderHeight = 0;
  int fRowHeaderWidth = 0;
  std::vector<int> fColumnWidths;
  std::vector<std::vector<QPointer<QWidget>>> fControls;  // per view column, per control

  bool fModal = false;
  bool fRestoring = false;
  bool fLayingOut = false;
  bool fSuspendRebuild = false;
  bool fRebuildPending = false;
};

}  // namespace vorten
