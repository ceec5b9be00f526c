// VORTEN base views: the numeric entry field TDataEdit.
#include "base/view/DataEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/NumberFormat.h"
#include "base/Units.h"
#include "base/view/FocusGuard.h"
#include "base/view/UiProvider.h"
#include "tables/Evaluator.h"

namespace vorten {

namespace {

// The 32-bit integer limits as long double, so that an integer-only field can clamp its limits
// with std::clamp in the same type as the limits.
constexpr long double kIntMin = static_cast<long double>(INT32_MIN);
constexpr long double kIntMax = static_cast<long double>(INT32_MAX);

// Rounds to the nearest integer, then writes its magnitude in upper-case hexadecimal padded to
// four digits, with the sign before the dollar: -26 gives "-$001A".
QString HexText(long double value) {
  const long long n = std::llround(value);
  QString digits = QString::number(n < 0 ? -n : n, 16).toUpper();
  while (digits.size() < 4) digits.prepend(QLatin1Char('0'));
  return (n < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

}  // namespace

TDataEdit::TDataEdit(QWidget* parent) : QLineEdit(QStringLiteral("0"), parent) {
  // Every text change clears fProgramSet and fChecked and sets fEdited, including a change made by
  // setText; setters that want other flags must set them after calling setText.
  connect(this, &QLineEdit::textChanged, this, [this] {
    fChecked = false;
    fProgramSet = false;
    fEdited = true;
  });
}

void TDataEdit::SetCaption(const QString& caption) {
  fCaption = caption;
  RefreshLabel();
}

// The limits are passed through their own setters, which clamp them into the 32-bit range and pull
// the current value inside them.
void TDataEdit::SetIntegerOnly(bool integerOnly) {
  fIntegerOnly = integerOnly;
  if (integerOnly) {
    SetMaxVal(fMaxVal);
    SetMinVal(fMinVal);
  }
}

void TDataEdit::SetEditLabel(QLabel* label) {
  fEditLabel = label;
  if (label) label->setBuddy(this);
  RefreshLabel();
}

// When the text does not evaluate, the fallback is returned; the limit setters pass the new limit
// as the fallback, so an unreadable text is never compared as out of range and is left alone.
long double TDataEdit::CurrentOr(long double fallback) const {
  try {
    return Number();
  } catch (const EVortenError&) {
    return fallback;
  }
}

void TDataEdit::SetMaxVal(long double value) {
  if (value < fMinVal) value = fMinVal;
  if (fIntegerOnly) value = std::clamp(value, kIntMin, kIntMax);
  const long double current = CurrentOr(value);
  // Stored before SetNumber, which clamps into fMinVal..fMaxVal: with limits 0..100 and text
  // "150", SetMaxVal(50) writes "50".
  fMaxVal = value;
  if (current > value) SetNumber(value);
}

void TDataEdit::SetMinVal(long double value) {
  if (value > fMaxVal) value = fMaxVal;
  if (fIntegerOnly) value = std::clamp(value, kIntMin, kIntMax);
  fMinVal = value;
  if (value > CurrentOr(value)) SetNumber(value);
}

void TDataEdit::SetUnitsString(const QString& units) {
  fUnitsString = units;
  RefreshLabel();
}

void TDataEdit::SetUnits(int units) {
  // Out-of-range systems are pulled to the nearest one: 0 becomes 1 and 7 becomes 3.
  fUnits = std::clamp(units, 1, 3);
  RefreshLabel();
}

long double TDataEdit::Number() const { return EvaluateExpression(text().toStdString()); }

void TDataEdit::SetNumber(long double value) {
  value = std::clamp(value, fMinVal, fMaxVal);
  setText(Format(value));
  // Set after setText, whose textChanged handler would otherwise clear it.
  fProgramSet = true;
  fEdited = false;
}

QString TDataEdit::Format(long double value) const {
  if (fHex) return HexText(value);
  return QString::fromStdString(FormatGeneral(value, kDisplayDigits));
}

QString TDataEdit::UnitText() const {
  return QString::fromStdString(ExpandUnitCodes(fUnitsString.toStdString(), fUnits, TUnitCodeSet::Full));
}

QString TDataEdit::LabelText() const {
  if (fUnitsString.isEmpty()) return fCaption;
  return fCaption + QStringLiteral(" (") + UnitText() + QLatin1Char(')');
}

void TDataEdit::RefreshLabel() {
  if (!fEditLabel) return;
  fEditLabel->setText(LabelText());
  fEditLabel->setEnabled(isEnabled());
}

void TDataEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) RefreshLabel();
}

bool TDataEdit::Check() {
  // Cleared first so that every failing path below leaves the result false.
  fOK = false;
  long double n = 0;
  try {
    n = EvaluateEntry(text().toStdString(), fIntegerOnly);
  } catch (const EVortenError& e) {  // arithmetic faults are entry errors too
    Fail(ui::MessageText(e.what()));
    return false;
  }
  const TEntryLimits limits{fMinVal, fMaxVal, fMinExclusive, fIntegerOnly};
  if (const TEntryRefusal refusal = EntryRefusal(n, limits); refusal != TEntryRefusal::None) {
    const long double limit = RefusedLimit(refusal, limits);
    // A limit the value went past becomes the text; an excluded lower limit leaves the
    // text as typed.
    if (refusal == TEntryRefusal::BelowMinimum || refusal == TEntryRefusal::AboveMaximum) {
      // SetNumber leaves fProgramSet set, so the limit now in the text passes LeaveCheck and
      // CloseQuery without another check.
      SetNumber(limit);
      fEdited = true;  // the user's entry, brought to the limit
    }
    Fail(QString::fromStdString(EntryRefusalMessage(refusal, Format(limit).toStdString())));
    return false;
  }
  // Writing the formatted value clears fChecked through textChanged, so the check's flags and text
  // are recorded only after it.
  setText(Format(n));
  fOK = true;
  fChecked = true;
  fCheckedText = text();
  return true;
}

void TDataEdit::Fail(const QString& message) {
  // The refused text is recorded as checked, so LeaveCheck returns the stored false result for it
  // instead of showing the box again.
  fChecked = true;
  fCheckedText = text();
  // No other check runs while the box is up and the focus comes back.
  BeginFocusRestore(this);
  ui::Ui().Information(this, message);
  // Queued to the next turn of the event loop, after the box has closed; the guard is released
  // even when the field has been hidden meanwhile.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) {
      setFocus(Qt::OtherFocusReason);
      selectAll();
    }
    EndFocusRestore(this);
  });
}

