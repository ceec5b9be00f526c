// Fixed-width fields of the report and plot-data file.
#include <gtest/gtest.h>

#include <limits>

#include "engine/src/fields.h"

using namespace vorten::engine;

TEST(Fields, ScientificAndZeroLeadForms) {
  struct Case { float value; int w, d; const char* s; const char* z; };
  const Case cases[] = {
      {123.4f, 10, 3, " 1.234E+02", " 0.123E+03"},
      {0.5f, 10, 3, " 5.000E-01", " 0.500E+00"},
      {-0.5f, 10, 3, "-5.000E-01", "-0.500E+00"},
      {0.0f, 10, 3, " 0.000E+00", " 0.000E+00"},
      {-0.0f, 10, 3, " 0.000E+00", " 0.000E+00"},
      {123.4f, 16, 4, "      1.2340E+02", "      0.1234E+03"},
      {9.99996f, 10, 3, " 1.000E+01", " 0.100E+02"},  // rounding carries into the exponent
      {1e-20f, 12, 4, "  1.0000E-20", "  0.1000E-19"},
      {-3.4e38f, 12, 4, " -3.4000E+38", " -0.3400E+39"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fieldS(c.value, c.w, c.d), c.s) << c.value;
    EXPECT_EQ(fieldZ(c.value, c.w, c.d), c.z) << c.value;
  }
  EXPECT_EQ(fieldZ(-89.99f, 9, 2), "-0.90E+02");
  EXPECT_EQ(fieldS(-1.0f, 9, 3), "*********");  // does not fit
}

TEST(Fields, FixedIntegerAndText) {
  EXPECT_EQ(fieldF(-125.0f, 10, 3), "  -125.000");
  EXPECT_EQ(fieldF(-0.0f, 6, 1), "   0.0");
  EXPECT_EQ(fieldF(117.5f, 6, 1), " 117.5");
  EXPECT_EQ(fieldF(0.25f, 6, 1), "   0.2");  // an exact tie rounds to even
  EXPECT_EQ(fieldF(123456.0f, 6, 1), "******");
  EXPECT_EQ(fieldI(7, 2, 2), "07");
  EXPECT_EQ(fieldI(2026, 4), "2026");
  EXPECT_EQ(fieldI(12345, 4), "****");
  EXPECT_EQ(fieldI(-42, 5), "  -42");
  EXPECT_EQ(fieldA("abc", 5), "abc  ");
  EXPECT_EQ(fieldA("abcdef", 4), "abcd");
  EXPECT_EQ(fieldA("\xC3\xA9t\xC3\xA9", 4), "\xC3\xA9t\xC3\xA9 ");  // padded by characters
  EXPECT_EQ(leftChars("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
  EXPECT_EQ(trimRight("path   "), "path");
}

TEST(Fields, ValuesWithoutDigitsStayInTheirField) {
  EXPECT_EQ(fieldS(std::numeric_limits<float>::quiet_NaN(), 10, 3), "       NaN");
  EXPECT_EQ(fieldS(std::numeric_limits<float>::infinity(), 10, 3), "  Infinity");
  EXPECT_EQ(fieldF(-std::numeric_limits<float>::infinity(), 6, 1), "  -Inf");
}
