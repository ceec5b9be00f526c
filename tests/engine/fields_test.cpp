// Fixed-width fields of the report and plot-data file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/src/fields.h"

using namespace vorten::engine;

// fieldS writes d + 1 significant digits with one before the point. fieldZ writes d digits after
// "0." with the exponent one higher. For 123.4 at width 10 and 3 decimals these are " 1.234E+02"
// and " 0.123E+03". Negative zero prints unsigned.
TEST(Fields, ScientificAndZeroLeadForms) {
  struct Case {
    float value;
    int w, d;
    const char* s;
    const char* z;
  };
  const Case cases[] = {
      {123.4f, 10, 3, " 1.234E+02", " 0.123E+03"},     {0.5f, 10, 3, " 5.000E-01", " 0.500E+00"},
      {-0.5f, 10, 3, "-5.000E-01", "-0.500E+00"},      {0.0f, 10, 3, " 0.000E+00", " 0.000E+00"},
      {-0.0f, 10, 3, " 0.000E+00", " 0.000E+00"},      {123.4f, 16, 4, "      1.2340E+02", "      0.1234E+03"},
      {9.99996f, 10, 3, " 1.000E+01", " 0.100E+02"},  // rounding carries into the exponent
      {1e-20f, 12, 4, "  1.0000E-20", "  0.1000E-19"}, {-3.4e38f, 12, 4, " -3.4000E+38", " -0.3400E+39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fieldS(c.value, c.w, c.d), c.s) << c.value;
    EXPECT_EQ(fieldZ(c.value, c.w, c.d), c.z) << c.value;
  }
  // With two digits, -89.99 rounds to 90: "-0.90E+02" fills the 9 columns exactly.
  EXPECT_EQ(fieldZ(-89.99f, 9, 2), "-0.90E+02");
  // "-1.000E+00" needs 10 columns; a field too narrow is filled with asterisks.
  EXPECT_EQ(fieldS(-1.0f, 9, 3), "*********");  // does not fit
}

TEST(Fields, FixedIntegerAndText) {
  // Right-aligned with d decimals. 123456.0 needs 8 columns at one decimal, more than 6, so it
  // turns into asterisks.
  EXPECT_EQ(fieldF(-125.0f, 10, 3), "  -125.000");
  EXPECT_EQ(fieldF(-0.0f, 6, 1), "   0.0");
  EXPECT_EQ(fieldF(117.5f, 6, 1), " 117.5");
  EXPECT_EQ(fieldF(0.25f, 6, 1), "   0.2");  // an exact tie rounds to even
  EXPECT_EQ(fieldF(123456.0f, 6, 1), "******");
  // With a third argument of 2, 7 is shown as "07".
  EXPECT_EQ(fieldI(7, 2, 2), "07");
  EXPECT_EQ(fieldI(2026, 4), "2026");
  EXPECT_EQ(fieldI(12345, 4), "****");
  EXPECT_EQ(fieldI(-42, 5), "  -42");
  EXPECT_EQ(fieldA("abc", 5), "abc  ");
  EXPECT_EQ(fieldA("abcdef", 4), "abcd");
  // Widths count UTF-8 characters, not bytes: "été" is 5 bytes but 3 characters, so width 4 adds
  // one blank.
  EXPECT_EQ(fieldA("\xC3\xA9t\xC3\xA9", 4), "\xC3\xA9t\xC3\xA9 ");  // padded by characters
  EXPECT_EQ(leftChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(trimRight("path   "), "path");
}

TEST(Fields, ValuesWithoutDigitsStayInTheirField) {
  // Values with no digits are still right-aligned in the requested width.
  EXPECT_EQ(fieldS(std::numeric_limits<float>::quiet_NaN(), 10, 3), "       NaN");
  EXPECT_EQ(fieldS(std::numeric_limits<float>::infinity(), 10, 3), "  Infinity");
  EXPECT_EQ(fieldF(-std::numeric_limits<float>::infinity(), 6, 1), "  -Inf");
}

namespace {

// What the fields must show, from the C library's correctly rounded conversion (the
// fields' own conversion takes shortcuts and must agree with it digit for digit).
std::string expectedExponentField(float value, int width, int decimals, bool zeroLead) {
  const int digits = zeroLead ? decimals : decimals + 1;
  char text[64];
  // fieldS needs d + 1 significant digits and fieldZ d, so "%.*e" with digits - 1 decimals yields
  // the correctly rounded significand. Zero is passed as +0 so that -0 prints without a sign.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value == 0 ? 0.0f : value));
  std::string s = text;
  const std::size_t e = s.find('e');
  int exponent = std::stoi(s.substr(e + 1));
  std::string mantissa;
  // Keeps only the digits, dropping the sign and the point.
  for (char c : s.substr(0, e))
    if (c >= '0' && c <= '9') mantissa += c;
  std::string body = std::signbit(value) && value != 0 ? "-" : "";
  if (zeroLead) {
    body += "0." + mantissa;
    // Moving the point one place left raises the exponent by one, e.g. 1.23e+02 becomes 0.123E+03.
    // Zero keeps E+00.
    if (value != 0) ++exponent;
  } else {
    body += mantissa.substr(0, 1) + "." + mantissa.substr(1);
  }
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  body += tail;
  // Same overflow rule as the fields: too long means all asterisks, otherwise right-aligned.
  return static_cast<int>(body.size()) > width ? std::string(static_cast<std::size_t>(width), '*')
                                               : std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

std::string expectedFixedField(float value, int width, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value == 0 ? 0.0f : value));
  const std::string body = text;
  return static_cast<int>(body.size()) > width ? std::string(static_cast<std::size_t>(width), '*')
                                               : std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

}  // namespace

// Every finite single-precision value kind: random bit patterns over the whole range,
// values of the sizes a pile analysis prints, and values on or next to rounding ties and
// powers of ten, in every width and precision the report and plot data use.
TEST(Fields, DigitsAgreeWithTheCorrectlyRoundedConversion) {
  // A fixed seed makes the value set, and any failure, reproducible.
  std::mt19937 random(20261213);
  std::vector<float> values;
  for (int i = 0; i < 60000; ++i) {
    // Random bit patterns cover every exponent, subnormals included. Patterns with all exponent
    // bits set are not finite and are dropped.
    const auto bits = static_cast<std::uint32_t>(random());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  std::uniform_real_distribution<float> typical(-2e6f, 2e6f);
  std::uniform_real_distribution<float> small(-1.0f, 1.0f);
  for (int i = 0; i < 30000; ++i) values.push_back(typical(random)), values.push_back(small(random) * 1e-3f);
  for (int k = -12; k <= 12; ++k)
    for (int m = 1; m < 100000; m += 113) {
      // (m + 0.5)·10^k lies halfway between two decimals. Its float neighbours from nextafter
      // catch shortcuts that round the wrong way just off a tie, and powers of ten with their
      // neighbours test a carry into the exponent.
      const float tie = (static_cast<float>(m) + 0.5f) * std::pow(10.0f, static_cast<float>(k));
      for (float v : {tie, std::nextafter(tie, 0.0f), std::nextafter(tie, 1e30f), -tie}) values.push_back(v);
      const float power = std::pow(10.0f, static_cast<float>(k));
      for (float v : {power, std::nextafter(power, 0.0f), std::nextafter(power, 1e30f)}) values.push_back(v);
    }
  values.insert(values.end(), {0.25f, 0.125f, 2.5f, 1.5f, 0.0625f, 9.99995f, 99999.5f, 1e-45f, 3.4028235e38f});
  // Exact binary ties of the printed digits (depths of a pile cut into equal increments:
  // 19.875, 0.3125, 1012.5), decided without the exact conversion.
  for (int n = 1; n <= 14; ++n)
    for (int j = 1; j < 200000; j += 37) {
      // j / 2^n is exact in binary and ends in a decimal 5, e.g. 159 / 8 = 19.875, so at some
      // precision it is an exact tie.
      const float v = std::ldexp(static_cast<float>(j), -n);
      values.push_back(v);
      values.push_back(-v);
    }

  int failures = 0;
  for (float v : values) {
    // Only the first nine mismatches are reported, but all are counted for the final check.
    // hexfloat prints the failing value exactly.
    for (auto [w, d] : {std::pair{10, 3}, {12, 4}, {16, 4}, {23, 4}, {9, 2}}) {
      const std::string s = fieldS(v, w, d), z = fieldZ(v, w, d);
      if (s != expectedExponentField(v, w, d, false) && ++failures < 10)
        ADD_FAILURE() << "fieldS(" << std::hexfloat << v << ", " << w << ", " << d << ") = '" << s << "'";
      if (z != expectedExponentField(v, w, d, true) && ++failures < 10)
        ADD_FAILURE() << "fieldZ(" << std::hexfloat << v << ", " << w << ", " << d << ") = '" << z << "'";
    }
    // Width 60 at 0 decimals lets even the largest float, 39 digits, fit in fixed form.
    for (auto [w, d] : {std::pair{6, 1}, {10, 3}, {60, 0}}) {
      const std::string f = fieldF(v, w, d);
      if (f != expectedFixedField(v, w, d) && ++failures < 10)
        ADD_FAILURE() << "fieldF(" << std::hexfloat << v << ", " << w << ", " << d << ") = '" << f << "'";
    }
  }
  EXPECT_EQ(failures, 0);
}
