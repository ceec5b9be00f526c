// VORTEN base: text encodings of files read by the program.
//
// Text is held as UTF-8 everywhere. Files made by the program are UTF-8; files made by
// the Windows program are in the Windows-1252 code page. A reader decides line by line:
// a line that is valid UTF-8 is taken as it is, any other line is decoded as Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorten {

/// What NextCodePoint gives for a byte that does not begin a well-formed UTF-8 sequence.
inline constexpr std::uint32_t kNotUtf8 = 0xFFFFFFFF;

/// The one UTF-8 decoder: the code point of the well-formed sequence at text[i] (i <
/// size), i moved past it. A byte that does not begin one (a stray continuation byte, a
/// truncated sequence, an overlong form, a surrogate, beyond U+10FFFF) gives kNotUtf8,
/// and i moves past that byte alone.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i);

/// True when text is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Windows-1252 bytes as UTF-8. The five bytes that the code page leaves undefined
/// (81, 8D, 8F, 90, 9D hex) become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view text);

/// UTF-8 text as Windows-1252 bytes; false (and out unspecified) when a character has no
/// Windows-1252 code or the text is not valid UTF-8.
bool Utf8ToWindows1252(std::string_view text, std::string& out);

/// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, std::uint32_t code);

/// A line of a file as UTF-8: unchanged when valid UTF-8, else decoded as Windows-1252.
std::string DecodeFileLine(std::string_view line);

}  // namespace vorten
