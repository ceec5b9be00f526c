// VORTEN plot views: the legend editor of a plot window.
#include "plots/view/LineNamesDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/view/UiProvider.h"
#include "plots/PlotModel.h"

namespace vorten {

// The list holds working copies of the line names in the given order. Selecting a row copies its
// name into the edit field, coloured with that row's plot colour; finishing the edit writes the
// field back into the current row unless it is empty. Names reads the rows back in order, so the
// caller takes the new legend from it after accept.
TLineNamesDialog::TLineNamesDialog(const QStringList& names, QWidget* parent)
    : QDialog(parent),
      fList(new QListWidget(this)),
      fEdit(new QLineEdit(this)),
      fOk(new QPushButton(tr("&OK"), this)),
      fCancel(new QPushButton(tr("&Cancel"), this)) {
  setObjectName(QStringLiteral("frmLineNames"));
  setWindowTitle(tr("Legend"));
  fList->setObjectName(QStringLiteral("lbLines"));
  fEdit->setObjectName(QStringLiteral("edLine"));
  fList->addItems(names);

  auto* selectLabel = new QLabel(tr("Select line to modify:"), this);
  selectLabel->setBuddy(fList);
  auto* typeLabel = new QLabel(tr("Type new legend below:"), this);
  typeLabel->setBuddy(fEdit);
  // Enter belongs to the edit field: it commits the name and never closes the dialog.
  for (QPushButton* button : {fOk, fCancel}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fOk);
  buttons->addStretch();
  buttons->addWidget(fCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(selectLabel);
  layout->addWidget(fList, 1);
  layout->addWidget(typeLabel);
  layout->addWidget(fEdit);
  layout->addLayout(buttons);
  setMinimumSize(260, 240);
  resize(320, 340);

  connect(fList, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  // Clicking the current row again emits no currentRowChanged; this restores its stored name over
  // an uncommitted edit.
  connect(fList, &QListWidget::itemClicked, this, [this] { ShowSelected(); });
  connect(fEdit, &QLineEdit::editingFinished, this, [this] { CommitEdit(); });
  connect(fOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

  // With no names the row stays -1 and ShowSelected returns early, leaving the field empty.
  if (fList->count() > 0) fList->setCurrentRow(0);
  ShowSelected();
  fEdit->setFocus();
}

QStringList TLineNamesDialog::Names() const {
  QStringList names;
  for (int i = 0; i < fList->count(); ++i) names << fList->item(i)->text();
  return names;
}

void TLineNamesDialog::ShowSelected() {
  const int row = fList->currentRow();
  if (row < 0) return;
  fEdit->setText(fList->item(row)->text());
  QPalette palette = fEdit->palette();
  // The top byte is set to 0xFF so the colour is opaque as a QRgb.
  palette.setColor(QPalette::Text, QColor(static_cast<QRgb>(0xFF000000u | PlotColor(row))));
  fEdit->setPalette(palette);
}

void TLineNamesDialog::CommitEdit() {
  const int row = fList->currentRow();
  if (row < 0) return;
  // An empty name is refused: the message is shown and the row's stored name put back.
  if (fEdit->text().isEmpty()) {
    ui::Ui().Information(this, tr("The line must have a name!"));
    fEdit->setText(fList->item(row)->text());
    return;
  }
  // editingFinished also fires on focus loss, so pressing OK after typing commits the edit first.
  fList->item(row)->setText(fEdit->text());
}

}  // namespace vorten
