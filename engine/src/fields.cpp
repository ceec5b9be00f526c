// VORTEN engine: fixed-width field formatting (see fields.h).
#include "engine/src/fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vorten::engine {
namespace {

// The widest field made on the stack; a wider one is added to the line in two steps.
constexpr std::size_t kFieldRoom = 64;

// Appends body right-aligned in a field of width characters (asterisks when it does not fit).
void appendRightAligned(std::string& out, std::string_view body, int width) {
  if (static_cast<int>(body.size()) > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  // The field is made whole and added to the line in one step.
  char field[kFieldRoom];
  const std::size_t blanks = static_cast<std::size_t>(width) - body.size();
  if (static_cast<std::size_t>(width) > sizeof field) {
    out.append(blanks, ' ');
    out += body;
    return;
  }
  for (std::size_t i = 0; i < blanks; ++i) field[i] = ' ';
  std::memcpy(field + blanks, body.data(), body.size());
  out.append(field, static_cast<std::size_t>(width));
}

std::string rightAlign(std::string_view body, int width) {
  std::string out;
  appendRightAligned(out, body, width);
  return out;
}

// Text for values that have no digits: the field shows what the value is.
void appendNonFinite(std::string& out, float value, int width) {
  std::string_view body;
  if (std::isnan(value))
    body = "NaN";
  else
    body = value < 0 ? "-Infinity" : "Infinity";
  if (static_cast<int>(body.size()) > width && std::isinf(value)) body = value < 0 ? "-Inf" : "Inf";
  appendRightAligned(out, body, width);
}

// Powers of ten held exactly: in double precision up to 10^22 (5^22 < 2^53), in
// extended precision up to 10^27 (5^27 < 2^64).
template <typename Real, std::size_t Largest>
constexpr std::array<Real, Largest + 1> powersOfTen() {
  std::array<Real, Largest + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k <= Largest; ++k) p[k] = p[k - 1] * 10;
  return p;
}
constexpr int kExactDoublePowers = 22;
constexpr int kExactPowers = 27;
constexpr auto kDoublePowersOfTen = powersOfTen<double, kExactDoublePowers>();
constexpr auto kPowersOfTen = powersOfTen<long double, kExactPowers>();

template <typename Real>
Real powerOfTen(int k) {
  if constexpr (std::is_same_v<Real, double>)
    return kDoublePowersOfTen[static_cast<std::size_t>(k)];
  else
    return kPowersOfTen[static_cast<std::size_t>(k)];
}

// A positive value that came from a float: at most 24 significant bits.
bool isSinglePrecision(double magnitude) { return static_cast<double>(static_cast<float>(magnitude)) == magnitude; }

// magnitude x 10^k, rounded once (the power is exact). False when 10^|k| is beyond the
// exact powers of the type. exact: the product itself is exact (no rounding at all), as it
// is for a single-precision magnitude and 0 <= k <= 12 in double (24 bits and those of 5^12
// fit 53 bits) or 0 <= k <= 17 in extended precision (64 bits).
template <typename Real>
bool scaleByPowerOfTen(double magnitude, int k, Real& scaled, bool& exact) {
  constexpr int largest = std::is_same_v<Real, double> ? kExactDoublePowers : kExactPowers;
  constexpr int largestExact = std::is_same_v<Real, double> ? 12 : 17;
  if (k > largest || k < -largest) return false;
  scaled =
      k >= 0 ? static_cast<Real>(magnitude) * powerOfTen<Real>(k) : static_cast<Real>(magnitude) / powerOfTen<Real>(-k);
  exact = k >= 0 && k <= largestExact && isSinglePrecision(magnitude);
  return true;
}

// The nearest whole number to a positive scaled (below 2^63). When scaled is exact, that
// is decided here, an exact tie going to the even neighbour as the correctly rounded
// conversion does. Otherwise scaled is off the exact product by one rounding; for the
// sizes handled here (below 10^6 in double, 10^9 in extended precision) that is less than
// 10^-9 of a unit, so a fraction within 10^-7 of one half is left to the exact conversion.
template <typename Real>
bool roundCertain(Real scaled, bool exact, std::uint64_t& rounded) {
  const auto whole = static_cast<std::uint64_t>(scaled);  // truncation is the floor here
  const Real fraction = scaled - static_cast<Real>(whole);
  if (exact) {
    rounded = whole + ((fraction > Real(0.5) || (fraction == Real(0.5) && (whole & 1) != 0)) ? 1 : 0);
    return true;
  }
  if (std::fabs(fraction - Real(0.5)) < Real(1e-7)) return false;
  rounded = whole + (fraction > Real(0.5) ? 1 : 0);
  return true;
}

// The two digits of 0 to 99.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the `count` low decimal digits of n at out (leading zeros kept), two at a time.
void putDigits(char* out, std::uint64_t n, int count) {
  int i = count;
  for (; i >= 2; i -= 2) {
    const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
    out[i - 2] = kDigitPairs[pair];
    out[i - 1] = kDigitPairs[pair + 1];
    n /= 100;
  }
  if (i == 1) out[0] = static_cast<char>('0' + n % 10);
}

// floor(log10(magnitude)) or one less, from the binary exponent of a positive normal
// double: 2^(e-1) <= magnitude < 2^e gives floor((e - 1) log10 2) (78913 / 2^18 is log10 2
// to the precision needed for these exponents).
int decimalExponentEstimate(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
  return ((binaryExponent - 1) * 78913) >> 18;
}

// The digits of scientificDigits in double (up to six digits) or extended precision (up
// to nine), for values within the exact powers. False (nothing decided) when the value
// lies too near a rounding tie or a power of ten to be sure; the exact conversion then
// decides.
template <typename Real>
bool fastScientificDigits(double magnitude, int digits, char* mantissa, int& exponent) {
  int decimalExponent = decimalExponentEstimate(magnitude);
  for (int attempt = 0; attempt < 3; ++attempt) {
    Real scaled = 0;
    bool exact = false;
    if (!scaleByPowerOfTen(magnitude, digits - 1 - decimalExponent, scaled, exact)) return false;
    if (scaled >= powerOfTen<Real>(digits)) {
      ++decimalExponent;
      continue;
    }
    if (scaled < powerOfTen<Real>(digits - 1)) {
      --decimalExponent;
      continue;
    }
    std::uint64_t rounded = 0;
    if (!roundCertain(scaled, exact, rounded)) return false;
    if (rounded == static_cast<std::uint64_t>(powerOfTen<Real>(digits))) {  // 9.9996 -> 1.000E+01
      rounded /= 10;
      ++decimalExponent;
    }
    putDigits(mantissa, rounded, digits);
    exponent = decimalExponent;
    return true;
  }
  return false;
}

bool fastScientificDigits(double magnitude, int digits, char* mantissa, int& exponent) {
  constexpr int kMaxDoubleDigits = 6;
  constexpr int kMaxFastDigits = 9;
  if (digits < 1 || digits > kMaxFastDigits) return false;
  if (digits <= kMaxDoubleDigits && fastScientificDigits<double>(magnitude, digits, mantissa, exponent)) return true;
  return fastScientificDigits<long double>(magnitude, digits, mantissa, exponent);
}

// Significant digits of |value| rounded to `digits` digits (written to `mantissa`, no
// point) and the decimal exponent, so that |value| ~ d.ddd x 10^exponent. The digits are
// those of the correctly rounded conversion (ties to even on the exact binary value).
void scientificDigits(double magnitude, int digits, char* mantissa, int& exponent) {
  if (fastScientificDigits(magnitude, digits, mantissa, exponent)) return;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, digits - 1);
  const char* e = buf;
  while (e < res.ptr && *e != 'e') ++e;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') *mantissa++ = *p;
}

