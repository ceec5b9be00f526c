// VORTEN plot views: "Axis Ranges".
#include "plots/view/AxisRangesDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/view/DataEdit.h"
#include "base/view/UiProvider.h"

namespace vorten {

namespace {

// Object names, captions and access keys of the four fields.
struct TFieldText {
  const char* Name;
  const char* Caption;
};
// The order matches fFields: x minimum, x maximum, y minimum, y maximum; each caption has its own
// access key.
constexpr TFieldText kFields[4] = {
    {"deXMin", "Mi&nimum"}, {"deXMax", "Ma&ximum"}, {"deYMin", "M&inimum"}, {"deYMax", "Maxim&um"}};

}  // namespace

TAxisRangesDialog::TAxisRangesDialog(const TFloatRect& shown, const QString& xTitle, const QString& yTitle,
                                     QWidget* parent)
    : QDialog(parent), fRange(shown) {
  setObjectName(QStringLiteral("dlgAxisRanges"));
  setWindowTitle(tr("Axis Ranges"));
  // Top is taken as the y minimum and Bottom as the y maximum, the same pairing TryAccept uses
  // when it stores fRange.
  const long double values[4] = {shown.Left, shown.Right, shown.Top, shown.Bottom};
  auto* form = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    // A bold axis heading goes above the first field of each axis (indices 0 and 2).
    if (i == 0 || i == 2) {
      auto* axis = new QLabel(
          (i == 0 ? tr("Horizontal axis: %1") : tr("Vertical axis: %1")).arg(i == 0 ? xTitle : yTitle), this);
      QFont bold = axis->font();
      bold.setBold(true);
      axis->setFont(bold);
      form->addRow(axis);
    }
    auto* field = new TDataEdit(this);
    field->setObjectName(QString::fromLatin1(kFields[i].Name));
    field->SetNumber(values[i]);
    // The filter routes Enter in a field to TryAccept.
    field->installEventFilter(this);
    auto* label = new QLabel(tr(kFields[i].Caption), this);
    label->setBuddy(field);
    form->addRow(label, field);
    fFields[i] = field;
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setDefault(true);
  // OK goes to TryAccept rather than straight to accept, so the dialog closes only when every
  // check passes; Cancel rejects at once.
  connect(ok, &QPushButton::clicked, this, &TAxisRangesDialog::TryAccept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(320);
  fFields[0]->setFocus();
  fFields[0]->selectAll();
}

bool TAxisRangesDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a field is OK (the field alone would only check its entry).
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TryAccept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAxisRangesDialog::TryAccept() {
  long double values[4] = {};
  for (int i = 0; i < 4; ++i) {
    // Stops at the first field that fails its own check; later fields are not checked.
    if (!fFields[i]->CloseQuery()) return;  // the field said what is wrong
    values[i] = fFields[i]->Number();
  }
  for (int axis = 0; axis < 2; ++axis) {
    // Compares the pairs (0,1) and (2,3); equal ends fail too: x from 5 to 5 shows the message and
    // selects the x minimum.
    if (values[2 * axis] < values[2 * axis + 1]) continue;
    ui::Ui().Information(this, axis == 0 ? tr("The minimum of the x axis must be below its maximum.")
                                         : tr("The minimum of the y axis must be below its maximum."));
    fFields[2 * axis]->setFocus();
    fFields[2 * axis]->selectAll();
    return;
  }
  // A range as narrow as a double cannot tell apart would draw nothing: it is refused too.
  const double left = static_cast<double>(values[0]), right = static_cast<double>(values[1]);
  const double top = static_cast<double>(values[2]), bottom = static_cast<double>(values[3]);
  // The differences are taken in double: 1 and 1 + 1e-20 differ as long double but give 0 here,
  // and -1e308 to 1e308 gives infinity; both are refused, and NaN fails the > 0 test.
  if (!(right - left > 0) || !std::isfinite(right - left) || !(bottom - top > 0) || !std::isfinite(bottom - top)) {
    ui::Ui().Information(this, tr("The range of an axis is too small or too large to be shown."));
    return;
  }
  // fRange changes only after every check passed, so after Cancel Range() still returns the range
  // shown.
  fRange = {left, top, right, bottom};
  accept();
}

}  // namespace vorten
