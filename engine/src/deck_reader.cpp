// VORTEN engine: input deck reader (see deck_reader.h).
#include "engine/src/deck_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <limits>

namespace vorten::engine {
namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A real as the deck writes it: optional sign, digits with an optional point (or a point
// and digits), optional exponent E or D (either case) with optional sign and digits.
bool isRealSyntax(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

// Position of the leading significant digit of a well-formed real relative to the
// point (1 for 1.5, 0 for 0.5, -2 for 0.005) plus its exponent: > 0 means |value| >= 1.
long decimalMagnitude(std::string_view s) {
  std::size_t i = (s.front() == '+' || s.front() == '-') ? 1 : 0;
  long position = 0;
  bool seenPoint = false, seenSignificant = false;
  for (; i < s.size() && (isDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') { seenPoint = true; continue; }
    if (!seenSignificant && s[i] == '0') { if (seenPoint) --position; continue; }
    if (!seenSignificant) { seenSignificant = true; if (!seenPoint) position = 1; continue; }
    if (!seenPoint) ++position;
  }
  if (!seenSignificant) return std::numeric_limits<long>::min();
  long exponent = 0;
  if (i < s.size()) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  return position + exponent;
}

}  // namespace

bool DeckReader::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
  openText(text);
  return true;
}

void DeckReader::openText(std::string_view text) {
  lines_.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view ln = text.substr(start, end - start);
    if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
    lines_.emplace_back(ln);
    start = end + 1;
  }
  line_ = -1;
  col_ = 0;
  item_ = 0;
}

void DeckReader::beginRecord() {
  ++line_;
  col_ = 0;
  item_ = 0;
}

std::string DeckReader::readText() {
  if (line_ < 0) beginRecord();
  if (line_ >= static_cast<int>(lines_.size()))
    throw DeckError("THE INPUT DECK IS EMPTY: THE TITLE LINE IS MISSING");
  const std::string text = lines_[static_cast<std::size_t>(line_)];
  col_ = text.size();
  return text;
}

std::string_view DeckReader::nextToken(const char* what) {
  if (line_ < 0) beginRecord();
  for (;;) {
    if (line_ >= static_cast<int>(lines_.size())) {
      throw DeckError("THE INPUT DECK ENDS EARLY AFTER LINE " + std::to_string(lines_.size()) + ": THE " +
                      what + " IS MISSING");
    }
    const std::string& ln = lines_[static_cast<std::size_t>(line_)];
    while (col_ < ln.size() && isSeparator(ln[col_])) ++col_;
    if (col_ < ln.size()) {
      const std::size_t start = col_;
      while (col_ < ln.size() && !isSeparator(ln[col_])) ++col_;
      ++item_;
      lastLine_ = line_ + 1;
      lastItem_ = item_;
      return std::string_view(ln).substr(start, col_ - start);
    }
    ++line_;  // the record runs on into the next line
    col_ = 0;
    item_ = 0;
  }
}

void DeckReader::failAtLast(const std::string& complaint) const {
  throw DeckError("INPUT DECK LINE " + std::to_string(lastLine_) + ", VALUE " + std::to_string(lastItem_) + ": " +
                  complaint);
}

int DeckReader::readInt(const char* what) {
  std::string_view tok = nextToken(what);
  std::string_view digits = tok;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || (digits.front() != '-' && !isDigit(digits.front())) || res.ptr != digits.data() + digits.size()) {
    failAtLast(std::string("AN INTEGER IS EXPECTED FOR THE ") + what);
  }
  if (res.ec == std::errc::result_out_of_range) failAtLast(std::string("THE ") + what + " IS OUT OF RANGE");
  return value;
}

float DeckReader::readReal(const char* what) {
  std::string_view tok = nextToken(what);
  if (!isRealSyntax(tok)) failAtLast(std::string("A NUMBER IS EXPECTED FOR THE ") + what);
  std::string text(tok.front() == '+' ? tok.substr(1) : tok);
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'E';
  float value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Below the smallest single-precision number: zero; above the largest: an error.
    if (decimalMagnitude(text) > 0) failAtLast(std::string("THE ") + what + " IS TOO LARGE");
    value = text.front() == '-' ? -0.0f : 0.0f;
  }
  return value;
}

}  // namespace vorten::engine
