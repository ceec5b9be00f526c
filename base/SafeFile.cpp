// VORTEN base: writing a file without ever destroying the previous good copy.
#include "base/SafeFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/Errors.h"

namespace fs = std::filesystem;

namespace vorten {

namespace {

// The permissions of a new file, from the umask the program started with. Read once here,
// before main, because reading the umask means setting it, which would race with files
// created on other threads.
mode_t ReadNewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
const mode_t kNewFileMode = ReadNewFileMode();

// Symbolic links followed before a name is taken as looping (as the system's own limit).
constexpr int kMaxLinks = 40;

[[noreturn]] void RaiseWriteError(const std::string& fileName, const std::string& reason, int error) {
  throw EInOutError("Cannot write file \"" + fileName + "\": " + reason, error);
}

[[noreturn]] void RaiseWriteError(const std::string& fileName, int error) {
  RaiseWriteError(fileName, std::strerror(error), error);
}

// A file descriptor closed when it goes out of scope.
class TFd {
public:
  explicit TFd(int fd) : fFd(fd) {}
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  ~TFd() {
    if (fFd >= 0) ::close(fFd);
  }
  int Get() const noexcept { return fFd; }
  int Release() noexcept {
    const int fd = fFd;
    fFd = -1;
    return fd;
  }
  // Closes now; the error of the close, or 0.
  int Close() {
    const int fd = fFd;
    fFd = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

private:
  int fFd;
};

// While it lives, a write to a pipe whose reader has gone fails with EPIPE on this thread
// instead of ending the program with SIGPIPE; a SIGPIPE raised meanwhile is taken away.
class TBrokenPipeAsError {
public:
  TBrokenPipeAsError() {
    sigemptyset(&fPipe);
    sigaddset(&fPipe, SIGPIPE);
    sigset_t pending;
    fWasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &fPipe, &fSaved);
  }
  TBrokenPipeAsError(const TBrokenPipeAsError&) = delete;
  TBrokenPipeAsError& operator=(const TBrokenPipeAsError&) = delete;
  ~TBrokenPipeAsError() {
    sigset_t pending;
    if (!fWasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec none{};
      while (sigtimedwait(&fPipe, nullptr, &none) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
  }

private:
  sigset_t fPipe{};
  sigset_t fSaved{};
  bool fWasPending = false;
};

// Writes all of data to fd; the error number, or 0.
int WriteAll(int fd, const char* data, std::size_t size) {
  TBrokenPipeAsError pipe;
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// The file that a write to name replaces: the final target of a chain of symbolic links
// (relative links count from the link's folder), else the name itself.
std::string FinalTarget(const std::string& name) {
  fs::path path = name;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path.string();
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) RaiseWriteError(name, ec.value());
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  RaiseWriteError(name, ELOOP);
}

// What stands at a name, following links: a regular file or nothing (replaced through a
// scratch file), a device or pipe (written into), or something that is refused.
enum class TTargetKind { File, Stream };

TTargetKind TargetKind(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return TTargetKind::File;  // nothing there, or a link to nothing
    RaiseWriteError(name, errno);
  }
  if (S_ISREG(st.st_mode)) return TTargetKind::File;
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return TTargetKind::Stream;
  if (S_ISDIR(st.st_mode)) RaiseWriteError(name, "it is a folder", EISDIR);
  RaiseWriteError(name, "it is not a file, a device or a pipe", EINVAL);
}

// Opens a device or pipe for writing without waiting for a reader; raises when it cannot.
int OpenStream(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENXIO) RaiseWriteError(name, "no program reads from the pipe", ENXIO);
    RaiseWriteError(name, errno);
  }
  TFd stream(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) RaiseWriteError(name, errno);
  if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))  // replaced since it was looked at
    RaiseWriteError(name, "it is not a device or a pipe any more", EINVAL);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) RaiseWriteError(name, errno);
  return stream.Release();
}

}  // namespace

TTempFileBeside::TTempFileBeside(std::string targetName)
    : fName(std::move(targetName)), fStream(TargetKind(fName) == TTargetKind::Stream) {
  std::string pattern;
  if (fStream) {
    std::error_code ec;
    pattern = (fs::temp_directory_path(ec) / "vorten").string();
    if (ec) pattern = "/tmp/vorten";
  } else {
    fTarget = FinalTarget(fName);
    pattern = fTarget;
  }
  std::vector<char> name(pattern.begin(), pattern.end());
  const char suffix[] = ".tmp-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) RaiseWriteError(fStream ? fName : fTarget, errno);
  ::close(fd);
  fPath = name.data();
}

TTempFileBeside::~TTempFileBeside() {
  if (!fCommitted) ::unlink(fPath.c_str());
}

void TTempFileBeside::Write(std::string_view content) {
  const std::string& shown = fStream ? fName : fTarget;
  TFd file(::open(fPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (file.Get() < 0) RaiseWriteError(shown, errno);
  if (const int error = WriteAll(file.Get(), content.data(), content.size())) RaiseWriteError(shown, error);
  if (const int error = file.Close()) RaiseWriteError(shown, error);
}

void TTempFileBeside::Commit() {
  if (fStream) {
    TFd scratch(::open(fPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (scratch.Get() < 0) RaiseWriteError(fName, errno);
    TFd stream(OpenStream(fName));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const ssize_t got = ::read(scratch.Get(), buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) RaiseWriteError(fName, errno);
      if (got == 0) break;
      if (const int error = WriteAll(stream.Get(), buffer.data(), static_cast<std::size_t>(got)))
        RaiseWriteError(fName, error);
    }
    if (const int error = stream.Close()) RaiseWriteError(fName, error);
    return;  // the scratch file goes with the destructor
  }
  struct stat old {};
  const mode_t mode = ::stat(fTarget.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
  TFd file(::open(fPath.c_str(), O_RDWR | O_CLOEXEC));
  if (file.Get() < 0) RaiseWriteError(fTarget, errno);
  if (::fchmod(file.Get(), mode) != 0 || ::fsync(file.Get()) != 0) RaiseWriteError(fTarget, errno);
  if (const int error = file.Close()) RaiseWriteError(fTarget, error);
  // A device or pipe that appeared at the target since it was looked at is not renamed over.
  if (TargetKind(fTarget) == TTargetKind::Stream) RaiseWriteError(fTarget, "it is a device or a pipe now", EINVAL);
  if (::rename(fPath.c_str(), fTarget.c_str()) != 0) RaiseWriteError(fTarget, errno);
  fCommitted = true;
}

void WriteFileReplacing(const std::string& fileName, std::string_view content) {
  if (TargetKind(fileName) == TTargetKind::Stream) {
    TFd stream(OpenStream(fileName));
    if (const int error = WriteAll(stream.Get(), content.data(), content.size())) RaiseWriteError(fileName, error);
    if (const int error = stream.Close()) RaiseWriteError(fileName, error);
    return;
  }
  TTempFileBeside file(fileName);
  file.Write(content);
  file.Commit();
}

}  // namespace vorten
