// VORTEN table views: the grid of a table window.
#include "tables/view/TableGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTimer>

#include "tables/Table.h"

namespace vorten {

// ---------------------------------------------------------------------------------------
// TGridTableModel

TGridTableModel::TGridTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Resets the model and copies the visible columns, the row count and the heading rows; until the
// next SetTable or Rebuild, the model's counts come from these copies, not from the table.
void TGridTableModel::SetTable(TGridTable* table) {
  beginResetModel();
  fTable = table;
  fColumns.clear();
  fRows = 0;
  fHeadingRows = 0;
  if (fTable) {
    // View column k is VisibleColumn(k); ViewColumnOf searches this list to map a table column
    // back.
    for (int k = 0; k < fTable->VisibleColCount(); ++k) fColumns.push_back(fTable->VisibleColumn(k));
    fRows = fTable->RowCount();
    fHeadingRows = fTable->HeadingRows();
  }
  endResetModel();
}

// Re-reads the same table, so columns shown or hidden and rows added or removed appear in the view
// only after a call here.
void TGridTableModel::Rebuild() { SetTable(fTable); }

void TGridTableModel::CellChanged(int colIndex, int row) {
  const int column = ViewColumnOf(colIndex);
  // colIndex is the table's column index; a hidden column maps to -1 and is ignored, as is a row
  // past the copied row count.
  if (column < 0 || row < 0 || row >= fRows) return;
  const QModelIndex cell = index(row, column);
  emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

TColumn* TGridTableModel::ColumnAt(int column) const {
  if (column < 0 || column >= static_cast<int>(fColumns.size())) return nullptr;
  return fColumns[static_cast<std::size_t>(column)];
}

// A linear search by pointer: with table columns 0, 1 and 3 visible and 2 hidden, table column 3
// is view column 2, and column 2 gives -1.
int TGridTableModel::ViewColumnOf(int colIndex) const {
  if (!fTable || colIndex < 0 || colIndex >= fTable->ColCount()) return -1;
  const TColumn* wanted = fTable->GetColumn(colIndex);
  for (std::size_t k = 0; k < fColumns.size(); ++k)
    if (fColumns[k] == wanted) return static_cast<int>(k);
  return -1;
}

bool TGridTableModel::HasControls(int column) const {
  const TColumn* c = ColumnAt(column);
  return c && c->HasControl();
}

// A flat table: only the invisible root has rows and columns.
int TGridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fRows; }

int TGridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fColumns.size());
}

