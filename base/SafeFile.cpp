// VORTEN project layer: writing a file without ever destroying the previous good copy.
#include "base/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/Errors.h"

namespace vorten {

namespace {

[[noreturn]] void RaiseWriteError(const std::string& fileName, int error) {
  throw EInOutError("Cannot write file \"" + fileName + "\": " + std::strerror(error), error);
}

// Closes fd and raises the error that came before (errno is read before the call).
[[noreturn]] void CloseAndRaise(int fd, const std::string& fileName, int error) {
  ::close(fd);
  RaiseWriteError(fileName, error);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file that a write to fileName replaces: the target of a symbolic link, else the name.
std::string ReplacedFile(const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::is_symlink(fileName, ec)) {
    const std::filesystem::path resolved = std::filesystem::canonical(fileName, ec);
    if (!ec) return resolved.string();
  }
  return fileName;
}

}  // namespace

TTempFileBeside::TTempFileBeside(std::string targetName) : fTarget(ReplacedFile(targetName)) {
  std::vector<char> name(fTarget.begin(), fTarget.end());
  const char suffix[] = ".tmp-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  const int fd = ::mkstemp(name.data());
  if (fd < 0) RaiseWriteError(fTarget, errno);
  ::close(fd);
  fPath = name.data();
}

TTempFileBeside::~TTempFileBeside() {
  if (!fCommitted) std::remove(fPath.c_str());
}

void TTempFileBeside::Write(std::string_view content) {
  const int fd = ::open(fPath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) RaiseWriteError(fTarget, errno);
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      CloseAndRaise(fd, fTarget, errno);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  if (::fsync(fd) != 0) CloseAndRaise(fd, fTarget, errno);
  if (::close(fd) != 0) RaiseWriteError(fTarget, errno);
}

void TTempFileBeside::Commit() {
  struct stat old {};
  const mode_t mode = ::stat(fTarget.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  if (::chmod(fPath.c_str(), mode) != 0) RaiseWriteError(fTarget, errno);
  if (std::rename(fPath.c_str(), fTarget.c_str()) != 0) RaiseWriteError(fTarget, errno);
  fCommitted = true;
}

void WriteFileReplacing(const std::string& fileName, std::string_view content) {
  TTempFileBeside file(fileName);
  file.Write(content);
  file.Commit();
}

}  // namespace vorten
