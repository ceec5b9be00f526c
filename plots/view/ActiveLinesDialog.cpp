// VORTEN plot views: the active-curve dialog of a plot window.
#include "plots/view/ActiveLinesDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorten {

namespace {

// Both markers are seven characters wide, so in the monospace font set below every curve name
// starts in the same column.
const char* const kActiveMarker = " yes : ";
const char* const kInactiveMarker = " no  : ";

}  // namespace

TActiveLinesDialog::TActiveLinesDialog(const QStringList& names, const std::vector<bool>& active, QWidget* parent)
    : QDialog(parent), fNames(names), fStates(active), fList(new QListWidget(this)) {
  setObjectName(QStringLiteral("frmActiveLines"));
  setWindowTitle(tr("Active Curves"));
  // Pads the states with true for curves that have no given state, and drops extra states, so each
  // list row has a state at the same index.
  fStates.resize(static_cast<std::size_t>(fNames.size()), true);
  fList->setObjectName(QStringLiteral("lbLines"));
  fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QFont fixed = fList->font();
  fixed.setFamily(QStringLiteral("Liberation Mono"));
  fixed.setStyleHint(QFont::Monospace);
  fList->setFont(fixed);
  // Each item must exist before ShowEntry, which writes its text through item(row).
  for (int i = 0; i < fNames.size(); ++i) {
    fList->addItem(QString());
    ShowEntry(i);
  }
  // The filter sees the list's key presses first, so Space can be handled in eventFilter before
  // the list reacts to it.
  fList->installEventFilter(this);

  auto* title = new QLabel(tr("Select Curve to Active/Desactive"), this);
  title->setBuddy(fList);
  auto* activeHeader = new QLabel(tr("Active :"), this);
  auto* curveHeader = new QLabel(tr("Curve"), this);
  auto* flip = new QPushButton(tr("Activate/Deactivate &Selected"), this);
  auto* all = new QPushButton(tr("Activate &All"), this);
  auto* none = new QPushButton(tr("&Deactivate All"), this);
  auto* ok = new QPushButton(tr("&OK"), this);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  // Only OK is a default button, so Enter (outside the list's own handling) ends the dialog with
  // OK instead of pressing whichever button last had the focus.
  for (QPushButton* button : {flip, all, none, cancel}) button->setAutoDefault(false);
  ok->setDefault(true);

  auto* headers = new QHBoxLayout;
  headers->addWidget(activeHeader);
  headers->addSpacing(12);
  headers->addWidget(curveHeader);
  headers->addStretch();
  auto* grid = new QGridLayout;
  grid->addWidget(flip, 0, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(all, 1, 0, Qt::AlignLeft);
  grid->addWidget(none, 1, 1, Qt::AlignRight);
  grid->addWidget(ok, 2, 0, Qt::AlignLeft);
  grid->addWidget(cancel, 2, 1, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addLayout(headers);
  layout->addWidget(fList, 1);
  layout->addLayout(grid);
  setMinimumSize(280, 300);
  resize(340, 400);

  connect(fList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { Flip(fList->row(item)); });
  connect(flip, &QPushButton::clicked, this, &TActiveLinesDialog::FlipSelected);
  connect(all, &QPushButton::clicked, this, [this] { SetAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { SetAll(false); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  if (fList->count() > 0) fList->setCurrentRow(0);
  fList->setFocus();
}

void TActiveLinesDialog::ShowEntry(int row) {
  // The row text is rebuilt from fStates each time, so the list only displays the states and never
  // holds them.
  const QString marker = QString::fromLatin1(fStates[static_cast<std::size_t>(row)] ? kActiveMarker : kInactiveMarker);
  fList->item(row)->setText(marker + QStringLiteral("   ") + fNames[row]);
}

void TActiveLinesDialog::Flip(int row) {
  // Rejects the -1 that row() gives for an item not in the list.
  if (row < 0 || row >= fList->count()) return;
  const std::size_t k = static_cast<std::size_t>(row);
  fStates[k] = !fStates[k];
  ShowEntry(row);
}

// Each selected row is flipped on its own rather than all set alike: selected rows "yes, no"
// become "no, yes".
void TActiveLinesDialog::FlipSelected() {
  for (int row = 0; row < fList->count(); ++row)
    if (fList->item(row)->isSelected()) Flip(row);
}

// Writes each state and then refreshes its row, so the list and States() stay in step.
void TActiveLinesDialog::SetAll(bool active) {
  for (int row = 0; row < fList->count(); ++row) {
    fStates[static_cast<std::size_t>(row)] = active;
    ShowEntry(row);
  }
}

bool TActiveLinesDialog::eventFilter(QObject* watched, QEvent* event) {
  // Space flips the selected entries, as a double click flips one.
  if (watched == fList && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    FlipSelected();
    // Consuming the key keeps the list from also treating Space as a selection key.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vorten
