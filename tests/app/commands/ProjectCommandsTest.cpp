// The project commands without a window: open, save and save as (refused, cancelled,
// failed), the question before a project is let go, the run with its results, the commit
// of the open windows before a save or a run, the graph settings, the switches, the data
// windows' values and the data-changed state, against the examples.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectSummary.h"
#include "base/Errors.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"
#include "engine/include/vorten/unit_system.h"
#include "plots/GraphSettings.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const std::string kLibrary = std::string(VORTEN_BINARY_DIR) + "/bin/VORTEN2021_DLL.so";
const fs::path kGolden = fs::path(VORTEN_TEST_DATA) / "engine" / "golden";

// Answers from queues and records every question and message.
class RecordingQuestions : public IUserQuestions {
public:
  std::vector<std::string> messages;  ///< information boxes, in order
  int saveQuestions = 0;              ///< "Do you want to save any changes?" asked
  std::deque<TAnswer> answers;        ///< to the save question (Cancel when empty)
  std::deque<std::string> openNames;  ///< answers to the open dialog (cancelled when empty)
  std::deque<std::string> saveNames;  ///< answers to the save dialog (cancelled when empty)
  std::vector<std::string> saveCaptions, proposed;

  TAnswer AskSaveChanges() override {
    ++saveQuestions;
    return Take(answers, TAnswer::Cancel);
  }
  std::string ChooseProjectToOpen(const std::string&) override { return Take(openNames, std::string()); }
  std::string ChooseSaveName(const std::string& caption, const std::string& name) override {
    saveCaptions.push_back(caption);
    proposed.push_back(name);
    return Take(saveNames, std::string());
  }
  void Inform(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> yesNo;  ///< Yes/No questions, in order
  std::deque<bool> yesNoAnswers;   ///< their answers (No when empty)
  bool AskYesNo(const std::string& text) override {
    yesNo.push_back(text);
    return Take(yesNoAnswers, false);
  }
  std::deque<std::string> packageNames;  ///< answers to the package's save dialog (cancelled when empty)
  std::vector<std::string> packageProposed;
  std::string ChoosePackageName(const std::string& name) override {
    packageProposed.push_back(name);
    return Take(packageNames, std::string());
  }

private:
  template <class T>
  static T Take(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

// Records what the commands ask of the windows; commits and closes as told.
class RecordingViews : public IProjectViews {
public:
  bool commit = true, close = true;
  std::vector<std::string> calls;  ///< "commit", "close", "reopen", "again", "replaced", "renamed", "used PATH", "note
                                   ///< TEXT", "run N", "show PATH"

  bool CommitOpenWindows() override {
    calls.push_back("commit");
    return commit;
  }
  bool CloseAllWindows() override {
    calls.push_back("close");
    return close;
  }
  bool ReopenAllWindows() override {
    calls.push_back("reopen");
    return close;
  }
  void ShowTextFile(const std::string& path) override { calls.push_back("show " + path); }
  void ShowProjectAgain() override { calls.push_back("again"); }
  void ProjectReplaced() override { calls.push_back("replaced"); }
  void ProjectRenamed() override { calls.push_back("renamed"); }
  void FileUsed(const std::string& path) override { calls.push_back("used " + path); }
  void Note(const std::string& text) override { calls.push_back("note " + text); }
  void RunFinished(const TRunOutcome& outcome) override { calls.push_back("run " + std::to_string(outcome.Result)); }
};

// A run's messages, unheard.
struct TSilentReporter : IRunReporter {
  void Information(const std::string&) override {}
};

class ProjectCommandsTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingQuestions questions;
  RecordingViews views;
  TProjectCommands commands{questions, views};

  fs::path Example(const std::string& name, const std::string& as = {}) {
    const fs::path to = dir / (as.empty() ? name : as);
    fs::copy_file(ExampleDeck(name), to);
    return to;
  }
  // An example with its reference plot data beside it.
  fs::path ExampleWithResults(const std::string& name) {
    const fs::path deck = Example(name);
    fs::copy_file(kGolden / (deck.stem().string() + ".vt4p"), dir / (deck.stem().string() + ".vt4p"));
    return deck;
  }
};

TEST_F(ProjectCommandsTest, OpenReadsTheProjectWithItsResultsAndTellsTheViews) {
  const fs::path deck = ExampleWithResults("04-offshore-pile-api-si.vt4d");
  const TProjectCommands::TOpened opened = commands.OpenFile(deck, kProjectFileCurrent);
  EXPECT_TRUE(opened.Replaced);
  EXPECT_EQ(opened.Unread, "");
  EXPECT_EQ(commands.Project().FileName, deck.string());
  EXPECT_EQ(commands.Project().fUnits, kUnitsSI);
  EXPECT_TRUE(commands.ResultsAvailable());
  EXPECT_FALSE(commands.Workspace().Plots.Summary.HeadLoads.empty());
  EXPECT_FALSE(commands.DataChanged());
  // The windows are closed before anything is read; the unit switch of the project being
  // read shows nothing (no "again").
  EXPECT_EQ(views.calls, (std::vector<std::string>{"close", "replaced", "used " + deck.string()}));
  EXPECT_EQ(commands.ProjectFolder(), dir.path().string());
  EXPECT_TRUE(questions.messages.empty());

  // Without the plot data there are no results, and the last project's are gone.
  const fs::path other = Example("01-driven-pile-clay-english.vt4d");
  commands.OpenFile(other, kProjectFileCurrent);
  EXPECT_FALSE(commands.ResultsAvailable());
  EXPECT_TRUE(commands.Workspace().Plots.Summary.HeadLoads.empty());
}

TEST_F(ProjectCommandsTest, AProjectStaysWhenItsWindowsWillNotClose) {
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  views.close = false;
  EXPECT_FALSE(commands.OpenFile(deck, kProjectFileCurrent).Replaced);
  EXPECT_EQ(commands.Project().FileName, kNewProjectFileName);
  commands.SetDataChanged();
  questions.answers = {IUserQuestions::TAnswer::No};
  commands.New();
  EXPECT_TRUE(commands.DataChanged()) << "the project was not replaced";
  EXPECT_EQ(views.calls.back(), "close");
}

TEST_F(ProjectCommandsTest, TheOpenDialogCanBeCancelledAndSaysWhenTheFileIsGone) {
  commands.Open();  // cancelled
  EXPECT_EQ(commands.Project().FileName, kNewProjectFileName);
  questions.openNames = {(dir / "gone.vt4d").string()};
  commands.Open();
  EXPECT_EQ(questions.messages,
            std::vector<std::string>{"The file " + (dir / "gone.vt4d").string() + " was not found."});
  // Another extension is read as the current generation.
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d", "pile.txt");
  questions.openNames = {deck.string()};
  commands.Open();
  EXPECT_EQ(commands.Project().FileName, deck.string());
  EXPECT_EQ(commands.Project().Title, "Driven pipe pile in soft over stiff clay, generated curves");
}

TEST_F(ProjectCommandsTest, AProjectIsLetGoOnlyWhenTheUserAgreesOrItIsSaved) {
  using TAnswer = IUserQuestions::TAnswer;
  struct TCase {
    const char* Name;
    bool Changed;
    std::deque<TAnswer> Answers;
    std::deque<std::string> SaveNames;
    bool LetGo;
    bool Written;
  };
  const TCase cases[] = {
      {"unchanged: no question", false, {}, {}, true, false},
      {"Cancel", true, {TAnswer::Cancel}, {}, false, false},
      {"No", true, {TAnswer::No}, {}, true, false},
      {"Yes, save dialog cancelled", true, {TAnswer::Yes}, {}, false, false},
      {"Yes, saved", true, {TAnswer::Yes}, {"saved.vt4d"}, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir folder;
    TProjectCommands fresh(questions, views);
    questions.saveQuestions = 0;
    questions.answers = c.Answers;
    questions.saveNames.clear();
    for (const std::string& name : c.SaveNames) questions.saveNames.push_back(folder / name);
    if (c.Changed) fresh.SetDataChanged();
    EXPECT_EQ(fresh.QuerySaveChanges(), c.LetGo);
    EXPECT_EQ(questions.saveQuestions, c.Changed ? 1 : 0);
    EXPECT_EQ(fs::exists(folder / "saved.vt4d"), c.Written);
    if (c.Written) {
      EXPECT_FALSE(fresh.DataChanged());
      EXPECT_TRUE(fs::exists(folder / "saved.gwi"));
    }
  }
}

TEST_F(ProjectCommandsTest, SaveAsProposesACurrentDeckAndKeepsTheOldNameWhenTheDeckCannotBeWritten) {
  // A project of the previous generation is saved as a current deck beside it.
  fs::copy_file(std::string(VORTEN_TEST_DATA) + "/project/previous_generation.vt3d", dir / "old.vt3d");
  commands.OpenFile(dir / "old.vt3d", kProjectFilePrevious);
  views.calls.clear();
  EXPECT_FALSE(commands.Save());  // the dialog is cancelled
  EXPECT_EQ(questions.proposed, std::vector<std::string>{(dir / "old.vt4d").string()});
  EXPECT_EQ(questions.saveCaptions, std::vector<std::string>{"Save Old.vt3d As"});
  EXPECT_EQ(views.calls, (std::vector<std::string>{"commit"})) << "a cancelled Save As leaves the windows";

  questions.saveNames = {(dir / "missing" / "new.vt4d").string()};
  EXPECT_THROW(commands.SaveAs(), EInOutError);
  EXPECT_EQ(commands.Project().FileName, (dir / "old.vt3d").string());

  views.calls.clear();
  questions.saveNames = {(dir / "new.vt4d").string()};
  EXPECT_TRUE(commands.SaveAs());
  EXPECT_EQ(commands.Project().FileName, (dir / "new.vt4d").string());
  EXPECT_EQ(views.calls,
            (std::vector<std::string>{"commit", "renamed", "used " + (dir / "new.vt4d").string(), "reopen"}))
      << "the windows come back with the new name";
  EXPECT_EQ(ReadFile(dir / "new.vt4d"),
            ReadFile(std::string(VORTEN_TEST_DATA) + "/project/previous_generation_converted.vt4d"));
}

// What is typed in an open window is stored before a save or a run; a refused entry stops
// them before anything is written.
TEST_F(ProjectCommandsTest, ARefusedEntryStopsSaveSaveAsAndRun) {
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  const std::string before = ReadFile(deck);
  commands.SetDataChanged();
  views.commit = false;
  views.calls.clear();
  EXPECT_FALSE(commands.Save());
  questions.saveNames = {(dir / "other.vt4d").string()};
  EXPECT_FALSE(commands.SaveAs());
  TSilentReporter reporter;
  EXPECT_FALSE(commands.Run(kLibrary, reporter).has_value());
  EXPECT_EQ(views.calls, (std::vector<std::string>{"commit", "commit", "commit"}));
  EXPECT_EQ(ReadFile(deck), before);
  EXPECT_FALSE(fs::exists(dir / "other.vt4d"));
  EXPECT_FALSE(fs::exists(dir / "01-driven-pile-clay-english.vt4o"));
  EXPECT_EQ(questions.saveCaptions.size(), 0u);
}

TEST_F(ProjectCommandsTest, TheRunSavesCallsTheEngineAndLoadsTheResults) {
  const fs::path deck = Example("06-user-tz-downdrag-english.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  commands.StorePileProperties(commands.PileProperties());  // nothing changes
  commands.SetDataChanged();
  views.calls.clear();
  struct TReporter : IRunReporter {
    std::vector<bool> running;
    void Information(const std::string&) override {}
    void Running(bool on) override { running.push_back(on); }
  } reporter;
  const std::optional<TRunOutcome> outcome = commands.Run(kLibrary, reporter);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->Result, kRunFinished);
  EXPECT_EQ(reporter.running, (std::vector<bool>{true, false}));
  // The completion message says how many checks the review of the results raised.
  ASSERT_TRUE(commands.Review().Read);
  EXPECT_EQ(commands.Review().Checks.size(), 2u);
  EXPECT_EQ(questions.messages, std::vector<std::string>{std::string(kRunCompletedMessage) +
                                                         "\n2 checks were raised: see the Project Overview."});
  EXPECT_EQ(views.calls, (std::vector<std::string>{"commit", "run 0", "reopen"}))
      << "the windows come back with the results";
  EXPECT_FALSE(commands.DataChanged());
  EXPECT_TRUE(commands.ResultsAvailable());
  EXPECT_EQ(ReadFile(dir / "06-user-tz-downdrag-english.vt4p"), ReadFile(kGolden / "06-user-tz-downdrag-english.vt4p"));
}

TEST_F(ProjectCommandsTest, ARunThatStopsSaysWhyOnceWithTheWholeWarningAndOffersTheReport) {
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  TPileProperties pile = commands.PileProperties();
  pile.Length = 1200;  // the tip lies below the soil profile (600 in)
  commands.StorePileProperties(pile);
  const std::string report = (dir / "01-driven-pile-clay-english.vt4o").string();
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "the report opened" : "the report left");
    questions.messages.clear();
    questions.yesNo.clear();
    questions.yesNoAnswers = {open};
    views.calls.clear();
    TSilentReporter reporter;
    const std::optional<TRunOutcome> outcome = commands.Run(kLibrary, reporter);
    ASSERT_TRUE(outcome.has_value());
    ASSERT_NE(outcome->Result, kRunFinished);
    ASSERT_FALSE(outcome->Warning.empty());
    EXPECT_TRUE(questions.messages.empty()) << "no \"Computations are completed\"";
    ASSERT_EQ(questions.yesNo.size(), 1u);
    EXPECT_EQ(questions.yesNo[0], "The analysis did not finish (result " + std::to_string(outcome->Result) + ": " +
                                      runResultText(outcome->Result) + ").\n\n" + outcome->Warning +
                                      "\n\nDo you want to open the report?");
    std::vector<std::string> calls = {"commit", "run " + std::to_string(outcome->Result), "reopen"};
    if (open) calls.push_back("show " + report);
    EXPECT_EQ(views.calls, calls);
  }
}

TEST_F(ProjectCommandsTest, TheRunStopsWhenTheSaveIsCancelledFailsOrNamesAFileTheEngineCannotTake) {
  TSilentReporter reporter;
  // A new project: the save dialog is cancelled.
  EXPECT_FALSE(commands.Run(kLibrary, reporter).has_value());
  EXPECT_TRUE(questions.messages.empty());
  // Saved under a name of the run's own files: refused before anything is written.
  questions.saveNames = {(dir / "p.vt4o").string()};
  EXPECT_FALSE(commands.Run(kLibrary, reporter).has_value());
  ASSERT_EQ(questions.messages.size(), 1u);
  EXPECT_NE(questions.messages[0].find("cannot be run on"), std::string::npos) << questions.messages[0];
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // A deck that cannot be written.
  questions.messages.clear();
  questions.saveNames = {(dir / "missing" / "p.vt4d").string()};
  EXPECT_FALSE(commands.Run(kLibrary, reporter).has_value());
  EXPECT_EQ(questions.messages, std::vector<std::string>{kSaveFailedMessage});
}

// The plots' display settings go beside the project when it is let go or saved and come
// back when it is opened.
TEST_F(ProjectCommandsTest, GraphSettingsAreKeptBesideTheProject) {
  const fs::path deck = ExampleWithResults("01-driven-pile-clay-english.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  TGraphPlot& axial = commands.Workspace().Plots.pltAxial;
  axial.UserCaption = "Pile P-7, design load case";
  axial.AnyChange = true;                    // as the plot window's title dialog marks it
  EXPECT_TRUE(commands.QuerySaveChanges());  // unchanged: no question, the settings kept
  EXPECT_EQ(questions.saveQuestions, 0);
  EXPECT_TRUE(fs::exists(GraphSettingsFileName(deck)));
  axial.UserCaption = "typed later, never kept";
  commands.OpenFile(deck, kProjectFileCurrent);
  EXPECT_EQ(commands.Workspace().Plots.pltAxial.UserCaption, "Pile P-7, design load case");
}

// Every switch and every window's store sets the data-changed state only when it changes
// the project.
TEST_F(ProjectCommandsTest, SwitchesAndStoresMarkTheProjectChangedOnlyWhenTheyChangeIt) {
  struct TCase {
    const char* Name;
    std::function<void(TProjectCommands&)> Same, Other;
  };
  const TCase cases[] = {
      {"units", [](TProjectCommands& c) { c.SetUnits(kUnitsEnglish); },
       [](TProjectCommands& c) { c.SetUnits(kUnitsSI); }},
      {"t-z source", [](TProjectCommands& c) { c.SetUserTz(false); }, [](TProjectCommands& c) { c.SetUserTz(true); }},
      {"Q-w source", [](TProjectCommands& c) { c.SetUserQw(false); }, [](TProjectCommands& c) { c.SetUserQw(true); }},
      {"load method", [](TProjectCommands& c) { c.SetLoadMethod(0); }, [](TProjectCommands& c) { c.SetLoadMethod(2); }},
      {"downdrag", [](TProjectCommands&) {}, [](TProjectCommands& c) { c.ToggleDowndrag(); }},
      {"t-z factors", [](TProjectCommands&) {}, [](TProjectCommands& c) { c.ToggleModTZ(); }},
      {"Q-w factors", [](TProjectCommands&) {}, [](TProjectCommands& c) { c.ToggleModQw(); }},
      {"pile", [](TProjectCommands& c) { c.StorePileProperties(c.PileProperties()); },
       [](TProjectCommands& c) {
         TPileProperties pile = c.PileProperties();
         pile.Increments = 40;
         EXPECT_TRUE(c.StorePileProperties(pile));
       }},
      {"Q-w factors' values", [](TProjectCommands& c) { c.StoreQwFactors(c.QwFactors()); },
       [](TProjectCommands& c) {
         EXPECT_TRUE(c.StoreQwFactors({1.2L, 1}));
       }},
      {"designer and date",
       [](TProjectCommands& c) {
         EXPECT_FALSE(c.StoreTitle({c.Title().Title, "A. Engineer", "2026-12-13"}));
       },
       [](TProjectCommands& c) {
         EXPECT_TRUE(c.StoreTitle({"Pier 7", "", ""}));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TProjectCommands fresh(questions, views);
    views.calls.clear();
    c.Same(fresh);
    EXPECT_FALSE(fresh.DataChanged());
    c.Other(fresh);
    EXPECT_TRUE(fresh.DataChanged());
    fresh.ClearDataChanged();
    EXPECT_FALSE(fresh.DataChanged());
  }
  // The unit switch converts the project and has the open windows show it again.
  TProjectCommands fresh(questions, views);
  TPileProperties pile = fresh.PileProperties();
  pile.Length = 100;
  fresh.StorePileProperties(pile);
  views.calls.clear();
  fresh.SetUnits(kUnitsSI);
  EXPECT_NEAR(static_cast<double>(fresh.PileProperties().Length), 2.54, 1e-9);
  EXPECT_EQ(views.calls, std::vector<std::string>{"again"});
  EXPECT_EQ(fresh.Title().Designer, "");
}

TEST_F(ProjectCommandsTest, ALongTitleIsNotedAfterOpen) {
  std::string text = ReadFile(ExampleDeck("01-driven-pile-clay-english.vt4d"));
  text.insert(text.find("\r\n"), std::string(100, 'x'));
  WriteFile(dir / "long.vt4d", text);
  commands.OpenFile(dir / "long.vt4d", kProjectFileCurrent);
  EXPECT_EQ(views.calls.back(), "note The project title was longer than 80 characters; the rest was ignored.");
  EXPECT_EQ(commands.Project().Title.size(), 80u);
}

// ---------------------------------------------------------------------------------------
// The review of the results and the calculation package

TEST_F(ProjectCommandsTest, ResultsAreReviewedWhenTheyAreLoadedAndTheReviewGoesWithThem) {
  const fs::path deck = ExampleWithResults("02-driven-pile-sand-si.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  const TResultReview fresh = ReviewResults(commands.Project(), (dir / "02-driven-pile-sand-si.vt4p").string());
  const TResultReview& review = commands.Review();
  ASSERT_TRUE(review.Read) << review.Error;
  EXPECT_EQ(review.Units, kUnitsSI);
  ASSERT_EQ(review.Checks.size(), fresh.Checks.size());
  for (std::size_t i = 0; i < fresh.Checks.size(); ++i) EXPECT_EQ(review.Checks[i].Text, fresh.Checks[i].Text);
  // The capacities are on the load-settlement plot, as data.
  EXPECT_EQ(commands.Workspace().Plots.pltAxial.Capacities.HasLine, fresh.Capacities.Offset > 0);
  EXPECT_TRUE(commands.ResultsCurrent());

  // An edit leaves the results, no longer current; a project without results has no review.
  commands.SetDataChanged();
  EXPECT_TRUE(commands.ResultsAvailable());
  EXPECT_FALSE(commands.ResultsCurrent());
  commands.OpenFile(Example("01-driven-pile-clay-english.vt4d"), kProjectFileCurrent);
  EXPECT_FALSE(commands.Review().Read);
  EXPECT_TRUE(commands.Review().Checks.empty());
  EXPECT_TRUE(commands.Workspace().Plots.pltAxial.Capacities.Empty());
}

TEST_F(ProjectCommandsTest, ResultsOlderThanTheProjectOrInOtherUnitsAreNotCurrent) {
  const fs::path deck = ExampleWithResults("02-driven-pile-sand-si.vt4d");
  const fs::path results = dir / "02-driven-pile-sand-si.vt4p";
  fs::last_write_time(results, fs::last_write_time(deck) - std::chrono::hours(1));
  commands.OpenFile(deck, kProjectFileCurrent);
  EXPECT_TRUE(commands.ResultsAvailable());
  EXPECT_FALSE(commands.ResultsCurrent()) << "the deck was written after its results";

  fs::last_write_time(results, fs::last_write_time(deck) + std::chrono::hours(1));
  commands.OpenFile(deck, kProjectFileCurrent);
  EXPECT_TRUE(commands.ResultsCurrent());
  commands.SetUnits(kUnitsEnglish);
  commands.ClearDataChanged();
  EXPECT_FALSE(commands.ResultsCurrent()) << "results in S.I. units beside an English project";
}

TEST_F(ProjectCommandsTest, ThePackageIsWrittenWhereTheUserSaysWithCurrentResultsOnly) {
  const fs::path deck = ExampleWithResults("02-driven-pile-sand-si.vt4d");
  fs::copy_file(kGolden / "02-driven-pile-sand-si.vt4o", dir / "02-driven-pile-sand-si.vt4o");
  commands.OpenFile(deck, kProjectFileCurrent);
  int drawn = 0;
  const TPackageRenderer render = [&](const TProjectCommands& c) {
    ++drawn;
    EXPECT_EQ(&c, &commands);
    EXPECT_TRUE(c.ResultsCurrent());
    return TPackageDocument{"%PDF- package of " + c.Project().Title, 3};
  };
  TSilentReporter reporter;

  // Current results: no run; the dialog proposes the project's name as a PDF; cancelled.
  const std::string results = ReadFile(dir / "02-driven-pile-sand-si.vt4p");
  EXPECT_FALSE(commands.ExportPackage(kLibrary, reporter, render));
  EXPECT_EQ(questions.packageProposed, std::vector<std::string>{(dir / "02-driven-pile-sand-si.pdf").string()});
  EXPECT_EQ(drawn, 0);
  EXPECT_TRUE(questions.messages.empty()) << "no run";

  // A file of the project's own is refused; nothing is drawn or written.
  questions.packageNames = {(dir / "02-driven-pile-sand-si.vt4o").string()};
  EXPECT_FALSE(commands.ExportPackage(kLibrary, reporter, render));
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(questions.messages,
            std::vector<std::string>{PackagePathRefusal(deck, dir / "02-driven-pile-sand-si.vt4o")});
  EXPECT_EQ(ReadFile(dir / "02-driven-pile-sand-si.vt4o"), ReadFile(kGolden / "02-driven-pile-sand-si.vt4o"));

  // Written through the safe-file writer, and said so.
  questions.messages.clear();
  questions.packageNames = {(dir / "calc.pdf").string()};
  EXPECT_TRUE(commands.ExportPackage(kLibrary, reporter, render));
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(ReadFile(dir / "calc.pdf"), "%PDF- package of " + commands.Project().Title);
  EXPECT_EQ(questions.messages, std::vector<std::string>{PackageWrittenMessage((dir / "calc.pdf").string(), 3)});
  EXPECT_EQ(ReadFile(dir / "02-driven-pile-sand-si.vt4p"), results);

  // A changed project is run first (saved, computed, reviewed), then packaged.
  commands.SetDataChanged();
  questions.messages.clear();
  questions.packageNames = {(dir / "calc.pdf").string()};
  EXPECT_TRUE(commands.ExportPackage(kLibrary, reporter, render));
  EXPECT_EQ(drawn, 2);
  ASSERT_EQ(questions.messages.size(), 2u);
  EXPECT_EQ(questions.messages[0], RunCompletedMessage(commands.Review()));
  EXPECT_FALSE(commands.DataChanged());
}

TEST_F(ProjectCommandsTest, ARunThatStopsWritesNoPackage) {
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  commands.OpenFile(deck, kProjectFileCurrent);
  TPileProperties pile = commands.PileProperties();
  pile.Length = 1200;  // the tip lies below the soil profile (600 in)
  commands.StorePileProperties(pile);
  questions.packageNames = {(dir / "calc.pdf").string()};
  int drawn = 0;
  TSilentReporter reporter;
  EXPECT_FALSE(commands.ExportPackage(kLibrary, reporter, [&](const TProjectCommands&) {
    ++drawn;
    return TPackageDocument{};
  }));
  EXPECT_EQ(drawn, 0);
  EXPECT_FALSE(fs::exists(dir / "calc.pdf"));
  EXPECT_TRUE(questions.packageProposed.empty()) << "no file is asked for";
  ASSERT_FALSE(questions.messages.empty());
  EXPECT_EQ(questions.messages.back(), kPackageNoResultsMessage);
}

}  // namespace
}  // namespace vorten::test
