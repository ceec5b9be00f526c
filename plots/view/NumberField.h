// VORTEN plot views: the numeric entry fields of the picture dialog.
//
// A line edit whose text is an expression (EvaluateExpression), checked when the user
// leaves it, presses Enter, or the dialog asks (Check): whole numbers only where asked,
// a lower and an upper limit. A failure shows the message of the program's numeric fields
// through the dialog provider ("Entry must be an integer.", "Entry must be greater than or
// equal to 2", ...), a limit failure also puts the limit into the field, and the focus
// returns to the field. A value that passes is shown in the general format with 8
// significant digits.
#pragma once

#include <QLineEdit>
#include <limits>

namespace vorten {

class TNumberField : public QLineEdit {
  Q_OBJECT
public:
  explicit TNumberField(QWidget* parent = nullptr);

  bool IntegerOnly = false;
  long double MinVal = -std::numeric_limits<long double>::max();
  long double MaxVal = std::numeric_limits<long double>::max();

  /// Shows the value in the general format with 8 significant digits.
  void SetNumber(long double value);
  /// The value of the text; raises the evaluator's errors.
  long double Number() const;

  /// The exit check: true when the text is an acceptable value (the text then shows it
  /// formatted); otherwise the message is shown and the focus returns to the field.
  bool Check();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool Fail(const QString& message);
};

}  // namespace vorten
