// VORTEN tables: the component-stream value encoding of table definitions.
//
// A table's column layout (its `Col` property) is a sequence of values, each a type byte
// followed by its payload:
//    0 end of list              1 list start
//    2 integer, 8-bit signed    3 integer, 16-bit LE       4 integer, 32-bit LE
//    5 extended, 10 bytes (80-bit x87 format, little-endian)
//    6 string, 1-byte length + 8-bit characters
//    8 false                    9 true
//   12 string, 4-byte length + 8-bit characters
//   18 wide string, 4-byte length in characters + UTF-16LE characters
//   20 UTF-8 string, 4-byte length in bytes + the bytes
//
// The writer uses the narrowest integer kind that holds a value, writes a non-empty text
// as type 6 and the empty text as type 18 with length 0. The reader accepts every integer
// kind for an integer and every string kind for a string.
//
// Text encoding: the program holds text as UTF-8; the 8-bit strings (types 6 and 12) hold
// Windows-1252 characters. On writing, a text whose characters all exist in Windows-1252
// (ASCII included) is written as type 6 in that code page (texts longer than 255 bytes as
// type 12); a text with any character outside the code page is written as a wide string
// (type 18), so no character is ever lost. A text that is not valid UTF-8 is taken as
// Windows-1252 bytes already and written unchanged. On reading, 8-bit strings are decoded
// from Windows-1252, wide strings from UTF-16LE (an unpaired surrogate becomes U+FFFD),
// and a UTF-8 string that is not valid UTF-8 is decoded as Windows-1252.
//
// Reading never looks past the end of the data: a truncated value or a value of the wrong
// kind raises EReadError ("Stream read error" or "Invalid property value").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace vorten {

/// A stream value that cannot be read: truncated data or a value of another kind.
class EReadError : public EVortenError {
public:
  using EVortenError::EVortenError;
};

inline constexpr const char* kStreamReadErrorMessage = "Stream read error";
inline constexpr const char* kInvalidPropertyValueMessage = "Invalid property value";

/// Type bytes of the value encoding.
enum class TValueType : std::uint8_t {
  Null = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  False = 8,
  True = 9,
  LString = 12,
  WString = 18,
  Utf8String = 20,
};

/// Appends values to a byte string.
class TStreamWriter {
public:
  explicit TStreamWriter(std::string& out) : fOut(out) {}

  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(std::int32_t value);
  /// 10-byte 80-bit extended value.
  void WriteFloat(long double value);
  void WriteBoolean(bool value);
  /// UTF-8 text; see the encoding rules above.
  void WriteString(std::string_view text);
  /// List start, the texts, end of list.
  void WriteStringList(const std::vector<std::string>& texts);

private:
  std::string& fOut;
};

/// Reads values from a byte string, never past its end.
class TStreamReader {
public:
  explicit TStreamReader(std::string_view data) : fData(data) {}

  /// True when the next value is the end-of-list marker (which is not consumed);
  /// EReadError at the end of the data.
  bool EndOfList() const;
  void ReadListBegin();
  void ReadListEnd();
  std::int32_t ReadInteger();
  /// An extended value. Infinities, not-a-number values and encodings that are not
  /// numbers in the 80-bit format (unnormals, pseudo-denormals) are refused.
  long double ReadFloat();
  bool ReadBoolean();
  /// Text of any string kind, as UTF-8.
  std::string ReadString();
  /// List start, texts up to the end of the list, end of list.
  std::vector<std::string> ReadStringList();

  bool AtEnd() const noexcept { return fPos >= fData.size(); }

private:
  std::uint8_t ReadByte();
  void ReadBytes(void* target, std::size_t count);
  /// A little-endian unsigned number of 1 to 4 bytes.
  std::uint32_t ReadUnsigned(std::size_t bytes);
  /// The next count bytes.
  std::string_view ReadView(std::size_t count);
  void Require(std::size_t count) const;

  std::string_view fData;
  std::size_t fPos = 0;
};

}  // namespace vorten
