// VORTEN table views: the table window's contents (TTableForm).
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

#include "base/view/FocusGuard.h"
#include "base/view/UiProvider.h"
#include "tables/Table.h"
#include "tables/view/BlockPaste.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableSnapshot.h"
#include "tables/view/TableUndo.h"
#include "tables/view/TableViews.h"
#include "tables/view/WindowSizing.h"

namespace vorten {

namespace {

// A function-local registry of open forms, built on first use. Open adds a form; Detach and the
// destructor both remove it. std::erase ignores a form that is absent, so running both is
// harmless.
std::vector<TTableForm*>& Forms() {
  static std::vector<TTableForm*> forms;
  return forms;
}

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
  // Margin = logical DPI / 20, at least 4: 96 dpi gives 4, 144 gives 7 and 192 gives 9.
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
  // The grid asks LeaveCell before every cursor move, so a refused entry vetoes the move.
  fGrid->CanLeave = [this](const QModelIndex&) { return LeaveCell(); };
  fGrid->OnEnter = [this] { EnterPressed(); };
  fGrid->OnCurrentMoved = [this](const QModelIndex&) { OnCurrentMoved(); };
  // Scrolling sideways changes which columns are shown, and so the grid's width. fLayingOut stops
  // the relayout from recursing when LayoutWindow's own scroll bar changes move the value.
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
    // WidgetWithChildrenShortcut makes the shortcuts fire only while the focus is inside this
    // form, so several open forms do not compete for Ctrl+Z or Paste.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  connect(undo, &QAction::triggered, this, [this] { ui::Guarded(this, [this] { Undo(); }); });
  connect(redo, &QAction::triggered, this, [this] { ui::Guarded(this, [this] { Redo(); }); });
  connect(fPasteAction, &QAction::triggered, this,
          [this] { ui::Guarded(this, [this] { PasteBlock(QGuiApplication::clipboard()->text()); }); });
  // Every change the window makes to its table is a step of its undo stack.
  connect(fUndo, &QUndoStack::indexChanged, this, [] { NotifyTableEdited(); });
}

TTableForm::~TTableForm() {
  EndFocusRestore(this);
  std::erase(Forms(), this);
}

// Returns a copy, so a caller can walk the list while forms close and erase themselves.
std::vector<TTableForm*> TTableForm::OpenForms() { return Forms(); }

// ---------------------------------------------------------------------------------------
// Opening and the table's notifications

void TTableForm::Open() {
  // A detached form is not registered again.
  if (!fTable) return;
  Forms().push_back(this);
  // Rows shown = min(row count, MaxRowsVisible): 3 rows show 3, 25 rows show 10 (5 with a chart).
  // fRowsWanted starts at the same value.
  fRowsWanted = fRowsVisible = std::min(fTable->RowCount(), MaxRowsVisible());
  fColumnsVisible = fTable->VisibleColCount();
  Retitle();
  fGrid->SetTopLeftText(Text(fTable->TopLeft()));
  PictureChanged();
  fTable->AttachWindow();
  RebuildGrid();
  // If every column holds controls, the loop runs off the end and the cursor falls back to column
  // 0. SetEditOnMove is off only while the cursor is placed.
  if (fModel->rowCount() > 0 && fModel->columnCount() > 0) {
    // The cursor starts in the first row, in the first column that takes typing.
    int column = 0;
    while (column < fModel->columnCount() && fModel->HasControls(column)) ++column;
    if (column == fModel->columnCount()) column = 0;
    fGrid->SetEditOnMove(false);
    fGrid->PlaceCursor(fModel->index(0, column));
    fGrid->SetEditOnMove(true);
  }
}

void TTableForm::Measure() {
  if (!fTable) return;
  fRowsWanted = fRowsVisible = std::min(fTable->RowCount(), MaxRowsVisible());
  fColumnsVisible = fTable->VisibleColCount();
  // The model holds the table only while the metrics and layout are computed, and lets go of it at
  // the end. LayoutWindow(false) skips OnLayoutChanged, though it still calls the table's
  // OnResize.
  fModel->SetTable(fTable);
  ComputeMetrics();
  UpdateButtons();
  LayoutWindow(false);
  fModel->SetTable(nullptr);
}

void TTableForm::FocusCurrentCell() {
  if (!fTable) return;
  const QModelIndex current = fGrid->currentIndex();
  // Order: no current cell gives the grid the focus; a cell under a control gives the control the
  // focus; otherwise the cell's editor is opened and focused.
  if (!current.isValid()) {
    fGrid->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (QWidget* control = ControlAt(current.column(), current.row())) {
    control->setFocus(Qt::OtherFocusReason);
    return;
  }
  fGrid->OpenEditor();
  if (QLineEdit* editor = fGrid->CurrentEditor()) {
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();  // typing replaces the value
  } else {
    fGrid->setFocus(Qt::OtherFocusReason);
  }
  fGrid->UpdateCurrentFrame();
}

void TTableForm::Detach() {
  // fTable is cleared first, so every later notification returns early. The undo stack is cleared
  // because its commands refer to the table.
  fTable = nullptr;
  std::erase(Forms(), this);
  fUndo->clear();
  fModel->SetTable(nullptr);
  fRestoring = false;
  EndFocusRestore(this);
}

void TTableForm::CellChanged(int colIndex, int row) {
  if (!fTable) return;
  // Row counts of model and table that disagree mean rows changed without MajorChange. One rebuild
  // is queued through fRebuildPending. RebuildGrid clears the flag, so a rebuild that happens in
  // between turns the queued call into a no-op.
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
  // On the normal path only the one cell, the controls of its row and the subclass's ValuesChanged
  // are updated.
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
  // colIndex is the table's column index; the model maps it to the view column. An invalid target
  // or the current cell does nothing, and LeaveCell may refuse the move.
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
  // Empty bytes leave a null pixmap, which hides the label.
  if (!bytes.empty())
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
  fHelpImage->setPixmap(picture);
  fHelpImage->setVisible(!picture.isNull());
  // Lays out only once the model holds the table. Open calls this before RebuildGrid, when no
  // metrics exist yet.
  if (fModel->Table()) LayoutWindow();
}

// ---------------------------------------------------------------------------------------
// The grid: rebuilding and laying out

void TTableForm::RebuildGrid() {
  if (!fTable) return;
  fRebuildPending = false;
  // The cursor, the focus and the scroll position are captured before the model is reset, so they
  // can be restored afterwards.
  const QModelIndex current = fGrid->currentIndex();
  const int currentRow = current.isValid() ? current.row() : 0;
  const int currentColumn = current.isValid() ? current.column() : 0;
  const QWidget* focus = QApplication::focusWidget();
  const bool hadFocus = focus && (InsideGrid(focus) || fGrid->isAncestorOf(focus));
  const int firstRow = FirstScrolledRow();
  const int firstColumn = FirstScrolledColumn();

  const int columns = fTable->VisibleColCount();
  const int rows = fTable->RowCount();
  // The lower bound min(1, columns) is 0 only when there are no columns. 0 visible of 4 columns
  // becomes 1; 6 visible of 4 becomes 4.
  fColumnsVisible = std::clamp(fColumnsVisible, std::min(1, columns), columns);
  // Rows that go (a Delete) and come back (its Undo) leave the window as it was.
  fRowsVisible = std::min(fRowsWanted, rows);

  fGrid->SetEditOnMove(false);
  fModel->SetTable(fTable);
  ComputeMetrics();
  CreateControls();
  UpdateButtons();
  if (rows > 0 && columns > 0)
    fGrid->PlaceCursor(fModel->index(std::clamp(currentRow, 0, rows - 1), std::clamp(currentColumn, 0, columns - 1)));
  fGrid->SetEditOnMove(true);
  LayoutWindow();
  // Scrolling comes after LayoutWindow because the scroll ranges depend on the new sizes.
  ScrollTo(firstColumn, firstRow);
  fGrid->UpdateCurrentFrame();
  // The editor is reopened only if the focus was in the grid before, so a rebuild never pulls the
  // focus from elsewhere.
  if (hadFocus) {
    fGrid->OpenEditor();
    OnCurrentMoved();
    if (QWidget* editor = fGrid->CurrentEditor())
      editor->setFocus();
    else if (!QApplication::focusWidget() || !fGrid->isAncestorOf(QApplication::focusWidget()))
      fGrid->setFocus();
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
    // Width = max(the column's own minimum plus both header margins, the header's section hint).
    const int width = std::max(column->GetMinWidth(ppi, textWidth) + 2 * headerMargin, header->sectionSizeHint(k));
    fColumnWidths.push_back(width);
    header->resizeSection(k, width);
  }
  fHeaderHeight = header->sizeHint().height();
  header->setFixedHeight(fHeaderHeight);

  // Row numbers and the top-left text share the first column.
  QHeaderView* rowHeader = fGrid->verticalHeader();
  const QFontMetrics rowMetrics(rowHeader->font());
  // The row header fits the widest of: the top-left text plus two spaces, a third of an inch, and
  // three digits of row number.
  fRowHeaderWidth = std::max({headerMetrics.horizontalAdvance(Text(fTable->TopLeft() + "  ")) + 2 * headerMargin,
                              ppi / 3, rowMetrics.horizontalAdvance(QStringLiteral("000")) + 2 * headerMargin});
  rowHeader->setFixedWidth(fRowHeaderWidth);

  // The row height is the font height + 8. It is raised to a combo or button size hint + 1 when
  // any column has controls, because a control fills a cell of a row less its grid line.
  fRowHeight = fontMetrics().height() + 8;
  if (controls) {
    QComboBox probeCombo;
    QPushButton probeButton;
    probeCombo.setFont(fGrid->font());
    probeButton.setFont(fGrid->font());
    // A control fills its cell, which is a row less the grid line.
    fRowHeight = std::max({fRowHeight, probeCombo.sizeHint().height() + 1, probeButton.sizeHint().height() + 1});
  }
  // A minimum section size of 1 keeps the header's minimum from overriding a small default row
  // height.
  rowHeader->setMinimumSectionSize(1);
  rowHeader->setDefaultSectionSize(fRowHeight);
}

void TTableForm::LayoutWindow(bool fitHost) {
  // Re-entry through scroll bar signals returns at once while a layout is running.
  if (!fTable || fLayingOut) return;
  fLayingOut = true;
  const int columns = static_cast<int>(fColumnWidths.size());
  const int rows = fTable->RowCount();
  fColumnsVisible = std::clamp(fColumnsVisible, std::min(1, columns), columns);
  const int first = std::clamp(FirstScrolledColumn(), 0, std::max(columns - 1, 0));
  int shown = 0;
  // Sums the widths of the shown columns: widths 60, 80, 70 with first 1 and 2 visible give 150.
  for (int k = first; k < first + fColumnsVisible && k < columns; ++k)
    shown += fColumnWidths[static_cast<std::size_t>(k)];
  const bool vScroll = fRowsVisible < rows;
  const bool hScroll = fColumnsVisible < columns;
  const int frame = fGrid->frameWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fGrid);
  // The scroll bars are forced on or off rather than left automatic, so the hint size below is
  // exact. Frame 1, row header 30, shown 150 and a 16-pixel vertical bar give a width of 2 + 30 +
  // 150 + 16 = 198.
  fGrid->setVerticalScrollBarPolicy(vScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  fGrid->setHorizontalScrollBarPolicy(hScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  fGrid->SetHintSize(QSize(2 * frame + fRowHeaderWidth + shown + (vScroll ? bar : 0),
                           2 * frame + fHeaderHeight + fRowsVisible * fRowHeight + (hScroll ? bar : 0)));
  // invalidate and activate apply the new grid hint at once, before the host measures the form.
  fLayout->invalidate();
  fLayout->activate();
  fLayingOut = false;
  if (fitHost && OnLayoutChanged) OnLayoutChanged();
  if (fTable && fTable->OnResize) fTable->OnResize();
}

void TTableForm::CreateControls() {
  // One empty widget list per view column. Nothing is created without a control parent or without
  // rows.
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
        auto* combo = new TCellCombo;
        for (const std::string& item : control.Items) combo->addItem(Text(item));
        combo->setMaxVisibleItems(control.DropDownCount);
        combo->setCurrentIndex(control.ItemIndex);
        // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls in
        // SyncControls do not loop back into ComboActivated.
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
      // The view column and control index are stored on the widget for the event filter, which
      // receives these widgets.
      widget->setProperty(kViewColumnProperty, k);
      widget->setProperty(kControlProperty, j);
      widget->installEventFilter(this);
      column->SetControlHidden(j, false);
      // The control sits over its cell at (control.Row, view column k).
      fGrid->setIndexWidget(fModel->index(control.Row, k), widget);
      fControls[static_cast<std::size_t>(k)].push_back(widget);
    }
  }
}

void TTableForm::SyncControls(int row) {
  for (int k = 0; k < static_cast<int>(fControls.size()); ++k) {
    TColumn* column = fModel->ColumnAt(k);
    if (!column || !column->HasControl()) continue;
    // Bounded by both the column's control count and the widgets created, in case they differ.
    for (int j = 0; j < column->ControlCount() && j < static_cast<int>(fControls[static_cast<std::size_t>(k)].size());
         ++j) {
      const TColumnControl& control = column->GetControl(j);
      if (control.Row != row) continue;
      QWidget* widget = fControls[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
      if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Only a changed index is set, to avoid needless updates.
        if (combo->currentIndex() != control.ItemIndex) combo->setCurrentIndex(control.ItemIndex);
      } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(Text(control.Caption));
      }
    }
  }
}

