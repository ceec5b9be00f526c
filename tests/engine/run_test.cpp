// Whole runs through the engine's C++ entry: reports and plot data of the examples, the
// deck's layout rules, stops, damaged decks, missing files, locale and threads.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/include/vorten/call_guard.h"
#include "tests/engine/engine_fixture.h"

namespace fs = std::filesystem;
using namespace vorten::test;

namespace {

const fs::path kExamples = fs::path(VORTEN_SOURCE_DIR) / "examples";
const fs::path kGolden = fs::path(VORTEN_TEST_DATA) / "engine" / "golden";

std::vector<fs::path> exampleDecks() {
  std::vector<fs::path> decks;
  for (const auto& e : fs::directory_iterator(kExamples))
    if (e.path().extension() == ".vt4d") decks.push_back(e.path());
  std::sort(decks.begin(), decks.end());
  return decks;
}

std::string lastLines(const std::string& text, std::size_t n) {
  auto all = lines(text);
  std::string out;
  for (std::size_t i = all.size() > n ? all.size() - n : 0; i < all.size(); ++i) out += all[i] + "\n";
  return out;
}

}  // namespace

// Reference outputs of the examples. After an intended change of the report or the plot
// data, refresh them with VORTEN_UPDATE_GOLDEN=1 ctest -R Golden, and read the diff.
TEST(Golden, ExamplesReproduceTheirReportAndPlotData) {
  const auto decks = exampleDecks();
  ASSERT_GE(decks.size(), 6u);
  const bool update = std::getenv("VORTEN_UPDATE_GOLDEN") != nullptr;
  for (const fs::path& deck : decks) {
    TempDir dir;
    const RunOutput out = runDeckFile(dir, deck);
    EXPECT_EQ(out.result, 0) << deck;
    const std::string report = out.report;
    const fs::path goldenReport = kGolden / (deck.stem().string() + ".vt4o");
    const fs::path goldenPlot = kGolden / (deck.stem().string() + ".vt4p");
    if (update) {
      fs::create_directories(kGolden);
      WriteFile(goldenReport, report);
      WriteFile(goldenPlot, out.plot);
      continue;
    }
    EXPECT_EQ(report, ReadFile(goldenReport)) << deck;
    EXPECT_EQ(out.plot, ReadFile(goldenPlot)) << deck;
  }
}

TEST(DeckLayout, ValuesMaySpreadOverLinesAndExtraValuesAreLost) {
  const std::string base = ReadFile(kExamples / "05-user-curves-english.vt4d");
  TempDir ref;
  const RunOutput expected = runDeckText(ref, base);
  ASSERT_EQ(expected.result, 0);
  const std::pair<std::string, std::string> variants[] = {
      // Q-w pairs on one line, AE pairs on one line.
      {"5\r\n0 0\r\n20000 0.1\r\n40000 0.3\r\n50000 0.6\r\n52000 2\r\n",
       "5\r\n0 0 20000 0.1 40000 0.3 50000 0.6 52000 2\r\n"},
      {"2\r\n4.2E8 0\r\n4.2E8 480\r\n", "2\r\n4.2E8 0 4.2E8 480\r\n"},
      // The pile record on two lines.
      {"0.0001 480 0 14 153.94\r\n", "0.0001 480 0\r\n14 153.94\r\n"},
      // A t-z point with a third value.
      {"4 0.02\r\n", "4 0.02 777\r\n"},
      // Commas separate values too.
      {"1 0 5\r\n", "1,0,5\r\n"},
  };
  for (const auto& [from, to] : variants) {
    TempDir dir;
    const RunOutput out = runDeckText(dir, replaced(base, from, to));
    EXPECT_EQ(out.result, 0) << to;
    EXPECT_EQ(out.report, expected.report) << to;
    EXPECT_EQ(out.plot, expected.plot) << to;
  }
}

TEST(DeckLayout, UnitFlagOtherThanOneOrTwoIsSIWithoutSoilHeadings) {
  TempDir dir;
  const RunOutput out = runDeckText(dir, replaced(baseClayDeck(), "12 1 1\r\n", "12 1 3\r\n"));
  ASSERT_EQ(out.result, 0);
  EXPECT_EQ(out.report.find("SOIL TYPE"), std::string::npos);
  EXPECT_EQ(out.report.find("XG1"), std::string::npos);
  EXPECT_NE(out.report.find("      1      Driven Pile in Clay      0.000E+00   1.200E+02  \r\n"), std::string::npos);
  EXPECT_NE(out.report.find("             M.                KN.\r\n"), std::string::npos);  // AE heading
  EXPECT_NE(out.plot.find("\r\n 9 12 3\r\n"), std::string::npos);
}

