// VORTEN engine: opening the files of a run (see file_io.h).
#include "engine/src/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/include/vorten/run_files.h"

namespace vorten::engine {
namespace {

// Opens path with flags (O_NONBLOCK among them); -1 on failure with errno set.
int openNoIntr(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Keeps fd only when it is a regular file, and then turns it back to blocking I/O.
// Returns false (fd closed) otherwise.
bool keepRegular(int fd, bool& notRegular) {
  struct stat st {};
  notRegular = false;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    notRegular = true;
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  return true;
}

// A regular file opened for reading, links followed; -1 otherwise.
int openRegularForReading(const std::string& path) {
  const int fd = openNoIntr(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  bool notRegular = false;
  return keepRegular(fd, notRegular) ? fd : -1;
}

}  // namespace

std::FILE* openRunFileForWriting(const std::string& path, bool append, OpenOutcome& outcome) {
  outcome = OpenOutcome::kCannotOpen;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  int fd = openNoIntr(path, flags, 0666);
  if (fd < 0 && errno == ELOOP) {
    // A symbolic link stands at the name: it goes, and a regular file takes its place.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::unlink(path.c_str()) == 0)
      fd = openNoIntr(path, flags, 0666);
  }
  if (fd < 0) {
    // A FIFO without a reader (ENXIO), a folder (EISDIR), ...: tell it from a missing folder.
    if (!isUsableRunFile(path)) outcome = OpenOutcome::kNotRegular;
    return nullptr;
  }
  bool notRegular = false;
  if (!keepRegular(fd, notRegular)) {
    if (notRegular) outcome = OpenOutcome::kNotRegular;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  outcome = OpenOutcome::kOpened;
  return file;
}

bool readRegularFile(const std::string& path, std::string& text) {
  const int fd = openRegularForReading(path);
  if (fd < 0) return false;
  struct stat st {};
  text.clear();
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.resize(static_cast<std::size_t>(st.st_size));
  // Read into the room the file's size asks for; whatever follows (a file that grew since)
  // is added in pieces.
  const auto readSome = [fd](char* into, std::size_t room) {
    ssize_t n;
    do {
      n = ::read(fd, into, room);
    } while (n < 0 && errno == EINTR);
    return n;
  };
  std::size_t got = 0;
  ssize_t n = 1;
  while (got < text.size() && (n = readSome(text.data() + got, text.size() - got)) > 0)
    got += static_cast<std::size_t>(n);
  text.resize(got);
  char piece[16384];
  while (n > 0 && (n = readSome(piece, sizeof piece)) > 0) text.append(piece, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

std::FILE* openRegularFileForReading(const std::string& path) {
  const int fd = openRegularForReading(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

}  // namespace vorten::engine
