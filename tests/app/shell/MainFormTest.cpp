// The main window: start-up, caption, the project commands with the question to save,
// recent and dropped files, the Options switches, Help, the Window menu and the keyboard.
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <set>

#include "app/project/ProjectFile.h"
#include "app/shell/AboutBox.h"
#include "app/workspace/ProjectWorkspace.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

// The exact text the fake UI records for each save question; tests compare ui.questions against
// it.
const QString kSaveQuestion = "Do you want to save any changes?";

using MainFormTest = ShellTest;

// The deck sits in a folder whose name holds a dot, so the test shows ".vt4d" is added to "proj"
// rather than the dot in "a.b" being taken for an extension.
TEST_F(MainFormTest, CommandLineProjectWithoutExtensionOpensTheVt4dFile) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d", "a.b/proj.vt4d");
  TMainForm& main = Start((folder / "a.b" / "proj").string());
  EXPECT_EQ(main.Project().FileName, deck.string());
  EXPECT_EQ(main.Project().Title, "Driven pipe pile in soft over stiff clay, generated curves");
  // The shown name begins with a capital letter ("proj" becomes "Proj"), and "[*]" is Qt's
  // placeholder for the changed mark.
  EXPECT_EQ(main.windowTitle(), "VORTEN 2021.4.2 - Proj.vt4d[*]");
  EXPECT_EQ(main.Settings().PrevFile[0], Q(deck));
  EXPECT_FALSE(main.DataChanged());

  // Relative to the current directory, which the program leaves where it was.
  const std::filesystem::path cwd = std::filesystem::current_path();
  // "./proj" is resolved against the current directory. The directory is put back at once so later
  // paths in this and other tests are unaffected.
  std::filesystem::current_path(folder / "a.b");
  Start("./proj");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(form->Project().FileName, deck.string());

  // A name that is not there, or not a project file, gives a new project and no message.
  Example("01-driven-pile-clay-english.vt4d", "notes.txt");
  // A missing name and an existing file that is not a project both fall back to a new project.
  for (const std::string& argument : {(folder / "missing").string(), (folder / "notes.txt").string()}) {
    Start(argument);
    EXPECT_EQ(form->Project().FileName, kNewProjectFileName) << argument;
  }
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(MainFormTest, CaptionShowsTheDisplayNameLiterally) {
  TMainForm& main = Start();
  EXPECT_EQ(main.windowTitle(), "VORTEN 2021.4.2 - NewVORTEN.vt4d[*]") << "the place of the changed mark";
  main.show();
  ASSERT_TRUE(main.windowHandle());
  // Once shown, the platform title has the placeholder removed because nothing is changed.
  EXPECT_EQ(main.windowHandle()->title(), "VORTEN 2021.4.2 - NewVORTEN.vt4d");

  // The file name itself holds "[*]" and "&". Both must appear literally, with only the first
  // letter raised to a capital.
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d", "pile [*] & cap.vt4d");
  main.Commands().OpenFile(deck.string(), kProjectFileCurrent);
  EXPECT_EQ(main.windowHandle()->title(), "VORTEN 2021.4.2 - Pile [*] & cap.vt4d");
  main.hide();
}

// Saving a project read from a ".vt3d" file goes through Save As, proposing the same name with
// ".vt4d". With no name queued the dialog is cancelled: nothing is written and the recent list
// keeps only the old file.
TEST_F(MainFormTest, OlderGenerationSaveProposesTheVt4dNameAndACancelRecordsNothing) {
  const std::filesystem::path old = Copy(
      std::filesystem::path(VORTEN_TEST_DATA) / "project" / "previous_generation.vt3d", "previous_generation.vt3d");
  TMainForm& main = Start(old.string());
  Trigger("mSave");
  EXPECT_EQ(ui.dialogs, QStringList({"Save Previous_generation.vt3d As"}));
  EXPECT_EQ(ui.proposed, QStringList({Q(folder / "previous_generation.vt4d")}));
  EXPECT_FALSE(std::filesystem::exists(folder / "previous_generation.vt4d"));
  EXPECT_EQ(main.Settings().PrevFile[0], Q(old));
  EXPECT_EQ(main.Settings().NumberPrevFile(), 1);

  // Queues the answer for the next Save As dialog, so this second save writes the new file and
  // becomes the project's name.
  ui.saveNames.push_back(Q(folder / "converted.vt4d"));
  Trigger("mSave");
  EXPECT_TRUE(std::filesystem::exists(folder / "converted.vt4d"));
  EXPECT_EQ(main.Project().FileName, (folder / "converted.vt4d").string());
  EXPECT_EQ(main.windowTitle(), "VORTEN 2021.4.2 - Converted.vt4d[*]");
  EXPECT_EQ(main.Settings().PrevFile[0], Q(folder / "converted.vt4d"));
  EXPECT_TRUE(ui.messages.isEmpty());
}

