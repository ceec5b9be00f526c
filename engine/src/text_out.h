// VORTEN engine: a text file written line by line from its start, CR LF line ends.
//
// The report and the plot-data file both go through this writer; it owns the file
// handle and closes it when destroyed.
#pragma once

#include <cstdio>
#include <initializer_list>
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
    return file_ != nullptr;
  }
  /// The last open() failed because something other than a regular file stands at the name.
  bool notRegular() const { return outcome_ == OpenOutcome::kNotRegular; }
  /// Writes text and the line end (nothing when the file is not open).
  void line(std::string_view text = {}) {
    if (!file_) return;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    if (std::fputs(kLineEnd, file_) == EOF) failed_ = true;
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
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  OpenOutcome outcome_ = OpenOutcome::kOpened;
};

}  // namespace vorten::engine