// Fixed-point text of a finite value with `decimals` decimals in extended precision, as
// the correctly rounded conversion writes it (a minus sign for every negative value, also
// one that rounds to zero). False when the rounding is not certain or the value too
// large; the exact conversion then writes it.
bool fastFixed(double value, int decimals, char* out, char*& end) {
  constexpr long double kLargestWhole = 9.0e15L;
  const double magnitude = std::fabs(value);
  long double scaled = 0;
  bool exact = false;
  if (decimals < 0 || decimals > 15 || !scaleByPowerOfTen<long double>(magnitude, decimals, scaled, exact) ||
      scaled >= kLargestWhole)
    return false;
  std::uint64_t rounded = 0;
  if (!roundCertain(scaled, exact, rounded)) return false;
  char digits[24];
  int count = 0;
  for (std::uint64_t n = rounded; n > 0 || count <= decimals; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  for (int i = count - 1; i >= decimals; --i) *p++ = digits[i];
  if (decimals > 0) {
    *p++ = '.';
    for (int i = decimals - 1; i >= 0; --i) *p++ = digits[i];
  }
  end = p;
  return true;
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
void appendExponentField(std::string& out, float value, int width, int decimals, bool leadingZero) {
  if (!std::isfinite(value)) return appendNonFinite(out, value, width);
  const int digits = leadingZero ? decimals : decimals + 1;
  char mantissa[48];
  int exponent = 0;
  if (digits < 1 || digits > static_cast<int>(sizeof mantissa)) return appendRightAligned(out, "", -1);
  if (value == 0) {
    std::fill(mantissa, mantissa + digits, '0');
  } else {
    scientificDigits(std::fabs(static_cast<double>(value)), digits, mantissa, exponent);
    if (leadingZero) exponent += 1;  // 0.d1d2... form
  }
  // sign, d or 0, point, decimals, E, exponent sign, two or three exponent digits
  const int length = (value < 0 ? 1 : 0) + 2 + decimals + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  if (length > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  // The field is made whole, right-aligned, and added to the line in one step.
  char field[kFieldRoom + 64];
  char* p = field;
  if (static_cast<std::size_t>(width) <= kFieldRoom)
    for (int i = length; i < width; ++i) *p++ = ' ';
  else
    out.append(static_cast<std::size_t>(width - length), ' ');
  if (value < 0) *p++ = '-';
  const char* m = mantissa;
  *p++ = leadingZero ? '0' : *m++;
  *p++ = '.';
  p = std::copy(m, m + decimals, p);
  p = putExponent(p, exponent);
  out.append(field, static_cast<std::size_t>(p - field));
}

void appendFixedField(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return appendNonFinite(out, value, width);
  if (value == 0) value = 0.0f;  // a negative zero prints without its sign
  char buf[80];
  char* end = nullptr;
  if (!fastFixed(static_cast<double>(value), decimals, buf, end))
    end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, decimals).ptr;
  appendRightAligned(out, std::string_view(buf, static_cast<std::size_t>(end - buf)), width);
}

}  // namespace

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count > 0 ? count : 0), ' '); }

