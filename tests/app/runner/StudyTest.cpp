// vorten-run with many decks: a study's outputs equal single runs, failures are reported
// and the others go on, parallel runs of one deck agree, workbooks beside each deck, the
// tables written while the study runs, and the README's recipe for many machines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/NumberFormat.h"
#include "engine/include/vorten/call_guard.h"
#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"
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

// The fields of a CSV line; a quoted field may hold commas and doubled quotes.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Every part of a workbook but its creation time (docProps/core.xml), in archive order.
std::string WorkbookParts(const fs::path& book, const fs::path& scratch) {
  const fs::path out = scratch / "parts.txt";
  const std::string command =
      "unzip -p '" + book.string() + "' -x docProps/core.xml >'" + out.string() + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ReadFile(out);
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
  arguments.emplace_back("--capacity");
  arguments.push_back(dir / "capacity.csv");

  const TProgramRun run = RunProgram(RunnerProgram(), arguments, dir.path());
  EXPECT_EQ(run.Status, kStopTzStrength) << run.Err;  // the largest result code
  EXPECT_NE(run.Out.find("8 decks: 6 finished, 2 failed"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Capacity:  " + (dir / "capacity.csv").string()), std::string::npos) << run.Out;
  EXPECT_NE(run.Err.find((dir / "damaged.vt4d").string() + ": result 3: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find((dir / "stops.vt4d").string() + ": result 6: "), std::string::npos) << run.Err;
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(dir / (std::string(name) + ".vt4p")), ReadFile(kGolden / (std::string(name) + ".vt4p")));
  }

  // One row per result line in the order of the decks; a failed deck has one row with its
  // code and message and nothing after it. The last column counts the checks of the row's
  // deck (as the single runs print them).
  const std::map<std::string, std::string> checks = {{"01-driven-pile-clay-english", "0"},
                                                     {"02-driven-pile-sand-si", "1"},
                                                     {"03-drilled-shaft-english", "2"},
                                                     {"04-offshore-pile-api-si", "1"},
                                                     {"05-user-curves-english", "0"},
                                                     {"06-user-tz-downdrag-english", "2"},
                                                     {"damaged", ""},
                                                     {"stops", ""}};
  const std::vector<std::string> lines = Lines(ReadFile(dir / "summary.csv"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "deck,result,message,units,loading,index,head load (English: lb; S.I.: kN),"
            "head movement (English: in; S.I.: m),tip movement (English: in; S.I.: m),tip load (English: lb; S.I.: kN),"
            "checks");
  std::vector<std::string> order;
  std::map<std::string, std::map<std::string, int>> counts;  // deck -> loading -> rows
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::vector<std::string> f = Fields(lines[i]);
    ASSERT_EQ(f.size(), 11u);
    if (order.empty() || order.back() != f[0]) order.push_back(f[0]);
    const std::string deck = fs::path(f[0]).stem().string();
    EXPECT_EQ(f[10], checks.at(deck));
    if (deck == "damaged" || deck == "stops") {
      EXPECT_EQ(f[1], deck == "damaged" ? "3" : "6");
      EXPECT_NE(f[2].find(deck == "damaged" ? "AN INTEGER IS EXPECTED FOR THE UNIT SYSTEM" : "IS BEYOND THE EXTENT OF"),
                std::string::npos);
      EXPECT_EQ(f[4] + f[5] + f[6] + f[9], "");
      ++counts[deck]["failure"];
      continue;
    }
    EXPECT_EQ(f[1], "0");
    EXPECT_EQ(f[2], "");
    EXPECT_EQ(f[3], deck.find("-si") != std::string::npos ? "S.I." : "English");
    ASSERT_TRUE(f[4] == "tip movement" || f[4] == "head load");
    EXPECT_EQ(f[5], std::to_string(++counts[deck][f[4]]));  // indexes run 1, 2, ...
  }
  std::vector<std::string> given(arguments.begin(), arguments.begin() + 8);
  EXPECT_EQ(order, given);
  EXPECT_EQ(counts["damaged"]["failure"], 1);
  EXPECT_EQ(counts["stops"]["failure"], 1);
  for (const char* name : kExamples) EXPECT_GT(counts[name]["tip movement"] + counts[name]["head load"], 0) << name;
  // Every deck's values are those of its plot-data file, record by record (the study takes
  // them from the engine in memory, as the file holds them).
  for (const char* name : kExamples) {
    SCOPED_TRACE(name);
    TLoadSettlementSummary file;
    ASSERT_TRUE(ReadLoadSettlementSummary((kGolden / (std::string(name) + ".vt4p")).string(), file).Ok);
    std::string expected;
    for (const auto& [loading, records] :
         {std::pair{"tip movement", &file.TipMovements}, std::pair{"head load", &file.HeadLoads}}) {
      int index = 0;
      for (const TLoadSettlementRecord& r : *records) {
        expected += std::string(loading) + "," + std::to_string(++index);
        for (const long double v : {r.HeadLoad, r.HeadMovement, r.TipMovement, r.TipLoad})
          expected += "," + FormatGeneral(v, 9);
        expected += "\n";
      }
    }
    std::string written;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> f = Fields(lines[i]);
      if (f.size() == 11 && f[0] == (dir / (std::string(name) + ".vt4d")).string())
        written += f[4] + "," + f[5] + "," + f[6] + "," + f[7] + "," + f[8] + "," + f[9] + "\n";
    }
    EXPECT_EQ(written, expected);
  }
  // A head load of the drilled shaft as the single run prints it.
  bool shaftRow = false;
  for (const std::string& line : lines)
    shaftRow |= line.rfind((dir / "03-drilled-shaft-english.vt4d").string() + ",0,,English,head load,", 0) == 0 &&
                line.find(",300000,") != std::string::npos;
  EXPECT_TRUE(shaftRow);

  // The capacity table: one row a deck in their order; a load not reached, or a deck
  // without results, leaves its value empty.
  const std::vector<std::string> capacity = Lines(ReadFile(dir / "capacity.csv"));
  ASSERT_EQ(capacity.size(), 9u);
  EXPECT_EQ(capacity[0],
            "deck,units,Davisson load (English: lb; S.I.: kN),load at 10% of the diameter (English: lb; S.I.: kN)");
  for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(Fields(capacity[i + 1])[0], given[i]);
  auto row = [&](const std::string& name) {
    for (const std::string& line : capacity)
      if (line.rfind((dir / (name + ".vt4d")).string() + ",", 0) == 0) return line.substr(line.find(',') + 1);
    return std::string("missing");
  };
  EXPECT_EQ(row("01-driven-pile-clay-english"), "English,194045.031,200067.773");
  EXPECT_EQ(row("02-driven-pile-sand-si"), "S.I.,1009.61203,1640.17256");
  EXPECT_EQ(row("05-user-curves-english"), "English,199944.77,");
  EXPECT_EQ(row("damaged"), ",,");
  EXPECT_EQ(row("stops"), ",,");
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
  // The report names its folder; apart from that every output is the same.
  auto withoutFolder = [&](int i, const char* file) {
    std::string text = ReadFile(dir / std::to_string(i) / file);
    const std::string folder = (dir / std::to_string(i)).string() + "/";
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;) text.replace(at, folder.size(), "FOLDER/");
    return text;
  };
  const std::string plot = ReadFile(kGolden / "06-user-tz-downdrag-english.vt4p");
  const std::string report = withoutFolder(0, "deck.vt4o");
  const std::string notes = withoutFolder(0, "deck.vt4r");
  EXPECT_NE(report.find("Path to file locations      : FOLDER/"), std::string::npos);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ReadFile(dir / std::to_string(i) / "deck.vt4p"), plot);
    EXPECT_EQ(withoutFolder(i, "deck.vt4o"), report);
    EXPECT_EQ(withoutFolder(i, "deck.vt4r"), notes);
  }
}

