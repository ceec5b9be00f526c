// The run command of the main window, end to end through the real engine library beside
// the test program: files written and cleaned up, messages, results in the plots, the
// current directory and the numeric locale untouched; a missing library, a cancelled or
// failed save and a path the engine cannot take stop it before the call.
#include <QLabel>
#include <QTest>
#include <clocale>
#include <cstdlib>

#include "app/commands/ProjectSummary.h"
#include "app/shell/ShellApplication.h"
#include "app/workspace/ProjectWorkspace.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

const QString kCompleted = "Computations are completed. Please, check output file for results or error messages.";

// The report without its date and time line and the line of its folder.
std::string WithoutDateAndFolder(std::string report) {
  for (const char* label : {"Date:", "Path to file locations"}) {
    const auto at = report.find(label);
    if (at != std::string::npos) report.erase(at, report.find('\n', at) - at);
  }
  return report;
}

class RunCommandTest : public ShellTest {
protected:
  bool Exists(const std::string& name) { return std::filesystem::exists(folder / name); }
  /// The completion message after a run whose results were reviewed: the engine's message
  /// and, when the review raised checks, how many (ProjectOverviewTest holds the counts).
  QString Completed() { return QString::fromStdString(RunCompletedMessage(form->Commands().Review())); }
};

TEST_F(RunCommandTest, RunsTheProjectAndLoadsItsResults) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = Start(deck.string());
  const std::filesystem::path cwd = std::filesystem::current_path();
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);

  Trigger("CompRun");
  EXPECT_TRUE(main.Commands().Review().Read);
  EXPECT_EQ(ui.messages, QStringList({kCompleted})) << "example 01 raises no check";
  EXPECT_TRUE(ui.dialogs.isEmpty());
  for (const char* extension : {".vt4o", ".vt4p", ".vt4r"})
    EXPECT_TRUE(Exists(std::string("01-driven-pile-clay-english") + extension)) << extension;
  EXPECT_FALSE(Exists("names.dat"));
  EXPECT_EQ(std::filesystem::current_path(), cwd);
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numeric);
  EXPECT_EQ(ReadBytes(deck), ReadBytes(std::filesystem::path(VORTEN_SOURCE_DIR) / "examples" / deck.filename()));
  const std::string results = ReadBytes(folder / "01-driven-pile-clay-english.vt4p");
  EXPECT_EQ(results, ReadBytes(Golden("01-driven-pile-clay-english.vt4p")));

  EXPECT_TRUE(main.Workspace().ShowOutput);
  EXPECT_TRUE(main.ResultsAvailable());
  EXPECT_EQ(main.Workspace().Plots.pltTZcurves.LineCount(), 10);
  EXPECT_EQ(main.Workspace().Plots.pltAxial.LineCount(), 1);
  EXPECT_GT(main.Workspace().Plots.pltAxial.Count(), 2);
  EXPECT_GT(main.Workspace().Plots.pltLoad.LineCount(), 0);
  EXPECT_TRUE(Action("mLoad")->isEnabled());
  EXPECT_TRUE(Action("sbAxial")->isEnabled());
  EXPECT_TRUE(Action("mEditOutput")->isEnabled());
  EXPECT_EQ(main.RunStatus(), "Result 0: the analysis is complete");

  // A second run in the same process starts the engine afresh.
  Trigger("sbRun");
  EXPECT_EQ(ui.messages, QStringList({kCompleted, kCompleted}));
  EXPECT_EQ(ReadBytes(folder / "01-driven-pile-clay-english.vt4p"), results);
}