// New replaces the project only after a "No", or after a "Yes" whose save actually wrote the file;
// a cancelled question or a cancelled Save As keeps everything.
TEST_F(MainFormTest, NewAsksToSaveAChangedProjectAndGoesOnOnlyWhenTheSaveCompleted) {
  struct Case {
    const char* name;
    bool older;  // a project read from a ".vt3d" file instead of a never-saved one
    ui::TAnswer answer;
    bool saveName;  // the Save As dialog is answered (else cancelled)
    bool replaced;
  };
  const Case cases[] = {
      {"cancel", false, ui::TAnswer::Cancel, false, false},
      {"no", false, ui::TAnswer::No, false, true},
      {"yes, save as cancelled", false, ui::TAnswer::Yes, false, false},
      {"yes, older file, save as cancelled", true, ui::TAnswer::Yes, false, false},
      {"yes, saved", false, ui::TAnswer::Yes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file a previous case may have saved, so the exists check below reflects this
    // case alone.
    std::filesystem::remove(folder / "saved.vt4d");
    const std::filesystem::path old = Copy(
        std::filesystem::path(VORTEN_TEST_DATA) / "project" / "previous_generation.vt3d", "previous_generation.vt3d");
    TMainForm& main = Start(c.older ? old.string() : std::string());
    const QString recentBefore = main.Settings().PrevFile[0];
    main.Project().Title = "Changed title";
    main.SetDataChanged();
    // Kept so a refused New can be shown to leave the very same project object in place, not a
    // copy with equal fields.
    TProgramData* before = &main.Project();
    ui.questions.clear();
    ui.answers = {c.answer};
    if (c.saveName) ui.saveNames = {Q(folder / "saved.vt4d")};

    Trigger("mNew");
    EXPECT_EQ(ui.questions, QStringList({kSaveQuestion}));
    EXPECT_EQ(main.Project().Title, c.replaced ? "New Pile" : "Changed title");
    EXPECT_EQ(main.DataChanged(), !c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(&main.Project(), before);
    }
    EXPECT_EQ(std::filesystem::exists(folder / "saved.vt4d"), c.saveName);
    // The front of the recent list moves only when a save wrote the file.
    EXPECT_EQ(main.Settings().PrevFile[0], c.saveName ? Q(folder / "saved.vt4d") : recentBefore);
  }
  EXPECT_TRUE(ui.messages.isEmpty());
}

// The chosen name lies in a folder that does not exist, so the save fails with one message. New
// must then stop: the project stays changed and keeps its never-saved name.
TEST_F(MainFormTest, AFailedSaveDoesNotLetTheProjectGo) {
  TMainForm& main = Start();
  main.SetDataChanged();
  ui.answers = {ui::TAnswer::Yes};
  ui.saveNames = {Q(folder / "no-such-folder" / "x.vt4d")};
  Trigger("mNew");
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(main.DataChanged());
  EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
  EXPECT_EQ(main.Project().FileName, kNewProjectFileName);
  EXPECT_EQ(main.windowTitle(), "VORTEN 2021.4.2 - NewVORTEN.vt4d[*]");
}

TEST_F(MainFormTest, OpenReplacesThePreviousResults) {
  // A project with results, then one without: nothing of the first one's results stays.
  const std::filesystem::path first = Example("01-driven-pile-clay-english.vt4d");
  // The golden plot data beside the first deck makes it open with output shown and lines in the
  // load plot; the ASSERTs below make sure that state was really reached.
  Copy(Golden("01-driven-pile-clay-english.vt4p"), "01-driven-pile-clay-english.vt4p");
  const std::filesystem::path second = Example("02-driven-pile-sand-si.vt4d");
  TMainForm& main = Start(first.string());
  ASSERT_TRUE(main.Workspace().ShowOutput);
  ASSERT_GT(main.Workspace().Plots.pltLoad.LineCount(), 0);

  // Queues the name the Open dialog returns.
  ui.openNames = {Q(second)};
  Trigger("mOpen");
  EXPECT_EQ(main.Project().FileName, second.string());
  EXPECT_FALSE(main.Workspace().ShowOutput);
  for (const TGraphPlot* plot : main.Workspace().Plots.All()) {
    EXPECT_EQ(plot->LineCount(), 0) << plot->Caption;
    EXPECT_EQ(plot->LayerLineCount(), 0) << plot->Caption;
  }
  EXPECT_EQ(ui.dialogs, QStringList({"Open"}));
}

// Starting on "gone" and then opening "kept" makes "gone" the second recent file before it is
// deleted. The changed flag means any real open would have asked the save question, so an empty
// question list shows none of these attempts got that far.
TEST_F(MainFormTest, MissingRecentOrDroppedFilesAreNamedAndForeignDropsIgnored) {
  const std::filesystem::path kept = Example("01-driven-pile-clay-english.vt4d", "kept.vt4d");
  const std::filesystem::path gone = Example("02-driven-pile-sand-si.vt4d", "gone.vt4d");
  const std::filesystem::path other = Example("03-drilled-shaft-english.vt4d", "other.vt4d");
  const std::filesystem::path text = Example("01-driven-pile-clay-english.vt4d", "readme.txt");
  TMainForm& main = Start(gone.string());
  main.Commands().OpenFile(kept.string(), kProjectFileCurrent);
  std::filesystem::remove(gone);
  main.SetDataChanged();

  // Sends a drop event straight to the window. The call goes through a QObject reference because
  // that base's event() is public, and virtual dispatch still reaches the main window's handling.
  auto drop = [&](const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject&>(main).event(&event);
  };
  Trigger("mPrevFile2");
  drop({QUrl::fromLocalFile(Q(gone))});
  drop({QUrl::fromLocalFile(Q(text))});
  // A non-local URL and a non-project file are ignored without a message; only the missing project
  // is named, once for the menu and once for the drop.
  drop({QUrl("https://example.org/x.vt4d")});
  EXPECT_EQ(ui.messages,
            QStringList({"The file " + Q(gone) + " was not found.", "The file " + Q(gone) + " was not found."}));
  EXPECT_TRUE(ui.questions.isEmpty());
  EXPECT_EQ(main.Project().FileName, kept.string());

  // A dropped project is opened after the question; its folder becomes the one the recent
  // files are shown from.
  ui.answers = {ui::TAnswer::No};
  // Two projects are dropped together, but only the first is opened after a single question.
  drop({QUrl::fromLocalFile(Q(other)), QUrl::fromLocalFile(Q(kept))});
  EXPECT_EQ(ui.questions, QStringList({kSaveQuestion}));
  EXPECT_EQ(main.Project().FileName, other.string());
  emit form->findChild<QMenu*>("mFile")->aboutToShow();
  // After the refresh the list holds three entries (other, kept, gone), so the file that could not
  // be found is still listed.
  EXPECT_EQ(Action("mPrevFile1")->text(), "&1 other.vt4d");
  EXPECT_TRUE(Action("mPrevFile3")->isVisible());
  EXPECT_FALSE(Action("mPrevFile4")->isVisible());
}

// Each case starts a fresh new project, so every switch is tested from the same defaults, and the
// Exit question answered with Cancel shows the switch counted as an unsaved change.
TEST_F(MainFormTest, EveryOptionsSwitchChangesTheProject) {
  const struct {
    const char* action;
    std::function<bool(const TProgramData&)> changed;
  } cases[] = {
      {"mSI", [](const TProgramData& p) { return p.fUnits == 2; }},
      {"mTzUser", [](const TProgramData& p) { return p.UserTz; }},
      {"mQwUser", [](const TProgramData& p) { return p.UserQw; }},
      {"mLoadTipMove", [](const TProgramData& p) { return p.Nloadmethod == 1; }},
      {"mLoadHead", [](const TProgramData& p) { return p.Nloadmethod == 2; }},
      {"mDowndrag", [](const TProgramData& p) { return p.downdrag == 1; }},
      {"mModTZ", [](const TProgramData& p) { return p.ModTZ == 1; }},
      {"mModQw", [](const TProgramData& p) { return p.ModQw == 1; }},
  };
  for (const auto& c : cases) {
    TMainForm& main = Start();
    // Choosing what is already in force changes nothing.
    for (const char* same : {"mEnglish", "mTzGenerated", "mQwGenerated", "mLoadGenerated"}) Trigger(same);
    EXPECT_FALSE(main.DataChanged()) << c.action;
    Trigger(c.action);
    EXPECT_TRUE(c.changed(main.Project())) << c.action;
    EXPECT_TRUE(main.DataChanged()) << c.action;
    EXPECT_TRUE(Action(c.action)->isChecked()) << c.action;
    ui.questions.clear();
    ui.answers = {ui::TAnswer::Cancel};
    Trigger("mExit");
    EXPECT_EQ(ui.questions, QStringList({kSaveQuestion})) << c.action;
  }
}

TEST_F(MainFormTest, UnitSwitchConvertsTheProject) {
  TMainForm& main = Start(Example("01-driven-pile-clay-english.vt4d").string());
  const long double length = main.Project().PLength;
  Trigger("mSI");
  // 39.37007874 is the number of inches in a metre, so a pile length in inches becomes metres,
  // e.g. 480 in gives about 12.192 m.
  EXPECT_NEAR(static_cast<double>(main.Project().PLength), static_cast<double>(length / 39.37007874L), 1e-9);
  EXPECT_EQ(main.findChild<QLabel*>("UnitsStatus")->text(), "S.I. units (kN, m)");
  EXPECT_TRUE(Action("mSI")->isChecked());
  EXPECT_FALSE(Action("mEnglish")->isChecked());
}

// With the program folder pointed at the empty test folder, both manuals are reported missing by
// their full paths.
TEST_F(MainFormTest, ManualsOpenBesideTheProgramOrAreReportedMissing) {
  TMainForm& main = Start();
  main.SetProgramFolder(Q(folder));
  Trigger("mUsersManual");
  Trigger("mTechManual");
  EXPECT_EQ(ui.messages, QStringList({"The file " + Q(folder / "VORTEN2021UsersManual.pdf") + " was not found.",
                                      "The file " + Q(folder / "VORTEN2021TechnicalManual.pdf") + " was not found."}));

  // The desktop's program for the file: a stand-in for xdg-open first on the path, that
  // notes the file it was given, or finds no program for it as xdg-open says it.
  const std::filesystem::path manual = folder / "VORTEN2021UsersManual.pdf";
  // Only the file's existence matters here; the fake desktop program never reads it.
  std::ofstream(manual) << "%PDF-1.4\n";
  const std::filesystem::path bin = folder / "bin";
  std::filesystem::create_directories(bin);
  const QByteArray path = qgetenv("PATH");
  // The bin folder is put first on PATH so the fake xdg-open is found before any real one.
  qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + path);
  const auto desktop = [&](const std::string& body) {
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << body << "\n";
    // owner_all makes the script executable.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  };
  ui.messages.clear();
  desktop("echo \"$1\" > \"$(dirname \"$0\")/opened\"");
  Trigger("mUsersManual");
  // The desktop program runs as a separate process, so the test waits for its output file instead
  // of checking at once.
  const bool opened = QTest::qWaitFor([&] { return std::filesystem::exists(bin / "opened"); }, 10000);
  desktop("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
  Trigger("mUsersManual");
  const bool told = QTest::qWaitFor([&] { return !ui.messages.isEmpty(); }, 10000);
  // PATH is restored before any ASSERT, which would leave the test early and keep the fake program
  // on the path.
  qputenv("PATH", path);
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadBytes(bin / "opened"), manual.string() + "\n");
  ASSERT_TRUE(told);
  EXPECT_EQ(ui.messages, QStringList{"The file " + Q(manual) +
                                     " could not be opened with the desktop's program for it (xdg-open): no program "
                                     "to open the file was found (xdg-open: no method available for opening '" +
                                     Q(manual) + "')."});
}

// The input file exists and the report does not, so only the input entry is on. The tool button
// still runs and reports the missing ".vt4o".
TEST_F(MainFormTest, TextCommandsNeedTheirFilesAndReportAnEditorThatCannotStart) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = Start(deck.string());
  EXPECT_TRUE(Action("mEditInput")->isEnabled());
  EXPECT_FALSE(Action("mEditOutput")->isEnabled());
  // The tool button is always there; without a report it says so.
  Trigger("sbEditOutput");
  main.SetEditorCommand("/nonexistent/editor");
  Trigger("mEditInput");
  // The editor is started as a process, so its failure message may come later; the test waits for
  // both messages.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui.messages.size() == 2; }, 10000));
  EXPECT_EQ(ui.messages[0], "The file " + Q(folder / "01-driven-pile-clay-english.vt4o") + " was not found.");
  EXPECT_TRUE(
      ui.messages[1].startsWith("An error occurred in running the Word Processor \"/nonexistent/editor\" on "
                                "the file " +
                                Q(deck)))
      << ui.messages[1].toStdString();
}

