// vorten-run's command line as other Linux programs have it: the forms of an option, --help
// and --version on standard output, one-line errors with a hint, the README and --help
// naming the same options, and the number of decks a study runs at once by default.
#include <gtest/gtest.h>

#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/Processors.h"
#include "engine/include/vorten/version.h"
#include "tests/support/Files.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

// The two example decks that SetUp copies into every test's folder as a.vt4d and b.vt4d, so each
// test has a clay deck and a sand deck to run.
const std::string kClay = "01-driven-pile-clay-english.vt4d";
const std::string kSand = "02-driven-pile-sand-si.vt4d";
// Every usage error must end with this exact line as the second and last line of standard error.
const char* const kHint = "Try 'vorten-run --help' for more information.";

// Splits on '\n' with getline, so a trailing newline adds no empty last line: "x\ny\n" gives two
// lines, which lets the error test demand exactly two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The long options (--name) a text names.
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  // At least two characters after the dashes, starting and ending with a letter; "--jobs=N" yields
  // "--jobs", and a bare "--" matches nothing. The set drops repeats, so order and how often an
  // option appears don't matter when two texts are compared.
  const std::regex option("--[a-z][a-z-]*[a-z]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// Each test gets a fresh temporary folder holding a.vt4d and b.vt4d.
class CommandLine : public ::testing::Test {
protected:
  void SetUp() override {
    fs::copy_file(ExampleDeck(kClay), dir / "a.vt4d");
    fs::copy_file(ExampleDeck(kSand), dir / "b.vt4d");
  }
  // "@" in an argument stands for the folder.
  TProgramRun Run(std::vector<std::string> arguments, const std::string& program = RunnerProgram()) {
    // Only the first '@' in each argument is replaced, so "--summary=@/s.csv" becomes the folder's
    // s.csv; the vector is a copy, so the caller's cases keep their '@'.
    for (std::string& a : arguments)
      if (a.find('@') != std::string::npos) a.replace(a.find('@'), 1, dir.path().string());
    return RunProgram(program, arguments, dir.path());
  }
  TempDir dir;
};

TEST_F(CommandLine, EveryFormOfAnOptionIsTakenAlike) {
  struct TCase {
    std::vector<std::string> Arguments;
    const char* Totals;
  } cases[] = {
      {{"--jobs=1", "@/a.vt4d", "@/b.vt4d"}, "2 decks: 2 finished, 0 failed; 1 deck at a time"},
      {{"--jobs", "1", "@/a.vt4d", "@/b.vt4d"}, "1 deck at a time"},
      {{"-j", "1", "@/a.vt4d", "@/b.vt4d"}, "1 deck at a time"},
      {{"-j1", "@/a.vt4d", "@/b.vt4d"}, "1 deck at a time"},
      {{"@/a.vt4d", "-j", "2", "@/b.vt4d"}, "2 decks at a time"},  // options among the decks
      {{"@/a.vt4d", "@/b.vt4d", "--summary=@/s.csv"}, "Summary:   "},
      {{"-j", "2", "--", "@/a.vt4d", "@/b.vt4d"}, "2 decks at a time"},
  };
  // Every case runs both decks; only the first checks the whole totals line, and the others check
  // just the part their option changes.
  for (const TCase& c : cases) {
    // The first two words are enough to tell the cases apart in a failure.
    SCOPED_TRACE(c.Arguments[0] + " " + c.Arguments[1]);
    const TProgramRun run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find(c.Totals), std::string::npos) << run.Out;
  }
  // Only the --summary case writes s.csv, so this checks, after the loop, that the file it wrote
  // holds a row for b.vt4d.
  EXPECT_NE(ReadFile(dir / "s.csv").find("b.vt4d,0,,S.I.,tip movement,1,"), std::string::npos);

  // After "--" a word that begins with a dash is a deck (named from the folder).
  fs::copy_file(ExampleDeck(kClay), dir / "-dash.vt4d");
  // The working folder is changed so the deck can be named without a path, and is restored before
  // any expectation so that a failing check cannot leave it changed.
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  const TProgramRun dashed = Run({"--", "-dash.vt4d"});
  const TProgramRun undashed = Run({"-dash.vt4d"});
  fs::current_path(before);
  EXPECT_EQ(dashed.Status, 0) << dashed.Err;
  // The report is named from the deck, with .vt4o in place of .vt4d, in the same folder.
  EXPECT_NE(dashed.Out.find("Report:    " + (dir / "-dash.vt4o").string()), std::string::npos) << dashed.Out;
  // Without "--", "-dash.vt4d" is read as an option and fails with the usage status 64.
  EXPECT_EQ(undashed.Status, 64);
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const TProgramRun run = Run({help});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // rfind(text, 0) == 0 tests that the output starts with the usage line.
    EXPECT_EQ(run.Out.rfind("Usage: vorten-run [OPTION]... DECK.vt4d\n", 0), 0u) << run.Out;
    for (const char* option :
         {"-j, --jobs=N", "-l, --list=FILE", "--summary=FILE", "--capacity=FILE", "--xlsx=BOOK", "--xlsx-each",
          "--csv=DIR", "--csv-each", "--convert=IN OUT", "-h, --help", "-V, --version", "Exit status:"})
      EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
  // --help wins over what else is on the line, and nothing runs.
  EXPECT_EQ(Run({"@/a.vt4d", "--help"}).Status, 0);
  // No a.vt4p beside the deck is taken as the sign that the deck was never run.
  EXPECT_FALSE(fs::exists(dir / "a.vt4p"));

  for (const char* version : {"--version", "-V"}) {
    SCOPED_TRACE(version);
    const TProgramRun run = Run({version});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    // Exactly two lines, and the runner and the engine report the same kVersionText.
    EXPECT_EQ(run.Out,
              std::string("vorten-run ") + kVersionText + "\nengine " + kVersionText + " (VORTEN2021_DLL.so)\n");
  }
}

