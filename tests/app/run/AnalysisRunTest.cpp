// The shared analysis run: names.dat, the folder lock, the library, the call and the
// clean-up, through the real engine library of the build.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/run/AnalysisRun.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_control.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

// Path of the engine library built alongside the tests, used by Run unless a test passes another;
// the tests that name a missing file or a library lacking the entry point rely on it being the
// real one for contrast.
const std::string kLibrary = std::string(VORTEN_BINARY_DIR) + "/bin/VORTEN2021_DLL.so";
const std::string kExample = "01-driven-pile-clay-english.vt4d";

// Keeps every Information text in order and counts Waiting calls; waits is atomic because Waiting
// comes from the run's thread while the test thread polls it, whereas messages is read only after
// the run has returned or been joined.
class RecordingReporter : public IRunReporter {
public:
  std::vector<std::string> messages;
  std::atomic<int> waits{0};
  void Information(const std::string& text) override { messages.push_back(text); }
  void Waiting(const std::string&) override { ++waits; }
};

// Each test gets a fresh temporary folder, so names.dat, names.lock and the outputs of one test
// never meet another's.
class AnalysisRunTest : public ::testing::Test {
protected:
  TempDir dir;
  RecordingReporter reporter;

  // fs::copy_file throws when the target already exists, which is why the loop over clashing names
  // removes each deck before copying the next.
  std::string CopyExample(const std::string& as) {
    const std::string deck = dir / as;
    fs::copy_file(ExampleDeck(kExample), deck);
    return deck;
  }
  // Every run here passes an empty user identification; only the library path varies between
  // tests.
  TRunOutcome Run(const std::string& deck, const std::string& library = kLibrary) {
    return RunEngine(deck, library, TUserIdentification{}, reporter);
  }
};

TEST_F(AnalysisRunTest, AFinishedRunLeavesItsOutputsAndNoRunControlFile) {
  const std::string deck = CopyExample("pile.vt4d");
  const fs::path before = fs::current_path();
  const TRunOutcome outcome = Run(deck);
  ASSERT_EQ(outcome.Stage, TRunStage::Called);
  EXPECT_EQ(outcome.Result, kRunFinished);
  EXPECT_TRUE(reporter.messages.empty());
  EXPECT_EQ(fs::current_path(), before);
  for (const char* name : {"pile.vt4o", "pile.vt4p", "pile.vt4r"}) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // symlink_status makes even a dangling link at names.dat count as left behind.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "names.dat")));
  EXPECT_EQ(ReadFile(dir / "pile.vt4p"),
            ReadFile(std::string(VORTEN_TEST_DATA) + "/engine/golden/01-driven-pile-clay-english.vt4p"));
}

TEST_F(AnalysisRunTest, RunControlTextHoldsTheVersionTheUserAndTheFourPaths) {
  // Empty city and state still give the ", " joiner as the location line (compare "Austin, TX"
  // below), and the four paths follow the deck by changing its extension to .vt4o, .vt4p and
  // .vt4r.
  EXPECT_EQ(RunControlText(RunControlFor(TRunFiles::ForDeck("/p/a.vt4d"), TUserIdentification{})),
            "2021.4.2\r\n\r\n, \r\n0\r\n/p/a.vt4d\r\n/p/a.vt4o\r\n/p/a.vt4p\r\n/p/a.vt4r\r\n");
}

// names.dat and a run in the process (a study) take the same values: the engine reads
// back from the file exactly the run control it was written from.
TEST_F(AnalysisRunTest, NamesDatReadsBackAsTheRunControlOfTheRun) {
  // City and state carry surrounding spaces so the test shows they are trimmed before being joined
  // with ", ".
  const TUserIdentification user{"Pile Co", "  Austin ", " TX  ", 42};
  const TRunFiles files = TRunFiles::ForDeck(dir / "pile.vt4d");
  const engine::RunControl control = RunControlFor(files, user);
  EXPECT_EQ(control.location, "Austin, TX");
  WriteFile(dir / "names.dat", RunControlText(control));
  const engine::RunControl read = engine::readRunControl(dir / "names.dat");
  EXPECT_EQ(read.version, control.version);
  EXPECT_EQ(read.organisation, "Pile Co");
  EXPECT_EQ(read.location, control.location);
  EXPECT_EQ(read.idNumber, 42);
  EXPECT_EQ(read.deckPath, files.Deck);
  EXPECT_EQ(read.reportPath, files.Report);
  EXPECT_EQ(read.plotPath, files.PlotData);
  EXPECT_EQ(read.notesPath, files.Notes);
  EXPECT_FALSE(read.pathReadError);
}