TEST(DeckLayout, PrintSwitchLeavesOutTheDistributionsOnly) {
  TempDir a, b;
  const RunOutput summary = runDeckText(a, baseClayDeck());
  const RunOutput full = runDeckText(b, replaced(baseClayDeck(), "12 1 1\r\n", "12 0 1\r\n"));
  EXPECT_EQ(summary.plot, full.plot);
  EXPECT_EQ(summary.report.find("APPLIED TIP MOVEMENT"), std::string::npos);
  EXPECT_NE(full.report.find("APPLIED TIP MOVEMENT"), std::string::npos);
  EXPECT_NE(summary.report.find("        ----------------------------\r\n\r\n \r\n Base clay deck"), std::string::npos);
}

TEST(PlotData, CurveNumbersCountsAndEmptyTipMovements) {
  // User curves keep their numbers.
  std::string deck = ReadFile(kExamples / "05-user-curves-english.vt4d");
  deck = replaced(replaced(replaced(deck, "\r\n1 0 5\r\n", "\r\n3 0 5\r\n"), "\r\n2 240 5\r\n", "\r\n7 240 5\r\n"),
                  "\r\n3 480 5\r\n", "\r\n9 480 5\r\n");
  TempDir a;
  const RunOutput user = runDeckText(a, deck);
  ASSERT_EQ(user.result, 0);
  const auto plotLines = lines(user.plot);
  EXPECT_EQ(plotLines[0], " 3");
  EXPECT_EQ(plotLines[1], "      3          5      0.0000E+00");
  EXPECT_EQ(plotLines[7], "      7          5      0.2400E+03");
  EXPECT_EQ(plotLines[13], "      9          5      0.4800E+03");

  // Eight layers make 40 printed curves, of which the first 30 are plotted.
  std::string layers = "8\r\n";
  std::string props;
  for (int i = 1; i <= 8; ++i) {
    layers += std::to_string(i) + " 1 " + std::to_string((i - 1) * 15) + " " + std::to_string(i * 15) + "\r\n";
    props += "0.0361 5 0.0  0.01 0 0.0  0.0  10 0\r\n0.0361 5 0.0  0.01 0 0.0  0.0  10 0\r\n";
  }
  TempDir b;
  const RunOutput many = runDeckText(b, replaced(baseClayDeck(),
                                                 "1\r\n1 1 0.0  1.20000000000000E+0002\r\n0.0361 5 0.0  0.01 0 0.0  "
                                                 "0.0  10 0\r\n0.0361 5 0.0  0.01 0 0.0  0.0  10 0\r\n",
                                                 layers + props));
  ASSERT_EQ(many.result, 0);
  EXPECT_EQ(lines(many.plot)[0], " 30");
  EXPECT_NE(many.report.find("     40         10      0.1200E+03"), std::string::npos);
  EXPECT_EQ(many.plot.find("     31         10"), std::string::npos);

  // A negative tip-movement count: no tip movements, no distributions, no summary rows.
  TempDir c;
  const RunOutput none = runDeckText(c, replaced(baseClayDeck(), "113.1\r\n 0\r\n", "113.1\r\n -3\r\n"));
  ASSERT_EQ(none.result, 0);
  EXPECT_EQ(lastLines(none.plot, 1), " 0 12 1\n");
}