TEST_F(CommandLine, WrongArgumentsAreOneLineAndAHint) {
  struct TCase {
    std::vector<std::string> Arguments;
    const char* Says;
  } cases[] = {
      {{"--bogus", "@/a.vt4d"}, "vorten-run: unknown option --bogus"},
      {{"--bogus=3", "@/a.vt4d"}, "vorten-run: unknown option --bogus"},
      {{"-x", "@/a.vt4d"}, "vorten-run: unknown option -x"},
      {{"@/a.vt4d", "--summary"}, "vorten-run: the option --summary needs a value"},
      {{"@/a.vt4d", "-j"}, "vorten-run: the option -j needs a value"},
      {{"--summary=", "@/a.vt4d", "@/b.vt4d"}, "vorten-run: --summary needs a value, not an empty word"},
      {{"--summary", "@/1.csv", "--summary", "@/2.csv", "@/a.vt4d"}, "vorten-run: --summary is given more than once"},
      {{"-j", "0", "@/a.vt4d"}, "vorten-run: --jobs takes a whole number from 1 to 1024, not 0"},
      {{"--jobs=2x", "@/a.vt4d"}, "vorten-run: --jobs takes a whole number from 1 to 1024, not 2x"},
      {{"@/a.vt4d", "@/b.vt4d", "--xlsx", "@/book.xlsx"}, "vorten-run: --xlsx is for one deck"},
      {{"@/a.vt4d", "@/b.vt4d", "--csv", "@/out"}, "vorten-run: --csv is for one deck"},
      {{"--convert", "@/a.vt4d"}, "vorten-run: --convert takes two files and no other option"},
      {{}, "vorten-run: no deck given"},
      {{"-j", "2"}, "vorten-run: no deck given"},
  };
  // Each case must fail with 64, print nothing on standard output, and write two lines to standard
  // error: the message, then kHint.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Says);
    const TProgramRun run = Run(c.Arguments);
    EXPECT_EQ(run.Status, 64);
    EXPECT_EQ(run.Out, "");
    const std::vector<std::string> lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 2u) << run.Err;
    // The message is matched as a prefix, so the runner may add more words after it; "--bogus=3"
    // must still name just "--bogus".
    EXPECT_EQ(lines[0].rfind(c.Says, 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], kHint);
  }
  // This single check after the loop covers every case, since no case may have run a.vt4d.
  EXPECT_FALSE(fs::exists(dir / "a.vt4p"));  // nothing ran
}

