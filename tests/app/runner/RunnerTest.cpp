// vorten-run as a user and as a hostile file meet it: a run and its summary, stops and the
// runner's own failures, and the refusals that keep a run from writing where it should not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/include/vorten/call_guard.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(VORTEN_TEST_DATA) / "engine" / "golden";

TProgramRun Runner(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunProgram(RunnerProgram(), arguments, dir.path());
}

TEST(Runner, RunsADeckAndPrintsItsSummary) {
  TempDir dir;
  fs::copy_file(ExampleDeck("03-drilled-shaft-english.vt4d"), dir / "shaft.vt4d");
  const TProgramRun c = Runner(dir, {dir / "shaft.vt4d"});
  EXPECT_EQ(c.Status, 0) << c.Err;
  EXPECT_NE(c.Out.find("Result 0: the analysis is complete"), std::string::npos) << c.Out;
  EXPECT_NE(c.Out.find("Report:    " + (dir / "shaft.vt4o").string()), std::string::npos);
  EXPECT_NE(c.Out.find("Head load (lb)"), std::string::npos);
  EXPECT_NE(c.Out.find("      -5.4799E+05      -5.0639E+00      -5.0000E+00       0.0000E+00"), std::string::npos)
      << c.Out;
  EXPECT_NE(c.Out.find("       3.0000E+05       6.7722E-02       3.5391E-02       2.7330E+04"), std::string::npos)
      << c.Out;  // a given head load
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

// After the summary: one line for each check raised, then the two capacities, in the
// deck's units; a deck that raises none says so.
TEST(Runner, PrintsTheChecksAndTheCapacitiesAfterTheSummary) {
  TempDir dir;
  fs::copy_file(ExampleDeck("03-drilled-shaft-english.vt4d"), dir / "shaft.vt4d");
  const TProgramRun shaft = Runner(dir, {dir / "shaft.vt4d"});
  EXPECT_EQ(shaft.Status, 0) << shaft.Err;
  const std::string summaryEnd = "      -1.5000E+05      -3.2264E-02      -1.8152E-02       0.0000E+00\n";
  const std::string review =
      "\nCheck: The tip movement of 5 in lies beyond the last point of the Q-w curve (3.6 in, 1014720 lb after the "
      "Q-w factors): its tip load of 1409300 lb is extrapolated on the line through the origin, 1.39 times the last "
      "point's load (1 of 11 results in compression lies beyond the curve).\n"
      "Check: At the largest tip movement, 5 in, the t-z curves are read beyond their last point over 100% of the "
      "shaft (more than 10%): there the side load is held at each curve's last t.\n"
      "Davisson load: 880458 lb at a head movement of 0.6232 in\n"
      "Load at 10% of the diameter: 1560365 lb at a head movement of 3.6 in\n";
  EXPECT_EQ(shaft.Out.substr(shaft.Out.size() - std::min(shaft.Out.size(), summaryEnd.size() + review.size())),
            summaryEnd + review)
      << shaft.Out;

  // User curves within reach, tip movements up to 1 in: no check, and 10% of the 14-in
  // diameter is not reached.
  fs::copy_file(ExampleDeck("05-user-curves-english.vt4d"), dir / "user.vt4d");
  const TProgramRun user = Runner(dir, {dir / "user.vt4d"});
  EXPECT_EQ(user.Status, 0) << user.Err;
  EXPECT_NE(user.Out.find("\n\nChecks: none raised\nDavisson load: 199945 lb at a head movement of 0.49517 in\n"
                          "Load at 10% of the diameter: not reached (largest head movement computed: 1.1613 in)\n"),
            std::string::npos)
      << user.Out;
  EXPECT_EQ(user.Out.find("Check: "), std::string::npos);

  // S.I. units.
  fs::copy_file(ExampleDeck("02-driven-pile-sand-si.vt4d"), dir / "sand.vt4d");
  const TProgramRun sand = Runner(dir, {dir / "sand.vt4d"});
  EXPECT_NE(sand.Out.find("\nDavisson load: 1009.6 kN at a head movement of 0.010547 m\n"
                          "Load at 10% of the diameter: 1640.2 kN at a head movement of 0.04 m\n"),
            std::string::npos)
      << sand.Out;
}

// A pile record on two lines: the engine reads it whole, the project reader does not. The
// run and its summary stand; standard error says the results could not be checked.
TEST(Runner, SaysWhenTheResultsCannotBeChecked) {
  TempDir dir;
  WriteFile(dir / "split.vt4d", replaced(ReadFile(ExampleDeck("01-driven-pile-clay-english.vt4d")),
                                         "0.0001 480 0 18 254.47\r\n", "0.0001 480\r\n0 18 254.47\r\n"));
  const TProgramRun run = Runner(dir, {dir / "split.vt4d"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("       2.0466E+05       5.0777E+00       5.0000E+00       2.9010E+04"), std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.find("Davisson load"), std::string::npos) << run.Out;
  EXPECT_NE(run.Err.find("vorten-run: the results cannot be checked: the deck cannot be read as a project: Error on "
                         "Line 15 Item 3\nAn integer was expected but not found.\n"),
            std::string::npos)
      << run.Err;
}

TEST(Runner, ReportsStopsAndItsOwnFailures) {
  TempDir dir;
  WriteFile(dir / "long.vt4d", replaced(baseClayDeck(), "0.0001 120 0 12", "0.0001 130 0 12"));
  const TProgramRun stop = Runner(dir, {dir / "long.vt4d"});
  EXPECT_EQ(stop.Status, vorten::kStopTzStrength);
  EXPECT_NE(stop.Out.find("THE VALUE OF X = 0.12E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE"),
            std::string::npos)
      << stop.Out;

  const TProgramRun missing = Runner(dir, {dir / "nothing.vt4d"});
  EXPECT_EQ(missing.Status, 66);
  EXPECT_EQ(missing.Err,
            "vorten-run: the input deck " + (dir / "nothing.vt4d").string() + " does not exist or is not a file\n");

  // A runner without the engine library beside it.
  fs::copy_file(RunnerProgram(), dir / "vorten-run");
  const TProgramRun noLibrary = RunProgram(dir / "vorten-run", {dir / "long.vt4d"}, dir.path());
  EXPECT_EQ(noLibrary.Status, 69);
  EXPECT_EQ(noLibrary.Err.rfind("vorten-run: Error Loading Library, error code = 2\n", 0), 0u) << noLibrary.Err;
  EXPECT_NE(noLibrary.Err.find("vorten-run: Attempt to initialize DLL failed\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

// A deck named like a file of its own run, and a workbook named like the deck or one of
// the run's files, are refused before anything is written.
TEST(Runner, RefusesToWriteOverTheDeckOrTheRunsOwnFiles) {
  TempDir dir;
  const std::string deckText = ReadFile(ExampleDeck("01-driven-pile-clay-english.vt4d"));
  for (const char* name : {"p.vt4o", "p.vt4p", "p.vt4r", "names.dat"}) {
    SCOPED_TRACE(name);
    WriteFile(dir / name, deckText);
    EXPECT_EQ(Runner(dir, {dir / name}).Status, 64);
    EXPECT_EQ(ReadFile(dir / name), deckText);
    fs::remove(dir / name);
  }
  WriteFile(dir / "p.vt4d", deckText);
  for (const char* book : {"p.vt4d", "p.vt4o", "p.vt4p", "names.dat"}) {
    SCOPED_TRACE(book);
    const TProgramRun run = Runner(dir, {dir / "p.vt4d", "--xlsx", dir / book});
    EXPECT_EQ(run.Status, 64);
    EXPECT_NE(run.Err.find("would overwrite"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(ReadFile(dir / "p.vt4d"), deckText);
  EXPECT_FALSE(fs::exists(dir / "p.vt4o"));
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

// Decks in long folders, with a trailing blank in the name, or beside an unrelated deck
// are run exactly as named.
TEST(Runner, RunsTheDeckExactlyAsNamed) {
  TempDir dir;
  const fs::path deep = dir / std::string(150, 'a') / std::string(150, 'b');
  fs::create_directories(deep);
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), deep / "p.vt4d");
  EXPECT_EQ(Runner(dir, {deep / "p.vt4d"}).Status, 0);
  EXPECT_EQ(ReadFile(deep / "p.vt4p"), ReadFile(kGolden / "01-driven-pile-clay-english.vt4p"));

  // "x.vt4d " (with a blank) beside "x.vt4d": the run takes the blank one.
  fs::copy_file(ExampleDeck("02-driven-pile-sand-si.vt4d"), dir / "x.vt4d ");
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "x.vt4d");
  EXPECT_EQ(Runner(dir, {dir / "x.vt4d "}).Status, 0);
  EXPECT_EQ(ReadFile(dir / "x.vt4p"), ReadFile(kGolden / "02-driven-pile-sand-si.vt4p"));

  // A line break in the name is refused; the deck beside it is untouched.
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "y\nz.vt4d");
  const std::string beside = ReadFile(dir / "x.vt4d");
  EXPECT_EQ(Runner(dir, {dir / "y\nz.vt4d"}).Status, 64);
  EXPECT_EQ(ReadFile(dir / "x.vt4d"), beside);
}

// Two runners started together in one folder both finish with their own results.
TEST(Runner, TwoRunsInOneFolderFollowEachOther) {
  TempDir dir;
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "a.vt4d");
  fs::copy_file(ExampleDeck("04-offshore-pile-api-si.vt4d"), dir / "b.vt4d");
  fs::create_directory(dir / "ra");
  fs::create_directory(dir / "rb");
  TProgramRun a, b;
  std::thread first([&] { a = RunProgram(RunnerProgram(), {dir / "a.vt4d"}, dir / "ra"); });
  std::thread second([&] { b = RunProgram(RunnerProgram(), {dir / "b.vt4d"}, dir / "rb"); });
  first.join();
  second.join();
  EXPECT_EQ(a.Status, 0) << a.Err;
  EXPECT_EQ(b.Status, 0) << b.Err;
  EXPECT_EQ(ReadFile(dir / "a.vt4p"), ReadFile(kGolden / "01-driven-pile-clay-english.vt4p"));
  EXPECT_EQ(ReadFile(dir / "b.vt4p"), ReadFile(kGolden / "04-offshore-pile-api-si.vt4p"));
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

TEST(Runner, ConvertKeepsAReadOnlyTargetAndNamesTheCompanionItCannotMake) {
  TempDir dir;
  const std::string old = std::string(VORTEN_TEST_DATA) + "/project/previous_generation.vt3d";
  WriteFile(dir / "locked.vt4d", "keep");
  fs::permissions(dir / "locked.vt4d", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const TProgramRun locked = Runner(dir, {"--convert", old, dir / "locked.vt4d"});
  EXPECT_EQ(locked.Status, 73);
  EXPECT_NE(locked.Err.find("read-only"), std::string::npos) << locked.Err;
  EXPECT_EQ(ReadFile(dir / "locked.vt4d"), "keep");

  fs::create_directory(dir / "new.gwi");  // the companion cannot be created
  const TProgramRun companion = Runner(dir, {"--convert", old, dir / "new.vt4d"});
  EXPECT_EQ(companion.Status, 73);
  EXPECT_NE(companion.Err.find((dir / "new.gwi").string()), std::string::npos) << companion.Err;
  EXPECT_EQ(companion.Err.find("cannot save"), std::string::npos) << companion.Err;
}

}  // namespace
}  // namespace vorten::test
