// VORTEN project layer: word reader.
#include "base/WordReader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/TextEncoding.h"

namespace vorten {

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void RaiseIncomplete() { throw EInOutError(kIncompleteFileMessage); }

}  // namespace

TWordContainer::TWordContainer(std::string line)
    : fOrigString(std::move(line)), fWords(SplitWords(fOrigString)) {}

std::vector<std::string> TWordContainer::SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string_view rest = Trim(line);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(" \t");
    words.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : TrimLeft(rest.substr(end));
  }
  return words;
}

TWordReader::TWordReader(const std::string& fileName) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) {
    const int error = errno;
    throw EInOutError("Cannot open file \"" + fileName + "\": " + std::strerror(error), error);
  }
  std::string content;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, got);
  if (std::ferror(file.get())) {
    const int error = errno;
    throw EInOutError("Cannot read file \"" + fileName + "\": " + std::strerror(error), error);
  }
  file.reset();
  LoadText(content);
}

TWordReader TWordReader::FromText(std::string_view text) {
  TWordReader reader;
  reader.LoadText(text);
  return reader;
}

void TWordReader::LoadText(std::string_view text) {
  // A byte-order mark written by some editors is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t start = 0;
  do {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fLines.emplace_back(DecodeFileLine(line));
    start = last ? text.size() + 1 : end + 1;
  } while (start < text.size());  // a line end at the very end opens no further line
}

std::string TWordReader::ReadWord() {
  while (fLine < LineCount() && fItem >= fLines[static_cast<std::size_t>(fLine)].Count()) {
    ++fLine;
    fItem = 0;
  }
  if (fLine >= LineCount()) RaiseIncomplete();
  return fLines[static_cast<std::size_t>(fLine)][fItem++];
}

void TWordReader::ConversionError(const char* expected) const {
  throw EInOutError("Error on Line " + std::to_string(fLine + 1) + " Item " +
                    std::to_string(fItem) + "\r" + expected);
}

long double TWordReader::ReadFloat() {
  // Numbers are read with the point as decimal separator whatever the locale.
  const std::string word = ReadWord();
  long double value = 0;
  if (!TryParseFloat(word, value))
    ConversionError("A floating point number was expected but not found.");
  return value;
}

std::int32_t TWordReader::ReadInteger() {
  const std::string word = ReadWord();
  long double value = 0;
  if (!TryParseFloat(word, value) || value != std::trunc(value) || value < INT32_MIN ||
      value > INT32_MAX)
    ConversionError("An integer was expected but not found.");
  return static_cast<std::int32_t>(value);
}

std::string TWordReader::ReadLine() {
  if (fLine >= LineCount()) RaiseIncomplete();
  std::string line = fLines[static_cast<std::size_t>(fLine)].OrigString();
  ++fLine;
  fItem = 0;
  return line;
}

int TWordReader::CurrentLineWordCount() const noexcept {
  return fLine < LineCount() ? fLines[static_cast<std::size_t>(fLine)].Count() : 0;
}

}  // namespace vorten
