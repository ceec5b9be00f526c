// vorten-run with many decks: a study's outputs equal single runs, failures are reported
// and the others go on, parallel runs of one deck agree, and workbooks beside each deck.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/include/vorten/call_guard.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(VORTEN_TEST_DATA) / "engine" / "golden";
const char* const kExamples[] = {"01-driven-pile-clay-english", "02-driven-pile-sand-si",
                                 "03-drilled-shaft-english",    "04-offshore-pile-api-si",
                                 "05-user-curves-english",      "06-user-tz-downdrag-english"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

TEST(Study, RunsEveryDeckReportsFailuresAndSummarises) {
  TempDir dir;
  std::vector<std::string> arguments;
  for (const char* name : kExamples) {
    fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), dir / (std::string(name) + ".vt4d"));
    arguments.push_back(dir / (std::string(name) + ".vt4d"));
  }
  WriteFile(dir / "damaged.vt4d", replaced(baseClayDeck(), "12 1 1", "12 1 x"));
  WriteFile(dir / "stops.vt4d", replaced(baseClayDeck(), "0.0001 120 0 12", "0.0001 130 0 12"));
  arguments.insert(arguments.begin() + 2, dir / "damaged.vt4d");
  arguments.push_back(dir / "stops.vt4d");
  for (const char* option : {"--jobs", "3", "--summary"}) arguments.emplace_back(option);
  arguments.push_back(dir / "summary.csv");

  const TProgramRun run = RunProgram(RunnerProgram(), arguments, dir.path());
  EXPECT_EQ(run.Status, kStopTzStrength) << run.Err;  // the largest result code
  EXPECT_NE(run.Out.find("8 decks: 6 finished, 2 failed"), std::string::npos) << run.Out;
  EXPECT_NE(run.Err.find((dir / "damaged.vt4d").string() + ": result 3: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find((dir / "stops.vt4d").string() + ": result 6: "), std::string::npos) << run.Err;
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(dir / (std::string(name) + ".vt4p")), ReadFile(kGolden / (std::string(name) + ".vt4p")));
  }

  // One row per result line in the order of the decks; a failed deck has one row with its
  // code and message and nothing after it.
  const std::vector<std::string> lines = Lines(ReadFile(dir / "summary.csv"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "deck,result,message,units (force/length),loading,index,head load,head movement,tip movement,tip load");
  std::vector<std::string> order;
  std::map<std::string, std::map<std::string, int>> counts;  // deck -> loading -> rows
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 10u);
    if (order.empty() || order.back() != f[0]) order.push_back(f[0]);
    const std::string deck = fs::path(f[0]).stem().string();
    if (deck == "damaged" || deck == "stops") {
      EXPECT_EQ(f[1], deck == "damaged" ? "3" : "6");
      EXPECT_FALSE(f[2].empty());
      EXPECT_EQ(f[4] + f[5] + f[6] + f[9], "");
      ++counts[deck]["failure"];
      continue;
    }
    EXPECT_EQ(f[1], "0");
    EXPECT_EQ(f[2], "");
    EXPECT_EQ(f[3], deck.find("-si") != std::string::npos ? "kN/m" : "lb/in");
    ASSERT_TRUE(f[4] == "tip movement" || f[4] == "head load");
    EXPECT_EQ(f[5], std::to_string(++counts[deck][f[4]]));  // indexes run 1, 2, ...
  }
  std::vector<std::string> given(arguments.begin(), arguments.begin() + 8);
  EXPECT_EQ(order, given);
  EXPECT_EQ(counts["damaged"]["failure"], 1);
  EXPECT_EQ(counts["stops"]["failure"], 1);
  for (const char* name : kExamples) EXPECT_GT(counts[name]["tip movement"] + counts[name]["head load"], 0) << name;
  // A head load of the drilled shaft as the single run prints it.
  bool shaftRow = false;
  for (const std::string& line : lines)
    shaftRow |= line.rfind((dir / "03-drilled-shaft-english.vt4d").string() + ",0,,lb/in,head load,", 0) == 0 &&
                line.find(",300000,") != std::string::npos;
  EXPECT_TRUE(shaftRow);
}

// Eight copies of one deck in eight folders, run on eight threads at once.
TEST(Study, ParallelRunsOfOneDeckAgree) {
  TempDir dir;
  std::vector<std::string> arguments{"--jobs", "8"};
  for (int i = 0; i < 8; ++i) {
    fs::create_directory(dir / std::to_string(i));
    fs::copy_file(ExampleDeck("06-user-tz-downdrag-english.vt4d"), dir / std::to_string(i) / "deck.vt4d");
    arguments.push_back(dir / std::to_string(i) / "deck.vt4d");
  }
  const TProgramRun run = RunProgram(RunnerProgram(), arguments, dir.path());
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string plot = ReadFile(kGolden / "06-user-tz-downdrag-english.vt4p");
  const std::string report = ReadFile(dir / "0" / "deck.vt4o");
  const std::string notes = ReadFile(dir / "0" / "deck.vt4r");
  EXPECT_FALSE(report.empty());
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadFile(dir / std::to_string(i) / "deck.vt4p"), plot);
    EXPECT_EQ(ReadFile(dir / std::to_string(i) / "deck.vt4o"), report);
    EXPECT_EQ(ReadFile(dir / std::to_string(i) / "deck.vt4r"), notes);
  }
}

// Projects are read on two threads at once: each deck gets its own workbook beside it,
// the same as a single run's --xlsx.
TEST(Study, WritesAWorkbookBesideEachDeck) {
  TempDir dir;
  std::vector<std::string> arguments{"--jobs", "2", "--xlsx-each"};
  for (const char* name : kExamples) {
    fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), dir / (std::string(name) + ".vt4d"));
    arguments.push_back(dir / (std::string(name) + ".vt4d"));
  }
  const TProgramRun run = RunProgram(RunnerProgram(), arguments, dir.path());
  ASSERT_EQ(run.Status, 0) << run.Err;
  fs::create_directory(dir / "single");
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    const fs::path single = dir / "single" / (std::string(name) + ".vt4d");
    fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), single);
    ASSERT_EQ(RunProgram(RunnerProgram(), {single, "--xlsx", dir / "single" / "book.xlsx"}, dir.path()).Status, 0);
    const std::string book = ReadFile(dir / (std::string(name) + ".xlsx"));
    EXPECT_EQ(book.rfind("PK", 0), 0u);
    EXPECT_EQ(book, ReadFile(dir / "single" / "book.xlsx"));
  }
}

}  // namespace
}  // namespace vorten::test
