// VORTEN engine: a text file written line by line from its start, CR LF line ends.
//
// The report and the plot-data file both go through this writer; it owns the file
// handle and closes it when destroyed.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/include/vorten/run_control.h"
#include "engine/src/file_io.h"

namespace vorten::engine {

class TextOut {
public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { close(); }

  /// Creates or truncates the file; a symbolic link at its name is replaced by a new file.
  /// Returns false when it cannot be opened or something other than a regular file stands
  /// at the name (notRegular() tells which).
  bool open(const std::string& path) {
    close();
    failed_ = false;
    file_ = openRunFileForWriting(path, false, outcome_);
    // A buffer of its own, larger than the stream's default: a report of megabytes then
    // reaches the file in a few dozen writes instead of hundreds.
    if (file_ && buffer_ == nullptr) buffer_ = std::make_unique<char[]>(kBufferSize);
    if (file_) std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    return file_ != nullptr;
  }
  /// The last open() failed because something other than a regular file stands at the name.
  bool notRegular() const { return outcome_ == OpenOutcome::kNotRegular; }
  /// Writes text and the line end (nothing when the file is not open). The file belongs to
  /// one run on one thread, so the stream is written without taking its lock.
  void line(std::string_view text = {}) {
    if (!file_) return;
    if (!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    if (fputs_unlocked(kLineEnd, file_) == EOF) failed_ = true;
  }
  /// Writes each text as a line.
  void lines(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) line(text);
  }
  void close() {
    if (file_ && std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
  }
  /// A write or the closing failed since the file was opened.
  bool failed() const { return failed_; }

private:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  ///< the stream's buffer, outliving it (freed after close)
  bool failed_ = false;
  OpenOutcome outcome_ = OpenOutcome::kOpened;
};

}  // namespace vorten::engine
