// Tests of the general number format and of locale-independent number reading.
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

#include "base/NumberFormat.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// One row holds the value, the digit count given to FormatGeneral, and the exact text expected.
struct FormatCase {
  long double value;
  int digits;
  const char* expected;
};
// This lets gtest name a failing row by its expected text.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.expected << '"'; }

class FormatGeneralTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatGeneralTest, WritesExpectedText) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatGeneral(c.value, c.digits), c.expected);
}

// Rows are named by index and expected text. The rows show no trailing zeros or point, and a
// capital E with no plus sign or leading zeros. Fixed notation is kept while the rounded value
// stays below 10^digits. With 8 digits, 12345678.9 rounds to 12345679 and stays fixed, but
// 99999999.5 rounds to 100000000, nine digits, so it becomes 1E8. At the small end, 0.0001 is
// fixed and 1E-5 is not; 0.0000999996 at 5 digits rounds up to 0.0001. Negative zero prints as
// "0".
INSTANTIATE_TEST_SUITE_P(
    Rows, FormatGeneralTest,
    testing::Values(FormatCase{0.0L, 18, "0"}, FormatCase{-0.0L, 8, "0"}, FormatCase{1.0L, 18, "1"},
                    FormatCase{100.0L, 18, "100"}, FormatCase{-2.5L, 18, "-2.5"}, FormatCase{1.5e20L, 18, "1.5E20"},
                    FormatCase{1.5e-20L, 18, "1.5E-20"}, FormatCase{1e-5L, 18, "1E-5"}, FormatCase{-1e-5L, 18, "-1E-5"},
                    FormatCase{0.0001L, 18, "0.0001"}, FormatCase{0.00012345L, 18, "0.00012345"},
                    // fixed notation up to below 10^digits, decided after rounding
                    FormatCase{123456789012345678.0L, 18, "123456789012345678"}, FormatCase{1e18L, 18, "1E18"},
                    FormatCase{999999999999999999.6L, 18, "1E18"}, FormatCase{12345678.9L, 8, "12345679"},
                    FormatCase{123456789.0L, 8, "1.2345679E8"}, FormatCase{99999999.5L, 8, "1E8"},
                    FormatCase{0.0000999996L, 5, "0.0001"}, FormatCase{0.000099999L, 5, "9.9999E-5"},
                    // 8 digits hides the binary error of a double sum; 18 digits shows it
                    FormatCase{1.0L / 3.0L, 8, "0.33333333"}, FormatCase{0.1 + 0.2, 8, "0.3"},
                    FormatCase{0.1, 15, "0.1"}, FormatCase{0.1, 18, "0.100000000000000006"},
                    FormatCase{3.1415926535897932385L, 18, "3.14159265358979324"},
                    FormatCase{3.1415926535897932385L, 5, "3.1416"},
                    FormatCase{LDBL_MAX, 18, "1.18973149535723177E4932"},
                    FormatCase{std::numeric_limits<long double>::denorm_min(), 5, "3.6452E-4951"},
                    FormatCase{std::numeric_limits<long double>::infinity(), 8, "INF"},
                    FormatCase{-std::numeric_limits<long double>::infinity(), 8, "-INF"},
                    FormatCase{std::numeric_limits<long double>::quiet_NaN(), 8, "NAN"}),
    [](const testing::TestParamInfo<FormatCase>& row) { return RowName(row.index, row.param.expected); });

struct ParseCase {
  const char* text;
  TParseResult result;
  // This value is compared only when the result is Ok.
  long double value;  // when Ok
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseFloatTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseFloatTest, ReadsWholeTextOrRefuses) {
  const ParseCase& c = GetParam();
  // The value is preset to 42 so the test can prove that a refused text leaves the output
  // untouched.
  long double value = 42;
  EXPECT_EQ(ParseFloat(c.text, value), c.result);
  if (c.result == TParseResult::Ok)
    EXPECT_EQ(value, c.value);
  else
    EXPECT_EQ(value, 42) << "a refused text must leave the value alone";
}

