// VORTEN base views: the numeric entry field TDataEdit.
//
// Every number of the program's dialogs outside the tables is typed into a TDataEdit: an
// expression (2*12.5, pi/4) evaluated by the program's evaluator, checked when the user
// leaves the field or presses Enter (whole numbers only where asked, a lower and an upper
// limit), and rewritten as the value in the general format with 8 significant digits. A
// companion label shows the caption with the unit in the current unit system, for
// example "Tolerance (in)" or "Tolerance (m)".
//
// A failed check shows its message and brings the focus back to the field; the rules and
// their messages are the entry checks of tables/EntryCheck.h:
//   the evaluator's message (integer fields: "Entry must be a valid integer.")
//   "Entry must be an integer."
//   "Entry must be greater than " + lower limit   (a limit the value may not reach: the
//                                                  text stays, selected)
//   "Entry must be greater than or equal to " + lower limit   (the text becomes the limit)
//   "Entry must be less than or equal to " + upper limit      (the text becomes the limit)
// Arithmetic faults (division by zero, overflow) are shown like the others.
//
// The value lives only in the text: Number evaluates it on every read. A value the
// program puts into the field (SetNumber) stands until the user changes the text: it is
// not checked on leaving or closing, so a project value the field would refuse (a new
// project's pile length of 0) neither holds the user in the window nor changes.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <limits>

#include <QLabel>

#include "tables/EntryCheck.h"

namespace vorten {

class TDataEdit : public QLineEdit {
  Q_OBJECT
public:
  /// The largest extended value; the limits of a field without limits.
  static constexpr long double kMax = kEntryUnlimited;

  explicit TDataEdit(QWidget* parent = nullptr);

  const QString& Caption() const noexcept { return fCaption; }
  void SetCaption(const QString& caption);
  bool IntegerOnly() const noexcept { return fIntegerOnly; }
  /// Turning it on clamps the limits into the 32-bit integer range.
  void SetIntegerOnly(bool integerOnly);
  QLabel* EditLabel() const noexcept { return fEditLabel; }
  /// The label becomes the field's companion (and its buddy: its access key focuses the field).
  void SetEditLabel(QLabel* label);
  bool Hex() const noexcept { return fHex; }
  void SetHex(bool hex) { fHex = hex; }
  long double MinVal() const noexcept { return fMinVal; }
  /// Lowered to MaxVal when above it; raises the value when the value is below it.
  void SetMinVal(long double value);
  /// The value must lie above MinVal, not on it (a length must be more than 0).
  bool MinExclusive() const noexcept { return fMinExclusive; }
  void SetMinExclusive(bool exclusive) { fMinExclusive = exclusive; }
  long double MaxVal() const noexcept { return fMaxVal; }
  /// Raised to MinVal when below it; lowers the value when the value is above it.
  void SetMaxVal(long double value);
  const QString& UnitsString() const noexcept { return fUnitsString; }
  void SetUnitsString(const QString& units);
  int Units() const noexcept { return fUnits; }
  /// 1 English, 2 S.I., 3 the unit text as written (clamped into 1..3).
  void SetUnits(int units);

  /// The value of the text (the evaluator's errors propagate).
  long double Number() const;
  /// The value clamped into the limits, written into the text; it stands unchecked until
  /// the text changes.
  void SetNumber(long double value);
  /// Result of the last check.
  bool OK() const noexcept { return fOK; }
  /// The text is the user's: typed since the program last put a value in (SetNumber), or
  /// the limit a refused entry was set to. A value the program put in is shown with 8
  /// digits and stands for itself, whole, until the user changes it.
  bool Edited() const noexcept { return fEdited; }

  /// Runs the check (with its message on failure) and returns OK.
  bool CloseQuery();
  /// Runs the check.
  void Evaluate();
  /// The check as on leaving the field, but without running it again when the text has
  /// not changed since the last check (its result stands); returns OK.
  bool LeaveCheck();

  /// Text of the companion label: Caption, and the unit text in parentheses.
  QString LabelText() const;
  /// The unit text in the field's unit system.
  QString UnitText() const;
  /// A value written as the field writes it.
  QString Format(long double value) const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  bool Check();
  void Fail(const QString& message);
  void RefreshLabel();
  long double CurrentOr(long double fallback) const;

  QString fCaption;
  bool fIntegerOnly = false;
  QPointer<QLabel> fEditLabel;
  bool fHex = false;
  long double fMinVal = -1.18973149535723176E100L;
  long double fMaxVal = 1.18973149535723176E100L;
  bool fMinExclusive = false;
  bool fProgramSet = false;  // the text is the value SetNumber wrote
  bool fEdited = false;      // the text is the user's (Edited)
  QString fUnitsString;
  int fUnits = 1;
  bool fOK = false;
  bool fChecked = false;  // a check ran on the text as it now stands
  QString fCheckedText;
};

}  // namespace vorten
