// VORTEN tables: component-stream values of table definitions.
#include "tables/ColStream.h"

#include <cfloat>
#include <cstring>

#include "base/TextEncoding.h"

namespace vorten {

// WriteFloat and ReadFloat copy the first 10 bytes of a long double, which hold the x87 value only
// with this layout.
static_assert(LDBL_MANT_DIG == 64, "extended values need the 80-bit long double of x86");

namespace {

// Only these bytes are the value; a long double is larger in memory, and the rest is padding that
// is neither written nor read.
constexpr std::size_t kExtendedSize = 10;

void AppendLE(std::string& out, std::uint32_t value, int bytes) {
  // Lowest byte first; a negative value keeps its two's-complement bytes, so -1 written in one
  // byte is 0xFF.
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

[[noreturn]] void ReadFailure() { throw EReadError(kStreamReadErrorMessage); }
[[noreturn]] void InvalidValue() { throw EReadError(kInvalidPropertyValueMessage); }

}  // namespace

// ---------------------------------------------------------------------------------------
// TStreamWriter

void TStreamWriter::WriteListBegin() { fOut += static_cast<char>(TValueType::List); }

void TStreamWriter::WriteListEnd() { fOut += static_cast<char>(TValueType::Null); }

void TStreamWriter::WriteInteger(std::int32_t value) {
  // Example: 100 takes Int8 (2 bytes in all), 200 takes Int16 (3 bytes) and 40000 takes Int32 (5
  // bytes).
  if (value >= -128 && value <= 127) {
    fOut += static_cast<char>(TValueType::Int8);
    AppendLE(fOut, static_cast<std::uint32_t>(value), 1);
  } else if (value >= -32768 && value <= 32767) {
    fOut += static_cast<char>(TValueType::Int16);
    AppendLE(fOut, static_cast<std::uint32_t>(value), 2);
  } else {
    fOut += static_cast<char>(TValueType::Int32);
    AppendLE(fOut, static_cast<std::uint32_t>(value), 4);
  }
}

void TStreamWriter::WriteFloat(long double value) {
  // Zeroed so that no unset byte can reach the stream.
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &value, sizeof value);
  fOut += static_cast<char>(TValueType::Extended);
  fOut.append(reinterpret_cast<const char*>(bytes), kExtendedSize);
}

void TStreamWriter::WriteBoolean(bool value) {
  fOut += static_cast<char>(value ? TValueType::True : TValueType::False);
}

void TStreamWriter::WriteString(std::string_view text) {
  if (text.empty()) {
    fOut += static_cast<char>(TValueType::WString);
    AppendLE(fOut, 0, 4);
    return;
  }
  std::string bytes;
  const bool valid = IsValidUtf8(text);
  // Text that is not valid UTF-8 is written byte for byte; valid text takes the 8-bit form only
  // when Utf8ToWindows1252 returns true, and the wide form otherwise.
  if (!valid || Utf8ToWindows1252(text, bytes)) {
    if (!valid) bytes.assign(text);
    // A length that does not fit the 1-byte field switches to the 4-byte form.
    if (bytes.size() <= 255) {
      fOut += static_cast<char>(TValueType::String);
      AppendLE(fOut, static_cast<std::uint32_t>(bytes.size()), 1);
    } else {
      fOut += static_cast<char>(TValueType::LString);
      AppendLE(fOut, static_cast<std::uint32_t>(bytes.size()), 4);
    }
    fOut += bytes;
    return;
  }
  // Characters outside the code page: UTF-16LE.
  std::u16string units;
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t code = NextCodePoint(text, i);
    // Code points above the basic plane become surrogate pairs: U+1F600 minus 0x10000 is 0xF600,
    // giving 0xD83D followed by 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (code >> 10));
      units += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      units += static_cast<char16_t>(code);
    }
  }
  fOut += static_cast<char>(TValueType::WString);
  // The length counts UTF-16 units, so a surrogate pair counts as two.
  AppendLE(fOut, static_cast<std::uint32_t>(units.size()), 4);
  for (char16_t u : units) AppendLE(fOut, u, 2);
}

void TStreamWriter::WriteStringList(const std::vector<std::string>& texts) {
  WriteListBegin();
  for (const auto& text : texts) WriteString(text);
  WriteListEnd();
}

// ---------------------------------------------------------------------------------------
// TStreamReader

void TStreamReader::Require(std::size_t count) const {
  // Written as a subtraction so that a huge count cannot overflow; fPos never exceeds the data
  // size.
  if (count > fData.size() - fPos) ReadFailure();
}

std::uint8_t TStreamReader::ReadByte() {
  Require(1);
  return static_cast<std::uint8_t>(fData[fPos++]);
}

