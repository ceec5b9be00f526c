// VORTEN engine: fixed-width field formatting (see fields.h).
#include "fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vorten::engine {
namespace {

std::string rightAlign(std::string body, int width) {
  if (static_cast<int>(body.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

// Text for values that have no digits: the field shows what the value is.
std::string nonFinite(float value, int width) {
  std::string body;
  if (std::isnan(value)) body = "NaN";
  else body = value < 0 ? "-Infinity" : "Infinity";
  if (static_cast<int>(body.size()) > width && std::isinf(value)) body = value < 0 ? "-Inf" : "Inf";
  return rightAlign(body, width);
}

// Mantissa digits (without the point) and decimal exponent of |value| rounded to
// `digits` significant digits, so that |value| ~ d.ddd x 10^exponent.
void scientificDigits(double magnitude, int digits, std::string& mantissa, int& exponent) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits - 1);
  std::string text(buf, res.ptr);
  const auto e = text.find('e');
  exponent = std::atoi(text.c_str() + e + 1);
  mantissa.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') mantissa += text[i];
}

std::string exponentText(int exponent) {
  std::string out = exponent < 0 ? "E-" : "E+";
  const int a = std::abs(exponent);
  if (a < 10) out += '0';
  out += std::to_string(a);
  return out;
}

}  // namespace

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' '); }

std::string fieldS(float value, int width, int decimals) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  const bool negative = value < 0;
  std::string mantissa;
  int exponent = 0;
  if (value == 0) {
    mantissa.assign(static_cast<std::size_t>(decimals) + 1, '0');
  } else {
    scientificDigits(std::fabs(static_cast<double>(value)), decimals + 1, mantissa, exponent);
  }
  std::string body = negative ? "-" : "";
  body += mantissa[0];
  body += '.';
  body += mantissa.substr(1);
  body += exponentText(exponent);
  return rightAlign(body, width);
}

std::string fieldZ(float value, int width, int decimals) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  const bool negative = value < 0;
  std::string mantissa;
  int exponent = 0;
  if (value == 0) {
    mantissa.assign(static_cast<std::size_t>(decimals), '0');
  } else {
    scientificDigits(std::fabs(static_cast<double>(value)), decimals, mantissa, exponent);
    exponent += 1;  // 0.d1d2... form
  }
  std::string body = negative ? "-0." : "0.";
  body += mantissa;
  body += exponentText(exponent);
  return rightAlign(body, width);
}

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
