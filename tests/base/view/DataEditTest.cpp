// Tests of the numeric entry field: the check on leaving, its messages, the limits, the
// keys, the companion label with its unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "base/view/DataEdit.h"
#include "tests/support/RecordingUi.h"

namespace vorten::test {
namespace {

// One row of the parameterized check: the limits, integer mode and exclusive lower limit set on
// the field, the typed text, the single message expected (an empty string means the entry is
// accepted) and the text the field holds once the check is done.
struct CheckCase {
  const char* name;
  bool integerOnly;
  long double minimum, maximum;
  const char* typed;
  const char* message;        // empty: accepted
  const char* text;           // the text after the check
  bool aboveMinimum = false;  // the value must lie above the lower limit, not on it
};
// Gives gtest the row's name when it prints a parameter, so a failure names the row.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DataEditCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(DataEditCheckTest, TheCheckOnLeavingGivesItsMessageAndText) {
  const CheckCase& c = GetParam();
  // The recorder collects the messages the field shows, so the test compares them as strings.
  RecordingUi ui;
  TDataEdit field;
  // The limits and modes are all set before the text is typed, so the check judges the typed text
  // against them.
  field.SetMaxVal(c.maximum);
  field.SetMinVal(c.minimum);
  field.SetIntegerOnly(c.integerOnly);
  field.SetMinExclusive(c.aboveMinimum);
  field.setText(QString::fromUtf8(c.typed));
  const bool ok = field.CloseQuery();
  // An empty expected message means acceptance, and OK() must then agree with what CloseQuery
  // returned.
  EXPECT_EQ(ok, *c.message == 0);
  EXPECT_EQ(field.OK(), ok);
  EXPECT_EQ(ui.messages, *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
  // Going by the rows, a value outside a limit is replaced by that limit ("5" with lower limit 10
  // becomes "10"). An accepted expression is replaced by its value ("2*30" becomes "60"). Integer,
  // evaluation and exclusive-lower-limit failures leave the typed text as it was.
  EXPECT_EQ(field.text(), QString::fromUtf8(c.text));
}

// Plus and minus kMax as limits leave only the integer and evaluation rules to act in the rows
// that use them.
constexpr long double kMax = TDataEdit::kMax;

// Worked rows: "1/3" is shown as "0.33333333", eight significant digits. A limit of 1e-9 is
// written "1E-9" in both the message and the text. With the lower limit exclusive, "0" and
// "-40*12" are refused and keep their text, while "40*12" becomes "480".
INSTANTIATE_TEST_SUITE_P(
    Entries, DataEditCheckTest,
    testing::Values(
        CheckCase{"BelowTheLowerLimit", false, 10, 500, "5", "Entry must be greater than or equal to 10", "10"},
        CheckCase{"AboveTheUpperLimit", false, 10, 500, "2*300", "Entry must be less than or equal to 500", "500"},
        CheckCase{"WithinTheLimits", false, 10, 500, "2*30", "", "60"},
        CheckCase{"IntegerWithAFraction", true, -kMax, kMax, "7.5", "Entry must be an integer.", "7.5"},
        CheckCase{"IntegerNotANumber", true, -kMax, kMax, "abc", "Entry must be a valid integer.", "abc"},
        CheckCase{"IntegerExpression", true, -kMax, kMax, "3*4", "", "12"},
        CheckCase{"NotANumber", false, -kMax, kMax, "abc",
                  "Entry could not be evaluated:\ninvalid character(s) in expression", "abc"},
        CheckCase{"DivisionByZeroIsAnEntryError", false, -kMax, kMax, "1/0", "Floating point division by zero", "1/0"},
        CheckCase{"EightSignificantDigits", false, -kMax, kMax, "1/3", "", "0.33333333"},
        CheckCase{"ToleranceOfZero", false, 1e-9L, 1, "0", "Entry must be greater than or equal to 1E-9", "1E-9"},
        CheckCase{"IncrementsBeyondTheAnalysis", true, 10, 200, "201", "Entry must be less than or equal to 200",
                  "200"},
        CheckCase{"IncrementsTooFew", true, 10, 200, "9", "Entry must be greater than or equal to 10", "10"},
        CheckCase{"PileLengthOfZero", false, 0, 1e6L, "0", "Entry must be greater than 0", "0", true},
        CheckCase{"PileLengthBelowZero", false, 0, 1e6L, "-40*12", "Entry must be greater than 0", "-40*12", true},
        CheckCase{"PileLengthAboveZero", false, 0, 1e6L, "40*12", "", "480", true}),
    [](const auto& row) { return std::string(row.param.name); });

// In integer mode both limits are clamped to the 32-bit signed range: a maximum of 1e30 becomes
// 2147483647, and the untouched minimum reads -2147483648.
TEST(DataEditTest, IntegerOnlyClampsTheLimitsIntoTheIntegerRange) {
  TDataEdit field;
  field.SetMaxVal(1e30L);
  field.SetIntegerOnly(true);
  EXPECT_EQ(field.MaxVal(), 2147483647.0L);
  EXPECT_EQ(field.MinVal(), -2147483648.0L);
}

// Each limit change moves the current value inside the limits. "0" becomes "10" when the minimum
// is 10, and 400 becomes "300" under a maximum of 300. A maximum of 5 is raised to the minimum 10,
// so every number, even 1e6, then shows "10".
TEST(DataEditTest, LimitsMoveTheValueIntoThem) {
  TDataEdit field;
  EXPECT_EQ(field.text(), QStringLiteral("0"));
  field.SetMinVal(10);
  EXPECT_EQ(field.text(), QStringLiteral("10"));
  field.SetNumber(400);
  field.SetMaxVal(300);
  EXPECT_EQ(field.text(), QStringLiteral("300"));
  field.SetMaxVal(5);  // below the lower limit: raised to it
  EXPECT_EQ(field.MaxVal(), 10);
  field.SetNumber(1e6L);
  EXPECT_EQ(field.text(), QStringLiteral("10"));
}

// A value put in by SetNumber is not checked against the limits on leaving or closing. The same
// value reached by typing "0*5" is evaluated and refused.
TEST(DataEditTest, AValueTheProgramPutInStandsUntilTheUserChangesIt) {
  // A new project's pile length of 0, in a field that takes only lengths above 0.
  RecordingUi ui;
  // The dialog is shown and made active so the focus changes below really move the focus from one
  // field to the other.
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* field = new TDataEdit(&dialog);
  auto* other = new TDataEdit(&dialog);
  layout->addWidget(field);
  layout->addWidget(other);
  field->SetMinVal(0);
  field->SetMinExclusive(true);
  field->SetNumber(0);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  field->setFocus();
  other->setFocus();  // leaving the field
  EXPECT_TRUE(field->LeaveCheck());
  EXPECT_TRUE(field->CloseQuery());
  EXPECT_EQ(ui.messages, QStringList{});
  // The same value typed by the user is refused.
  field->setText(QStringLiteral("0*5"));
  EXPECT_FALSE(field->CloseQuery());
  EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Entry must be greater than 0")});
}

// Hex mode writes "$" and four upper-case hex digits: 255 becomes "$00FF".
TEST(DataEditTest, HexFieldsShowFourHexDigits) {
  TDataEdit field;
  field.SetHex(true);
  field.SetNumber(255);
  EXPECT_EQ(field.text(), QStringLiteral("$00FF"));
}

struct LabelCase {
  const char* units;
  int system;
  const char* label;
};

TEST(DataEditTest, TheLabelShowsTheCaptionWithTheUnitOfTheUnitSystem) {
  // System 1 gives inch-pound units and system 2 S.I. units. "L1" becomes mm but "L²" becomes m².
  // System 3 shows the units string as typed, and empty units leave the caption alone.
  const LabelCase cases[] = {{"L1", 1, "Diameter (in)"},
                             {"L1", 2, "Diameter (mm)"},
                             {"F/L^2", 1, "Diameter (lbs/in^2)"},
                             {"F/L^2", 2, "Diameter (kN/m^2)"},
                             {"L\u00B2", 1, "Diameter (in\u00B2)"},
                             {"L\u00B2", 2, "Diameter (m\u00B2)"},
                             {"L", 3, "Diameter (L)"},
                             {"", 2, "Diameter"}};
  TDataEdit field;
  QLabel label;
  field.SetEditLabel(&label);
  field.SetCaption(QStringLiteral("Diameter"));
  // Attaching the label makes the field its buddy.
  EXPECT_EQ(label.buddy(), &field);
  for (const LabelCase& c : cases) {
    field.SetUnitsString(QString::fromUtf8(c.units));
    field.SetUnits(c.system);
    EXPECT_EQ(label.text(), QString::fromUtf8(c.label)) << c.units << " " << c.system;
  }
  // An out-of-range system such as 7 reads back as 3, and disabling the field disables its label
  // too.
  field.SetUnits(7);
  EXPECT_EQ(field.Units(), 3);
  field.setEnabled(false);
  EXPECT_FALSE(label.isEnabled());
}

// Return evaluates "2+2" to "4" and selects the result. The key is consumed, so the dialog's
// default button is never clicked.
TEST(DataEditTest, EnterChecksTheEntryAndNeverPressesTheDialogsDefaultButton) {
  RecordingUi ui;
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* field = new TDataEdit(&dialog);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setDefault(true);
  layout->addWidget(field);
  layout->addWidget(ok);
  bool accepted = false;
  QObject::connect(ok, &QPushButton::clicked, [&] { accepted = true; });
  field->setText(QStringLiteral("2+2"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), QStringLiteral("4"));
  EXPECT_EQ(field->selectedText(), QStringLiteral("4"));
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(field->OK());
}

// With the whole value selected, typing an operator appends to it ("12" then "*2" gives "12*2"),
// while a digit replaces it as usual.
TEST(DataEditTest, AnOperatorTypedOverTheSelectedValueExtendsIt) {
  TDataEdit field;
  field.setText(QStringLiteral("12"));
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("*2"));
  EXPECT_EQ(field.text(), QStringLiteral("12*2"));
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("7"));
  EXPECT_EQ(field.text(), QStringLiteral("7"));
}

// LeaveCheck remembers the text it last judged: a second call on the same "x" returns false
// without a second message. A changed text is checked again.
TEST(DataEditTest, LeaveCheckRunsOnceForATextAndAgainWhenItChanges) {
  RecordingUi ui;
  TDataEdit field;
  field.setText(QStringLiteral("x"));
  EXPECT_FALSE(field.LeaveCheck());
  EXPECT_FALSE(field.LeaveCheck());
  EXPECT_EQ(ui.messages.size(), 1);
  field.setText(QStringLiteral("3"));
  EXPECT_TRUE(field.LeaveCheck());
}

}  // namespace
}  // namespace vorten::test
