// "Save Attributes": its numbers are typed into the program's numeric entry fields, with
// their limits, and OK closes the dialog only when every field passes its check.
#include <gtest/gtest.h>

#include <QDialog>
#include <QRadioButton>
#include <QTest>

#include "base/view/DataEdit.h"
#include "plots/view/SaveAttributesDialog.h"
#include "tests/support/RecordingUi.h"

namespace vorten {
namespace {

// Looks a field up by its object name; the result is null when the dialog has no such child, so
// the first test checks each name before any other test relies on them.
TDataEdit* Field(const TSaveAttributesDialog& dialog, const char* name) {
  return dialog.findChild<TDataEdit*>(QString::fromLatin1(name));
}

TEST(SaveAttributesDialogTest, NumbersAreTheProgramsEntryFieldsWithTheirLimits) {
  TSaveAttributesDialog dialog;
  ASSERT_NE(Field(dialog, "deHeight"), nullptr);
  ASSERT_NE(Field(dialog, "deWidth"), nullptr);
  ASSERT_NE(Field(dialog, "dePPI"), nullptr);
  EXPECT_EQ(dialog.HeightField(), Field(dialog, "deHeight"));
  EXPECT_EQ(dialog.WidthField()->text(), "6");
  EXPECT_EQ(dialog.HeightField()->text(), "4");
  EXPECT_EQ(dialog.ResolutionField()->text(), "72");
  EXPECT_FALSE(dialog.HeightField()->IntegerOnly());
  EXPECT_TRUE(dialog.ResolutionField()->IntegerOnly());
  EXPECT_EQ(dialog.ResolutionField()->MinVal(), 10);
  EXPECT_EQ(dialog.ResolutionField()->MaxVal(), 2147483647);
  EXPECT_EQ(dialog.WidthField()->MinVal(), 2);

  // An expression is taken, and OK closes with the attributes.
  dialog.WidthField()->setText("2*4");
  dialog.ColourButton(TPictureColours::TrueColour)->setChecked(true);
  // TryAccept runs every field's check before closing; the width entry "2*4" is evaluated, so the
  // attributes below report 8 inches.
  dialog.TryAccept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const TPictureAttributes attributes = dialog.Attributes();
  EXPECT_EQ(attributes.WidthInches, 8);
  EXPECT_EQ(attributes.HeightInches, 4);
  EXPECT_EQ(attributes.PixelsPerInch, 72);
  EXPECT_EQ(attributes.Colours, TPictureColours::TrueColour);
}

// One refused entry: the field's object name, the text typed, the single message expected, and the
// text the field shows afterwards.
struct RefusedCase {
  const char* Field;
  const char* Entry;
  const char* Message;
  const char* TextAfter;
};

TEST(SaveAttributesDialogTest, OKRefusesAnEntryOutsideItsFieldsLimits) {
  const RefusedCase cases[] = {
      {"dePPI", "72.5", "Entry must be an integer.", "72.5"},
      {"dePPI", "5", "Entry must be greater than or equal to 10", "10"},
      {"dePPI", "3e9", "Entry must be less than or equal to 2.1474836E9", "2.1474836E9"},
      {"deHeight", "1.5", "Entry must be greater than or equal to 2", "2"},
  };
  // Each case gets its own recorder and dialog, so exactly one message belongs to each refused
  // entry.
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " = " + c.Entry);
    test::RecordingUi ui;
    TSaveAttributesDialog dialog;
    Field(dialog, c.Field)->setText(QString::fromLatin1(c.Entry));
    dialog.TryAccept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.front().toStdString(), c.Message);
    // A value past a limit is replaced by that limit, e.g. 5 becomes 10; a non-integer such as
    // 72.5 is left as typed.
    EXPECT_EQ(Field(dialog, c.Field)->text().toStdString(), c.TextAfter);
  }
}

TEST(SaveAttributesDialogTest, EnterPressesOKAfterTheChecks) {
  // Enter in a field, or on a colour choice, closes the dialog as OK does.
  for (const bool inField : {true, false}) {
    SCOPED_TRACE(inField ? "in a field" : "on a colour choice");
    test::RecordingUi ui;
    TSaveAttributesDialog dialog;
    // The dialog is shown so that focus and the simulated key presses reach its widgets.
    dialog.show();
    // The expression 3*2.5 gives the 7.5 inches checked after Enter.
    dialog.WidthField()->setText("3*2.5");
    QWidget* at = inField ? static_cast<QWidget*>(dialog.WidthField())
                          : static_cast<QWidget*>(dialog.ColourButton(TPictureColours::TrueColour));
    at->setFocus();
    QTest::keyClick(at, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Attributes().WidthInches, 7.5);
    EXPECT_TRUE(ui.messages.isEmpty());
  }
  // An entry outside its limits is refused first: the dialog stays.
  test::RecordingUi ui;
  TSaveAttributesDialog dialog;
  dialog.show();
  dialog.HeightField()->setText("1");
  // Keypad Enter is used here, besides Return above; height 1 is below the minimum of 2, so the
  // check refuses it before the dialog could close.
  QTest::keyClick(dialog.HeightField(), Qt::Key_Enter);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(ui.messages, QStringList{"Entry must be greater than or equal to 2"});
}

}  // namespace
}  // namespace vorten