TEST(Stops, DepthsOutsideTheProfileEndTheRunWithTheirWarning) {
  // A pile longer than the soil profile: the lowest t-z curve stops the run with 6.
  TempDir a;
  const RunOutput tz = runDeckText(a, replaced(baseClayDeck(), "0.0001 120 0 12", "0.0001 130 0 12"));
  EXPECT_EQ(tz.result, vorten::kStopTzStrength);
  EXPECT_EQ(lastLines(tz.report, 4),
            " 2 1.2000E+02\n\n                             **** WARNING ****\n"
            "     THE VALUE OF X = 0.12E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE\n");
  // The printed curves were generated and written before the analysis set stopped.
  EXPECT_NE(tz.report.find("INTERNALLY GENERATED T-Z CURVES"), std::string::npos);
  EXPECT_EQ(lines(tz.plot)[0], " 5");

  // User t-z curves over layers given out of order: the tip layer reaches the tip but the
  // profile does not. A clay tip stops with 5, a sand tip with 8.
  const std::string userTz = Crlf(
      "Stops at the tip\n4 1 1\n2 1 \n1\n1 0 2\n0 0\n1 1\n2\n"
      "1 TYPE 0.0  1.50000000000000E+0002\n2 1  1.50000000000000E+0002  1.00000000000000E+0002\n"
      "0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n"
      "0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n"
      "2\n1E9 0\n1E9 150\n0.0001 150 0 12 113.1\n 0\n 0\n 0\n 0\n 0\n");
  TempDir b, c;
  const RunOutput clay = runDeckText(b, replaced(userTz, "TYPE", "1"));
  EXPECT_EQ(clay.result, vorten::kStopTipStrength);
  EXPECT_EQ(lastLines(clay.report, 1),
            "     THE VALUE OF X = 0.15E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE\n");
  const RunOutput sand = runDeckText(c, replaced(userTz, "TYPE", "2"));
  EXPECT_EQ(sand.result, vorten::kStopProperty);
  EXPECT_EQ(lastLines(sand.report, 1),
            "     THE VALUE OF X = 0.15E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE\n");
  EXPECT_EQ(lines(sand.plot)[0], " 1");  // the user curves were written before the stop
}

TEST(DeckErrors, DamagedDecksEndWithAWarningAndResultThree) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"12 1 1", "12 1 x", "     INPUT DECK LINE 2, VALUE 3: AN INTEGER IS EXPECTED FOR THE UNIT SYSTEM"},
      {"12 1 1", "201 1 1",
       "     INPUT DECK LINE 2, VALUE 1: THE NUMBER OF INCREMENTS 201 EXCEEDS THE CAPACITY OF 200"},
      {"12 1 1", "0 1 1", "     INPUT DECK LINE 2, VALUE 1: THE NUMBER OF INCREMENTS MUST BE AT LEAST 1"},
      {"1 1 0.0", "1 7 0.0", "     INPUT DECK LINE 5, VALUE 2: SOIL TYPE 7 IS NOT ONE OF 1 TO 6"},
      {"0.0001 120 0 12 113.1", "0.0001 120 0 0 113.1",
       "     INPUT DECK LINE 11, VALUE 4: THE OUTSIDE DIAMETER MUST BE POSITIVE"},
      // A pile of no length, or of a negative one, has nothing to solve.
      {"0.0001 120 0 12 113.1", "0.0001 0 0 12 113.1",
       "     INPUT DECK LINE 11, VALUE 2: THE PILE LENGTH MUST BE POSITIVE"},
      {"0.0001 120 0 12 113.1", "0.0001 -480 0 12 113.1",
       "     INPUT DECK LINE 11, VALUE 2: THE PILE LENGTH MUST BE POSITIVE"},
      // A driven pile in clay without e50 at its tip: the tip curve cannot be made.
      {"0.0361 5 0.0  0.01 0 0.0  0.0  10 0\r\n2", "0.0361 5 0.0  0 0 0.0  0.0  10 0\r\n2",
       "     THE E50 AT THE PILE TIP IS NOT POSITIVE: THE TIP CURVE OF A DRIVEN PILE IN CLAY NEEDS IT"},
      {"0.0361 5 0.0  0.01 0 0.0  0.0  10 0\r\n2", "0.0361 5 0.0  0.01 0 0.0  0.0  1O 0\r\n2",
       "     INPUT DECK LINE 7, VALUE 8: A NUMBER IS EXPECTED FOR THE UNIT SIDE FRICTION"},
      {"2\r\n1E9 0", "0\r\n1E9 0", "     INPUT DECK LINE 8, VALUE 1: THE AXIAL STIFFNESS TABLE HAS NO ROWS"},
      {"1E9 120", "-1E9 120", "     INPUT DECK LINE 10, VALUE 1: THE AXIAL STIFFNESS MUST BE POSITIVE"},
      {" 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n", " 51\r\n",
       "     INPUT DECK LINE 12, VALUE 1: THE NUMBER OF TIP MOVEMENTS 51 EXCEEDS THE CAPACITY OF 50"},
      {" 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n", " 0\r\n 1\r\n",
       "     THE INPUT DECK ENDS EARLY AFTER LINE 13: THE HEAD LOAD IS MISSING"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const RunOutput out = runDeckText(dir, replaced(baseClayDeck(), c.from, c.to));
    EXPECT_EQ(out.result, vorten::kRunDeckError) << c.to;
    EXPECT_EQ(lastLines(out.report, 3),
              std::string("\n                             **** WARNING ****\n") + c.message + "\n")
        << c.to;
    EXPECT_TRUE(fs::exists(dir / "DECK.vt4r"));
  }
}

