// VORTEN base: the UTF-8 decoder and Windows-1252 conversion.
#include "base/TextEncoding.h"

namespace vorten {

namespace {

// Code points of the bytes 80..9F hex; the rest of the upper half maps to itself.
constexpr char16_t kUpperControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

// Reads the lead byte to get the sequence length and its payload bits, then adds six bits from
// each continuation byte. Lead bytes C0, C1 and F5..FF leave length 0, so they are rejected.
// Example: C3 A9 has length 2, and the code is (0x03 << 6) | 0x29 = 0xE9.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char c = s[i];
  std::size_t length = 0;  // 0: a stray continuation byte, a C0/C1 lead (overlong), F5..FF
  std::uint32_t code = c;
  if (c < 0x80) {
    length = 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    code = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    code = c & 0x0Fu;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    code = c & 0x07u;
  }
  // Checking the remaining size first keeps a truncated sequence at the end of text from reading
  // past it.
  bool ok = length > 0 && text.size() - i >= length;
  for (std::size_t k = 1; ok && k < length; ++k) {
    ok = (s[i + k] & 0xC0u) == 0x80u;
    code = (code << 6) | (s[i + k] & 0x3Fu);
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
  if (length == 3) ok = ok && code >= 0x800 && (code < 0xD800 || code > 0xDFFF);
  if (length == 4) ok = ok && code >= 0x10000 && code <= 0x10FFFF;
  // On failure only one byte is skipped, so the caller resumes at the next byte, which may begin a
  // valid sequence.
  i += ok ? length : 1;
  return ok ? code : kNotUtf8;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // plain ASCII needs no decoding
      ++i;
    } else if (NextCodePoint(text, i) == kNotUtf8) {
      return false;
    }
  }
  return true;
}

// Picks the form by magnitude and puts the high bits in the lead byte. Example: 0xE9 gives C3
// (0xC0 | 3) and A9 (0x80 | 0x29).
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Code points below 80 and from A0 to FF are written as the same byte; every other code is looked
// up in the table. kNotUtf8 matches no entry, so invalid UTF-8 returns false, leaving out partly
// filled.
bool Utf8ToWindows1252(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::uint32_t code = NextCodePoint(text, i);
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
      out += static_cast<char>(code);
      continue;
    }
    int byte = -1;
    for (int k = 0; k < 32; ++k)
      if (kUpperControls[k] == code) byte = 0x80 + k;
    if (byte < 0) return false;  // no code in the code page, or not UTF-8
    out += static_cast<char>(byte);
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // Bytes from 80 up need more than one UTF-8 byte, so this reserved size is only a starting
  // estimate.
  out.reserve(text.size() + text.size() / 2);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Only bytes 80..9F go through the table, and every other byte is its own code point, so this
    // conversion cannot fail.
    if (c >= 0x80 && c <= 0x9F)
      AppendUtf8(out, kUpperControls[c - 0x80]);
    else
      AppendUtf8(out, c);
  }
  return out;
}

// A Windows-1252 line whose upper bytes happen to form valid UTF-8 is taken as UTF-8. A pure ASCII
// line comes back unchanged by either path.
std::string DecodeFileLine(std::string_view line) {
  if (IsValidUtf8(line)) return std::string(line);
  return Windows1252ToUtf8(line);
}

}  // namespace vorten