TEST_F(MainFormTest, WindowMenuListsTheChildWindowsAndArrangesTheMinimisedOnes) {
  TMainForm& main = Start();
  main.resize(900, 700);
  main.show();
  QList<QMdiSubWindow*> children;
  for (const char* title : {"Soil Layers", "R&D notes", "Load Distribution"}) {
    // Three plain label windows join the Project Overview the project opened with, so they take
    // places 2 to 4 in the Window menu.
    auto* child = main.MdiArea()->addSubWindow(new QLabel(title));
    child->setWindowTitle(title);
    child->resize(300, 200);
    child->show();
    children << child;
  }
  main.MdiArea()->setActiveSubWindow(children[1]);
  QMenu* menu = main.findChild<QMenu*>("mWindow");
  emit menu->aboutToShow();
  // The Project Overview opened with the project, first.
  EXPECT_EQ(Action("mChild1")->text(), "&1 Project Overview");
  EXPECT_EQ(Action("mChild2")->text(), "&2 Soil Layers");
  // The ampersand in the title is doubled so that it is shown as a character and not taken as an
  // access key.
  EXPECT_EQ(Action("mChild3")->text(), "&3 R&&D notes");
  EXPECT_TRUE(Action("mChild3")->isChecked());
  EXPECT_FALSE(Action("mChild2")->isChecked());
  Trigger("mChild4");
  EXPECT_EQ(main.MdiArea()->activeSubWindow(), children[2]);

  // Only the first and third windows are minimised. Arrange lines them up along the bottom of the
  // area from left to right, so the third begins where the first ends.
  children[0]->showMinimized();
  children[2]->showMinimized();
  Trigger("mArrange");
  const int bottom = main.MdiArea()->viewport()->height();
  EXPECT_EQ(children[0]->geometry().bottom() + 1, bottom);
  EXPECT_EQ(children[0]->x(), 0);
  EXPECT_EQ(children[2]->geometry().bottom() + 1, bottom);
  EXPECT_EQ(children[2]->x(), children[0]->width());
  main.hide();
}