std::string fieldS(float value, int width, int decimals) {
  std::string out;
  appendExponentField(out, value, width, decimals, false);
  return out;
}

std::string fieldZ(float value, int width, int decimals) {
  std::string out;
  appendExponentField(out, value, width, decimals, true);
  return out;
}

std::string fieldF(float value, int width, int decimals) {
  std::string out;
  appendFixedField(out, value, width, decimals);
  return out;
}

FieldLine& FieldLine::blanks(int count) {
  if (count > 0) text_.append(static_cast<std::size_t>(count), ' ');
  return *this;
}

FieldLine& FieldLine::S(float value, int width, int decimals) {
  appendExponentField(text_, value, width, decimals, false);
  return *this;
}

FieldLine& FieldLine::F(float value, int width, int decimals) {
  appendFixedField(text_, value, width, decimals);
  return *this;
}

std::string fieldI(long value, int width, int minDigits) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string body = value < 0 ? "-" : "";
  if (static_cast<int>(digits.size()) < minDigits)
    body.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
  body += digits;
  return rightAlign(body, width);
}

namespace {

// Length in bytes of the character at pos: a well-formed UTF-8 sequence, otherwise one
// byte (text from older projects may be in a single-byte code page).
std::size_t charLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t len = 1;
  if (lead >= 0xF0)
    len = 4;
  else if (lead >= 0xE0)
    len = 3;
  else if (lead >= 0xC0)
    len = 2;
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