constexpr auto kOk = TParseResult::Ok;
constexpr auto kBad = TParseResult::Invalid;
constexpr auto kRange = TParseResult::OutOfRange;

// The whole text must be one decimal number: an optional sign, at least one digit with at most one
// point, and an optional exponent that has digits. Spaces, a comma, hex, inf and nan are refused.
// Underflow such as 1e-5000 reads as 0 and is Ok, while overflow in either sign gives OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseFloatTest,
    testing::Values(ParseCase{"1.5E+003", kOk, 1500}, ParseCase{"-2", kOk, -2}, ParseCase{"+3.25", kOk, 3.25L},
                    ParseCase{".5", kOk, 0.5L}, ParseCase{"5.", kOk, 5}, ParseCase{"1e-5", kOk, 1e-5L},
                    ParseCase{"0.1", kOk, 0.1L}, ParseCase{"1e-5000", kOk, 0}, ParseCase{"", kBad, 0},
                    ParseCase{".", kBad, 0}, ParseCase{"-", kBad, 0}, ParseCase{"e5", kBad, 0},
                    ParseCase{"1e", kBad, 0}, ParseCase{"1e+", kBad, 0}, ParseCase{"inf", kBad, 0},
                    ParseCase{"nan", kBad, 0}, ParseCase{"0x10", kBad, 0}, ParseCase{"1,5", kBad, 0},
                    ParseCase{" 1", kBad, 0}, ParseCase{"1 ", kBad, 0}, ParseCase{"--1", kBad, 0},
                    ParseCase{"1.2.3", kBad, 0}, ParseCase{"1e5.0", kBad, 0}, ParseCase{"1e5000", kRange, 0},
                    ParseCase{"-1e5000", kRange, 0}),
    [](const testing::TestParamInfo<ParseCase>& row) { return RowName(row.index, row.param.text); });

// A value below LDBL_MIN must stay positive, kept as a denormal instead of becoming zero.
TEST(ParseFloatTest, DenormalValueIsKept) {
  long double value = 0;
  ASSERT_EQ(ParseFloat("1e-4940", value), kOk);
  EXPECT_GT(value, 0);
  EXPECT_LT(value, LDBL_MIN);
}

// What the evaluator relies on: a value written with 18 digits reads back within the
// rounding of the 18th digit.
TEST(FormatGeneralTest, EighteenDigitsReadBack) {
  // 9.87654321e-4000 lies far outside the range of double, so only long double can hold it.
  for (long double v : {1.0L / 3.0L, -2.0L / 7.0L, 6.02214076e23L, 1.602176634e-19L, 123456.789012345678L,
                        0.00010000000000000001L, 9.87654321e-4000L}) {
    long double back = 0;
    ASSERT_EQ(ParseFloat(FormatGeneral(v, kEvaluatorDigits), back), kOk) << static_cast<double>(v);
    // 18 significant digits put half a unit of the last digit at no more than 5e-18 of the value.
    // The bound 6e-18 leaves a little room for reading.
    EXPECT_LE(std::fabs(back - v), std::fabs(v) * 6e-18L) << FormatGeneral(v, 18);
  }
}

// A user locale with a decimal comma changes neither writing nor reading.
TEST(NumberFormatLocaleTest, DecimalCommaLocaleIsIgnored) {
  // LOCPATH points the C library at the locales in the build tree. The assert below makes sure the
  // locale really uses a comma before anything depends on that.
  setenv("LOCPATH", VORTEN_BINARY_DIR "/locale", 1);  // where scripts/build.sh puts it
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "locale de_DE.UTF-8 not available (scripts/build.sh builds it)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  long double value = 0;
  const TParseResult point = ParseFloat("1.5", value);
  const TParseResult comma = ParseFloat("1,5", value);
  const std::string text = FormatGeneral(1234.5L, 8);
  // The results are taken while the comma locale is active, and the C locale is restored before
  // they are checked. Later tests in the process then start in C.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(point, kOk);
  EXPECT_EQ(value, 1.5L);
  EXPECT_EQ(comma, kBad);
  EXPECT_EQ(text, "1234.5");
}

}  // namespace
}  // namespace vorten