bool TDataEdit::CloseQuery() {
  // The assignment makes OK true as well as returning it.
  if (fProgramSet) return fOK = true;  // the program's value stands
  Check();
  return fOK;
}

void TDataEdit::Evaluate() { Check(); }

bool TDataEdit::LeaveCheck() {
  if (fProgramSet) return fOK = true;
  if (fChecked && fCheckedText == text()) return fOK;
  return Check();
}

void TDataEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter checks the entry; it never reaches a dialog's default button.
    Check();
    selectAll();
    event->accept();
    return;
  }
  // Typing one of these over a whole selection appends to the text instead of replacing it.
  static const QString kOperators = QStringLiteral("+-/*^=%!");
  if (hasSelectedText() && selectedText() == text() && event->text().size() == 1 &&
      kOperators.contains(event->text())) {
    // "*2" typed over a selected 12 gives 12*2, not a new entry.
    deselect();
    setCursorPosition(static_cast<int>(text().size()));
  }
  QLineEdit::keyPressEvent(event);
}

void TDataEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Switching to another program or opening a menu is not leaving the field.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  // No check runs while another entry is taking the focus back, or when the field is hidden,
  // read-only, disabled or holds a value the program set.
  if (FocusRestoringElsewhere(this) || !isVisible() || isReadOnly() || !isEnabled() || fProgramSet) return;
  Check();
}

}  // namespace vorten