// ReadView does the bounds check and advances the position.
void TStreamReader::ReadBytes(void* target, std::size_t count) { std::memcpy(target, ReadView(count).data(), count); }

std::uint32_t TStreamReader::ReadUnsigned(std::size_t bytes) {
  // Bytes that are not read stay zero, so a 1- or 2-byte read yields just the value of those
  // bytes.
  unsigned char b[4] = {};
  ReadBytes(b, bytes);
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::string_view TStreamReader::ReadView(std::size_t count) {
  Require(count);
  const std::string_view bytes = fData.substr(fPos, count);
  fPos += count;
  return bytes;
}

bool TStreamReader::EndOfList() const {
  Require(1);
  // Peeks without consuming, so the caller still reads the marker itself through ReadListEnd.
  return static_cast<TValueType>(static_cast<std::uint8_t>(fData[fPos])) == TValueType::Null;
}

void TStreamReader::ReadListBegin() {
  if (static_cast<TValueType>(ReadByte()) != TValueType::List) InvalidValue();
}

void TStreamReader::ReadListEnd() {
  if (static_cast<TValueType>(ReadByte()) != TValueType::Null) InvalidValue();
}

std::int32_t TStreamReader::ReadInteger() {
  switch (static_cast<TValueType>(ReadByte())) {
    case TValueType::Int8:
      // The narrow signed casts sign-extend: byte 0xFF reads as -1, and 0x8000 in two bytes reads
      // as -32768.
      return static_cast<std::int8_t>(static_cast<std::uint8_t>(ReadUnsigned(1)));
    case TValueType::Int16:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadUnsigned(2)));
    case TValueType::Int32:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadUnsigned(4)));
    default:
      InvalidValue();
  }
}

long double TStreamReader::ReadFloat() {
  if (static_cast<TValueType>(ReadByte()) != TValueType::Extended) InvalidValue();
  unsigned char bytes[sizeof(long double)] = {};
  ReadBytes(bytes, kExtendedSize);
  // Bytes 8 and 9 hold the sign and the 15-bit exponent, with the sign masked off here; the top
  // bit of byte 7 is the explicit integer bit.
  const unsigned exponent = (unsigned{bytes[8]} | (unsigned{bytes[9]} << 8u)) & 0x7FFFu;
  const bool integerBit = (bytes[7] & 0x80u) != 0;
  // Infinity and not-a-number; unnormals (no integer bit with a non-zero exponent) and
  // pseudo-denormals (integer bit with a zero exponent) are not numbers either.
  if (exponent == 0x7FFF || (exponent != 0) != integerBit) InvalidValue();
  long double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

bool TStreamReader::ReadBoolean() {
  switch (static_cast<TValueType>(ReadByte())) {
    case TValueType::False:
      return false;
    case TValueType::True:
      return true;
    default:
      InvalidValue();
  }
}

std::string TStreamReader::ReadString() {
  switch (static_cast<TValueType>(ReadByte())) {
    case TValueType::String:
      return Windows1252ToUtf8(ReadView(ReadUnsigned(1)));
    case TValueType::LString:
      return Windows1252ToUtf8(ReadView(ReadUnsigned(4)));
    case TValueType::Utf8String:
      return DecodeFileLine(ReadView(ReadUnsigned(4)));
    case TValueType::WString: {
      const std::size_t length = ReadUnsigned(4);
      // Checks that 2 × length bytes remain before reading any unit; dividing instead of
      // multiplying keeps the test from overflowing.
      if (length > (fData.size() - fPos) / 2) ReadFailure();
      std::string out;
      out.reserve(length);
      std::size_t k = 0;
      // Units are read relative to fPos without moving it; the position advances once, past all
      // units, after the loop.
      auto unitAt = [this](std::size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(fData.data() + fPos + 2 * index);
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
      };
      while (k < length) {
        std::uint32_t u = unitAt(k++);
        // A high surrogate followed by a low one makes one code point: 0xD83D then 0xDE00 give
        // U+1F600. A high surrogate at the end, or before anything else, falls through to U+FFFD.
        if (u >= 0xD800 && u <= 0xDBFF && k < length) {
          const std::uint32_t low = unitAt(k);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            ++k;
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
            continue;
          }
        }
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        AppendUtf8(out, u);
      }
      fPos += 2 * length;
      return out;
    }
    default:
      InvalidValue();
  }
}

std::vector<std::string> TStreamReader::ReadStringList() {
  std::vector<std::string> texts;
  ReadListBegin();
  while (!EndOfList()) texts.push_back(ReadString());
  ReadListEnd();
  return texts;
}

}  // namespace vorten
