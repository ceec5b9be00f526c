// VORTEN views: the table window's contents (TTableForm).
#include "tables/view/TableForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "tables/Table.h"
#include "tables/view/BlockPaste.h"
#include "tables/view/FocusGuard.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableSnapshot.h"
#include "tables/view/TableUndo.h"
#include "tables/view/UiProvider.h"
#include "tables/view/WindowSizing.h"

namespace vorten {

namespace {

std::vector<TTableForm*>& Forms() {
  static std::vector<TTableForm*> forms;
  return forms;
}

const char* const kViewColumnProperty = "vortenViewColumn";
const char* const kControlProperty = "vortenControl";

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TTableForm::TTableForm(TGridTable& table, QWidget* parent)
    : QWidget(parent),
      fTable(&table),
      fModel(new TGridTableModel(this)),
      fGrid(new TTableGrid(this)),
      fDelegate(new TCellDelegate(this)),
      fUndo(new QUndoStack(this)),
      fLayout(new QVBoxLayout(this)),
      fButtonRow(new QHBoxLayout),
      fBtnAdd(new QPushButton(QStringLiteral("&Add Row"), this)),
      fBtnIns(new QPushButton(QStringLiteral("&Insert Row"), this)),
      fBtnDel(new QPushButton(QStringLiteral("&Delete Row"), this)),
      fComments(new QLabel(this)),
      fHelpImage(new QLabel(this)),
      fPasteAction(new QAction(this)) {
  fMargin = std::max(logicalDpiX() / 20, 4);
  fGrid->setObjectName(QStringLiteral("Grid"));
  fBtnAdd->setObjectName(QStringLiteral("BtnAdd"));
  fBtnIns->setObjectName(QStringLiteral("BtnIns"));
  fBtnDel->setObjectName(QStringLiteral("BtnDel"));
  fComments->setObjectName(QStringLiteral("lblComments"));
  fHelpImage->setObjectName(QStringLiteral("imgHelp"));

  fLayout->setContentsMargins(fMargin, fMargin, fMargin, fMargin);
  fLayout->setSpacing(fMargin);
  fLayout->addWidget(fGrid, 0, Qt::AlignLeft | Qt::AlignTop);
  fButtonRow->setSpacing(fMargin);
  for (QPushButton* b : {fBtnAdd, fBtnIns, fBtnDel}) {
    b->setAutoDefault(false);
    fButtonRow->addWidget(b);
  }
  fButtonRow->addStretch(1);
  fLayout->addLayout(fButtonRow);
  fComments->setTextFormat(Qt::PlainText);
  fLayout->addWidget(fComments, 0, Qt::AlignLeft);
  fLayout->addWidget(fHelpImage, 0, Qt::AlignLeft);
  fLayout->addStretch(1);

  fGrid->setModel(fModel);
  fGrid->setItemDelegate(fDelegate);
  fGrid->installEventFilter(this);
  fDelegate->OnEditorCreated = [this](QLineEdit* editor) { OnEditorCreated(editor); };
  fGrid->CanLeave = [this](const QModelIndex&) { return LeaveCell(); };
  fGrid->OnEnter = [this] { EnterPressed(); };
  fGrid->OnCurrentMoved = [this](const QModelIndex&) { OnCurrentMoved(); };
  connect(fGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (!fLayingOut) LayoutWindow();
  });

  connect(fBtnAdd, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { AddRow(); }); });
  connect(fBtnIns, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { InsertRow(); }); });
  connect(fBtnDel, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { DeleteRow(); }); });

  auto* undo = new QAction(QStringLiteral("&Undo"), this);
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  auto* redo = new QAction(QStringLiteral("&Redo"), this);
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  fPasteAction->setText(QStringLiteral("&Paste Rows at Cursor"));
  fPasteAction->setShortcuts(QKeySequence::Paste);
  for (QAction* a : {undo, redo, fPasteAction}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(undo, &QAction::triggered, this, [this] { ui::Guarded(this, [this] { Undo(); }); });
  connect(redo, &QAction::triggered, this, [this] { ui::Guarded(this, [this] { Redo(); }); });
  connect(fPasteAction, &QAction::triggered, this, [this] {
    ui::Guarded(this, [this] { PasteBlock(QGuiApplication::clipboard()->text()); });
  });
}