TEST_F(AnalysisRunTest, AMissingLibraryIsReportedAndNothingIsLeftBehind) {
  const std::string deck = CopyExample("pile.vt4d");
  const TRunOutcome outcome = Run(deck, dir / "VORTEN2021_DLL.so");
  EXPECT_EQ(outcome.Stage, TRunStage::LibraryFailed);
  // A missing library yields two messages, the load error and then the init-failure text, whereas
  // a library without the entry point below yields only one.
  ASSERT_EQ(reporter.messages.size(), 2u);
  EXPECT_EQ(reporter.messages[0].rfind("Error Loading Library, error code = 2\n", 0), 0u) << reporter.messages[0];
  EXPECT_EQ(reporter.messages[1], kRunInitFailedMessage);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "names.dat")));
  EXPECT_FALSE(fs::exists(dir / "pile.vt4o"));
}

TEST_F(AnalysisRunTest, ALibraryWithoutTheEntryPointIsReported) {
  const std::string deck = CopyExample("pile.vt4d");
  const TRunOutcome outcome = Run(deck, "/lib/x86_64-linux-gnu/libm.so.6");
  EXPECT_EQ(outcome.Stage, TRunStage::LibraryFailed);
  ASSERT_EQ(reporter.messages.size(), 1u);
  EXPECT_EQ(reporter.messages[0].rfind("Error Getting Function, error code = 0\n", 0), 0u) << reporter.messages[0];
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "names.dat")));
}

TEST_F(AnalysisRunTest, ADeckNamedLikeAFileOfTheRunIsRefusedAndKept) {
  // Each deck name is one the run itself would lock or write (x.vt4o is its own report), so
  // running it would destroy the deck; the check compares the text before and after.
  for (const char* name : {"names.dat", "names.lock", "x.vt4o", "x.vt4p", "x.vt4r"}) {
    SCOPED_TRACE(name);
    const std::string deck = CopyExample(name);
    const std::string text = ReadFile(deck);
    // Cleared each pass so the size check counts only this run's message.
    reporter.messages.clear();
    const TRunOutcome outcome = Run(deck);
    EXPECT_EQ(outcome.Stage, TRunStage::Refused);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].find("cannot be run on"), std::string::npos) << reporter.messages[0];
    EXPECT_EQ(ReadFile(deck), text);
    fs::remove(deck);
  }
}

TEST_F(AnalysisRunTest, PathsTheEngineCannotTakeAreRefusedBeforeAnythingIsWritten) {
  // The run-control file is line-based with CRLF endings, so a line break inside a path would
  // split its line; the long name is built from MaxRunPathLength characters plus the folder and
  // extension, which goes past the limit.
  const std::string lineBreak = dir / "a\nb.vt4d";
  const std::string tooLong = dir / (std::string(MaxRunPathLength(), 'x') + ".vt4d");
  for (const std::string& deck : {lineBreak, tooLong}) {
    reporter.messages.clear();
    EXPECT_FALSE(RunPathRefusal(deck).empty());
    EXPECT_EQ(Run(deck).Stage, TRunStage::Refused);
    EXPECT_EQ(reporter.messages.size(), 1u);
  }
  // Both refusals happen before names.dat or names.lock is created, so the folder is still empty.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // A long path the system can take is handed over.
  EXPECT_EQ(RunPathRefusal(dir / (std::string(200, 'y') + "/" + std::string(200, 'z') + ".vt4d")), "");
}

TEST_F(AnalysisRunTest, SomethingOtherThanAFileNamedNamesDatIsLeftAloneAndRefused) {
  const std::string deck = CopyExample("pile.vt4d");
  const std::string elsewhere = dir / "elsewhere.txt";
  WriteFile(elsewhere, "keep me");
  fs::create_symlink(elsewhere, dir / "names.dat");
  // The run neither writes through the link nor removes it; it fails at the run-control stage and
  // the deck is never run.
  EXPECT_EQ(Run(deck).Stage, TRunStage::RunControlFailed);
  EXPECT_EQ(ReadFile(elsewhere), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "names.dat"));
  fs::remove(dir / "names.dat");

  fs::create_directory(dir / "names.dat");
  EXPECT_EQ(Run(deck).Stage, TRunStage::RunControlFailed);
  EXPECT_TRUE(fs::is_directory(dir / "names.dat"));
  // The reporter is not cleared between the two runs, so two messages means one per refused run.
  EXPECT_EQ(reporter.messages.size(), 2u);
  EXPECT_FALSE(fs::exists(dir / "pile.vt4o"));
}

