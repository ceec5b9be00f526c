// vorten-run's tidy CSV files of a run's results (--csv DIR, --csv-each): which files, their
// headers with the units of the deck, one row a point of the plot data, and the same files
// from a single run and beside each deck of a study.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "not a CR LF line: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The counts of the reference plot data, read word by word as the file is laid out: the
// t-z curves (a count; each: number, points, depth, then t and z of each point), the Q-w
// curve (points, then Q and w), the distributions (count, increments, unit flag, then
// depth, load and movement of every increment).
struct TPlotDataCounts {
  int TzPoints = 0;
  int QwPoints = 0;
  int Distributions = 0;
  int Increments = 0;
};

TPlotDataCounts CountsOf(const fs::path& plotData) {
  std::istringstream words(ReadFile(plotData));
  TPlotDataCounts c;
  double skip = 0;
  int curves = 0;
  words >> curves;
  for (int k = 0; k < curves; ++k) {
    int number = 0, points = 0;
    words >> number >> points >> skip;
    c.TzPoints += points;
    for (int j = 0; j < 2 * points; ++j) words >> skip;
  }
  words >> c.QwPoints;
  for (int j = 0; j < 2 * c.QwPoints; ++j) words >> skip;
  words >> c.Distributions >> c.Increments;
  return c;
}

// Two examples: English without down-drag, S.I. with a soil-settlement profile.
TEST(ResultCsv, OneFilePerResultPlotWithItsUnitsAndOneRowAPoint) {
  struct TCase {
    const char* Deck;
    bool English;
    bool Downdrag;
  } cases[] = {{"01-driven-pile-clay-english", true, false}, {"04-offshore-pile-api-si", false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Deck);
    TempDir dir;
    const fs::path deck = dir / (std::string(c.Deck) + ".vt4d");
    fs::copy_file(ExampleDeck(std::string(c.Deck) + ".vt4d"), deck);
    const TProgramRun run = RunProgram(RunnerProgram(), {deck, "--csv", dir / "csv"}, dir.path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("CSV files: " + (dir / "csv").string()), std::string::npos) << run.Out;

    std::set<std::string> expected{"load-settlement.csv", "load-distribution.csv", "displacement-distribution.csv",
                                   "tz-curves.csv", "qw-curve.csv"};
    if (c.Downdrag) expected.insert("soil-settlement.csv");
    EXPECT_EQ(Names(dir / "csv"), expected);
    std::map<std::string, std::vector<std::string>> csv;
    for (const std::string& name : Names(dir / "csv")) csv[name] = Lines(ReadFile(dir / "csv" / name));

    const std::string f = c.English ? "lb" : "kN", l = c.English ? "in" : "m", s = c.English ? "psi" : "kPa";
    EXPECT_EQ(csv["load-settlement.csv"][0], "curve,index,head load (" + f + "),head movement (" + l +
                                                 "),tip movement (" + l + "),tip load (" + f + ")");
    EXPECT_EQ(csv["load-distribution.csv"][0], "curve,tip movement (" + l + "),depth (" + l + "),load (" + f + ")");
    EXPECT_EQ(csv["displacement-distribution.csv"][0],
              "curve,tip movement (" + l + "),depth (" + l + "),movement (" + l + ")");
    EXPECT_EQ(csv["tz-curves.csv"][0], "curve,depth (" + l + "),z (" + l + "),t (" + s + ")");
    EXPECT_EQ(csv["qw-curve.csv"][0], "curve,tip movement (" + l + "),tip load (" + f + ")");

    // Row counts against the reference plot data and the study summary of the same deck.
    const TPlotDataCounts counts =
        CountsOf(fs::path(VORTEN_TEST_DATA) / "engine" / "golden" / (std::string(c.Deck) + ".vt4p"));
    ASSERT_GT(counts.Distributions, 0);
    EXPECT_EQ(csv["tz-curves.csv"].size(), 1u + static_cast<std::size_t>(counts.TzPoints));
    EXPECT_EQ(csv["qw-curve.csv"].size(), 1u + static_cast<std::size_t>(counts.QwPoints));
    const std::size_t distributionRows = static_cast<std::size_t>(counts.Distributions * counts.Increments);
    EXPECT_EQ(csv["load-distribution.csv"].size(), 1 + distributionRows);
    EXPECT_EQ(csv["displacement-distribution.csv"].size(), 1 + distributionRows);
    const TProgramRun study = RunProgram(RunnerProgram(), {deck, "--summary", "-"}, dir.path());
    ASSERT_EQ(study.Status, 0) << study.Err;
    const std::vector<std::string> summary = Lines(study.Out);
    ASSERT_EQ(csv["load-settlement.csv"].size(), summary.size());
    int tipRows = 0;
    for (std::size_t i = 1; i < summary.size(); ++i) {
      // "DECK,0,,UNITS,tip movement,1,v1,v2,v3,v4,checks" against "tip movement,1,v1,v2,v3,v4"
      const std::string row = summary[i].substr(summary[i].find(c.English ? ",English," : ",S.I.,"));
      const std::string values = row.substr(row.find(',', 1) + 1);
      EXPECT_EQ(csv["load-settlement.csv"][i] + ",", values.substr(0, values.rfind(',') + 1));
      tipRows += values.rfind("tip movement,", 0) == 0;
    }
    EXPECT_EQ(tipRows, counts.Distributions);

    // Each distribution row names its tip movement: the curve's number and its value.
    const std::vector<std::string>& load = csv["load-distribution.csv"];
    EXPECT_EQ(load[1].rfind("tip movement 1,", 0), 0u) << load[1];
    EXPECT_EQ(load.back().rfind("tip movement " + std::to_string(counts.Distributions) + ",", 0), 0u) << load.back();

    if (c.Downdrag) {
      const std::vector<std::string>& soil = csv["soil-settlement.csv"];
      std::size_t profile = 0;
      for (const std::string& row : soil) profile += row.rfind("soil settlement,,", 0) == 0;
      EXPECT_GT(profile, 1u);
      EXPECT_EQ(soil.size(), 1 + distributionRows + profile);
    }
  }
}