TTableForm::~TTableForm() {
  EndFocusRestore(this);
  std::erase(Forms(), this);
}

std::vector<TTableForm*> TTableForm::OpenForms() { return Forms(); }

// ---------------------------------------------------------------------------------------
// Opening and the table's notifications

void TTableForm::Open() {
  if (!fTable) return;
  Forms().push_back(this);
  fRowsVisible = std::min(fTable->RowCount(), MaxRowsVisible());
  fColumnsVisible = fTable->VisibleColCount();
  Retitle();
  fGrid->SetTopLeftText(Text(fTable->TopLeft()));
  PictureChanged();
  fTable->AttachWindow();
  RebuildGrid();
  if (fModel->rowCount() > 0 && fModel->columnCount() > 0) {
    fGrid->SetEditOnMove(false);
    fGrid->PlaceCursor(fModel->index(0, 0));
    fGrid->SetEditOnMove(true);
  }
}

void TTableForm::Detach() {
  fTable = nullptr;
  std::erase(Forms(), this);
  fUndo->clear();
  fModel->SetTable(nullptr);
  fRestoring = false;
  EndFocusRestore(this);
}

void TTableForm::CellChanged(int colIndex, int row) {
  if (!fTable) return;
  if (row >= fModel->rowCount() || fModel->rowCount() != fTable->RowCount()) {
    // Rows came or went without a structure notification: read the table again soon.
    if (!fRebuildPending) {
      fRebuildPending = true;
      QTimer::singleShot(0, this, [this] {
        if (fRebuildPending) RebuildGrid();
      });
    }
    return;
  }
  fModel->CellChanged(colIndex, row);
  SyncControls(row);
  ValuesChanged();
}

void TTableForm::MajorChange() {
  if (fSuspendRebuild) return;
  RebuildGrid();
}

void TTableForm::Retitle() {
  if (fTable && OnTitle) OnTitle(Text(fTable->WindowCaption()));
}

void TTableForm::MoveCursorTo(int colIndex, int row) {
  if (!fTable) return;
  const int column = fModel->ViewColumnOf(colIndex);
  const QModelIndex target = fModel->index(row, column);
  if (!target.isValid() || target == fGrid->currentIndex()) return;
  if (!LeaveCell()) return;
  fGrid->PlaceCursor(target);
}

void TTableForm::PictureChanged() {
  if (!fTable) return;
  QPixmap picture;
  const std::string& bytes = fTable->HelpPicture();
  if (!bytes.empty())
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
  fHelpImage->setPixmap(picture);
  fHelpImage->setVisible(!picture.isNull());
  if (fModel->Table()) LayoutWindow();
}

// ---------------------------------------------------------------------------------------
// The grid: rebuilding and laying out

void TTableForm::RebuildGrid() {
  if (!fTable) return;
  fRebuildPending = false;
  const QModelIndex current = fGrid->currentIndex();
  const int currentRow = current.isValid() ? current.row() : 0;
  const int currentColumn = current.isValid() ? current.column() : 0;
  const QWidget* focus = QApplication::focusWidget();
  const bool hadFocus = focus && (InsideGrid(focus) || fGrid->isAncestorOf(focus));
  const int firstRow = FirstScrolledRow();
  const int firstColumn = FirstScrolledColumn();

  const int columns = fTable->VisibleColCount();
  const int rows = fTable->RowCount();
  fColumnsVisible = std::clamp(fColumnsVisible, std::min(1, columns), columns);
  fRowsVisible = std::min(fRowsVisible, rows);

  fGrid->SetEditOnMove(false);
  fModel->SetTable(fTable);
  ComputeMetrics();
  CreateControls();
  UpdateButtons();
  if (rows > 0 && columns > 0)
    fGrid->PlaceCursor(fModel->index(std::clamp(currentRow, 0, rows - 1), std::clamp(currentColumn, 0, columns - 1)));
  fGrid->SetEditOnMove(true);
  LayoutWindow();
  ScrollTo(firstColumn, firstRow);
  if (hadFocus) {
    fGrid->OpenEditor();
    OnCurrentMoved();
    if (QWidget* editor = fGrid->CurrentEditor()) editor->setFocus();
    else if (!QApplication::focusWidget() || !fGrid->isAncestorOf(QApplication::focusWidget())) fGrid->setFocus();
  }
  ValuesChanged();
}

