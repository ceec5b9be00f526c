// Tests of the data windows: loading on activation, storing on deactivation and closing,
// the fields' checks keeping a window open, the unit labels, the derived tip coordinate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "app/shell/DataWindow.h"
#include "app/shell/DataWindows.h"
#include "app/shell/MainForm.h"
#include "base/view/DataEdit.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableViews.h"
#include "tables/view/TableWindowHost.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RecordingUi.h"

namespace vorten::test {
namespace {

// Three passes of events with posted deletions sent each time, so closed windows are deleted
// before a test checks what is open.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

/// The main window as the data windows see it.
class TestHost : public IDataWindowHost {
public:
  QMdiArea* MdiArea() override { return &area; }
  TProjectCommands& Commands() override { return commands; }
  // The editor command is kept in a field, so a test can read what the editor choice window
  // stored.
  QString EditorCommand() const override { return editor; }
  void SetEditorCommand(const QString& command) override { editor = command; }

  QMdiArea area;
  TDialogQuestions questions{nullptr};
  TNoViews views;
  TProjectCommands commands{questions, views};
  TProjectWorkspace& workspace = commands.Workspace();
  QString editor = QStringLiteral("xdg-open");
};

class DataWindowsTest : public testing::Test {
protected:
  // Making the area the active window lets its child windows become active, which Show relies on
  // to find the window it opened.
  void SetUp() override {
    host.area.resize(1200, 900);
    host.area.show();
    QApplication::setActiveWindow(&host.area);
    RegisterTableWindows(&host.area);
  }
  void TearDown() override {
    CloseDataWindows(host);
    UnregisterTableWindows();
    Settle();
  }

  // Returns null when the active child window is not a data window.
  TDataWindow* Show(TDataWindowKind kind) {
    ShowDataWindow(kind, host);
    Settle();
    return qobject_cast<TDataWindow*>(host.area.activeSubWindow());
  }
  /// Puts text into a field as the user does: focus, then the text.
  TDataEdit* Enter(QWidget* window, const char* field, const QString& text) {
    // Gives null, after a failed expectation, when the window has no field of that name.
    auto* edit = window->findChild<TDataEdit*>(QString::fromUtf8(field));
    EXPECT_NE(edit, nullptr) << field;
    if (!edit) return nullptr;
    edit->setFocus();
    edit->setText(text);
    return edit;
  }
  static QString LabelOf(QWidget* window, const char* field) {
    // The label text keeps its '&' mnemonic marker, as the expected texts show.
    return window->findChild<TDataEdit*>(QString::fromUtf8(field))->EditLabel()->text();
  }
  TProgramData& Project() { return host.workspace.Project(); }

  RecordingUi ui;
  TestHost host;
};

TEST_F(DataWindowsTest, AToleranceOfZeroIsRefusedAndTheWindowStays) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->windowTitle(), QStringLiteral("Pile Properties"));
  TDataEdit* tolerance = Enter(pile, "DataTol", QStringLiteral("0"));
  // "0" is below the minimum of 1E-9, so the close is refused with a message.
  EXPECT_FALSE(pile->close());
  EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Entry must be greater than or equal to 1E-9")});
  // The field is reset to the minimum, which is why the second close below succeeds and stores
  // 1e-9.
  EXPECT_EQ(tolerance->text(), QStringLiteral("1E-9"));
  EXPECT_TRUE(DataWindowOpen(TDataWindowKind::PileProperties));
  // 0.00001 is the new project's tolerance, unchanged by the refused close.
  EXPECT_EQ(Project().Tolerance, 0.00001L) << "nothing stored";

  EXPECT_TRUE(pile->close());
  Settle();
  EXPECT_FALSE(DataWindowOpen(TDataWindowKind::PileProperties));
  EXPECT_EQ(Project().Tolerance, 1e-9L);
  EXPECT_TRUE(host.commands.DataChanged());
}

