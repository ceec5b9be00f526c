// VORTEN plot views: the graph-title dialog of a plot window.
#include "plots/view/GraphCaptionDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vorten {

// A line edit prefilled with the caption and two radio buttons for top or bottom make up the
// dialog, one button checked from onTop, so exactly one is set from the start. The flags give a
// title bar, system menu, minimise and close boxes and no help button. Only OK accepts, yet
// Caption and OnTop read the widgets directly, so the caller gets the edited values whatever way
// the dialog closed. Selecting the text at start makes typing replace the old caption.
TGraphCaptionDialog::TGraphCaptionDialog(const QString& caption, bool onTop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      fEdit(new QLineEdit(caption, this)),
      fTop(new QRadioButton(tr("&Top"), this)),
      fBottom(new QRadioButton(tr("&Bottom"), this)) {
  setObjectName(QStringLiteral("frmGraphCaption"));
  setWindowTitle(tr("Graph Caption"));
  fEdit->setObjectName(QStringLiteral("edtCaption"));
  fTop->setObjectName(QStringLiteral("rbTop"));
  fBottom->setObjectName(QStringLiteral("rbBottom"));
  (onTop ? fTop : fBottom)->setChecked(true);

  auto* label = new QLabel(tr("Enter Graph Caption"), this);
  label->setBuddy(fEdit);
  auto* location = new QGroupBox(tr("Caption Location"), this);
  auto* choices = new QHBoxLayout(location);
  choices->addWidget(fTop);
  choices->addWidget(fBottom);
  choices->addStretch();
  auto* ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(fEdit);
  layout->addWidget(location);
  layout->addLayout(buttons);
  setMinimumWidth(380);
  fEdit->selectAll();
  fEdit->setFocus();
}

QString TGraphCaptionDialog::Caption() const { return fEdit->text(); }

// False means the Bottom button is checked, since the pair is exclusive.
bool TGraphCaptionDialog::OnTop() const { return fTop->isChecked(); }

}  // namespace vorten
