// VORTEN engine: the run-control file (names.dat) and the console banner.
#include <stdio.h>
#include <sys/types.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/include/vorten/engine.h"
#include "engine/src/fields.h"
#include "engine/src/file_io.h"

namespace vorten::engine {
namespace {

// The run-control file, opened without blocking (a FIFO or a folder at its name reads as
// a missing file) and closed at the end.
class ControlFile {
public:
  explicit ControlFile(const std::string& path) : file_(openRegularFileForReading(path)) {}
  ~ControlFile() {
    if (file_) std::fclose(file_);
    std::free(buffer_);
  }
  ControlFile(const ControlFile&) = delete;
  ControlFile& operator=(const ControlFile&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  /// One line without its line end (LF, or CR LF); false at the end of the file or on an
  /// error (failed() tells which).
  bool readLine(std::string& line) {
    const ssize_t n = ::getline(&buffer_, &room_, file_);
    if (n < 0) return false;
    line.assign(buffer_, static_cast<std::size_t>(n));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  bool failed() const { return std::ferror(file_) != 0; }

private:
  std::FILE* file_;
  char* buffer_ = nullptr;
  std::size_t room_ = 0;
};

// The identification number: an integer after blanks, 0 when there is none or it is
// beyond 2147483647 either way.
std::int32_t parseInteger(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-') ++i;
  std::int32_t value = 0;
  const auto res = std::from_chars(text.data() + i, text.data() + text.size(), value);
  return res.ec == std::errc() && value != INT32_MIN ? value : 0;
}

}  // namespace

RunControl readRunControl(const std::string& path) {
  RunControl rc;
  ControlFile in(path);
  if (!in.isOpen()) return rc;
  std::string line;
  if (in.readLine(line)) rc.version = leftChars(line, 12);
  if (in.readLine(line)) rc.organisation = leftChars(line, 256);
  if (in.readLine(line)) rc.location = leftChars(line, 256);
  if (in.readLine(line)) rc.idNumber = parseInteger(line);
  std::string* paths[4] = {&rc.deckPath, &rc.reportPath, &rc.plotPath, &rc.notesPath};
  for (std::string* p : paths) {  // a missing line leaves its path empty
    if (in.readLine(line)) {
      *p = line;  // whole and exactly as written
    } else if (in.failed()) {
      rc.pathReadError = true;  // an error, not the end of the file
      break;
    }
  }
  return rc;
}

void writeConsoleBanner(std::FILE* console) {
  if (!console) return;
  std::fputs(" PROGRAM VORTEN FOR COMPUTING LOAD VS. SETTLEMENT\n FOR AN AXIALLY LOADED PILE\n\n\n", console);
  std::fflush(console);
}

}  // namespace vorten::engine