TEST_F(DataWindowsTest, APileLengthOfZeroOrLessIsRefusedWhereItIsTyped) {
  // The new project's length of 0 is no entry of the user's: the window closes with it.
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  ASSERT_NE(pile, nullptr);
  // The field gets focus but no text, so the close takes the untouched length of 0.
  pile->findChild<TDataEdit*>(QStringLiteral("DataPL"))->setFocus();
  EXPECT_TRUE(pile->close());
  Settle();
  EXPECT_EQ(ui.messages, QStringList{});
  EXPECT_FALSE(host.commands.DataChanged());

  Project().PLength = 480;
  // "12-12" is evaluated as an expression and gives 0, so it is refused like "0".
  for (const char* typed : {"0", "-480", "12-12"}) {
    SCOPED_TRACE(typed);
    ui.messages.clear();
    pile = Show(TDataWindowKind::PileProperties);
    TDataEdit* length = Enter(pile, "DataPL", QString::fromUtf8(typed));
    EXPECT_FALSE(pile->close());
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Entry must be greater than 0")});
    // Unlike the tolerance, the refused length is not reset.
    EXPECT_EQ(length->text(), QString::fromUtf8(typed)) << "the entry stays to be mended";
    EXPECT_TRUE(DataWindowOpen(TDataWindowKind::PileProperties));
    EXPECT_EQ(Project().PLength, 480) << "nothing stored";
    // A valid length lets the window close, so the next pass opens it fresh.
    length->setText(QStringLiteral("480"));
    EXPECT_TRUE(pile->close());
    Settle();
  }
}

TEST_F(DataWindowsTest, EditingThePileLengthSetsTheDataChangedStateWhenAnotherWindowBecomesActive) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  // "30*12" is evaluated to 360 when the window is left for the other one.
  Enter(pile, "DataPL", QStringLiteral("30*12"));
  TDataWindow* factors = Show(TDataWindowKind::QwFactors);
  ASSERT_NE(factors, pile);
  EXPECT_EQ(Project().PLength, 360);
  EXPECT_TRUE(host.commands.DataChanged());
  EXPECT_EQ(host.area.subWindowList().size(), 2);

  // Moving between the windows without changing anything changes nothing.
  host.commands.ClearDataChanged();
  // Activating the windows in turn runs loading and storing without any edit.
  host.area.setActiveSubWindow(pile);
  host.area.setActiveSubWindow(factors);
  Settle();
  EXPECT_FALSE(host.commands.DataChanged());

  // Closing one leaves the other; the closed one opens again with the stored values.
  EXPECT_TRUE(pile->close());
  Settle();
  EXPECT_TRUE(DataWindowOpen(TDataWindowKind::QwFactors));
  pile = Show(TDataWindowKind::PileProperties);
  EXPECT_EQ(pile->findChild<TDataEdit*>(QStringLiteral("DataPL"))->text(), QStringLiteral("360"));
}

TEST_F(DataWindowsTest, TheTipCoordinateFollowsLengthAndHeadButNotASignBeingTyped) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  // The tip coordinate is disabled: it is only ever derived, never typed.
  auto* tip = pile->findChild<TDataEdit*>(QStringLiteral("DataTC"));
  EXPECT_FALSE(tip->isEnabled());
  Enter(pile, "DataPL", QStringLiteral("100"));
  EXPECT_EQ(tip->text(), QStringLiteral("100"));
  Enter(pile, "DataHC", QStringLiteral("-"));
  // A lone "-" is not yet a number, so the tip keeps its last value.
  EXPECT_EQ(tip->text(), QStringLiteral("100"));
  Enter(pile, "DataHC", QStringLiteral("-5"));
  // 100 plus a head of -5 gives 95.
  EXPECT_EQ(tip->text(), QStringLiteral("95"));
}

TEST_F(DataWindowsTest, AUnitSwitchRelabelsAnOpenWindowAtOnce) {
  // 393.7007874 in is 10 m, since 393.7007874 × 0.0254 ≈ 10.
  Project().PLength = 393.7007874L;
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  EXPECT_EQ(LabelOf(pile, "DataPL"), QStringLiteral("Total Pile &Length (in)"));
  EXPECT_EQ(LabelOf(pile, "DataArea"), QStringLiteral("&Area of Pile Tip (in\u00B2)"));
  EXPECT_EQ(LabelOf(pile, "DataNI"), QStringLiteral("Number of &Increments"));
  Project().SetUnits(kUnitsSI);
  // The switch shows in the open window only after this refresh.
  RefreshDataWindows(host);
  EXPECT_EQ(LabelOf(pile, "DataPL"), QStringLiteral("Total Pile &Length (m)"));
  EXPECT_EQ(LabelOf(pile, "DataArea"), QStringLiteral("&Area of Pile Tip (m\u00B2)"));
  EXPECT_EQ(pile->findChild<TDataEdit*>(QStringLiteral("DataPL"))->text(), QStringLiteral("10"));
}