TEST_F(RunCommandTest, TheCompletionMessageAndTheStatusLineCountTheChecks) {
  const struct {
    const char* example;
    const char* added;  // to the completion message
    const char* status;
  } cases[] = {
      {"01-driven-pile-clay-english.vt4d", "", "Result 0: the analysis is complete"},
      {"02-driven-pile-sand-si.vt4d", "\n1 check was raised: see the Project Overview.",
       "Result 0: the analysis is complete; 1 check was raised"},
      {"03-drilled-shaft-english.vt4d", "\n2 checks were raised: see the Project Overview.",
       "Result 0: the analysis is complete; 2 checks were raised"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    TMainForm& main = Start(Example(c.example).string());
    ui.messages.clear();
    Trigger("CompRun");
    EXPECT_EQ(ui.messages, QStringList{kCompleted + QString::fromUtf8(c.added)});
    EXPECT_EQ(main.RunStatus(), QString::fromUtf8(c.status));
  }
}

TEST_F(RunCommandTest, WithoutTheLibraryBothMessagesAndNoCall) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = Start(deck.string());
  std::filesystem::create_directories(folder / "program");
  main.SetProgramFolder(Q(folder / "program"));

  Trigger("CompRun");
  ASSERT_EQ(ui.messages.size(), 2) << ui.messages.join("|").toStdString();
  EXPECT_TRUE(ui.messages[0].startsWith("Error Loading Library, error code = 2\n")) << ui.messages[0].toStdString();
  EXPECT_TRUE(ui.messages[0].contains("VORTEN2021_DLL.so")) << ui.messages[0].toStdString();
  EXPECT_EQ(ui.messages[1], "Attempt to initialize DLL failed");
  EXPECT_FALSE(Exists("01-driven-pile-clay-english.vt4o"));
  EXPECT_FALSE(Exists("01-driven-pile-clay-english.vt4p"));
  EXPECT_FALSE(Exists("names.dat"));
  EXPECT_FALSE(main.Workspace().ShowOutput);
  EXPECT_EQ(main.RunStatus(), "");
}

TEST_F(RunCommandTest, ANeverSavedProjectWhoseSaveIsCancelledWritesNothing) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::create_directories(folder / "work");
  std::filesystem::current_path(folder / "work");
  TMainForm& main = Start();
  Trigger("CompRun");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ui.dialogs, QStringList({"Save NewVORTEN.vt4d As"}));
  EXPECT_EQ(ui.proposed, QStringList({Q(folder / "work" / "NewVORTEN.vt4d")}));
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(folder / "work"));
  EXPECT_EQ(main.Settings().NumberPrevFile(), 0);
}

TEST_F(RunCommandTest, AFailedSaveStopsTheRun) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = Start(deck.string());
  // The deck cannot be replaced: a folder stands in the way of its temporary file's rename.
  std::filesystem::remove(deck);
  std::filesystem::create_directories(deck / "blocked");
  Trigger("CompRun");
  EXPECT_EQ(ui.messages, QStringList({"An error occured during saving"}));
  EXPECT_FALSE(Exists("01-driven-pile-clay-english.vt4o"));
  EXPECT_FALSE(Exists("names.dat"));
  EXPECT_FALSE(main.Workspace().ShowOutput);
}

TEST_F(RunCommandTest, APathTheEngineCannotTakeIsRefusedBeforeAnythingIsWritten) {
  // A line break cannot be written into the run-control file. (Paths longer than the system
  // allows are the shared run's to refuse; its own tests show them.)
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d", "line\nbreak/pile.vt4d");
  TMainForm& main = Start(deck.string());
  main.Project().Title = "Changed, so a save would rewrite the deck";
  Trigger("CompRun");
  EXPECT_EQ(ui.messages,
            QStringList({"The analysis cannot be run on a project whose path holds a line break:\n" + Q(deck)}));
  EXPECT_EQ(ReadBytes(deck),
            ReadBytes(std::filesystem::path(VORTEN_SOURCE_DIR) / "examples" / "01-driven-pile-clay-english.vt4d"));
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(deck.parent_path()), std::filesystem::directory_iterator()), 1);

  // A never-saved project: the name chosen in the save dialog is refused the same way.
  Start();
  ui.messages.clear();
  ui.saveNames = {Q(folder / "line\nbreak" / "new.vt4d")};
  Trigger("CompRun");
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "line\nbreak" / "new.vt4d"));
  EXPECT_EQ(form->Project().FileName, kNewProjectFileName);
}