void TTableForm::ComputeMetrics() {
  const int ppi = logicalDpiX();
  QHeaderView* header = fGrid->horizontalHeader();
  const QFontMetrics headerMetrics(header->font());
  const int headerMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const TTextWidth textWidth = [&](const std::string& s) { return headerMetrics.horizontalAdvance(Text(s)); };

  fColumnWidths.clear();
  bool controls = false;
  for (int k = 0; k < fModel->columnCount(); ++k) {
    const TColumn* column = fModel->ColumnAt(k);
    controls = controls || column->HasControl();
    const int width = std::max(column->GetMinWidth(ppi, textWidth) + 2 * headerMargin, header->sectionSizeHint(k));
    fColumnWidths.push_back(width);
    header->resizeSection(k, width);
  }
  fHeaderHeight = header->sizeHint().height();
  header->setFixedHeight(fHeaderHeight);

  // Row numbers and the top-left text share the first column.
  QHeaderView* rowHeader = fGrid->verticalHeader();
  const QFontMetrics rowMetrics(rowHeader->font());
  fRowHeaderWidth = std::max({headerMetrics.horizontalAdvance(Text(fTable->TopLeft() + "  ")) + 2 * headerMargin,
                              ppi / 3, rowMetrics.horizontalAdvance(QStringLiteral("000")) + 2 * headerMargin});
  rowHeader->setFixedWidth(fRowHeaderWidth);

  fRowHeight = fontMetrics().height() + 8;
  if (controls) {
    QComboBox probeCombo;
    QPushButton probeButton;
    probeCombo.setFont(fGrid->font());
    probeButton.setFont(fGrid->font());
    // A control fills its cell, which is a row less the grid line.
    fRowHeight = std::max({fRowHeight, probeCombo.sizeHint().height() + 1, probeButton.sizeHint().height() + 1});
  }
  rowHeader->setMinimumSectionSize(1);
  rowHeader->setDefaultSectionSize(fRowHeight);
}