TEST_F(DataWindowsTest, IncrementsAreRefusedOutsideTenToTwoHundred) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  TDataEdit* increments = Enter(pile, "DataNI", QStringLiteral("201"));
  EXPECT_FALSE(pile->close());
  EXPECT_EQ(ui.messages.last(), QStringLiteral("Entry must be less than or equal to 200"));
  increments->setText(QStringLiteral("9"));
  EXPECT_FALSE(pile->close());
  EXPECT_EQ(ui.messages.last(), QStringLiteral("Entry must be greater than or equal to 10"));
  // "120.0" is accepted and stored as the whole number 120.
  increments->setText(QStringLiteral("120.0"));
  EXPECT_TRUE(pile->close());
  EXPECT_EQ(Project().NINC, 120);
}

TEST_F(DataWindowsTest, ClosingAllStopsAtAWindowWhoseFieldRefusesItsEntry) {
  Show(TDataWindowKind::Title);
  TDataWindow* factors = Show(TDataWindowKind::QwFactors);
  // "abc" cannot be evaluated, so closing all stops at this window.
  TDataEdit* q = Enter(factors, "DataQfactor", QStringLiteral("abc"));
  EXPECT_FALSE(CloseDataWindows(host));
  EXPECT_EQ(ui.messages,
            QStringList{QStringLiteral("Entry could not be evaluated:\ninvalid character(s) in expression")});
  EXPECT_TRUE(DataWindowOpen(TDataWindowKind::QwFactors));
  q->setText(QStringLiteral("0.8"));
  // With a valid entry, closing all now closes both windows and stores the factor.
  EXPECT_TRUE(CloseDataWindows(host));
  Settle();
  EXPECT_FALSE(DataWindowOpen(TDataWindowKind::QwFactors));
  EXPECT_FALSE(DataWindowOpen(TDataWindowKind::Title));
  EXPECT_EQ(Project().QFactor, 0.8L);
}

TEST_F(DataWindowsTest, EntriesNotYetLeftAreStoredBeforeASave) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  TDataEdit* length = Enter(pile, "DataPL", QStringLiteral("abc"));
  // Committing stores the open windows' entries without closing them; a bad entry makes it fail
  // with one message.
  EXPECT_FALSE(CommitDataWindows(host));
  EXPECT_EQ(ui.messages.size(), 1);
  length->setText(QStringLiteral("250"));
  EXPECT_TRUE(CommitDataWindows(host));
  EXPECT_EQ(Project().PLength, 250);
  EXPECT_TRUE(DataWindowOpen(TDataWindowKind::PileProperties));

  // The same for a table window: the open cell editor's text is committed.
  TGridTable& tip = *host.workspace.Tables.TblTipMove;
  tip.Show();
  Settle();
  TTableForm* form = dynamic_cast<TTableWindow*>(tip.Form())->Form();
  form->Grid()->OpenEditor();
  form->Grid()->CurrentEditor()->setText(QStringLiteral("0.5"));
  EXPECT_TRUE(CommitTableWindows());
  EXPECT_EQ(tip.GetStringValue(0, 0), "0.5");
  form->Grid()->CurrentEditor()->setText(QStringLiteral("x"));
  // "x" is refused and the cell keeps its committed 0.5.
  EXPECT_FALSE(CommitTableWindows());
  EXPECT_EQ(tip.GetStringValue(0, 0), "0.5");
  tip.Hide();
}

