// vorten-run studies as a careless command line and a hostile folder meet them: no input
// is overwritten, no two decks share outputs, a deck given twice runs once, the summary
// streams to a pipe, odd list files and job counts, and a study stopped by a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const std::string kClay = "01-driven-pile-clay-english.vt4d";
const std::string kSand = "02-driven-pile-sand-si.vt4d";

TProgramRun Runner(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunProgram(RunnerProgram(), arguments, dir.path());
}

// The files in a folder, by name.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

std::vector<std::string> CsvLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A deck of user t-z curves with more curves (150) than the result plots hold: the run
// finishes, but its plot data cannot be loaded back.
std::string DeckWithTooManyCurves() {
  const std::vector<std::string> example = CsvLines(ReadFile(ExampleDeck("05-user-curves-english.vt4d")));
  std::size_t at = 4;  // after the title, control, curve-source and count lines
  for (int curve = 0; curve < 3; ++curve) {
    std::istringstream header(example[at]);
    int number = 0, points = 0;
    double depth = 0;
    header >> number >> depth >> points;
    at += 1 + static_cast<std::size_t>(points);
  }
  std::string deck = example[0] + "\r\n" + example[1] + "\r\n" + example[2] + "\r\n150\r\n";
  for (int k = 0; k < 150; ++k)
    deck += std::to_string(k + 1) + " " + std::to_string(480.0 * k / 149) + " 2\r\n0 0\r\n5 10\r\n";
  for (; at < example.size(); ++at) deck += example[at] + "\r\n";
  return deck;
}

// A summary named like an input or an output of the study is refused before any deck
// runs, whatever way the name leads there.
TEST(StudySafety, ASummaryThatWouldOverwriteAFileOfTheStudyIsRefused) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "@" stands for the folder
    const char* Says;
  };
  const std::vector<TCase> cases{
      {"the summary name forgotten", {"--summary", "@/a.vt4d", "@/b.vt4d"}, "named like a project file"},
      {"an older project's extension",
       {"@/a.vt4d", "@/b.vt4d", "--summary", "@/out.VT3D"},
       "named like a project file"},
      {"the list file", {"--list", "@/decks.txt", "--summary", "@/decks.txt"}, "would overwrite the list file"},
      {"a deck's plot data", {"@/a.vt4d", "@/b.vt4d", "--summary", "@/b.vt4p"}, "would overwrite the plot data"},
      {"a deck's report", {"@/a.vt4d", "@/b.vt4d", "--summary", "@/a.vt4o"}, "would overwrite the report"},
      {"a deck's run notes", {"@/a.vt4d", "@/b.vt4d", "--summary", "@/a.vt4r"}, "would overwrite the run notes"},
      {"names.dat of the folder", {"@/a.vt4d", "@/b.vt4d", "--summary", "@/names.dat"}, "run-control file"},
      {"a link to a deck", {"@/a.vt4d", "@/b.vt4d", "--summary", "@/link.csv"}, "would overwrite the deck"},
      {"a deck through another folder name", {"@/a.vt4d", "--summary", "@/same/list-as-deck"}, "would overwrite"},
      {"a deck's workbook", {"--xlsx-each", "@/a.vt4d", "@/b.vt4d", "--summary", "@/b.xlsx"}, "workbook"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
    fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
    WriteFile(dir / "decks.txt", (dir / "a.vt4d").string() + "\n" + (dir / "b.vt4d").string() + "\n");
    fs::copy_file(ExampleDeck(kClay), dir / "list-as-deck");
    fs::create_directory_symlink(dir.path(), dir / "same");
    fs::create_symlink("a.vt4d", dir / "link.csv");
    std::vector<std::string> arguments;
    for (std::string a : c.Arguments) {
      if (a[0] == '@') a = dir.path().string() + a.substr(1);
      arguments.push_back(a);
    }
    if (std::string(c.Name) == "a deck through another folder name") arguments.push_back(dir / "list-as-deck");
    const std::set<std::string> before = Names(dir.path());
    const std::string deck = ReadFile(dir / "a.vt4d"), list = ReadFile(dir / "decks.txt");

    const TProgramRun run = Runner(dir, arguments);
    EXPECT_EQ(run.Status, 64) << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("no deck was run"), std::string::npos) << run.Err;
    EXPECT_EQ(Names(dir.path()), before);  // nothing run, nothing written
    EXPECT_EQ(ReadFile(dir / "a.vt4d"), deck);
    EXPECT_EQ(ReadFile(dir / "decks.txt"), list);
  }
}

