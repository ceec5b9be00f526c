// VORTEN engine: line writer (see text_out.h).
#include "engine/src/text_out.h"

#include "engine/include/vorten/run_control.h"

namespace vorten::engine {

bool TextOut::open(const std::string& path) {
  // Any earlier file is closed and the failure flag cleared, so failed() describes this file
  // alone.
  close();
  failed_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void TextOut::line(std::string_view text) {
  if (!file_) return;
  // A short write marks failure but does not stop later lines.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
  if (std::fputs(kLineEnd, file_) == EOF) failed_ = true;
}

void TextOut::close() {
  if (!file_) return;
  // file_ is cleared even when closing fails, so close() can be repeated.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
}

}  // namespace vorten::engine