TEST_F(DataWindowsTest, TheTitleCountsAsAChangeButNotTheDesignerAndDate) {
  TDataWindow* title = Show(TDataWindowKind::Title);
  auto* memo = title->findChild<QLineEdit*>(QStringLiteral("TitleMemo"));
  EXPECT_EQ(memo->text(), QStringLiteral("New Pile"));
  EXPECT_EQ(memo->maxLength(), 80);
  // The designer's name is stored but does not mark the project as changed.
  title->findChild<QLineEdit*>(QStringLiteral("DataEdit1"))->setText(QStringLiteral("A. Engineer"));
  EXPECT_TRUE(title->close());
  EXPECT_EQ(Project().Name1, "A. Engineer");
  EXPECT_FALSE(host.commands.DataChanged());
  title = Show(TDataWindowKind::Title);
  // A new title both is stored and marks the project as changed.
  title->findChild<QLineEdit*>(QStringLiteral("TitleMemo"))->setText(QStringLiteral("Pier 7"));
  EXPECT_TRUE(title->close());
  EXPECT_EQ(Project().Title, "Pier 7");
  EXPECT_TRUE(host.commands.DataChanged());
}

TEST_F(DataWindowsTest, TheEditorChoiceIsBrowsedAndStoredInTheSettings) {
  TDataWindow* options = Show(TDataWindowKind::EditorChoice);
  auto* command = options->findChild<QLineEdit*>(QStringLiteral("EdtWord"));
  EXPECT_EQ(command->text(), QStringLiteral("xdg-open"));
  // The path the browse dialog is answered with; the space in it stays part of the one command.
  ui.openNames.push_back(QStringLiteral("/usr/bin/my editor"));
  options->findChild<QPushButton*>(QStringLiteral("BtnBrowse"))->click();
  EXPECT_EQ(command->text(), QStringLiteral("/usr/bin/my editor"));
  EXPECT_TRUE(options->close());
  EXPECT_EQ(host.editor, QStringLiteral("/usr/bin/my editor"));
  // The editor command goes to the host's setting, not the project, so the project is not marked
  // as changed.
  EXPECT_FALSE(host.commands.DataChanged());
}

TEST_F(DataWindowsTest, TheStiffnessButtonShowsTheAxialStiffnessTable) {
  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  auto* button = pile->findChild<QPushButton*>(QStringLiteral("BtnAE"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Enter pile stiffness versus depth"));
  button->click();
  Settle();
  EXPECT_TRUE(host.workspace.Tables.TblAE2->FormVisible());
  // The expected caption ends with a blank, as the table's caption does.
  EXPECT_EQ(host.area.activeSubWindow()->windowTitle(), QStringLiteral("Axial Stiffness (AE) of Pile Sections "));
}

TEST_F(DataWindowsTest, WhatIsTypedInTheWindowsIsInTheSavedProject) {
  TempDir dir;
  // A copy of the example, so saving does not change the source file.
  const std::string file = dir / "typed.vt4d";
  std::filesystem::copy_file(VORTEN_SOURCE_DIR "/examples/05-user-curves-english.vt4d", file);
  ASSERT_EQ(host.workspace.OpenProject(file, 1), "");
  TGridTable& tip = *host.workspace.Tables.TblQwcurve2;
  // GetStringValue takes the column, then the row: column 0 of row 4 is the cell at index(4, 0)
  // below.
  ASSERT_EQ(tip.GetStringValue(0, 4), "52000");

  tip.Show();
  Settle();
  TTableForm* form = dynamic_cast<TTableWindow*>(tip.Form())->Form();
  form->Grid()->PlaceCursor(form->Model()->index(4, 0));
  form->Grid()->OpenEditor();
  // "52000+1000" is evaluated on Enter and stored as 53000.
  form->Grid()->CurrentEditor()->setText(QStringLiteral("52000+1000"));
  form->EnterPressed();
  EXPECT_EQ(tip.GetStringValue(0, 4), "53000");

  TDataWindow* pile = Show(TDataWindowKind::PileProperties);
  Enter(pile, "DataPL", QStringLiteral("500"));
  // Closing the data windows stores the typed length before the save.
  ASSERT_TRUE(CloseDataWindows(host));
  Project().Save();
  tip.Hide();

  // Opening the saved file again reads the values back from disk.
  ASSERT_EQ(host.workspace.OpenProject(file, 1), "");
  EXPECT_EQ(host.workspace.Tables.TblQwcurve2->GetStringValue(0, 4), "53000");
  EXPECT_EQ(Project().PLength, 500);
}

}  // namespace
}  // namespace vorten::test