TEST_F(RunCommandTest, AStoppedRunSaysWhyInOneMessageWithTheWholeWarningAndOffersTheReport) {
  TMainForm& main = Start(Example("01-driven-pile-clay-english.vt4d").string());
  main.Project().PLength = 1200;  // the tip lies below the soil profile (600 in)
  // The text editor: a stand-in that notes the file it was given.
  const std::filesystem::path editor = folder / "editor";
  std::ofstream(editor) << "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/opened\"\n";
  std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
  main.SetEditorCommand(Q(editor));
  const std::filesystem::path report = folder / "01-driven-pile-clay-english.vt4o";
  for (const ui::TAnswer answer : {ui::TAnswer::No, ui::TAnswer::Yes}) {
    SCOPED_TRACE(answer == ui::TAnswer::Yes ? "the report opened" : "the report left");
    ui.questions.clear();
    ui.answers = {answer};
    Trigger("CompRun");
    EXPECT_TRUE(ui.messages.isEmpty()) << "no completion box, no reading error: "
                                       << ui.messages.join("|").toStdString();
    ASSERT_EQ(ui.questions.size(), 1);
    // The report's warning, whole, in the message.
    const std::string text = ReadBytes(report);
    const std::size_t marker = text.find("**** WARNING ****");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t line = text.find('\n', marker) + 1;
    const QString warning = QString::fromStdString(text.substr(line, text.find('\n', line) - line)).trimmed();
    ASSERT_FALSE(warning.isEmpty());
    EXPECT_TRUE(ui.questions[0].startsWith("The analysis did not finish (result ")) << ui.questions[0].toStdString();
    EXPECT_TRUE(ui.questions[0].contains("\n\n" + warning + "\n\n")) << ui.questions[0].toStdString();
    EXPECT_TRUE(ui.questions[0].endsWith("Do you want to open the report?"));
    EXPECT_FALSE(main.Workspace().ShowOutput);
    EXPECT_TRUE(main.RunStatus().startsWith("Result ")) << main.RunStatus().toStdString();
    EXPECT_FALSE(main.RunStatus().startsWith("Result 0")) << main.RunStatus().toStdString();
    EXPECT_FALSE(Exists("names.dat"));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Exists("opened"); }, 10000));
  EXPECT_EQ(ReadBytes(folder / "opened"), report.string() + "\n");
}

TEST_F(RunCommandTest, ADecimalCommaLocaleChangesNoDeckAndNoResult) {
  // Reference run in the "C" locale.
  const std::filesystem::path reference = Example("04-offshore-pile-api-si.vt4d", "c/pile.vt4d");
  Start(reference.string());
  Trigger("CompRun");
  ASSERT_EQ(ui.messages, QStringList({Completed()}));
  const QString completed = Completed();
  form.reset();

  // The program under a German desktop: the locale taken from the environment as the
  // application object takes it, then the numeric category set back.
  setenv("LOCPATH", VORTEN_BINARY_DIR "/locale", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr) << "de_DE.UTF-8 missing: scripts/build.sh builds it";
  UseCNumericLocale();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8");

  const std::filesystem::path deck = Example("04-offshore-pile-api-si.vt4d", "de/pile.vt4d");
  Start(deck.string());
  Trigger("mSave");
  Trigger("CompRun");
  unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");

  EXPECT_EQ(ui.messages, QStringList({completed, completed}));
  EXPECT_EQ(ReadBytes(deck), ReadBytes(reference));
  EXPECT_EQ(ReadBytes(folder / "de" / "pile.vt4p"), ReadBytes(folder / "c" / "pile.vt4p"));
  EXPECT_EQ(WithoutDateAndFolder(ReadBytes(folder / "de" / "pile.vt4o")),
            WithoutDateAndFolder(ReadBytes(folder / "c" / "pile.vt4o")));
}

}  // namespace
}  // namespace vorten::test