// Projects are read on two threads at once: each deck gets its own workbook beside it,
// the same as a single run's --xlsx but for the time it was made.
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
    const std::string parts = WorkbookParts(dir / (std::string(name) + ".xlsx"), dir.path());
    EXPECT_NE(parts.find("<worksheet"), std::string::npos);
    EXPECT_TRUE(parts == WorkbookParts(dir / "single" / "book.xlsx", dir.path()));
  }
}

// A study of many decks whose summary goes to a pipe (--summary -) and whose capacity table
// goes to a file: the first deck's rows come out of the pipe, and its capacity row stands
// in the capacity table's scratch file, while the last decks have not run yet. The study is
// then stopped; what it wrote is the tables of the decks that ran, in list order.
TEST(Study, WritesItsTablesAsDecksFinish) {
  TempDir dir;
  constexpr int kDecks = 3000;
  std::string list;
  for (int i = 0; i < kDecks; ++i) {
    const fs::path deck = dir / ("d" + std::to_string(i) + ".vt4d");
    fs::copy_file(ExampleDeck("01-driven-pile-clay-english.vt4d"), deck);
    list += deck.string() + "\n";
  }
  WriteFile(dir / "decks.txt", list);
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  std::vector<std::string> words{
      RunnerProgram(),     "--list", dir / "decks.txt", "--jobs", "2", "--summary", "-", "--capacity",
      dir / "capacity.csv"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT, 0644);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);

  // Read until the rows of the first deck and the start of the second are there (a minute
  // at most: a regression fails instead of hanging).
  std::string streamed;
  const std::string second = (dir / "d1.vt4d").string() + ",";
  const auto start = std::chrono::steady_clock::now();
  while (streamed.find(second) == std::string::npos &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
    pollfd p{pipe[0], POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    streamed.append(buffer, static_cast<std::size_t>(n));
  }
  const bool lastRan = fs::exists(dir / ("d" + std::to_string(kDecks - 1) + ".vt4p"));
  std::string scratchCapacity;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) scratchCapacity = ReadFile(entry.path());
  // The rest of the pipe is drained while the study stops, so a study blocked on a full
  // pipe cannot hang the test.
  auto drain = std::async(std::launch::async, [fd = pipe[0]] {
    for (char buffer[4096]; ::read(fd, buffer, sizeof buffer) > 0;) {
    }
  });
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  drain.get();
  ::close(pipe[0]);

  ASSERT_NE(streamed.find(second), std::string::npos) << "no rows while the study ran";
  EXPECT_FALSE(lastRan) << "the rows came only when every deck had run";
  const std::vector<std::string> rows = Lines(streamed);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].rfind("deck,result,", 0), 0u);
  EXPECT_EQ(rows[1].rfind((dir / "d0.vt4d").string() + ",0,,English,tip movement,1,", 0), 0u) << rows[1];
  EXPECT_NE(scratchCapacity.find((dir / "d0.vt4d").string() + ",English,194045.031,200067.773"), std::string::npos)
      << scratchCapacity;
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  // The capacity table in place: one row a deck that ran, in list order.
  const std::vector<std::string> capacity = Lines(ReadFile(dir / "capacity.csv"));
  ASSERT_GE(capacity.size(), 3u);
  for (std::size_t i = 1; i < capacity.size(); ++i)
    EXPECT_EQ(Fields(capacity[i])[0], (dir / ("d" + std::to_string(i - 1) + ".vt4d")).string());
  EXPECT_LT(capacity.size(), static_cast<std::size_t>(kDecks + 1));
}