void TTableForm::UpdateButtons() {
  // Fixed-size tables (MinRows == MaxRows) hide all three row buttons. Add and Insert are disabled
  // at MaxRows, Delete at MinRows.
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
  // A QLineEdit placed over a cell is not counted as a control.
  return qobject_cast<QLineEdit*>(widget) ? nullptr : widget;
}

int TTableForm::ContentWidth() const {
  int width = 0;
  // isVisibleTo(this) judges visibility relative to the form, so it holds even before the window
  // is shown.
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
  // The height of everything except the grid body: the form's hint minus the grid's hint, plus the
  // grid frame and header.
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
  // fRowsWanted follows the chosen size, so a later rebuild keeps it.
  fColumnsVisible = candidate.ColumnsVisible;
  fRowsWanted = fRowsVisible = candidate.RowsVisible;
  LayoutWindow(false);
  ScrollTo(candidate.FirstColumn, candidate.FirstRow);
}

void TTableForm::ShowAtMost(int columns, int rows) {
  // Shrinks only, down to one column unless none are visible: 3 of 5 visible gives 3, and 0 of 5
  // gives 1.
  fColumnsVisible = std::max(std::min(columns, fColumnsVisible), std::min(1, fColumnsVisible));
  // Rows change only when fewer are requested; then fRowsWanted follows.
  if (rows < fRowsVisible) fRowsWanted = fRowsVisible = std::max(rows, std::min(1, fRowsVisible));
  LayoutWindow();
}

}  // namespace vorten
