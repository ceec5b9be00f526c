// VORTEN engine: fixed-width field formatting (see fields.h).
#include "engine/src/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorten::engine {
namespace {

std::string rightAlign(std::string_view body, int width) {
  if (static_cast<int>(body.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + std::string(body);
}

// Text for values that have no digits: the field shows what the value is.
std::string nonFinite(float value, int width) {
  std::string body;
  if (std::isnan(value)) body = "NaN";
  else body = value < 0 ? "-Infinity" : "Infinity";
  if (static_cast<int>(body.size()) > width && std::isinf(value)) body = value < 0 ? "-Inf" : "Inf";
  return rightAlign(body, width);
}

// Significant digits of |value| rounded to `digits` digits (written to `mantissa`, no
// point) and the decimal exponent, so that |value| ~ d.ddd x 10^exponent.
void scientificDigits(double magnitude, int digits, char* mantissa, int& exponent) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits - 1);
  const char* e = buf;
  while (e < res.ptr && *e != 'e') ++e;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') *mantissa++ = *p;
}

// Writes "E+dd" / "E-dd" at out; returns the end.
char* putExponent(char* out, int exponent) {
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  const int a = std::abs(exponent);
  if (a >= 100) *out++ = static_cast<char>('0' + a / 100);
  *out++ = static_cast<char>('0' + a / 10 % 10);
  *out++ = static_cast<char>('0' + a % 10);
  return out;
}

// The S form (d.ddd, `decimals` after the point) or the Z form (0.dddd, `decimals` digits)
// of a finite value with its exponent.
std::string exponentField(float value, int width, int decimals, bool leadingZero) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  const int digits = leadingZero ? decimals : decimals + 1;
  char mantissa[48] = {};
  int exponent = 0;
  if (value == 0) {
    std::fill(mantissa, mantissa + digits, '0');
  } else {
    scientificDigits(std::fabs(static_cast<double>(value)), digits, mantissa, exponent);
    if (leadingZero) exponent += 1;  // 0.d1d2... form
  }
  char body[64];
  char* p = body;
  if (value < 0) *p++ = '-';
  const char* m = mantissa;
  *p++ = leadingZero ? '0' : *m++;
  *p++ = '.';
  p = std::copy(m, m + decimals, p);
  p = putExponent(p, exponent);
  return rightAlign(std::string_view(body, static_cast<std::size_t>(p - body)), width);
}

}  // namespace

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' '); }

std::string fieldS(float value, int width, int decimals) { return exponentField(value, width, decimals, false); }

std::string fieldZ(float value, int width, int decimals) { return exponentField(value, width, decimals, true); }

std::string fieldF(float value, int width, int decimals) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  if (value == 0) value = 0.0f;  // a negative zero prints without its sign
  char buf[80];
  auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, decimals);
  return rightAlign(std::string(buf, res.ptr), width);
}

std::string fieldI(long value, int width, int minDigits) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  if (value < 0) digits.insert(0, "-");
  return rightAlign(digits, width);
}

namespace {

// Length in bytes of the character at pos: a well-formed UTF-8 sequence, otherwise one
// byte (text from older projects may be in a single-byte code page).
std::size_t charLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t len = 1;
  if (lead >= 0xF0) len = 4;
  else if (lead >= 0xE0) len = 3;
  else if (lead >= 0xC0) len = 2;
  for (std::size_t i = 1; i < len; ++i)
    if (pos + i >= text.size() || (static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  return len;
}

}  // namespace

std::string leftChars(std::string_view text, std::size_t count) {
  std::size_t pos = 0, chars = 0;
  while (pos < text.size() && chars < count) {
    pos += charLength(text, pos);
    ++chars;
  }
  return std::string(text.substr(0, pos));
}

std::string fieldA(std::string_view text, int width) {
  std::string out = leftChars(text, static_cast<std::size_t>(width));
  std::size_t chars = 0;
  for (std::size_t pos = 0; pos < out.size(); pos += charLength(out, pos)) ++chars;
  if (static_cast<int>(chars) < width) out.append(static_cast<std::size_t>(width) - chars, ' ');
  return out;
}

std::string trimRight(std::string_view text) {
  auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace vorten::engine