// The README's recipe for a study over many machines, run with GNU parallel on two local
// "hosts" (an ssh login file of ":" entries, each one job slot): the slices' summaries
// joined by the README's command are the summary of the same decks run as one study.
TEST(Study, GnuParallelRecipe) {
  ASSERT_EQ(std::system("command -v parallel >/dev/null 2>&1"), 0)
      << "GNU parallel is missing (scripts/build.sh installs it)";
  TempDir dir;
  fs::create_directories(dir / "shared" / "study");
  for (const char* name : kExamples)
    for (int copy = 0; copy < 2; ++copy) {
      const fs::path folder = dir / "shared" / "study" / (std::string(name) + "-" + std::to_string(copy));
      fs::create_directory(folder);
      fs::copy_file(ExampleDeck(std::string(name) + ".vt4d"), folder / "deck.vt4d");
    }
  WriteFile(dir / "hosts.txt", "1/:\n1/:\n");

  // The recipe's lines as the README gives them: the list, the slices, the GNU parallel
  // command (its continuation line joined), the join. The shared folder is this test's.
  const std::string readme = ReadFile(fs::path(VORTEN_SOURCE_DIR) / "README.md");
  const std::vector<std::string> lines = Lines(readme);
  std::string script = "set -e\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    const auto text = line.find_first_not_of(' ');
    if (text == std::string::npos) continue;
    line = line.substr(text);
    const bool wanted = line.rfind("find /shared/study", 0) == 0 || line.rfind("split -d", 0) == 0 ||
                        line.rfind("ls slice.?? | parallel", 0) == 0 || line.rfind("awk 'FNR > 1", 0) == 0;
    if (!wanted) continue;
    while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
      line.pop_back();
      const std::string& next = lines[++i];
      line += next.substr(next.find_first_not_of(' '));
    }
    script += line + "\n";
  }
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"/shared/study", (dir / "shared" / "study").string()}, {"l/64", "l/2"}})
    for (std::size_t at = 0; (at = script.find(from, at)) != std::string::npos; at += to.size())
      script.replace(at, from.size(), to);
  ASSERT_NE(script.find("parallel --sshloginfile hosts.txt"), std::string::npos) << script;
  ASSERT_NE(script.find("awk"), std::string::npos) << script;
  WriteFile(dir / "recipe.sh", script);
  const std::string path = std::string(VORTEN_BINARY_DIR) + "/bin:" + std::getenv("PATH");
  const std::string command =
      "cd '" + dir.path().string() + "' && PATH='" + path + "' sh recipe.sh </dev/null >recipe.out 2>recipe.err";
  ASSERT_EQ(std::system(command.c_str()), 0) << script << ReadFile(dir / "recipe.err");
  ASSERT_TRUE(fs::exists(dir / "slice.00.csv")) << ReadFile(dir / "recipe.err");
  ASSERT_TRUE(fs::exists(dir / "slice.01.csv")) << ReadFile(dir / "recipe.err");
  EXPECT_FALSE(fs::exists(dir / "slice.02"));

  const TProgramRun one =
      RunProgram(RunnerProgram(), {"--list", dir / "decks.txt", "--summary", dir / "one.csv"}, dir.path());
  ASSERT_EQ(one.Status, 0) << one.Err;
  const std::string joined = ReadFile(dir / "study.csv");
  EXPECT_EQ(Lines(joined).size(), Lines(ReadFile(dir / "one.csv")).size());
  EXPECT_GT(Lines(joined).size(), 12u * 10);
  EXPECT_TRUE(joined == ReadFile(dir / "one.csv"));
}

}  // namespace
}  // namespace vorten::test