QVariant TGridTableModel::data(const QModelIndex& index, int role) const {
  if (!fTable || !index.isValid()) return {};
  const TColumn* column = ColumnAt(index.column());
  // The table may have lost rows before its structure notification arrives.
  if (!column || index.row() >= column->Count()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // A column with controls gives no display or edit text.
      if (column->HasControl()) return {};
      return QString::fromStdString(column->GetStringValue(index.row()));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (!fTable) return {};
  if (orientation == Qt::Horizontal) {
    const TColumn* column = ColumnAt(section);
    if (!column) return {};
    if (role == Qt::DisplayRole) {
      // Heading row i shows line i; a column with fewer lines leaves the rows below empty.
      QStringList lines;
      // With 3 heading rows and a column with the single line "Depth", the header text is
      // "Depth\n\n".
      for (int line = 0; line < fHeadingRows; ++line)
        lines << (line < column->GetDisplayHeadingCount() ? QString::fromStdString(column->GetDisplayHeadings(line))
                                                          : QString());
      return lines.join(QLatin1Char('\n'));
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    return {};
  }
  // The vertical header numbers row groups from 1: with a group of 2, rows 0 and 1 show 1, and
  // rows 2 and 3 show 2.
  if (role == Qt::DisplayRole) return section / fTable->RowGroup() + 1;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

Qt::ItemFlags TGridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Control columns are not editable, so OpenEditor never puts a line edit over them.
  if (!HasControls(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

// ---------------------------------------------------------------------------------------
// TCellDelegate

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  // Every editor is a frameless QLineEdit; OnEditorCreated lets the window install its event
  // filter before the editor is used.
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setObjectName(QStringLiteral("CellEditor"));
  if (OnEditorCreated) OnEditorCreated(editor);
  return editor;
}

void TCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    const QString text = index.data(Qt::EditRole).toString();
    // The text is set only when it differs, because QLineEdit::setText resets the caret and clears
    // the selection.
    if (line->text() != text) line->setText(text);
  }
}

// Empty: the view never writes to the model; the window stores the editor's text through the
// column when a cell is left.
void TCellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

bool TCellDelegate::eventFilter(QObject*, QEvent*) {
  // The window's own filter on the editor handles its keys and focus; the item view's
  // default (store on Enter, Tab or focus loss and close the editor) does not apply.
  return false;
}

// ---------------------------------------------------------------------------------------
// TCellCombo

void TCellCombo::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  // Alt+Up or Alt+Down opens the list; the plain arrows, paging keys, Home, End and Enter are
  // ignored, so they pass on to the parent and move the grid's cursor.
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (alt) {
        showPopup();
        return;
      }
      event->ignore();  // the grid moves its cursor
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->ignore();
      return;
    // F4 or Space without Ctrl or Alt opens the list; with them, the key falls through to the
    // checks below.
    case Qt::Key_F4:
    case Qt::Key_Space:
      if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        showPopup();
        return;
      }
      break;
    default:
      break;
  }
  // Printable keys are swallowed, so typing never picks an item; other keys get QComboBox's
  // handling.
  if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    event->accept();  // no choice by typing
    return;
  }
  QComboBox::keyPressEvent(event);
}

namespace {

/// The frame over the current cell: a line in the highlight colour round the cell, the
/// cell's content seen through it; mouse clicks go through to the cell.
class TCurrentCellFrame : public QWidget {
public:
  // Transparent to the mouse and never focused, so the frame only draws, and clicks reach the cell
  // below.
  explicit TCurrentCellFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CurrentCellFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The inset of one pixel keeps the whole 2-pixel pen inside the widget: the line is centred at
    // 1 and covers 0 to 2.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// TTableGrid

TTableGrid::TTableGrid(QWidget* parent) : QTableView(parent) {
  // CurrentChanged opens an editor on each cursor move, so the current text cell has its editor
  // open; SetEditOnMove switches this trigger.
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::AnyKeyPressed |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab does not move between cells; the window's filter sends it out of the grid.
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  verticalHeader()->setSectionsClickable(false);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The corner button is a direct child of the view; its filter lets eventFilter paint the
  // top-left text over it.
  for (auto* button : findChildren<QAbstractButton*>()) {
    if (button->parent() == this) {
      fCorner = button;
      fCorner->installEventFilter(this);
    }
  }
  // The frame lives on the viewport so that it scrolls with the cells; it stays hidden until there
  // is a current cell.
  fFrame = new TCurrentCellFrame(viewport());
  fFrame->hide();
  viewport()->installEventFilter(this);
}

void TTableGrid::UpdateCurrentFrame() {
  if (!fFrame) return;
  const QModelIndex current = currentIndex();
  if (!current.isValid()) {
    fFrame->hide();
    return;
  }
  // The cell with the grid line on its right and bottom edges.
  fFrame->setGeometry(visualRect(current).adjusted(0, 0, 1, 1));
  fFrame->show();
  // raise puts the frame above the editor and controls already on the viewport.
  fFrame->raise();
}

// The frame follows the current cell after a scroll, and after updateGeometries when the sizes of
// rows or columns change.
void TTableGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  UpdateCurrentFrame();
}

void TTableGrid::updateGeometries() {
  QTableView::updateGeometries();
  UpdateCurrentFrame();
}

QLineEdit* TTableGrid::CurrentEditor() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return nullptr;
  // The editor is the index widget of the current cell; with no editor open, the result is null.
  return qobject_cast<QLineEdit*>(indexWidget(current));
}