void TTableForm::LayoutWindow(bool fitHost) {
  if (!fTable || fLayingOut) return;
  fLayingOut = true;
  const int columns = static_cast<int>(fColumnWidths.size());
  const int rows = fTable->RowCount();
  fColumnsVisible = std::clamp(fColumnsVisible, std::min(1, columns), columns);
  const int first = std::clamp(FirstScrolledColumn(), 0, std::max(columns - 1, 0));
  int shown = 0;
  for (int k = first; k < first + fColumnsVisible && k < columns; ++k) shown += fColumnWidths[static_cast<std::size_t>(k)];
  const bool vScroll = fRowsVisible < rows;
  const bool hScroll = fColumnsVisible < columns;
  const int frame = fGrid->frameWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid);
  fGrid->setVerticalScrollBarPolicy(vScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  fGrid->setHorizontalScrollBarPolicy(hScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  fGrid->SetHintSize(QSize(2 * frame + fRowHeaderWidth + shown + (vScroll ? bar : 0),
                           2 * frame + fHeaderHeight + fRowsVisible * fRowHeight + (hScroll ? bar : 0)));
  fLayout->invalidate();
  fLayout->activate();
  fLayingOut = false;
  if (fitHost && OnLayoutChanged) OnLayoutChanged();
  if (fTable && fTable->OnResize) fTable->OnResize();
}

void TTableForm::CreateControls() {
  fControls.assign(static_cast<std::size_t>(fModel->columnCount()), {});
  const void* parent = fTable->ColControlParent();
  const int rows = fTable->RowCount();
  if (!parent || rows <= 0) return;
  for (int k = 0; k < fModel->columnCount(); ++k) {
    TColumn* column = fModel->ColumnAt(k);
    if (!column->HasControl()) continue;
    column->AllocateControls(parent, 0, rows);
    for (int j = 0; j < column->ControlCount(); ++j) {
      const TColumnControl& control = column->GetControl(j);
      QWidget* widget;
      if (control.Kind == TControlKind::DropDown) {
        auto* combo = new QComboBox;
        for (const std::string& item : control.Items) combo->addItem(Text(item));
        combo->setMaxVisibleItems(control.DropDownCount);
        combo->setCurrentIndex(control.ItemIndex);
        connect(combo, &QComboBox::activated, this, [this, column, j](int item) { ComboActivated(column, j, item); });
        widget = combo;
      } else {
        auto* button = new QPushButton(Text(control.Caption));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, column, j] { ButtonClicked(column, j); });
        widget = button;
      }
      // Reached by the arrow keys and the mouse; Tab goes from the grid to the row commands.
      widget->setFocusPolicy(Qt::ClickFocus);
      widget->setAutoFillBackground(true);
      widget->setProperty(kViewColumnProperty, k);
      widget->setProperty(kControlProperty, j);
      widget->installEventFilter(this);
      column->SetControlHidden(j, false);
      fGrid->setIndexWidget(fModel->index(control.Row, k), widget);
      fControls[static_cast<std::size_t>(k)].push_back(widget);
    }
  }
}

void TTableForm::SyncControls(int row) {
  for (int k = 0; k < static_cast<int>(fControls.size()); ++k) {
    TColumn* column = fModel->ColumnAt(k);
    if (!column || !column->HasControl()) continue;
    for (int j = 0; j < column->ControlCount() && j < static_cast<int>(fControls[static_cast<std::size_t>(k)].size()); ++j) {
      const TColumnControl& control = column->GetControl(j);
      if (control.Row != row) continue;
      QWidget* widget = fControls[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->currentIndex() != control.ItemIndex) combo->setCurrentIndex(control.ItemIndex);
      } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(Text(control.Caption));
      }
    }
  }
}

void TTableForm::UpdateButtons() {
  const bool shown = fTable->MinRows() != fTable->MaxRows();
  for (QPushButton* b : {fBtnAdd, fBtnIns, fBtnDel}) b->setVisible(shown);
  fBtnAdd->setEnabled(fTable->RowCount() != fTable->MaxRows());
  fBtnIns->setEnabled(fTable->RowCount() != fTable->MaxRows());
  fBtnDel->setEnabled(fTable->MinRows() < fTable->RowCount());
  QString comments = Text(fTable->Comments());
  comments = ui::MessageText(comments.toStdString());
  while (comments.endsWith(QLatin1Char('\n'))) comments.chop(1);
  fComments->setText(comments);
  fComments->setVisible(!comments.isEmpty());
}

QWidget* TTableForm::ControlAt(int viewColumn, int row) const {
  if (viewColumn < 0 || viewColumn >= static_cast<int>(fControls.size())) return nullptr;
  const QModelIndex cell = fModel->index(row, viewColumn);
  QWidget* widget = cell.isValid() ? fGrid->indexWidget(cell) : nullptr;
  return qobject_cast<QLineEdit*>(widget) ? nullptr : widget;
}

int TTableForm::ContentWidth() const {
  int width = 0;
  if (fBtnAdd->isVisibleTo(this)) width = std::max(width, fButtonRow->sizeHint().width());
  if (fComments->isVisibleTo(this)) width = std::max(width, fComments->sizeHint().width());
  if (fHelpImage->isVisibleTo(this)) width = std::max(width, fHelpImage->sizeHint().width());
  return width;
}

