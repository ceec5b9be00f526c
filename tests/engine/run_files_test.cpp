// The files of a run as the engine finds them: a FIFO, a folder, a socket or a device at
// the name of a run file refuses the run at once and creates nothing; a symbolic link
// there is replaced by a regular file and its target kept; the deck and the run-control
// file are read without waiting on a FIFO.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_files.h"
#include "tests/engine/engine_fixture.h"

namespace fs = std::filesystem;
using namespace vorten::test;

namespace {

enum class Kind { kFifo, kFolder, kSocket, kDevice };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::kFifo:
      return "FIFO";
    case Kind::kFolder:
      return "folder";
    case Kind::kSocket:
      return "socket";
    case Kind::kDevice:
      return "device";
  }
  return "?";
}

// The kinds of non-files a test can make here: a device node needs root.
std::vector<Kind> nonFileKinds() {
  std::vector<Kind> kinds{Kind::kFifo, Kind::kFolder, Kind::kSocket};
  if (geteuid() == 0) kinds.push_back(Kind::kDevice);
  return kinds;
}

// Makes a node of the kind at path. The device is a character device with the numbers of
// the null device, so that a run that wrongly wrote to it would harm nothing.
void makeNode(const fs::path& path, Kind kind) {
  switch (kind) {
    case Kind::kFifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0) << std::strerror(errno);
      break;
    case Kind::kFolder:
      fs::create_directory(path);
      break;
    case Kind::kSocket: {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(fd, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.string().size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
      close(fd);  // the socket's name stays in the folder
      break;
    }
    case Kind::kDevice:
      ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
      break;
  }
}

bool isKind(const fs::path& path, Kind kind) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case Kind::kFifo:
      return S_ISFIFO(st.st_mode);
    case Kind::kFolder:
      return S_ISDIR(st.st_mode);
    case Kind::kSocket:
      return S_ISSOCK(st.st_mode);
    case Kind::kDevice:
      return S_ISCHR(st.st_mode);
  }
  return false;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The run control of DECK.vt4d in dir, its outputs beside it.
vorten::engine::RunControl deckControl(const TempDir& dir) {
  vorten::engine::RunControl rc;
  rc.deckPath = (dir / "DECK.vt4d").string();
  rc.reportPath = (dir / "DECK.vt4o").string();
  rc.plotPath = (dir / "DECK.vt4p").string();
  rc.notesPath = (dir / "DECK.vt4r").string();
  return rc;
}

const char* const kRunFileNames[] = {"DECK.vt4o", "DECK.vt4p", "DECK.vt4r"};

std::string lastLine(const std::string& text) {
  const auto all = lines(text);
  return all.empty() ? std::string() : all.back();
}

}  // namespace

TEST(RunFiles, OnlyAMissingNameARegularFileOrALinkIsAUsableRunFile) {
  TempDir dir, other;
  WriteFile(dir / "file", "x");
  WriteFile(other / "target", "x");
  fs::create_symlink(other / "target", dir / "link");
  fs::create_symlink(other / "absent", dir / "dangling");
  fs::create_directory_symlink(other.path(), dir / "folder-link");
  EXPECT_TRUE(vorten::isUsableRunFile((dir / "missing").string()));
  EXPECT_TRUE(vorten::isUsableRunFile((dir / "file").string()));
  for (const char* link : {"link", "dangling", "folder-link"})
    EXPECT_TRUE(vorten::isUsableRunFile((dir / link).string())) << link;
  for (const Kind kind : nonFileKinds()) {
    const fs::path node = dir / kindName(kind);
    makeNode(node, kind);
    EXPECT_FALSE(vorten::isUsableRunFile(node.string())) << kindName(kind);
  }

  // The first unusable of report, plot data and run notes, in that order; empty paths skipped.
  const std::string file = (dir / "file").string(), fifo = (dir / "FIFO").string(), folder = (dir / "folder").string();
  EXPECT_EQ(vorten::firstUnusableRunFile(file, fifo, folder), fifo);
  EXPECT_EQ(vorten::firstUnusableRunFile(folder, fifo, file), folder);
  EXPECT_EQ(vorten::firstUnusableRunFile(file, "", folder), folder);
  EXPECT_EQ(vorten::firstUnusableRunFile(file, (dir / "link").string(), ""), "");
}

