// VORTEN analysis run: names.dat, the lock, the library call and the clean-up.
#include "app/run/AnalysisRun.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <system_error>

#include "app/run/DynamicLibrary.h"
#include "base/FileName.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_control.h"
#include "engine/include/vorten/run_files.h"
#include "engine/include/vorten/run_result.h"

namespace fs = std::filesystem;

namespace vorten {
namespace {

using TEntryPoint = std::int32_t (*)(std::int32_t, std::int32_t);

constexpr const char* kLockFileName = "names.lock";

// A file descriptor closed when it goes out of scope.
struct TFd {
  int fd = -1;
  TFd() = default;
  explicit TFd(int f) : fd(f) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() {
    if (fd >= 0) close(fd);
  }
};

// The run-control file this run wrote, deleted when it goes out of scope (only when the
// file standing there is still the one written).
class TRunControlFile {
public:
  explicit TRunControlFile(std::string path) : fPath(std::move(path)) {}
  TRunControlFile(const TRunControlFile&) = delete;
  TRunControlFile& operator=(const TRunControlFile&) = delete;
  ~TRunControlFile() { Remove(); }

  // Creates the file as a new regular file and writes the text. A regular file left by an
  // earlier run that ended abnormally is replaced (the folder's lock is held); anything
  // else standing there is left alone and refused.
  bool Write(const std::string& text, std::string& why) {
    struct stat st {};
    if (lstat(fPath.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) {
        why = "The run-control file " + fPath + " cannot be written: something that is not a file stands there.";
        return false;
      }
      if (unlink(fPath.c_str()) != 0) {
        why = kRunControlWriteMessage;
        return false;
      }
    }
    TFd out(open(fPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (out.fd < 0) {
      why = kRunControlWriteMessage;
      return false;
    }
    fWritten = fstat(out.fd, &st) == 0;
    fDevice = st.st_dev;
    fInode = st.st_ino;
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(out.fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = kRunControlWriteMessage;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    const int fd = out.fd;
    out.fd = -1;
    if (close(fd) != 0) {
      why = kRunControlWriteMessage;
      return false;
    }
    return true;
  }

  void Remove() {
    if (!fWritten) return;
    fWritten = false;
    struct stat st {};
    if (lstat(fPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == fDevice && st.st_ino == fInode)
      unlink(fPath.c_str());
  }

private:
  std::string fPath;
  bool fWritten = false;
  dev_t fDevice = 0;
  ino_t fInode = 0;
};

// Makes the folder the current directory and restores the previous one when it goes out
// of scope (by handle, so a renamed previous folder is still found).
class TDirectoryChange {
public:
  explicit TDirectoryChange(const std::string& folder) {
    fSaved = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fChanged = chdir(folder.c_str()) == 0;
  }
  TDirectoryChange(const TDirectoryChange&) = delete;
  TDirectoryChange& operator=(const TDirectoryChange&) = delete;
  ~TDirectoryChange() {
    if (fSaved >= 0) {
      if (fChanged) (void)fchdir(fSaved);
      close(fSaved);
    }
  }
  bool Changed() const noexcept { return fChanged; }

private:
  int fSaved = -1;
  bool fChanged = false;
};

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

namespace {

// Takes the exclusive lock of fd, blocking in flock until the holder lets it go. When that
// lasts until a second after start, the reporter hears it once (told), on the caller's own
// thread: the blocking call is made on a thread of its own while the caller waits for it
// with that deadline, so a display that shows the message is never touched from another
// thread. False when flock fails for another reason than the wait.
bool LockBlocking(int fd, const std::string& lockFile, IRunReporter& reporter,
                  std::chrono::steady_clock::time_point start, bool& told) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK && errno != EINTR) return false;
  auto block = [fd] {
    while (flock(fd, LOCK_EX) != 0)
      if (errno != EINTR) return false;
    return true;
  };
  std::future<bool> locked;
  try {
    locked = std::async(std::launch::async, block);
  } catch (const std::system_error&) {  // no thread to be had: wait here, without the message
    return block();
  }
  if (!told && locked.wait_until(start + std::chrono::seconds(1)) == std::future_status::timeout) {
    reporter.Waiting(lockFile);
    told = true;
  }
  return locked.get();
}

}  // namespace

bool TRunLock::Take(const std::string& lockFile, IRunReporter& reporter) {
  Release();
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  for (;;) {
    TFd lock(open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (lock.fd < 0) return false;
    if (!LockBlocking(lock.fd, lockFile, reporter, start, told)) return false;
    // The holder before may have removed the file while this run waited on it: the lock
    // counts only on the file that stands at the name now.
    struct stat held {
    }, named{};
    if (fstat(lock.fd, &held) == 0 && lstat(lockFile.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      fFile = lockFile;
      fFd = lock.fd;
      lock.fd = -1;
      return true;
    }
  }
}

void TRunLock::Release() {
  if (fFd < 0) return;
  unlink(fFile.c_str());  // while the lock is held: a waiter then sees its file is gone
  close(fFd);
  fFd = -1;
}

TRunFiles TRunFiles::ForDeck(const std::string& deckPath) {
  std::error_code ec;
  fs::path deck = fs::absolute(fs::path(deckPath), ec);
  if (ec) deck = fs::path(deckPath);
  deck = deck.lexically_normal();
  TRunFiles files;
  files.Deck = deck.string();
  files.Report = ChangeFileExt(files.Deck, ".vt4o");
  files.PlotData = ChangeFileExt(files.Deck, ".vt4p");
  files.Notes = ChangeFileExt(files.Deck, ".vt4r");
  files.RunControl = (deck.parent_path() / kRunControlFileName).string();
  files.Lock = (deck.parent_path() / kLockFileName).string();
  return files;
}

std::string ReportWarning(const std::string& report) {
  std::error_code ec;
  if (!fs::is_regular_file(report, ec)) return {};
  std::ifstream in(report, std::ios::binary);
  const auto size = static_cast<std::streamoff>(fs::file_size(report, ec));
  constexpr std::streamoff kTail = 64 * 1024;
  if (!ec && size > kTail) in.seekg(size - kTail);
  std::string line, warning;
  bool next = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (next) {
      warning = Trim(line);
      next = false;
    }
    if (line.find(kReportWarningMarker) != std::string::npos) next = true;
  }
  return warning;
}

std::string RunWarning(const TRunFiles& files, std::int32_t result) {
  if (result == kRunFinished) return {};
  std::string warning = ReportWarning(files.Report);
  if (!warning.empty() || result != kRunFileError) return warning;
  if (const std::string refused = firstUnusableRunFile(files.Report, files.PlotData, files.Notes); !refused.empty())
    return "The run file " + refused +
           " is not a file (a pipe, a device or a folder stands there); the run was refused and nothing was written.";
  return "The report " + files.Report + " could not be opened or written.";
}

engine::RunControl RunControlFor(const TRunFiles& files, const TUserIdentification& user) {
  engine::RunControl control;
  control.version = kVersionText;
  control.organisation = user.Company;
  control.location = Trim(user.City) + ", " + Trim(user.State);
  control.idNumber = user.Number;
  control.deckPath = files.Deck;
  control.reportPath = files.Report;
  control.plotPath = files.PlotData;
  control.notesPath = files.Notes;
  return control;
}

std::size_t MaxRunPathLength() { return PATH_MAX - 1; }

std::string RunPathRefusal(const std::string& deckPath) {
  const TRunFiles files = TRunFiles::ForDeck(deckPath);
  if (files.Deck.find_first_of("\r\n") != std::string::npos)
    return "The analysis cannot be run on a project whose path holds a line break:\n" + files.Deck;
  for (const std::string* path : {&files.Deck, &files.Report, &files.PlotData, &files.Notes, &files.RunControl})
    if (path->size() > MaxRunPathLength())
      return "The path of the project is too long for the analysis (at most " + std::to_string(MaxRunPathLength()) +
             " characters):\n" + files.Deck;
  for (const std::string* path : files.RunOwnFiles())
    if (*path == files.Deck)
      return "The analysis writes a file of the project's own name, so it cannot be run on\n" + files.Deck +
             "\nSave the project as a \".vt4d\" file first.";
  return {};
}

std::string ProgramFolderFile(const std::string& fileName) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / fileName).string();
}

std::string EngineLibraryPath() { return ProgramFolderFile(kEngineLibraryName); }

TRunOutcome RunEngine(const std::string& deckPath, const std::string& libraryPath, const TUserIdentification& user,
                      IRunReporter& reporter) {
  TRunOutcome outcome;
  outcome.Files = TRunFiles::ForDeck(deckPath);
  const TRunFiles& files = outcome.Files;
  if (const std::string why = RunPathRefusal(deckPath); !why.empty()) {
    reporter.Information(why);
    return outcome;
  }

  outcome.Stage = TRunStage::RunControlFailed;
  outcome.Lock = std::make_shared<TRunLock>();
  if (!outcome.Lock->Take(files.Lock, reporter)) {
    reporter.Information(kRunControlWriteMessage);
    return outcome;
  }
  TRunControlFile runControl(files.RunControl);
  std::string why;
  if (!runControl.Write(RunControlText(RunControlFor(files, user)), why)) {
    reporter.Information(why);
    return outcome;
  }

  outcome.Stage = TRunStage::LibraryFailed;
  TDynamicLibrary library([&reporter](const std::string& text) { reporter.Information(text); });
  TEntryPoint entry = nullptr;
  try {
    library.OpenFile(libraryPath);
    if (!library.IsOpen()) {
      reporter.Information(kRunInitFailedMessage);
      return outcome;
    }
    entry = reinterpret_cast<TEntryPoint>(library.FindProcedure(kEntryPointName));
    if (!entry) return outcome;
  } catch (const EDLLError&) {
    reporter.Information(kRunInitFailedMessage);
    return outcome;
  }

  {
    TDirectoryChange folder(fs::path(files.Deck).parent_path().string());
    if (!folder.Changed()) {
      reporter.Information(kRunControlWriteMessage);
      return outcome;
    }
    outcome.Result = entry(kCallGuard, kCallMode);
  }
  outcome.Stage = TRunStage::Called;
  runControl.Remove();
  library.Close();
  if (outcome.Result != kRunFinished) outcome.Warning = RunWarning(files, outcome.Result);
  return outcome;
}

bool LoadRunResults(TProjectWorkspace& workspace, IRunReporter& reporter) {
  const std::string plotData = PlotDataFileName(workspace.Project().FileName);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(plotData, ec))) return false;
  const TPlotDataResult loaded = workspace.LoadResults(true);
  if (!loaded.Ok && !loaded.Message.empty()) reporter.Information(loaded.Message);
  return loaded.Ok;
}

}  // namespace vorten