void TTableGrid::OpenEditor() {
  const QModelIndex current = currentIndex();
  // Nothing opens without a current cell, on a column of controls, or when a widget already sits
  // on the cell, so repeated calls never open a second editor.
  if (!current.isValid() || !(current.flags() & Qt::ItemIsEditable) || indexWidget(current)) return;
  edit(current);
}

void TTableGrid::PlaceCursor(const QModelIndex& index) {
  // A move to the cell already current does nothing, so currentChanged is not raised again.
  if (!index.isValid() || index == currentIndex()) return;
  // fPlacing is true only during this setCurrentIndex; moveCursor skips CanLeave while it is set.
  fPlacing = true;
  setCurrentIndex(index);
  fPlacing = false;
}

void TTableGrid::SetTopLeftText(const QString& text) {
  fTopLeft = text;
  if (fCorner) fCorner->update();
}

// Lets the window's editor filter hand arrow and page keys to the view's own cursor movement.
void TTableGrid::NavigationKey(QKeyEvent* event) { keyPressEvent(event); }

void TTableGrid::SetHintSize(QSize size) {
  if (size == fHint) return;
  fHint = size;
  updateGeometry();
}

// An invalid fHint falls back to QTableView's own hint.
QSize TTableGrid::sizeHint() const { return fHint.isValid() ? fHint : QTableView::sizeHint(); }

// The window may be dragged smaller than the grid for a moment: it snaps back to whole
// rows and columns (TableWindowHost.h).
QSize TTableGrid::minimumSizeHint() const { return QSize(40, 40); }

void TTableGrid::SetEditOnMove(bool on) {
  EditTriggers triggers = editTriggers();
  triggers.setFlag(QAbstractItemView::CurrentChanged, on);
  setEditTriggers(triggers);
}

// A key move to another cell asks CanLeave, and a refusal returns the current cell, so the cursor
// stays. Moves during PlaceCursor and moves onto the same cell skip the check.
QModelIndex TTableGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
  const QModelIndex current = currentIndex();
  if (fPlacing || !target.isValid() || !current.isValid() || target == current) return target;
  if (CanLeave && !CanLeave(target)) return current;
  return target;
}

void TTableGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  const QModelIndex current = currentIndex();
  // A click on another cell is swallowed when CanLeave refuses, so the press neither moves the
  // cursor nor opens an editor.
  if (target.isValid() && current.isValid() && target != current && CanLeave && !CanLeave(target)) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TTableGrid::keyPressEvent(QKeyEvent* event) {
  // Enter and Return go to OnEnter instead of the view's own editing keys.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnEnter) {
    OnEnter();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TTableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  UpdateCurrentFrame();
  // OnCurrentMoved runs after the frame has moved, on every change of the current cell, whether it
  // came from code or from the user.
  if (OnCurrentMoved) OnCurrentMoved(current);
}

bool TTableGrid::eventFilter(QObject* object, QEvent* event) {
  if (object == fCorner && event->type() == QEvent::Paint) {
    // The top-left cell shows the table's TopLeft text, drawn like a heading.
    QStylePainter painter(fCorner);
    QStyleOptionHeader option;
    option.initFrom(fCorner);
    option.state |= QStyle::State_Enabled;
    option.palette = horizontalHeader()->palette();
    option.rect = fCorner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = fTopLeft;
    option.textAlignment = Qt::AlignLeft | Qt::AlignTop;
    painter.drawControl(QStyle::CE_Header, option);
    // Returning true skips the button's own painting.
    return true;
  }
  if (object == viewport() && fFrame) {
    // An editor or a control that comes over the cells goes under the frame.
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child() != fFrame)
      QTimer::singleShot(0, fFrame, [this] { UpdateCurrentFrame(); });
    else if (event->type() == QEvent::Resize)
      UpdateCurrentFrame();
  }
  // Every other event goes on to the view's usual handling.
  return QTableView::eventFilter(object, event);
}

}  // namespace vorten