TEST(Files, MissingAndUnnamedFiles) {
  TempDir dir;
  vorten::engine::RunControl rc;
  rc.deckPath = (dir / "missing.vt4d").string();
  rc.reportPath = (dir / "out.vt4o").string();
  rc.plotPath = (dir / "out.vt4p").string();
  rc.notesPath = (dir / "out.vt4r").string();
  EXPECT_EQ(vorten::engine::runAnalysis(rc), vorten::kRunFileError);
  EXPECT_EQ(lastLines(ReadFile(dir / "out.vt4o"), 1), "     THE INPUT DECK CANNOT BE OPENED\n");
  EXPECT_FALSE(fs::exists(dir / "out.vt4p"));

  // No report named: nothing is created at all.
  fs::remove(dir / "out.vt4o");
  rc.reportPath.clear();
  EXPECT_EQ(vorten::engine::runAnalysis(rc), vorten::kRunFileError);
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // A names.dat that ends after its fourth line: the paths stay empty, no message, result 2.
  WriteFile(dir / "names.dat", Crlf("2021.4.2\nOrg\nTown\n7\n"));
  const auto control = vorten::engine::readRunControl((dir / "names.dat").string());
  EXPECT_EQ(control.idNumber, 7);
  EXPECT_TRUE(control.deckPath.empty() && control.notesPath.empty());
  EXPECT_FALSE(control.pathReadError);
  EXPECT_EQ(vorten::engine::runAnalysis(control), vorten::kRunFileError);
}

TEST(Files, RunControlAndRunNotes) {
  TempDir dir;
  WriteFile(dir / "DECK.vt4d", baseClayDeck());
  const std::string org(300, 'O');
  WriteFile(dir / "names.dat", Crlf("2021.4.2 and more\n" + org + "\nSome Town, ST  \n42\n" +
                                    (dir / "DECK.vt4d").string() + "\n" + (dir / "DECK.vt4o").string() + "\n" +
                                    (dir / "DECK.vt4p").string() + "\n" + (dir / "DECK.vt4r").string() + "\n"));
  const auto control = vorten::engine::readRunControl((dir / "names.dat").string());
  EXPECT_EQ(control.version, "2021.4.2 and");
  EXPECT_EQ(control.organisation.size(), 256u);
  WriteFile(dir / "DECK.vt4r", "my notes\n");
  ASSERT_EQ(vorten::engine::runAnalysis(control), 0);
  const auto report = lines(ReadFile(dir / "DECK.vt4o"));
  EXPECT_EQ(report[2], "                      VORTEN for Windows, Version 2021.4.2 and");
  EXPECT_EQ(report[4], "                       User Identification Number        42");
  EXPECT_EQ(report[14], "     " + std::string(256, 'O'));
  EXPECT_EQ(report[15], "     Some Town, ST");
  EXPECT_EQ(report[17], "     Path to file locations      : " + dir.path().string() + "/");
  EXPECT_EQ(report[18], "     Name of input data file     : DECK.vt4d");
  EXPECT_EQ(ReadFile(dir / "DECK.vt4r"), "my notes\n");  // left as it was

  fs::remove(dir / "DECK.vt4r");
  ASSERT_EQ(vorten::engine::runAnalysis(control), 0);
  EXPECT_TRUE(fs::exists(dir / "DECK.vt4r"));
  EXPECT_EQ(fs::file_size(dir / "DECK.vt4r"), 0u);
}

TEST(Locale, ADecimalCommaLocaleChangesNoByte) {
  const fs::path deck = kExamples / "02-driven-pile-sand-si.vt4d";
  TempDir a, b;
  const RunOutput plain = runDeckFile(a, deck);
  // scripts/build.sh compiles the locale under build/locale.
  setenv("LOCPATH", (fs::path(VORTEN_BINARY_DIR) / "locale").c_str(), 0);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the de_DE.UTF-8 locale is missing: scripts/build.sh makes it under build/locale";
  ASSERT_STREQ(localeconv()->decimal_point, ",");
  const RunOutput comma = runDeckFile(b, deck);
  setlocale(LC_ALL, "C");
  EXPECT_EQ(comma.result, 0);
  EXPECT_EQ(comma.report, plain.report);
  EXPECT_EQ(comma.plot, plain.plot);
}