// The capacity table is an output like the summary: refused over the study's files, over
// the summary, and beside a summary on standard output, before any deck runs.
TEST(StudySafety, ACapacityTableThatWouldOverwriteAFileOfTheStudyIsRefused) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "@" stands for the folder
    const char* Says;
  };
  const std::vector<TCase> cases{
      {"named like a project file", {"@/a.vt4d", "--capacity", "@/cap.vt4d"}, "the capacity table @/cap.vt4d is named"},
      {"a deck", {"@/a.vt4d", "@/b.vt4d", "--capacity", "@/b.vt4d"}, "named like a project file"},
      {"the list file", {"--list", "@/decks.txt", "--capacity", "@/decks.txt"}, "would overwrite the list file"},
      {"a deck's plot data", {"@/a.vt4d", "--capacity", "@/a.vt4p"}, "would overwrite the plot data"},
      {"a link to a deck", {"@/a.vt4d", "--capacity", "@/link.csv"}, "would overwrite the deck"},
      {"a deck's workbook", {"--xlsx-each", "@/a.vt4d", "--capacity", "@/a.xlsx"}, "workbook"},
      {"the summary",
       {"@/a.vt4d", "--summary", "@/s.csv", "--capacity", "@/s.csv"},
       "the capacity table @/s.csv would overwrite the summary @/s.csv"},
      {"the summary through a link",
       {"@/a.vt4d", "--summary", "@/s.csv", "--capacity", "@/to-summary.csv"},
       "would overwrite the summary"},
      {"both on standard output",
       {"@/a.vt4d", "--summary", "-", "--capacity", "-"},
       "the summary and the capacity table cannot both go to standard output"},
      {"both on standard output by two names",
       {"@/a.vt4d", "--summary", "/dev/stdout", "--capacity", "-"},
       "cannot both go to standard output"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
    fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
    WriteFile(dir / "decks.txt", (dir / "a.vt4d").string() + "\n");
    WriteFile(dir / "s.csv", "keep");
    fs::create_symlink("a.vt4d", dir / "link.csv");
    fs::create_symlink("s.csv", dir / "to-summary.csv");
    auto expand = [&](std::string a) { return a[0] == '@' ? dir.path().string() + a.substr(1) : a; };
    std::vector<std::string> arguments;
    for (const std::string& a : c.Arguments) arguments.push_back(expand(a));
    std::string says = c.Says;
    for (std::size_t at; (at = says.find('@')) != std::string::npos;) says.replace(at, 1, dir.path().string());
    const std::set<std::string> before = Names(dir.path());

    const TProgramRun run = Runner(dir, arguments);
    EXPECT_EQ(run.Status, 64) << run.Err;
    EXPECT_NE(run.Err.find(says), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("no deck was run"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty()) << run.Out;
    EXPECT_EQ(Names(dir.path()), before);  // nothing run, nothing written
    EXPECT_EQ(ReadFile(dir / "s.csv"), "keep");
    EXPECT_EQ(ReadFile(dir / "a.vt4d"), ReadFile(ExampleDeck(kClay)));
  }
}

// "--capacity -" streams the table to standard output, the totals to standard error, and
// the summary still goes to its file.
TEST(StudySafety, TheCapacityTableStreamsToStandardOutput) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  ASSERT_EQ(Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--capacity", dir / "file.csv"}).Status, 0);
  const TProgramRun out = Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--capacity", "-", "--summary", dir / "s.csv"});
  EXPECT_EQ(out.Status, 0) << out.Err;
  EXPECT_EQ(out.Out, ReadFile(dir / "file.csv"));
  EXPECT_EQ(CsvLines(out.Out).size(), 3u);
  EXPECT_NE(out.Err.find("2 decks: 2 finished, 0 failed"), std::string::npos) << out.Err;
  EXPECT_NE(out.Err.find("Summary:   " + (dir / "s.csv").string()), std::string::npos) << out.Err;
  EXPECT_TRUE(fs::exists(dir / "s.csv"));
  EXPECT_FALSE(fs::exists(dir / "-"));
}

// Two decks whose run files would coincide, an output that is another deck, and a
// workbook over a deck are refused before anything runs, naming both decks.
TEST(StudySafety, DecksWhoseFilesWouldCoincideAreRefused) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Decks;
    bool WorkbookEach;
    std::vector<std::string> Named;
  };
  const std::vector<TCase> cases{
      {"same name, other extensions", {"pile.400", "pile.520"}, false, {"pile.400", "pile.520", "pile.vt4o"}},
      {"a deck beside a data file", {"p.vt4d", "p.dat"}, false, {"p.vt4d", "p.dat"}},
      {"a deck that is another deck's report", {"q.vt4d", "q.vt4o"}, false, {"q.vt4d", "q.vt4o"}},
      {"a deck named like a workbook", {"r.xlsx", "s.vt4d"}, true, {"r.xlsx"}},
      {"a workbook over another deck", {"t.vt4d", "t.xlsx"}, true, {"t.vt4d", "t.xlsx"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    std::vector<std::string> arguments;
    if (c.WorkbookEach) arguments.push_back("--xlsx-each");
    for (const std::string& deck : c.Decks) {
      fs::copy_file(ExampleDeck(kClay), dir / deck);
      arguments.push_back(dir / deck);
    }
    const TProgramRun run = Runner(dir, arguments);
    EXPECT_EQ(run.Status, 64) << run.Err;
    for (const std::string& name : c.Named)
      EXPECT_NE(run.Err.find((dir / name).string()), std::string::npos) << run.Err;
    EXPECT_EQ(Names(dir.path()).size(), c.Decks.size());  // nothing was written
    for (const std::string& deck : c.Decks) EXPECT_EQ(ReadFile(dir / deck), ReadFile(ExampleDeck(kClay)));
  }
}

// A deck given twice (by any spelling) runs once, and its rows appear once.
TEST(StudySafety, ADeckGivenTwiceRunsOnce) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  fs::create_directory_symlink(dir.path(), dir / "same");
  WriteFile(dir / "decks.txt", (dir / "a.vt4d").string() + "\n" + (dir / "b.vt4d").string() + "\n" +
                                   (dir / "same" / "a.vt4d").string() + "\n" + (dir / "." / "a.vt4d").string() + "\n");
  const TProgramRun run =
      Runner(dir, {"--list", dir / "decks.txt", dir / "a.vt4d", "--jobs", "4", "--summary", dir / "s.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find((dir / "a.vt4d").string() + " is given more than once; it runs once"), std::string::npos)
      << run.Err;
  EXPECT_NE(run.Out.find("2 decks: 2 finished, 0 failed"), std::string::npos) << run.Out;

  TempDir single;
  fs::copy_file(ExampleDeck(kClay), single / "a.vt4d");
  ASSERT_EQ(Runner(single, {single / "a.vt4d", "--summary", single / "s.csv"}).Status, 0);
  std::size_t aRows = 0, bRows = 0;
  for (const std::string& line : CsvLines(ReadFile(dir / "s.csv"))) {
    aRows += line.rfind((dir / "a.vt4d").string() + ",", 0) == 0;
    bRows += line.rfind((dir / "b.vt4d").string() + ",", 0) == 0;
  }
  EXPECT_EQ(aRows, CsvLines(ReadFile(single / "s.csv")).size() - 1);
  EXPECT_GT(bRows, 0u);
}

// "--summary -" streams the table to standard output (the totals then go to standard
// error); a named pipe is written into and stays a pipe.
TEST(StudySafety, TheSummaryStreamsToStandardOutputAndIntoAPipe) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  ASSERT_EQ(Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--summary", dir / "file.csv"}).Status, 0);
  const std::string table = ReadFile(dir / "file.csv");

  const TProgramRun out = Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--summary", "-"});
  EXPECT_EQ(out.Status, 0) << out.Err;
  EXPECT_EQ(out.Out, table);
  EXPECT_NE(out.Err.find("2 decks: 2 finished, 0 failed"), std::string::npos) << out.Err;
  EXPECT_FALSE(fs::exists(dir / "-"));

  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
  const int reader = ::open((dir / "pipe.csv").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int hold = ::open((dir / "pipe.csv").c_str(), O_WRONLY);  // reads wait for the runner
  ::fcntl(reader, F_SETFL, 0);
  auto read = std::async(std::launch::async, [reader] {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  });
  const TProgramRun piped = Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--summary", dir / "pipe.csv"});
  ::close(hold);
  EXPECT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(read.get(), table);
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe.csv")));

  // No reader: an error at once, not a wait.
  const TProgramRun unread = Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--summary", dir / "pipe.csv"});
  EXPECT_EQ(unread.Status, 73);
  EXPECT_NE(unread.Err.find("no program reads from the pipe"), std::string::npos) << unread.Err;
}

// A table that cannot be started (its folder is missing, a folder stands at its name)
// stops the study before any deck runs.
TEST(StudySafety, ATableThatCannotBeWrittenStopsTheStudyBeforeItRuns) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  fs::create_directory(dir / "folder.csv");
  for (const std::vector<std::string>& table : {std::vector<std::string>{"--summary", dir / "missing" / "s.csv"},
                                                std::vector<std::string>{"--capacity", dir / "folder.csv"}}) {
    SCOPED_TRACE(table[0]);
    std::vector<std::string> arguments{dir / "a.vt4d", dir / "b.vt4d"};
    arguments.insert(arguments.end(), table.begin(), table.end());
    const TProgramRun run = Runner(dir, arguments);
    EXPECT_EQ(run.Status, 73);
    EXPECT_NE(run.Err.find("; no deck was run"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(dir / "a.vt4p"));
    EXPECT_FALSE(fs::exists(dir / "b.vt4p"));
  }
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.vt4d", "b.vt4d", "folder.csv"}));
}

// A single run's workbook to standard output: the package alone goes there, the lines for
// people to standard error.
TEST(StudySafety, AWorkbookStreamsToStandardOutput) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  const TProgramRun run = Runner(dir, {dir / "a.vt4d", "--xlsx", "-"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.rfind("PK\x03\x04", 0), 0u);  // a zip package from its first byte
  EXPECT_NE(run.Err.find("Result 0: the analysis is complete"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("Workbook:  -"), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST(StudySafety, JobCountsOutsideOneTo1024AreRefused) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  for (const char* jobs : {"0", "1025", "-1", "+2", "4294967297", "18446744073709551617", "2x", " 2"}) {
    SCOPED_TRACE(jobs);
    const TProgramRun run = Runner(dir, {"--jobs", jobs, dir / "a.vt4d"});
    EXPECT_EQ(run.Status, 64);
    EXPECT_NE(run.Err.find("--jobs takes a whole number from 1 to 1024"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(dir / "a.vt4o"));
  }
  EXPECT_EQ(Runner(dir, {"--jobs", "1024", dir / "a.vt4d"}).Status, 0);
}

// A list holds paths as bytes: a name that is not UTF-8 is run as it stands; a line with
// a zero byte, or a list that is a pipe, is refused without waiting.
TEST(StudySafety, AListFileHoldsAnyBytesAPathCanHold) {
  TempDir dir;
  const std::string latin1 = "pf\xe4hle.vt4d";  // "pfähle" in Latin-1
  fs::copy_file(ExampleDeck(kClay), dir / latin1);
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  WriteFile(dir / "decks.txt", (dir / latin1).string() + "\r\n\r\n" + (dir / "b.vt4d").string() + "\n");
  const TProgramRun run = Runner(dir, {"--list", dir / "decks.txt", "--summary", dir / "s.csv"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(fs::exists(dir / "pf\xe4hle.vt4p"));
  EXPECT_NE(ReadFile(dir / "s.csv").find((dir / latin1).string() + ",0,"), std::string::npos);

  WriteFile(dir / "zero.txt", (dir / "b.vt4d").string() + std::string(1, '\0') + "x\n");
  const TProgramRun zero = Runner(dir, {"--list", dir / "zero.txt"});
  EXPECT_EQ(zero.Status, 66);
  EXPECT_NE(zero.Err.find("zero byte on line 1"), std::string::npos) << zero.Err;

  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
  auto piped = std::async(std::launch::async, [&] { return Runner(dir, {"--list", dir / "pipe.txt"}); });
  if (piped.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ::close(::open((dir / "pipe.txt").c_str(), O_WRONLY | O_NONBLOCK));  // set the runner free
    FAIL() << "the runner waited on a pipe given as the list";
  }
  const TProgramRun pipe = piped.get();
  EXPECT_EQ(pipe.Status, 66);
  EXPECT_NE(pipe.Err.find("is not a file"), std::string::npos) << pipe.Err;
}

// A pipe standing at a deck's plot-data name fails that deck at once, named in its row;
// the other decks go on.
TEST(StudySafety, APipeAtARunFilesNameFailsThatDeckOnly) {
  TempDir dir;
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  ASSERT_EQ(::mkfifo((dir / "a.vt4p").c_str(), 0600), 0);
  auto study = std::async(std::launch::async, [&] {
    return Runner(dir, {dir / "a.vt4d", dir / "b.vt4d", "--summary", dir / "s.csv"});
  });
  if (study.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ::close(::open((dir / "a.vt4p").c_str(), O_RDONLY | O_NONBLOCK));
    FAIL() << "the study waited on a pipe";
  }
  const TProgramRun run = study.get();
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_NE(run.Err.find("The run file " + (dir / "a.vt4p").string() + " is not a file"), std::string::npos) << run.Err;
  EXPECT_NE(ReadFile(dir / "s.csv").find((dir / "a.vt4d").string() + ",2,\"The run file"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "b.vt4p"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "a.vt4p")));
}

// A run whose own results cannot be loaded back ends with 65, alone as in a study.
TEST(StudySafety, ResultsThatCannotBeReadBackEndWith65AloneAndInAStudy) {
  TempDir dir;
  WriteFile(dir / "many.vt4d", DeckWithTooManyCurves());
  fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
  const TProgramRun single = Runner(dir, {dir / "many.vt4d"});
  EXPECT_EQ(single.Status, 65) << single.Out << single.Err;
  EXPECT_NE(single.Err.find("the results cannot be loaded"), std::string::npos) << single.Err;
  const TProgramRun study = Runner(dir, {dir / "many.vt4d", dir / "a.vt4d"});
  EXPECT_EQ(study.Status, 65) << study.Err;
}

// A study stopped by SIGINT or SIGTERM finishes the decks under way, writes the summary of
// the decks that ran and ends with 128 + the signal; decks not run have no outputs.
TEST(StudySafety, AStudyStoppedByASignalSummarisesWhatRan) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    constexpr int kDecks = 3000;
    std::string list;
    for (int i = 0; i < kDecks; ++i) {
      const std::string name = "d" + std::to_string(i) + ".vt4d";
      fs::copy_file(ExampleDeck(kClay), dir / name);
      list += (dir / name).string() + "\n";
    }
    WriteFile(dir / "decks.txt", list);
    const std::string program = RunnerProgram();
    std::vector<std::string> words{program, "--list", dir / "decks.txt", "--jobs", "1", "--summary", dir / "s.csv"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    while (!fs::exists(dir / "d2.vt4p") && !(ended = ::waitpid(pid, &status, WNOHANG) == pid) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(ended) << "the study ended before it was stopped";
    ::kill(pid, signal);
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_NE(ReadFile(dir / "err.txt").find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
              std::string::npos);

    // The decks in the summary are exactly those with outputs, a leading part of the list,
    // and each of their outputs is whole.
    std::set<std::string> summarised;
    for (const std::string& line : CsvLines(ReadFile(dir / "s.csv")))
      if (line.rfind(dir.path().string(), 0) == 0) summarised.insert(line.substr(0, line.find(',')));
    const std::string golden =
        ReadFile(std::string(VORTEN_TEST_DATA) + "/engine/golden/01-driven-pile-clay-english.vt4p");
    int ran = 0;
    for (int i = 0; i < kDecks; ++i) {
      const fs::path deck = dir / ("d" + std::to_string(i) + ".vt4d");
      const bool hasOutput = fs::exists(dir / ("d" + std::to_string(i) + ".vt4p"));
      EXPECT_EQ(hasOutput, summarised.count(deck.string()) == 1) << deck;
      if (hasOutput) {
        EXPECT_EQ(i, ran++) << "decks run out of order";
        EXPECT_EQ(ReadFile(dir / ("d" + std::to_string(i) + ".vt4p")), golden) << deck;
      }
    }
    EXPECT_GE(ran, 3);
    EXPECT_LT(ran, kDecks);
    for (const std::string& name : Names(dir.path())) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace vorten::test
