// VORTEN plot views: the numeric entry fields of the picture dialog.
#include "plots/view/NumberField.h"

#include <QKeyEvent>
#include <cmath>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "tables/Evaluator.h"
#include "base/view/UiProvider.h"

namespace vorten {

namespace {

QString Formatted(long double value) {
  return QString::fromStdString(FormatGeneral(value, kDisplayDigits));
}

}  // namespace

TNumberField::TNumberField(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {
  connect(this, &QLineEdit::editingFinished, this, [this] {
    // Enter is handled in keyPressEvent; here the user left the field.
    if (!hasFocus()) Check();
  });
}

void TNumberField::SetNumber(long double value) { setText(Formatted(value)); }

long double TNumberField::Number() const { return EvaluateExpression(text().toStdString()); }

bool TNumberField::Fail(const QString& message) {
  ui::Ui().Information(this, message);
  if (isVisible()) setFocus();
  return false;
}

bool TNumberField::Check() {
  long double value = 0;
  try {
    value = Number();
  } catch (const EAssignError& e) {
    return Fail(IntegerOnly ? tr("Entry must be a valid integer.") : ui::MessageText(e.what()));
  } catch (const EVortenError& e) {
    return Fail(ui::MessageText(e.what()));
  }
  if (IntegerOnly && value != std::trunc(value)) return Fail(tr("Entry must be an integer."));
  if (value < MinVal) {
    SetNumber(MinVal);
    return Fail(tr("Entry must be greater than or equal to ") + Formatted(MinVal));
  }
  if (!(value <= MaxVal)) {
    SetNumber(MaxVal);
    return Fail(tr("Entry must be less than or equal to ") + Formatted(MaxVal));
  }
  SetNumber(value);
  return true;
}

void TNumberField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Check();
    selectAll();
    event->accept();  // Enter checks the entry and never closes the dialog
    return;
  }
  // With the whole text selected, an operator continues the value instead of replacing it.
  static const QString kOperators = QStringLiteral("+-/*^=%!");
  if (hasSelectedText() && selectedText() == text() && event->text().size() == 1 &&
      kOperators.contains(event->text()))
    end(false);
  QLineEdit::keyPressEvent(event);
}

}  // namespace vorten
