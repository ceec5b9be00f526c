// VORTEN table views: the table window's contents (TTableForm): leaving a cell, the editor's
// keys and the focus.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QUndoStack>

#include "base/view/FocusGuard.h"
#include "base/view/UiProvider.h"
#include "tables/Table.h"
#include "tables/view/BlockPaste.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableSnapshot.h"
#include "tables/view/TableUndo.h"

namespace vorten {
// ---------------------------------------------------------------------------------------
// Leaving a cell

std::optional<std::string> TTableForm::StoreCurrentCell() {
  if (!fTable) return std::nullopt;
  const QModelIndex current = fGrid->currentIndex();
  TColumn* column = current.isValid() ? fModel->ColumnAt(current.column()) : nullptr;
  const int row = current.row();
  if (!column || row < 0 || row >= column->Count()) return std::nullopt;
  if (column->HasControl()) return std::nullopt;  // those take their input through the controls
  QLineEdit* editor = fGrid->CurrentEditor();
  if (!editor) return std::nullopt;
  const std::string text = editor->text().toStdString();
  if (text == column->GetStringValue(row)) return std::nullopt;
  // A top-depth column also moves the neighbouring layer's bottom: keep the rows around.
  const int first = std::max(row - 1, 0);
  std::vector<TRowSnapshot> before = CaptureRows(*fTable, first, 3);
  try {
    column->SetStringValue(row, text);
  } catch (const EVortenError& e) {
    return "In " + CellPlace(*fTable, *column, row) + ":\r" + e.what();
  }
  std::vector<TRowSnapshot> after = CaptureRows(*fTable, first, 3);
  // Only a value that changed marks the table changed ("2*3" typed over 6 changes nothing).
  if (after != before) {
    fTable->SetChanged(true);
    fUndo->push(new TRowsEditCommand(*fTable, first, std::move(before), std::move(after), QStringLiteral("Entry")));
  }
  // The cell shows the stored value: "2*3" becomes "6".
  editor->setText(QString::fromStdString(column->GetStringValue(row)));
  return std::nullopt;
}

void TTableForm::ShowEntryError(const std::string& message) { ui::Ui().Information(this, ui::MessageText(message)); }

bool TTableForm::CommitCell() {
  if (const auto error = StoreCurrentCell()) {
    ShowEntryError(*error);
    return false;
  }
  return true;
}

bool TTableForm::LeaveCell() {
  if (!fTable) return true;
  if (fRestoring) return false;
  const auto error = StoreCurrentCell();
  if (!error) return true;
  // Checks that the box and the focus coming back would start are not run.
  fRestoring = true;
  BeginFocusRestore(this);
  ShowEntryError(*error);
  ScheduleRestore();
  return false;
}

void TTableForm::ScheduleRestore() {
  QTimer::singleShot(0, this, [this] {
    if (OnBringToFront) OnBringToFront();
    fGrid->OpenEditor();
    QLineEdit* editor = fGrid->CurrentEditor();
    if (editor) {
      editor->setFocus(Qt::OtherFocusReason);
      editor->selectAll();
    } else {
      fGrid->setFocus(Qt::OtherFocusReason);
    }
    fRestoring = false;
    EndFocusRestore(this);
  });
}

bool TTableForm::CloseQuery() { return LeaveCell(); }

void TTableForm::Deactivated() {
  if (!fTable || fModal || FocusRestoringElsewhere(this)) return;
  LeaveCell();
}

bool TTableForm::InsideGrid(const QWidget* widget) const {
  if (!widget) return true;  // the focus went nowhere (a window closing): nothing was left
  if (widget == fGrid || widget == fGrid->viewport()) return true;
  const QLineEdit* editor = fGrid->CurrentEditor();
  return editor && widget == editor;
}

void TTableForm::GridExit(QWidget* now) {
  if (!fTable || fModal || InsideGrid(now) || FocusRestoringElsewhere(this)) return;
  LeaveCell();
}

void TTableForm::FocusOutOfGrid(bool forward) {
  QWidget* candidate = forward ? fGrid->nextInFocusChain() : fGrid->previousInFocusChain();
  for (int guard = 0; candidate && candidate != fGrid && guard < 1000; ++guard) {
    if (isAncestorOf(candidate) && !fGrid->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus) &&
        candidate->isVisibleTo(this) && candidate->isEnabled()) {
      candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
    candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
  }
}

void TTableForm::OnEditorCreated(QLineEdit* editor) { editor->installEventFilter(this); }

bool TTableForm::EditorKey(QLineEdit* editor, QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      ui::Guarded(this, [this] { EnterPressed(); });
      return true;
    case Qt::Key_Escape: {
      // Back to the stored value.
      const QModelIndex current = fGrid->currentIndex();
      editor->setText(current.data(Qt::EditRole).toString());
      editor->selectAll();
      return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      FocusOutOfGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      fGrid->NavigationKey(event);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Left and Right move the caret; at the ends of the text, or while the whole text is
      // selected (nothing typed yet), they move to the next cell.
      if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return false;
      const bool whole = editor->hasSelectedText() && editor->selectedText() == editor->text();
      const bool atEnd = !editor->hasSelectedText() &&
                         (event->key() == Qt::Key_Left ? editor->cursorPosition() == 0
                                                       : editor->cursorPosition() == editor->text().size());
      if (whole || atEnd) {
        fGrid->NavigationKey(event);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

bool TTableForm::EditorShortcut(QLineEdit* editor, QKeyEvent* event) {
  // The line edit keeps Ctrl+Z, Ctrl+Y and Ctrl+V while it has something of its own to do;
  // otherwise they go to the window (undo of the table, paste of a block of numbers).
  const bool tableUndo = event->matches(QKeySequence::Undo) && !editor->isUndoAvailable();
  const bool tableRedo = (event->matches(QKeySequence::Redo) ||
                          (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) &&
                         !editor->isRedoAvailable();
  const bool block = event->matches(QKeySequence::Paste) && IsBlock(QGuiApplication::clipboard()->text().toStdString());
  if (tableUndo || tableRedo || block) {
    event->ignore();
    return true;
  }
  return false;
}

bool TTableForm::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QLineEdit*>(object);
  if (editor && editor->parentWidget() == fGrid->viewport()) {
    if (event->type() == QEvent::KeyPress) return EditorKey(editor, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::ShortcutOverride) return EditorShortcut(editor, static_cast<QKeyEvent*>(event));
  }
  if ((editor && editor->parentWidget() == fGrid->viewport()) || object == fGrid) {
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Switching to another application or opening a menu is not leaving the cell.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        QWidget* now = QApplication::focusWidget();
        ui::Guarded(this, [&] { GridExit(now); });
      }
    } else if (event->type() == QEvent::FocusIn && object == fGrid && fTable) {
      // The grid's focus belongs to the editor of its current cell, which is always shown.
      fGrid->OpenEditor();
      if (QLineEdit* current = fGrid->CurrentEditor()) current->setFocus(static_cast<QFocusEvent*>(event)->reason());
    }
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget && widget->property(kControlProperty).isValid()) {
    const int k = widget->property(kViewColumnProperty).toInt();
    const int j = widget->property(kControlProperty).toInt();
    if (event->type() == QEvent::FocusIn) {
      if (TColumn* column = fModel->ColumnAt(k)) ui::Guarded(this, [&] { ControlFocused(column, j); });
    } else if (event->type() == QEvent::Wheel && !widget->hasFocus()) {
      // The wheel scrolls the grid; it changes a drop-down only when the list has the focus.
      QCoreApplication::sendEvent(fGrid->viewport(), event);
      return true;
    }
  }
  return QWidget::eventFilter(object, event);
}

void TTableForm::OnCurrentMoved() {
  const QModelIndex current = fGrid->currentIndex();
  if (!current.isValid() || !fModel->HasControls(current.column())) return;
  const QWidget* focus = QApplication::focusWidget();
  if (!focus || (focus != fGrid && !fGrid->isAncestorOf(focus))) return;
  // The cursor came into a column of controls from the keyboard: the control takes over.
  if (QWidget* control = ControlAt(current.column(), current.row())) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace vorten