TEST_F(AnalysisRunTest, ARunControlFileLeftByAnEarlierRunIsReplaced) {
  const std::string deck = CopyExample("pile.vt4d");
  // A regular file left at names.dat is overwritten for the run and then removed like any other.
  WriteFile(dir / "names.dat", "left over\r\n");
  const TRunOutcome outcome = Run(deck);
  EXPECT_EQ(outcome.Result, kRunFinished);
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

TEST_F(AnalysisRunTest, ARunWaitsForTheRunThatHoldsTheFolder) {
  const std::string deck = CopyExample("pile.vt4d");
  // The test takes the folder lock itself, so the run must block on flock; closing the descriptor
  // releases it.
  const int held = open((dir / "names.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  TRunOutcome outcome;
  std::thread run([&] { outcome = Run(deck); });
  while (reporter.waits == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(fs::exists(dir / "names.dat"));  // still waiting: nothing written
  close(held);
  run.join();
  // Waiting is reported once for the whole wait, not once per retry.
  EXPECT_EQ(reporter.waits, 1);
  EXPECT_EQ(outcome.Result, kRunFinished);
}

// The lock lives as long as the outcome, so the results can be read back before another
// run in the folder writes them; then its file is gone from the folder.
TEST_F(AnalysisRunTest, TheLockOutlivesTheCallAndLeavesNoFileBehind) {
  const std::string deck = CopyExample("pile.vt4d");
  {
    const TRunOutcome outcome = Run(deck);
    ASSERT_EQ(outcome.Result, kRunFinished);
    const int other = open((dir / "names.lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    // A non-blocking exclusive lock from another descriptor must fail while the outcome is alive,
    // proving the outcome still holds the lock.
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);  // still held
    close(other);
  }
  // Leaving the scope destroys the outcome, which removes the lock file; the folder then holds
  // only the deck and its three outputs.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "names.lock")));
  const std::vector<std::string> left{"pile.vt4d", "pile.vt4o", "pile.vt4p", "pile.vt4r"};
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir.path())) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, left);
}

// A run that waited on the lock file of a run that then removed it takes the lock on the
// file standing at the name, so a third run cannot take it at the same time.
TEST_F(AnalysisRunTest, AWaitingRunTakesTheLockAnewWhenItsFileWasRemoved) {
  const std::string lockFile = dir / "names.lock";
  auto first = std::make_unique<TRunLock>();
  ASSERT_TRUE(first->Take(lockFile, reporter));
  TRunLock second;
  std::atomic<bool> taken{false};
  std::thread wait([&] { taken = second.Take(lockFile, reporter); });
  while (reporter.waits == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The waiting run's descriptor now refers to an unlinked file; unless it reopens the name, a
  // third run could lock a new file at the same name alongside it.
  first.reset();  // removes the file, then lets the lock go
  wait.join();
  ASSERT_TRUE(taken);
  ASSERT_TRUE(fs::exists(fs::symlink_status(lockFile)));
  const int third = open(lockFile.c_str(), O_RDWR);
  ASSERT_GE(third, 0);
  EXPECT_NE(flock(third, LOCK_EX | LOCK_NB), 0);
  close(third);
  // Release removes the file the second lock created, leaving nothing at the name.
  second.Release();
  EXPECT_FALSE(fs::exists(fs::symlink_status(lockFile)));
}

// A pipe at the report's name is refused at once (the desktop program's run never hangs
// on it), named in the warning, and left as it is.
TEST_F(AnalysisRunTest, APipeAtARunFilesNameRefusesTheRunAndIsNamed) {
  const std::string deck = CopyExample("pile.vt4d");
  // Opening a FIFO for writing blocks until a reader appears, so the run goes to another thread
  // with a ten-second limit instead of hanging the test.
  ASSERT_EQ(mkfifo((dir / "pile.vt4o").c_str(), 0600), 0);
  auto run = std::async(std::launch::async, [&] { return Run(deck); });
  if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // A non-blocking reader lets a writer blocked on the FIFO proceed, so the thread can finish
    // and the test can fail cleanly.
    const int reader = open((dir / "pile.vt4o").c_str(), O_RDONLY | O_NONBLOCK);  // set the run free
    run.wait();
    close(reader);
    FAIL() << "the run waited on a pipe";
  }
  const TRunOutcome outcome = run.get();
  EXPECT_EQ(outcome.Result, kRunFileError);
  EXPECT_NE(outcome.Warning.find("The run file " + (dir / "pile.vt4o").string() + " is not a file"), std::string::npos)
      << outcome.Warning;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pile.vt4o")));
  // The refusal comes before the plot data is written, and the FIFO itself is left in place.
  EXPECT_FALSE(fs::exists(dir / "pile.vt4p"));
}

}  // namespace
}  // namespace vorten::test
