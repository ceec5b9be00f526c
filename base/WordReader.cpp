// VORTEN base: word reader.
#include "base/WordReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/TextEncoding.h"

namespace vorten {

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The end of the last word in text[start, end): trailing blanks and control characters
// belong to no word.
std::size_t WordsEnd(std::string_view text, std::size_t start, std::size_t end) {
  while (end > start && IsBlankOrControl(text[end - 1])) --end;
  return end;
}

// The next word in text[pos, end), end being a WordsEnd: blanks and control characters
// before it are skipped and it runs up to the first blank or tab. Empty when there is no
// further word; pos moves past the word.
std::string_view NextWord(std::string_view text, std::size_t& pos, std::size_t end) {
  while (pos < end && IsBlankOrControl(text[pos])) ++pos;
  const std::size_t begin = pos;
  while (pos < end && text[pos] != ' ' && text[pos] != '\t') ++pos;
  return text.substr(begin, pos - begin);
}

int CountWords(std::string_view text, std::size_t pos, std::size_t end) {
  int count = 0;
  while (!NextWord(text, pos, end).empty()) ++count;
  return count;
}

[[noreturn]] void RaiseIncomplete() { throw EInOutError(kIncompleteFileMessage); }

// The largest text read: its lines are counted with an int.
constexpr std::size_t kMaxTextSize = INT_MAX;

[[noreturn]] void RaiseFileError(const char* action, const std::string& fileName, int error,
                                 const char* reason = nullptr) {
  throw EInOutError(std::string(action) + " file \"" + fileName + "\": " + (reason ? reason : std::strerror(error)),
                    error);
}

// A device, a pipe or a socket is never read: a pipe waits for a writer, and a device such
// as /dev/zero never ends.
void RequireRegularFile(const struct stat& status, const std::string& fileName) {
  if (S_ISREG(status.st_mode)) return;
  if (S_ISDIR(status.st_mode)) RaiseFileError("Cannot open", fileName, EISDIR);
  RaiseFileError("Cannot open", fileName, EINVAL, "Not a regular file");
}

}  // namespace

TWordContainer::TWordContainer(std::string line) : fOrigString(std::move(line)), fWords(SplitWords(fOrigString)) {}

std::vector<std::string> TWordContainer::SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  const std::size_t end = WordsEnd(line, 0, line.size());
  for (std::string_view word = NextWord(line, pos, end); !word.empty(); word = NextWord(line, pos, end))
    words.emplace_back(word);
  return words;
}

TWordReader::TWordReader(const std::string& fileName) {
  struct stat status {};
  if (::stat(fileName.c_str(), &status) != 0) RaiseFileError("Cannot open", fileName, errno);
  RequireRegularFile(status, fileName);
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) RaiseFileError("Cannot open", fileName, errno);
  std::string content;
  try {
    // Checked again on what was opened: the name may have been replaced in between.
    if (::fstat(fd, &status) != 0) RaiseFileError("Cannot read", fileName, errno);
    RequireRegularFile(status, fileName);
    content.reserve(std::min(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)), kMaxTextSize));
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        RaiseFileError("Cannot read", fileName, errno);
      }
      content.append(buffer, static_cast<std::size_t>(got));
      if (content.size() > kMaxTextSize) RaiseFileError("Cannot read", fileName, EFBIG);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  LoadText(content);
}

TWordReader TWordReader::FromText(std::string_view text) {
  TWordReader reader;
  reader.LoadText(text);
  return reader;
}

void TWordReader::LoadText(std::string_view text) {
  if (text.size() > kMaxTextSize) throw EInOutError(std::strerror(EFBIG), EFBIG);
  // A byte-order mark written by some editors is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  fText.reserve(text.size() + 1);
  std::size_t start = 0;
  do {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t lineStart = fText.size();
    if (IsValidUtf8(line))
      fText += line;  // the usual case, without a copy of the line
    else
      fText += DecodeFileLine(line);
    fWordsLeft += CountWords(fText, lineStart, WordsEnd(fText, lineStart, fText.size()));
    fText += '\n';
    ++fLineCount;
    start = last ? text.size() + 1 : end + 1;
  } while (start < text.size());  // a line end at the very end opens no further line
  EnterLine(0);
}

void TWordReader::EnterLine(std::size_t start) {
  fStart = fNext = start;
  fEnd = std::min(fText.find('\n', start), fText.size());
  fWordsEnd = WordsEnd(fText, start, fEnd);
  fItem = 0;
}

void TWordReader::NextLine() {
  ++fLine;
  EnterLine(fLine < fLineCount ? fEnd + 1 : fText.size());
}

std::string TWordReader::ReadWord() {
  for (; fLine < fLineCount; NextLine()) {
    const std::string_view word = NextWord(fText, fNext, fWordsEnd);
    if (!word.empty()) {
      ++fItem;
      --fWordsLeft;
      return std::string(word);
    }
  }
  RaiseIncomplete();
}

void TWordReader::SkipWords(std::int64_t count) {
  if (count > fWordsLeft) {
    // The file ends among them: every word is used up, as that many reads would.
    fWordsLeft = 0;
    fLine = fLineCount;
    EnterLine(fText.size());
    RaiseIncomplete();
  }
  for (; count > 0 && fLine < fLineCount; NextLine()) {
    while (count > 0 && !NextWord(fText, fNext, fWordsEnd).empty()) {
      ++fItem;
      --fWordsLeft;
      --count;
    }
    if (count == 0) break;
  }
}

void TWordReader::ConversionError(const char* expected) const {
  throw EInOutError("Error on Line " + std::to_string(fLine + 1) + " Item " + std::to_string(fItem) + "\r" + expected);
}

long double TWordReader::ReadFloat() {
  // Numbers are read with the point as decimal separator whatever the locale.
  const std::string word = ReadWord();
  long double value = 0;
  if (!TryParseFloat(word, value)) ConversionError("A floating point number was expected but not found.");
  return value;
}

std::int32_t TWordReader::ReadInteger() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TryParseFloat(word, value) || value != std::trunc(value) || value < INT32_MIN || value > INT32_MAX)
    ConversionError("An integer was expected but not found.");
  return static_cast<std::int32_t>(value);
}

std::string TWordReader::ReadLine() {
  if (fLine >= fLineCount) RaiseIncomplete();
  std::string line = fText.substr(fStart, fEnd - fStart);
  fWordsLeft -= CountWords(fText, fNext, fWordsEnd);
  NextLine();
  return line;
}

int TWordReader::CurrentLineWordCount() const noexcept {
  return fLine < fLineCount ? CountWords(fText, fStart, fWordsEnd) : 0;
}

TWordContainer TWordReader::Lines(int index) const {
  if (index < 0 || index >= fLineCount) throw std::out_of_range("TWordReader::Lines");
  if (index == fLine) return TWordContainer(fText.substr(fStart, fEnd - fStart));
  // Lines are found from the nearest known line start before them.
  if (index < fSeekLine) {
    fSeekLine = 0;
    fSeekStart = 0;
  }
  if (fLine < index && fLine > fSeekLine) {
    fSeekLine = fLine;
    fSeekStart = fStart;
  }
  for (; fSeekLine < index; ++fSeekLine) fSeekStart = fText.find('\n', fSeekStart) + 1;
  return TWordContainer(fText.substr(fSeekStart, fText.find('\n', fSeekStart) - fSeekStart));
}

}  // namespace vorten