int TTableForm::IndexAfterButtons() const { return fLayout->indexOf(fButtonRow) + 1; }

int TTableForm::FirstScrolledColumn() const { return fGrid->horizontalScrollBar()->value(); }

int TTableForm::FirstScrolledRow() const { return fGrid->verticalScrollBar()->value(); }

void TTableForm::ScrollTo(int firstColumn, int firstRow) {
  fGrid->horizontalScrollBar()->setValue(firstColumn);
  fGrid->verticalScrollBar()->setValue(firstRow);
}

TGridGeometry TTableForm::GridGeometry() const {
  TGridGeometry g;
  g.ColumnWidths = fColumnWidths;
  g.RowCount = fTable ? fTable->RowCount() : 0;
  g.RowHeight = fRowHeight;
  const QMargins margins = fLayout->contentsMargins();
  const int frame = fGrid->frameWidth();
  g.ChromeWidth = margins.left() + margins.right() + 2 * frame + fRowHeaderWidth;
  g.ChromeHeight = sizeHint().height() - fGrid->sizeHint().height() + 2 * frame + fHeaderHeight;
  g.LeastWidth = margins.left() + margins.right() + ContentWidth();
  g.VScrollBarWidth = g.HScrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid);
  g.FirstColumn = FirstScrolledColumn();
  g.ColumnsVisible = fColumnsVisible;
  g.FirstRow = FirstScrolledRow();
  g.RowsVisible = fRowsVisible;
  return g;
}

void TTableForm::ApplySize(const TSizeCandidate& candidate) {
  fColumnsVisible = candidate.ColumnsVisible;
  fRowsVisible = candidate.RowsVisible;
  LayoutWindow(false);
  ScrollTo(candidate.FirstColumn, candidate.FirstRow);
}

// ---------------------------------------------------------------------------------------
// Leaving a cell

std::optional<std::string> TTableForm::StoreCurrentCell() {
  if (!fTable) return std::nullopt;
  const QModelIndex current = fGrid->currentIndex();
  TColumn* column = current.isValid() ? fModel->ColumnAt(current.column()) : nullptr;
  const int row = current.row();
  if (!column || row < 0 || row >= column->Count()) return std::nullopt;
  fTable->SetChanged(true);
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
    return std::string(e.what());
  }
  fUndo->push(new TRowsEditCommand(*fTable, first, std::move(before), CaptureRows(*fTable, first, 3),
                                   QStringLiteral("Entry")));
  // The cell shows the stored value: "2*3" becomes "6".
  editor->setText(Text(column->GetStringValue(row)));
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
  const bool block = event->matches(QKeySequence::Paste) &&
                     IsNumberBlock(QGuiApplication::clipboard()->text().toStdString());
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
  if (!focus || !InsideGrid(focus)) return;
  // The cursor came into a column of controls from the keyboard: the control takes over.
  if (QWidget* control = ControlAt(current.column(), current.row())) control->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------------
// Controls over cells

void TTableForm::ControlFocused(TColumn* column, int controlIndex) {
  if (!fTable || fTable->IndexOf(column) < 0 || controlIndex >= column->ControlCount()) return;
  column->ControlEntered(controlIndex);  // the table moves the grid cursor to the control's cell
}

void TTableForm::ComboActivated(TColumn* column, int controlIndex, int item) {
  ui::Guarded(this, [&] {
    if (!fTable || fTable->IndexOf(column) < 0 || controlIndex >= column->ControlCount()) return;
    const int row = column->GetControl(controlIndex).Row;
    const int viewColumn = fModel->ViewColumnOf(fTable->IndexOf(column));
    if (fGrid->currentIndex() != fModel->index(row, viewColumn)) {
      // The cell being left refused its entry: the choice does not count.
      MoveCursorTo(fTable->IndexOf(column), row);
      if (fGrid->currentIndex() != fModel->index(row, viewColumn)) {
        SyncControls(row);
        return;
      }
    }
    std::vector<TRowSnapshot> before = CaptureRows(*fTable, row, 1);
    const int was = column->GetIntValue(row);
    column->ComboChanged(controlIndex, item);
    if (fTable && column->GetIntValue(row) != was) {
      fTable->SetChanged(true);
      fUndo->push(new TRowsEditCommand(*fTable, row, std::move(before), CaptureRows(*fTable, row, 1),
                                       QStringLiteral("Choice")));
    }
    SyncControls(row);
  });
}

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
  return current.isValid() && fTable && current.row() < fTable->RowCount() ? current.row() : -1;
}