TEST(Reentrancy, RunsInParallelThreadsMatchSequentialRuns) {
  const auto decks = exampleDecks();
  std::vector<RunOutput> sequential;
  std::vector<std::unique_ptr<TempDir>> dirs;
  for (const auto& d : decks) {
    dirs.push_back(std::make_unique<TempDir>());
    sequential.push_back(runDeckFile(*dirs.back(), d));
  }
  std::vector<RunOutput> parallel(decks.size());
  std::vector<std::unique_ptr<TempDir>> pdirs;
  for (std::size_t i = 0; i < decks.size(); ++i) pdirs.push_back(std::make_unique<TempDir>());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < decks.size(); ++i)
    threads.emplace_back([&, i] { parallel[i] = runDeckFile(*pdirs[i], decks[i]); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < decks.size(); ++i) {
    EXPECT_EQ(parallel[i].result, sequential[i].result);
    EXPECT_EQ(parallel[i].report, sequential[i].report);
    EXPECT_EQ(parallel[i].plot, sequential[i].plot);
  }
}

namespace {

// A limit on the size of the files this process writes, for the life of the object:
// writes beyond it fail (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*savedSignal_)(int) = nullptr;
};

}  // namespace

TEST(Files, AReportOrPlotDataThatCannotBeWrittenIsAFileError) {
  // Files of this process may not grow beyond 16 KiB: with every distribution printed the
  // report (28 KB) cannot be written whole but the plot data (9 KB) can; with 200
  // increments the plot data (75 KB) cannot but the summary report (7 KB) can.
  for (const bool fullReport : {true, false}) {
    TempDir dir;
    WriteFile(dir / "DECK.vt4d", replaced(baseClayDeck(), "12 1 1", fullReport ? "12 0 1" : "200 1 1"));
    vorten::engine::RunControl rc;
    rc.deckPath = (dir / "DECK.vt4d").string();
    rc.reportPath = (dir / "DECK.vt4o").string();
    rc.plotPath = (dir / "DECK.vt4p").string();
    rc.notesPath = (dir / "DECK.vt4r").string();
    vorten::engine::RunOptions options;
    options.console = std::tmpfile();
    ASSERT_NE(options.console, nullptr);
    {
      const FileSizeLimit limit(16384);
      EXPECT_EQ(vorten::engine::runAnalysis(rc, options), vorten::kRunFileError) << fullReport;
    }
    const std::string console = consoleText(options.console);
    if (fullReport) {
      EXPECT_NE(console.find("\n  THE REPORT FILE CANNOT BE WRITTEN: " + rc.reportPath + "\n"), std::string::npos)
          << console;
      EXPECT_EQ(fs::file_size(dir / "DECK.vt4o"), 16384u);
      const std::string plot = ReadFile(dir / "DECK.vt4p");  // the plot data itself is whole
      EXPECT_GT(plot.size(), 0u);
      EXPECT_EQ(plot, runDeckText(TempDir(), replaced(baseClayDeck(), "12 1 1", "12 0 1")).plot);
    } else {
      EXPECT_NE(console.find("\n  THE PLOT DATA FILE CANNOT BE WRITTEN: " + rc.plotPath + "\n"), std::string::npos)
          << console;
      const std::string report = ReadFile(dir / "DECK.vt4o");
      EXPECT_NE(report.find("RESULTS DUE TO TIP MOVEMENTS"), std::string::npos);
      EXPECT_EQ(lastLines(report, 3),
                "\n                             **** WARNING ****\n     THE PLOT DATA FILE CANNOT BE WRITTEN\n");
    }
  }
}

TEST(Files, RunControlPathsAreTakenWholeAndExactlyAsWritten) {
  // A deck more than 255 characters deep; a deck whose name ends in a blank, beside a
  // damaged deck of the name without it.
  for (const bool deep : {true, false}) {
    TempDir dir;
    const fs::path folder = deep ? dir.path() / std::string(150, 'a') / std::string(150, 'b') : dir.path() / "f";
    const std::string end = deep ? "" : " ";
    fs::create_directories(folder);
    WriteFile(folder / ("P.vt4d" + end), baseClayDeck());
    if (!deep) WriteFile(folder / "P.vt4d", "not this deck\r\n");
    const std::string stem = (folder / "P").string();
    WriteFile(dir / "names.dat", Crlf("2021.4.2\nOrg\nTown\n1\n" + stem + ".vt4d" + end + "\n" + stem + ".vt4o" + end +
                                      "\n" + stem + ".vt4p" + end + "\n" + stem + ".vt4r" + end + "\n"));
    const auto control = vorten::engine::readRunControl((dir / "names.dat").string());
    EXPECT_EQ(control.deckPath, stem + ".vt4d" + end);
    EXPECT_EQ(control.notesPath, stem + ".vt4r" + end);
    EXPECT_EQ(vorten::engine::runAnalysis(control), vorten::kRunFinished) << deep;
    for (const char* written : {"P.vt4o", "P.vt4p", "P.vt4r"})
      EXPECT_TRUE(fs::exists(folder / (written + end))) << written;
    // Nothing was written elsewhere: beside names.dat, along the path, under the other names.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), deep ? 4 : 5);
    if (deep) {
      EXPECT_EQ(std::distance(fs::directory_iterator(folder.parent_path()), fs::directory_iterator()), 1);
    }
  }
}