TEST(RunFiles, ANonFileAtARunFileNameRefusesTheRunAtOnceAndCreatesNothing) {
  for (const char* name : kRunFileNames) {
    for (const Kind kind : nonFileKinds()) {
      const std::string label = std::string(kindName(kind)) + " at " + name;
      TempDir dir;
      WriteFile(dir / "DECK.vt4d", baseClayDeck());
      const fs::path node = dir / name;
      makeNode(node, kind);
      const vorten::engine::RunControl rc = deckControl(dir);
      vorten::engine::RunOptions options;
      options.console = std::tmpfile();
      ASSERT_NE(options.console, nullptr);
      const int result =
          runWithin([&] { return vorten::engine::runAnalysis(rc, options); }, {node}, std::chrono::seconds(3));
      EXPECT_EQ(result, vorten::kRunFileError) << label;
      EXPECT_EQ(consoleText(options.console),
                "  THE RUN FILE " + node.string() + " IS NOT A REGULAR FILE; THE RUN IS REFUSED\n")
          << label;
      EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"DECK.vt4d", name})) << label;
      EXPECT_TRUE(isKind(node, kind)) << label;
    }
  }
}

TEST(RunFiles, ALinkAtARunFileNameIsReplacedByARegularFileAndItsTargetKept) {
  TempDir ref;
  const RunOutput expected = runDeckText(ref, baseClayDeck());
  ASSERT_EQ(expected.result, 0);
  for (const char* name : kRunFileNames) {
    for (const bool dangling : {false, true}) {
      const std::string label = std::string(dangling ? "dangling link" : "link") + " at " + name;
      TempDir dir, other;
      const fs::path target = other / (dangling ? "absent.txt" : "kept.txt");
      if (!dangling) WriteFile(target, "bytes that are not the run's\n");
      fs::create_symlink(target, dir / name);

      const RunOutput out = runDeckText(dir, baseClayDeck());
      EXPECT_EQ(out.result, 0) << label;
      EXPECT_FALSE(fs::is_symlink(dir / name)) << label;
      EXPECT_TRUE(fs::is_regular_file(dir / name)) << label;
      EXPECT_EQ(out.report, expected.report) << label;
      EXPECT_EQ(out.plot, expected.plot) << label;
      EXPECT_EQ(ReadFile(dir / "DECK.vt4r"), "") << label;  // a new, empty run-notes file
      if (dangling) {
        EXPECT_TRUE(fs::is_empty(other.path())) << label;
      } else {
        EXPECT_EQ(ReadFile(target), "bytes that are not the run's\n") << label;
        EXPECT_EQ(namesIn(other.path()), std::set<std::string>{"kept.txt"}) << label;
      }
    }
  }
}

TEST(RunFiles, TheDeckIsReadThroughALinkAndNeverWaitedOn) {
  // A deck that is a link to a deck elsewhere reads as that deck.
  TempDir ref, linked, elsewhere;
  const RunOutput expected = runDeckText(ref, baseClayDeck());
  WriteFile(elsewhere / "real.vt4d", baseClayDeck());
  fs::create_symlink(elsewhere / "real.vt4d", linked / "DECK.vt4d");
  const RunOutput viaLink = runDeckFile(linked, linked / "DECK.vt4d");
  EXPECT_EQ(viaLink.result, 0);
  EXPECT_EQ(viaLink.report, expected.report);
  EXPECT_EQ(viaLink.plot, expected.plot);

  // A deck that is a FIFO or a folder cannot be opened; the run does not wait for a writer.
  for (const Kind kind : {Kind::kFifo, Kind::kFolder}) {
    TempDir dir;
    makeNode(dir / "DECK.vt4d", kind);
    const vorten::engine::RunControl rc = deckControl(dir);
    const int result =
        runWithin([&] { return vorten::engine::runAnalysis(rc); }, {dir / "DECK.vt4d"}, std::chrono::seconds(3));
    EXPECT_EQ(result, vorten::kRunFileError) << kindName(kind);
    EXPECT_EQ(lastLine(ReadFile(dir / "DECK.vt4o")), "     THE INPUT DECK CANNOT BE OPENED") << kindName(kind);
    EXPECT_FALSE(fs::exists(dir / "DECK.vt4p")) << kindName(kind);
  }
}

TEST(RunFiles, ARunControlFileThatIsNotAFileReadsAsMissing) {
  for (const Kind kind : {Kind::kFifo, Kind::kFolder}) {
    TempDir dir;
    makeNode(dir / "names.dat", kind);
    vorten::engine::RunControl control;
    control.deckPath = "not read";
    runWithin(
        [&] {
          control = vorten::engine::readRunControl((dir / "names.dat").string());
          return 0;
        },
        {dir / "names.dat"}, std::chrono::seconds(3));
    EXPECT_TRUE(control.version.empty() && control.deckPath.empty() && control.notesPath.empty()) << kindName(kind);
    EXPECT_FALSE(control.pathReadError) << kindName(kind);
  }
}