// The README's usage of vorten-run names exactly the options --help names.
TEST_F(CommandLine, TheReadmeAndHelpNameTheSameOptions) {
  const std::string readme = ReadFile(fs::path(VORTEN_SOURCE_DIR) / "README.md");
  std::string usage;
  // Only the README's indented command lines, the ones starting "    build/bin/vorten-run ", are
  // collected.
  for (const std::string& line : Lines(readme))
    if (line.rfind("    build/bin/vorten-run ", 0) == 0) usage += line + "\n";
  // Stops the test with a clear failure if no README line matched, rather than comparing an empty
  // set.
  ASSERT_FALSE(usage.empty());
  EXPECT_EQ(LongOptions(usage), LongOptions(Run({"--help"}).Out)) << usage;
}

// The bash completion offers the options --help names, and decks after them.
TEST_F(CommandLine, TheBashCompletionOffersTheOptionsAndDecks) {
  const std::string completion = (fs::path(VORTEN_SOURCE_DIR) / "packaging" / "vorten-run.bash-completion").string();
  auto complete = [&](const std::string& words) {
    // Runs the completion in a child bash inside the folder: COMP_WORDS gets the words, COMP_CWORD
    // the index of the last word, and after _vorten_run each reply goes on its own line into
    // completed.txt, stderr included.
    const std::string command = "cd '" + dir.path().string() + "' && bash -c 'shopt -s extglob; source \"" +
                                completion + "\"; COMP_WORDS=(" + words +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vorten_run; "
                                "printf \"%s\\n\" \"${COMPREPLY[@]}\"' >completed.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadFile(dir / "completed.txt");
  };
  EXPECT_EQ(LongOptions(complete("vorten-run --")), LongOptions(Run({"--help"}).Out));
  EXPECT_EQ(complete("vorten-run --su"), "--summary\n");
  // After "-j 1" the word "a" completes to a.vt4d alone; completed.txt and b.vt4d don't start with
  // "a".
  EXPECT_EQ(complete("vorten-run -j 1 a"), "a.vt4d\n");
  fs::create_directory(dir / "tables");
  // After --csv, "t" completes to the tables folder.
  EXPECT_EQ(complete("vorten-run a.vt4d --csv t"), "tables\n");
}