void TTableForm::EnterPressed() {
  if (!fTable) return;
  const int rows = fModel->rowCount();
  const int columns = fModel->columnCount();
  if (rows == 0 || columns == 0) return;
  const QModelIndex current = fGrid->currentIndex();
  int row = current.isValid() ? current.row() : 0;
  int column = current.isValid() ? current.column() : 0;
  if (row + 1 < rows) {
    ++row;
  } else {
    row = 0;
    column = column + 1 < columns ? column + 1 : 0;
  }
  if (!LeaveCell()) return;
  const QModelIndex target = fModel->index(row, column);
  fGrid->PlaceCursor(target);
  fGrid->scrollTo(target);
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
  if (allShown) fRowsVisible = std::min(fRowsVisible + fTable->RowGroup(), MaxRowsVisible());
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
  const int column = std::max(fGrid->currentIndex().column(), 0);
  RebuildGrid();
  if (fTable->RowCount() > before) {
    fUndo->push(new TRowsInsertedCommand(*fTable, before, true));
    // The new rows are shown, with the cursor in the first of them.
    const QModelIndex target = fModel->index(before, column);
    fGrid->PlaceCursor(target);
    fGrid->scrollTo(target, QAbstractItemView::PositionAtBottom);
  }
}

void TTableForm::InsertRow() {
  if (!fTable) return;
  const int row = CurrentDataRow();
  if (row < 0) throw EVortenError(kGridRowMessage);
  if (!LeaveCell()) return;
  fTable->SetChanged(true);
  const int before = fTable->RowCount();
  if (fRowsVisible >= before) fRowsVisible = std::min(fRowsVisible + fTable->RowGroup(), MaxRowsVisible());
  fTable->InsertRowGroup(row);
  if (fTable->RowCount() > before) {
    const int group = fTable->RowGroup();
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
  std::vector<TRowSnapshot> rows = CaptureRows(*fTable, first, group);
  const int before = fTable->RowCount();
  fTable->DeleteRowGroup(row);
  if (fTable->RowCount() < before) fUndo->push(new TRowsDeletedCommand(*fTable, first, std::move(rows)));
}

void TTableForm::Undo() {
  if (!fTable || !fUndo->canUndo() || !LeaveCell()) return;
  fUndo->undo();
}

void TTableForm::Redo() {
  if (!fTable || !fUndo->canRedo() || !LeaveCell()) return;
  fUndo->redo();
}

void TTableForm::ReplaceRows(const QString& name, const std::function<void()>& change) {
  TTableSnapshot before = CaptureTable(*fTable);
  const bool allShown = fRowsVisible >= fTable->RowCount();
  const auto record = [&] {
    if (!fTable) return;
    // Rows come as by the Add command: shown while there is room.
    if (allShown && fRowsVisible < std::min(fTable->RowCount(), MaxRowsVisible())) {
      fRowsVisible = std::min(fTable->RowCount(), MaxRowsVisible());
      LayoutWindow();
    }
    TTableSnapshot after = CaptureTable(*fTable);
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
  if (!IsNumberBlock(block)) {
    if (QLineEdit* editor = fGrid->CurrentEditor()) editor->paste();
    return;
  }
  const QModelIndex current = fGrid->currentIndex();
  if (!current.isValid() || !LeaveCell()) return;
  ReplaceRows(QStringLiteral("Paste"), [&] { PasteBlockAt(*fTable, current.row(), current.column(), block); });
}

}  // namespace vorten