// Every top-level menu has an access key, the seven keys are all different, and within each menu
// no two visible entries share a key.
TEST_F(MainFormTest, MenusAndToolBarAreCompleteAndReachableFromTheKeyboard) {
  TMainForm& main = Start();
  // Every top-level menu and every entry that has an access key has one of its own.
  std::set<QChar> topKeys;
  for (QAction* top : main.menuBar()->actions()) {
    const QString text = top->text();
    const qsizetype amp = text.indexOf('&');
    ASSERT_GE(amp, 0) << text.toStdString();
    EXPECT_TRUE(topKeys.insert(text[amp + 1].toLower()).second) << text.toStdString();
    std::set<QChar> keys;
    for (QAction* entry : top->menu()->actions()) {
      // "&&" is removed before the search, so a literal ampersand is not mistaken for an
      // access-key marker.
      const QString caption = entry->text().replace("&&", "");
      const qsizetype at = caption.indexOf('&');
      if (at >= 0 && entry->isVisible()) {
        EXPECT_TRUE(keys.insert(caption[at + 1].toLower()).second) << caption.toStdString();
      }
    }
  }
  EXPECT_EQ(topKeys.size(), 7u);

  // Every tool button has its hint and an icon that draws.
  const QStringList hints = {"New File",
                             "Open File",
                             "Save File",
                             "Title",
                             "Pile Properties",
                             "Soil-Layer Data",
                             "Enter t-z curves",
                             "Enter Q-w curves",
                             "Enter Tip Movements",
                             "Enter Loads at Pile Head",
                             "Enter Soil-Settlement Data (Downdrag)",
                             "Enter factors for t-z curves",
                             "Enter factors for Q-w curve",
                             "Run Analysis",
                             "Edit Output Text",
                             "View Soil Profile",
                             "View Load Distribution Plot",
                             "View Displacement Distribution Plot",
                             "View Displac. Plot/Soil Settlement",
                             "View Load vs Settlement",
                             "View t-z Curves",
                             "View Q-w Curve"};
  QStringList shown;
  for (QAction* action : main.findChild<QToolBar*>("ToolBar")->actions()) {
    if (action->isSeparator()) continue;
    shown << action->toolTip();
    // A null 24-by-24 pixmap would mean the icon's image failed to load or draw.
    EXPECT_FALSE(action->icon().pixmap(24, 24).isNull()) << action->toolTip().toStdString();
  }
  EXPECT_EQ(shown, hints);

  // Shortcuts and access keys drive the window as a user without a mouse would.
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  main.SetDataChanged();
  ui.answers = {ui::TAnswer::Cancel};
  // The project is marked changed and the answer is Cancel, so Ctrl+N only asks and leaves the
  // project as it is.
  QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(ui.questions, QStringList({kSaveQuestion}));
  QTest::keyClick(&main, Qt::Key_F5);  // a never-saved project asks for its name first
  QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  // No name is queued, so both Save As dialogs are cancelled and nothing is written.
  EXPECT_EQ(ui.dialogs, QStringList({"Save NewVORTEN.vt4d As", "Save NewVORTEN.vt4d As"}));

  QTest::keyClick(&main, Qt::Key_O, Qt::AltModifier);  // Options
  QMenu* options = main.findChild<QMenu*>("mOptions");
  // The menu opens asynchronously after Alt+O, so the test waits for it before pressing the
  // entry's key.
  ASSERT_TRUE(QTest::qWaitFor([&] { return options->isVisible(); }));
  QTest::keyClick(options, Qt::Key_D);  // Include &Down-Drag
  EXPECT_EQ(main.Project().downdrag, 1);
  EXPECT_TRUE(Action("sbSettlement")->isEnabled());
  main.hide();
}

// The about box is built without a parent or a main window, and its labels are found by object
// name. The Qt label must hold the version of the Qt library the program runs with.
TEST(AboutBoxTest, ShowsNameVersionDescriptionAndQtVersion) {
  TAboutBox about;
  EXPECT_EQ(about.findChild<QLabel*>("ProductName")->text(), "VORTEN");
  EXPECT_EQ(about.findChild<QLabel*>("Version")->text(), "Version 2021.4.2");
  EXPECT_EQ(
      about.findChild<QLabel*>("Comments")->text(),
      "A program for analysis of load vs. settlement for an axially loaded deep foundation with t-z curve method.");
  EXPECT_TRUE(about.findChild<QLabel*>("QtVersion")->text().contains(qVersion()));
}

}  // namespace
}  // namespace vorten::test
