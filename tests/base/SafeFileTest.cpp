// The safe-file writer: what it does with whatever stands at the name it writes to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

// Files in the folder other than those named: scratch files left behind.
int CountEntries(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// Runs the write on another thread; a write that waits for a reader that never comes
// fails the test instead of hanging it (the reader is then opened to set the writer free).
template <class Write>
void ExpectNoWait(const fs::path& fifo, Write write) {
  auto done = std::async(std::launch::async, write);
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    done.wait();
    ::close(reader);
    FAIL() << "the write waited for a reader of " << fifo;
  }
  done.get();
}

// The read end of a pipe, with a write end held open by the test itself so that reads
// wait for the writer under test instead of seeing the end at once; Finish lets that end
// go after the write and returns what was read.
class TPipeReader {
public:
  explicit TPipeReader(const fs::path& fifo)
      : fRead(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), fHold(::open(fifo.c_str(), O_WRONLY)) {
    ::fcntl(fRead, F_SETFL, 0);  // blocking reads from here on
    fText = std::async(std::launch::async, [this] { return ReadAll(fRead); });
  }
  ~TPipeReader() { ::close(fRead); }
  TPipeReader(const TPipeReader&) = delete;
  TPipeReader& operator=(const TPipeReader&) = delete;
  bool Ok() const { return fRead >= 0 && fHold >= 0; }
  std::string Finish() {
    ::close(fHold);
    return fText.get();
  }

private:
  static std::string ReadAll(int fd);
  int fRead;
  int fHold;
  std::future<std::string> fText;
};

std::string TPipeReader::ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

TEST(SafeFile, ReplacesAFileKeepingItsPermissions) {
  TempDir dir;
  WriteFile(dir / "deck.vt4d", "old");
  fs::permissions(dir / "deck.vt4d", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileReplacing(dir / "deck.vt4d", "new");
  EXPECT_EQ(ReadFile(dir / "deck.vt4d"), "new");
  EXPECT_EQ(fs::status(dir / "deck.vt4d").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(CountEntries(dir.path()), 1);
}

// A link is followed to its final file, which is replaced; every link of the chain stays.
TEST(SafeFile, FollowsLinksToTheirFinalFile) {
  struct TCase {
    const char* Name;
    bool TargetExists;
    int Links;
  };
  for (const TCase& c : {TCase{"link to a file", true, 1}, TCase{"link to nothing yet", false, 1},
                         TCase{"chain of two links", true, 2}}) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "work");
    if (c.TargetExists) WriteFile(dir / "real" / "summary.csv", "old");
    fs::create_symlink("../real/summary.csv", dir / "work" / "first.csv");  // relative to its folder
    if (c.Links == 2) fs::create_symlink("first.csv", dir / "work" / "summary.csv");
    const fs::path name = dir / "work" / (c.Links == 2 ? "summary.csv" : "first.csv");

    WriteFileReplacing(name, "new");
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "first.csv"));
    if (c.Links == 2) {
      EXPECT_TRUE(fs::is_symlink(name));
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "real" / "summary.csv")));
    EXPECT_EQ(ReadFile(dir / "real" / "summary.csv"), "new");
    EXPECT_EQ(CountEntries(dir / "real"), 1);
  }
}

// A pipe is written into, directly or through a link, and stays a pipe; a pipe with no
// reader is an error at once.
TEST(SafeFile, WritesIntoAPipeAndNeverWaitsForAReader) {
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "through a link" : "the pipe itself");
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const fs::path name = throughLink ? dir / "link.csv" : dir / "pipe";
    if (throughLink) fs::create_symlink("pipe", name);

    {
      TPipeReader reader(dir / "pipe");
      ASSERT_TRUE(reader.Ok());
      ExpectNoWait(dir / "pipe", [&] { WriteFileReplacing(name, "a,b\r\n1,2\r\n"); });
      EXPECT_EQ(reader.Finish(), "a,b\r\n1,2\r\n");
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
    if (throughLink) {
      EXPECT_TRUE(fs::is_symlink(name));
    }

    ExpectNoWait(dir / "pipe", [&] {
      try {
        WriteFileReplacing(name, "unread");
        ADD_FAILURE() << "a pipe with no reader was written";
      } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("no program reads from the pipe"), std::string::npos) << e.what();
      }
    });
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "pipe")));
    EXPECT_EQ(CountEntries(dir.path()), throughLink ? 2 : 1);
  }
}

// A writer that needs a path of its own (the workbook) writes a scratch file, which is
// copied into the pipe.
TEST(SafeFile, ScratchFileOfAPipeIsCopiedIntoIt) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "book.xlsx").c_str(), 0600), 0);
  TPipeReader reader(dir / "book.xlsx");
  ASSERT_TRUE(reader.Ok());
  std::string scratch;
  {
    TTempFileBeside file(dir / "book.xlsx");
    scratch = file.Path();
    EXPECT_NE(fs::path(scratch).parent_path(), dir.path());  // never beside the pipe
    WriteFile(scratch, std::string(200000, 'x'));            // more than a pipe holds
    file.Commit();
  }
  EXPECT_EQ(reader.Finish(), std::string(200000, 'x'));
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "book.xlsx")));
}

// A reader that goes away in the middle is a write error, not the end of the program.
TEST(SafeFile, AReaderThatGoesAwayIsAnError) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto write = std::async(std::launch::async, [&] { WriteFileReplacing(dir / "pipe", std::string(1 << 20, 'x')); });
  // The pipe fills up, the writer waits for room, and the reader goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::close(reader);
  EXPECT_THROW(write.get(), EInOutError);
}

TEST(SafeFile, RefusesAFolderAndASocket) {
  TempDir dir;
  fs::create_directory(dir / "folder.csv");
  fs::create_symlink("folder.csv", dir / "link.csv");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketName = (dir / "socket.csv").string();
  ASSERT_LT(socketName.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketName.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  const struct {
    const char* Name;
    const char* Reason;
  } cases[] = {{"folder.csv", "it is a folder"},
               {"link.csv", "it is a folder"},
               {"socket.csv", "it is not a file, a device or a pipe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      WriteFileReplacing(dir / c.Name, "text");
      ADD_FAILURE() << "written";
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + (dir / c.Name).string() + "\": " + c.Reason);
    }
    EXPECT_THROW(TTempFileBeside file(dir / c.Name), EInOutError);
  }
  ::close(sock);
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(dir / "folder.csv")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(CountEntries(dir.path()), 3);
}

// A device node (made here, as root only) is written into and never replaced.
TEST(SafeFile, WritesIntoADeviceWithoutReplacingIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  TempDir dir;
  ASSERT_EQ(::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // the null device
  fs::create_symlink("null", dir / "summary.csv");
  WriteFileReplacing(dir / "summary.csv", "rows");
  {
    TTempFileBeside file(dir / "summary.csv");
    file.Write("rows");
    file.Commit();
  }
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(dir / "null")));
  EXPECT_TRUE(fs::is_symlink(dir / "summary.csv"));
  EXPECT_EQ(CountEntries(dir.path()), 2);
}

}  // namespace
}  // namespace vorten::test