// In a study each deck gets the files beside it, named after it, the same as a single
// run's; an output that would overwrite a deck refuses the study, and a single run's CSV
// file that would overwrite its deck is refused too.
TEST(ResultCsv, BesideEachDeckOfAStudyAsInASingleRun) {
  TempDir dir;
  const char* const decks[] = {"02-driven-pile-sand-si", "06-user-tz-downdrag-english"};
  std::vector<std::string> arguments{"--csv-each", "-j", "2"};
  for (const char* name : decks) {
    fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), dir / (std::string(name) + ".vt4d"));
    arguments.push_back(dir / (std::string(name) + ".vt4d"));
  }
  const TProgramRun study = RunProgram(RunnerProgram(), arguments, dir.path());
  ASSERT_EQ(study.Status, 0) << study.Err;
  for (const char* name : decks) {
    SCOPED_TRACE(name);
    fs::create_directory(dir / name);
    fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), dir / name / "deck.vt4d");
    ASSERT_EQ(RunProgram(RunnerProgram(), {dir / name / "deck.vt4d", "--csv", dir / name / "csv"}, dir.path()).Status,
              0);
    int files = 0;
    for (const std::string& file : Names(dir / name / "csv")) {
      EXPECT_EQ(ReadFile(dir / (std::string(name) + "." + file)), ReadFile(dir / name / "csv" / file)) << file;
      ++files;
    }
    EXPECT_EQ(files, std::string(name).find("downdrag") != std::string::npos ? 6 : 5);
  }

  // A deck named like another deck's CSV file.
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "p.vt4d");
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "p.qw-curve.csv");
  const TProgramRun refused =
      RunProgram(RunnerProgram(), {"--csv-each", dir / "p.vt4d", dir / "p.qw-curve.csv"}, dir.path());
  EXPECT_EQ(refused.Status, 64);
  EXPECT_NE(refused.Err.find("the CSV file " + (dir / "p.qw-curve.csv").string() + " of the deck " +
                             (dir / "p.vt4d").string() + " would overwrite the deck"),
            std::string::npos)
      << refused.Err;
  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "tz-curves.csv");
  const TProgramRun single = RunProgram(RunnerProgram(), {dir / "tz-curves.csv", "--csv", dir.path()}, dir.path());
  EXPECT_EQ(single.Status, 64);
  EXPECT_NE(single.Err.find("would overwrite the deck or a file of the run"), std::string::npos) << single.Err;
}

// A run that stops writes no CSV files and keeps the engine's code; a folder that cannot be
// made is 73.
TEST(ResultCsv, NoFilesWithoutResults) {
  TempDir dir;
  WriteFile(dir / "damaged.vt4d", "a title\r\n12 1 x\r\n");
  const TProgramRun stopped = RunProgram(RunnerProgram(), {dir / "damaged.vt4d", "--csv", dir / "csv"}, dir.path());
  EXPECT_EQ(stopped.Status, 3);
  EXPECT_NE(stopped.Err.find("no CSV files: the run did not finish"), std::string::npos) << stopped.Err;
  EXPECT_FALSE(fs::exists(dir / "csv"));

  fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), dir / "a.vt4d");
  WriteFile(dir / "file", "a file where the folder would be");
  const TProgramRun blocked = RunProgram(RunnerProgram(), {dir / "a.vt4d", "--csv", dir / "file" / "csv"}, dir.path());
  EXPECT_EQ(blocked.Status, 73);
  EXPECT_NE(blocked.Err.find("no CSV files: the folder"), std::string::npos) << blocked.Err;
}

}  // namespace
}  // namespace vorten::test