TEST(Overflow, ValuesBeyondTheSinglePrecisionRangeEndTheRunLikeADamagedDeck) {
  // User curves without side friction; the tip curve (0, 0), (1E10, 1); one increment of an
  // axial stiffness of 1E-29, so that the compression under the head load goes beyond the
  // range while the load does not.
  const std::string userCurves = Crlf(
      "Overflow in the head-load search\n1 1 1\n2 2 \n1\n1 0 2\n0 0\n0 1\n2\n0 0 1E10 1\n1\n1E-29 0\n"
      "0.0001 120 0 12 113.1\n2\n1E-6 1E-3\n1\n3.5E7\n 0\n 0\n 0\n");
  const std::string pile = "0.0001 120 0 12 113.1";
  struct Case {
    std::string deck;
    const char* message;
  };
  const Case cases[] = {
      // An outside diameter of 1E38: the side area of every increment.
      {replaced(baseClayDeck(), pile, "0.0001 120 0 1E38 113.1"), "THE SOLUTION FOR TIP MOVEMENT 1.000E-04"},
      {userCurves, "THE SOLUTION FOR HEAD LOAD 3.500E+07"},
      // A tip area of 1E37: the ultimate tip load.
      {replaced(baseClayDeck(), pile, "0.0001 120 0 12 1E37"), "THE GENERATED Q-W CURVE"},
      // Unit side friction from 3E38 to -3E38 over the layer: the profile between them.
      {replaced(replaced(baseClayDeck(), "0.0  10 0\r\n0.0361", "0.0  3E38 0\r\n0.0361"), "0.0  10 0\r\n2\r\n",
                "0.0  -3E38 0\r\n2\r\n"),
       "THE T-Z CURVE GENERATED AT X = 0.00E+00"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const RunOutput out = runDeckText(dir, c.deck);
    EXPECT_EQ(out.result, vorten::kRunDeckError) << c.message;
    EXPECT_EQ(lastLines(out.report, 3), std::string("\n                             **** WARNING ****\n     ") +
                                            c.message + " EXCEEDS THE RANGE OF SINGLE-PRECISION NUMBERS\n");
    for (const std::string& text : {out.report, out.plot})
      for (const char* word : {"Inf", "NaN"})
        EXPECT_EQ(text.find(word), std::string::npos) << c.message << ": " << word;
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define VORTEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORTEN_ADDRESS_SANITIZER 1
#endif
#endif

TEST(LargeDecks, MillionsOfEmptyLinesEndEarlyWithTheirCountWhereMemoryIsShort) {
#ifdef VORTEN_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
  // 16 MiB of line ends, run in a child whose address space may grow by 256 MiB only:
  // the deck must be read in about its own size, not a string per line.
  TempDir dir;
  constexpr std::size_t kLines = std::size_t{1} << 24;
  WriteFile(dir / "DECK.vt4d", std::string(kLines, '\n'));
  vorten::engine::RunControl rc;
  rc.deckPath = (dir / "DECK.vt4d").string();
  rc.reportPath = (dir / "DECK.vt4o").string();
  rc.plotPath = (dir / "DECK.vt4p").string();
  rc.notesPath = (dir / "DECK.vt4r").string();
  long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  ASSERT_NE(statm, nullptr);
  ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
  std::fclose(statm);
  const auto limit = static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit addressSpace{limit, limit};
    if (setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(100);
    _exit(vorten::engine::runAnalysis(rc));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), vorten::kRunDeckError);
  EXPECT_EQ(lastLines(ReadFile(dir / "DECK.vt4o"), 1),
            "     THE INPUT DECK ENDS EARLY AFTER LINE 16777216: THE NUMBER OF INCREMENTS IS MISSING\n");
#endif
}