// Without --jobs a study runs as many decks at once as the process has processors: one
// under "taskset -c 0", whatever the machine has.
TEST_F(CommandLine, TheJobsDefaultIsTheProcessorsTheProcessMayUse) {
  for (int i = 0; i < 4; ++i) fs::copy_file(ExampleDeck(kClay), dir / ("c" + std::to_string(i) + ".vt4d"));
  const std::vector<std::string> decks{"@/c0.vt4d", "@/c1.vt4d", "@/c2.vt4d", "@/c3.vt4d"};

  // taskset -c 0 pins the runner to processor 0, so its default must be one deck at a time.
  std::vector<std::string> pinned{"-c", "0", RunnerProgram()};
  pinned.insert(pinned.end(), decks.begin(), decks.end());
  const TProgramRun one = Run(pinned, "/usr/bin/taskset");
  ASSERT_EQ(one.Status, 0) << one.Err;
  EXPECT_NE(one.Out.find("4 decks: 4 finished, 0 failed; 1 deck at a time"), std::string::npos) << one.Out;

  // Unpinned: the processors of this process's affinity mask (at most the four decks),
  // lowered to a CPU quota when the test runs under one.
  cpu_set_t set;
  CPU_ZERO(&set);
  // Pid 0 asks for the mask of this test process, which the unpinned runner is expected to have
  // too.
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  unsigned expected = std::min(4u, static_cast<unsigned>(CPU_COUNT(&set)));
  // For example, an eight-processor mask under a quota of two gives min(4, 8) = 4, then min(4, 2)
  // = 2: "2 decks at a time".
  expected = std::min(expected, runner::UsableProcessors());
  const TProgramRun all = Run(decks);
  ASSERT_EQ(all.Status, 0) << all.Err;
  // The runner says "deck" for one and "decks" for more.
  EXPECT_NE(all.Out.find("; " + std::to_string(expected) + (expected == 1 ? " deck" : " decks") + " at a time"),
            std::string::npos)
      << all.Out;
}

// The CPU quota of a cgroup, from a made-up cgroup tree: cgroup v2's cpu.max along the path
// up to the root, v1's quota and period of the "cpu" controller.
TEST(Processors, TheCgroupQuotaIsTheSmallestAlongThePath) {
  struct TFileText {
    const char* Path;
    const char* Text;
  };
  // ProcSelfCgroup is text in the form of /proc/self/cgroup, Files are written under a made-up
  // root, and Quota is the expected number of processors, with 0 for no quota or a file that can't
  // be read. For example, "150000 100000" gives 1.5, and step0 (max), job7 (2) and slurm (8) give
  // the smallest, 2.
  struct TCase {
    const char* Name;
    const char* ProcSelfCgroup;
    std::vector<TFileText> Files;
    double Quota;
  } cases[] = {
      {"v2, no quota", "0::/user.slice/job\n", {{"user.slice/job/cpu.max", "max 100000\n"}}, 0},
      {"v2, quota on the cgroup", "0::/job\n", {{"job/cpu.max", "150000 100000\n"}}, 1.5},
      {"v2, quota on a parent",
       "0::/slurm/job7/step0\n",
       {{"slurm/job7/step0/cpu.max", "max 100000\n"},
        {"slurm/job7/cpu.max", "200000 100000\n"},
        {"slurm/cpu.max", "800000 100000\n"}},
       2},
      {"v2, at the root", "0::/\n", {{"cpu.max", "50000 100000\n"}}, 0.5},
      {"v1, cpu and cpuacct together",
       "12:memory:/docker/x\n4:cpu,cpuacct:/docker/x\n",
       {{"cpu,cpuacct/docker/x/cpu.cfs_quota_us", "300000\n"}, {"cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"}},
       3},
      {"v1, no quota",
       "4:cpu,cpuacct:/docker/x\n",
       {{"cpu,cpuacct/docker/x/cpu.cfs_quota_us", "-1\n"}, {"cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"}},
       0},
      {"v1, cpuacct alone is not the cpu controller",
       "2:cpuacct:/x\n",
       {{"cpuacct/x/cpu.cfs_quota_us", "100000\n"}, {"cpuacct/x/cpu.cfs_period_us", "100000\n"}},
       0},
      {"hybrid without files", "1:cpu:/\n0::/\n", {}, 0},
      {"damaged", "0::/x\n", {{"x/cpu.max", "lots 100000\n"}}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir root;
    for (const TFileText& f : c.Files) {
      // Each file's folders are made first; the v2 root case writes cpu.max straight into the
      // root.
      fs::create_directories((root / f.Path).parent_path());
      WriteFile(root / f.Path, f.Text);
    }
    EXPECT_DOUBLE_EQ(runner::CgroupCpuQuota(c.ProcSelfCgroup, root.path().string()), c.Quota);
  }
}

}  // namespace
}  // namespace vorten::test
