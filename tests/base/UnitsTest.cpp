// Tests of unit conversion factors and unit label texts, for both code sets.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "base/Units.h"

namespace vorten {
namespace {

// Parameter tables drive every check here. Each conversion row runs through three tests: S.I. to
// English, English to S.I., and pairs of systems that must leave values alone. Each label row
// compares UnitDisplayText or ExpandUnitCodes with a fixed expected string. A row fixes the unit
// text, the code set and the units number, so a failing row points to one text under one set.
// kFull and kRestricted only shorten the enum names used in the rows.
constexpr auto kFull = TUnitCodeSet::Full;
constexpr auto kRestricted = TUnitCodeSet::Restricted;

// ratio: English units in one S.I. unit of the whole text, worked out independently from
// the decimal factors of the codes.
struct ConversionCase {
  const char* name;
  const char* unitText;
  TUnitCodeSet set;
  long double ratio;
};
// Lets gtest print a failing row as its quoted unit text instead of the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << '"' << c.unitText << '"'; }

class UnitConversionTest : public testing::TestWithParam<ConversionCase> {};

// The bound scales with the expected value: for a ratio of 224.8089237 the difference may be at
// most about 2.2e-13. Every ratio below must therefore agree with the code to about fifteen
// significant digits.
void ExpectRelativelyNear(long double actual, long double expected) {
  EXPECT_LE(std::fabs(actual - expected), std::fabs(expected) * 1e-15L)
      << "actual " << static_cast<double>(actual) << " expected " << static_cast<double>(expected);
}

// A derived ratio is the product of the code ratios raised to their exponents. For example, F/L^2
// is 224.8089237 / 39.37007874^2 = 224.8089237 / 1550.0031 = 0.1450377252.
TEST_P(UnitConversionTest, SIToEnglishMultipliesByRatio) {
  const ConversionCase& c = GetParam();
  ExpectRelativelyNear(UnitConversionFactor(kUnitsSI, kUnitsEnglish, c.unitText, c.set), c.ratio);
}

// The reverse direction must give the reciprocal, so F gives 1 / 224.8089237, about 0.0044482.
TEST_P(UnitConversionTest, EnglishToSIDividesByRatio) {
  const ConversionCase& c = GetParam();
  ExpectRelativelyNear(UnitConversionFactor(kUnitsEnglish, kUnitsSI, c.unitText, c.set), 1 / c.ratio);
}

TEST_P(UnitConversionTest, OtherPairsOfSystemsConvertNothing) {
  const ConversionCase& c = GetParam();
  // Equal systems, and any pair that involves 3 or 0, must give exactly 1 for every unit text,
  // whatever the text would convert to otherwise.
  for (auto [from, to] : {std::pair{1, 1}, {2, 2}, {1, 3}, {3, 1}, {2, 3}, {3, 2}, {0, 2}})
    EXPECT_EQ(UnitConversionFactor(from, to, c.unitText, c.set), 1) << from << " to " << to;
}

// Rows are named by their name field, so those names must be unique and use only letters, digits
// and underscores. Worked ratios: F-L is 224.8089237 * 39.37007874 = 8850.745, and F6/L1^3 is
// 68.364249 / 0.03937007874^3 = 1120289.3. F3/L is 224.8089237 / 39.37007874 = 5.7101467, the
// value of F/L and not that of F4/L (5.7101483 / 39.37007874 = 0.1450378).
INSTANTIATE_TEST_SUITE_P(
    Units, UnitConversionTest,
    testing::Values(ConversionCase{"F", "F", kFull, 224.8089237L}, ConversionCase{"F0", "F0", kFull, 224.8089237L},
                    ConversionCase{"F1", "F1", kFull, 0.2248089237L}, ConversionCase{"F2", "F2", kFull, 0.1124044745L},
                    ConversionCase{"F4", "F4", kFull, 5.7101483L}, ConversionCase{"F5", "F5", kFull, 1},
                    ConversionCase{"F6", "F6", kFull, 68.364249L}, ConversionCase{"L", "L", kFull, 39.37007874L},
                    ConversionCase{"L1", "L1", kFull, 0.03937007874L}, ConversionCase{"L2", "L2", kFull, 3.280839895L},
                    ConversionCase{"L3", "L3", kFull, 1},
                    ConversionCase{"F_per_L2", "F/L^2", kFull, 0.145037725215452301801721297811L},
                    ConversionCase{"F_per_L3", "F/L^3", kFull, 0.00368395822048722429864566986159L},
                    ConversionCase{"F1_per_L2_2", "F1/L2^2", kFull, 0.0208854324310251314594478668848L},
                    ConversionCase{"F_times_L", "F-L", kFull, 8850.745027523652138L},
                    ConversionCase{"F2_times_L2", "F2-L2", kFull, 0.3687810843161101775L},
                    ConversionCase{"F_squared", "F^2", kFull, 50539.05217515242169L},
                    ConversionCase{"F6_per_L1_3", "F6/L1^3", kFull, 1120289.32368837947188420677978L},
                    ConversionCase{"F4_per_L", "F4/L", kFull, 0.145037766820580151067282320604L},
                    ConversionCase{"empty", "", kFull, 1}, ConversionCase{"not_a_unit", "in", kFull, 1},
                    // A character after F that is no code digit is the separator; after L it is what
                    // follows the code. A "^" without a digit counts as exponent 1.
                    ConversionCase{"F3_is_F", "F3/L", kFull, 5.71014666200284058664801136235L},
                    ConversionCase{"F_then_L_as_separator", "FL", kFull, 224.8089237L},
                    ConversionCase{"L_bad_exponent", "L^x", kFull, 39.37007874L},
                    ConversionCase{"only_first_force_term", "F-F", kFull, 224.8089237L},
                    // The chart-bearing tables and plots know only the digits 0, 1 and 2.
                    ConversionCase{"Restricted_F_per_L2", "F/L^2", kRestricted, 0.145037725215452301801721297811L},
                    ConversionCase{"Restricted_F1_per_L2_2", "F1/L2^2", kRestricted,
                                   0.0208854324310251314594478668848L},
                    ConversionCase{"Restricted_F4_is_F", "F4/L", kRestricted, 5.71014666200284058664801136235L},
                    ConversionCase{"Restricted_F6_is_F", "F6", kRestricted, 224.8089237L},
                    ConversionCase{"Restricted_L3_is_L", "L3", kRestricted, 39.37007874L}),
    [](const testing::TestParamInfo<ConversionCase>& row) { return std::string(row.param.name); });

TEST(UnitConversionTest, ValueSurvivesThereAndBack) {
  const long double toSI = UnitConversionFactor(kUnitsEnglish, kUnitsSI, "F/L^3");
  const long double toEnglish = UnitConversionFactor(kUnitsSI, kUnitsEnglish, "F/L^3");
  const long double weight = 0.0361;                              // lbs/in^3
  EXPECT_NEAR(static_cast<double>(weight * toSI), 9.799, 0.001);  // kN/m^3
  EXPECT_LE(std::fabs(weight * toSI * toEnglish - weight), weight * 1e-18L);
}

struct LabelCase {
  const char* unitText;
  int units;
  TUnitCodeSet set;
  const char* expected;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << '"' << c.unitText << '"'; }

// Unit texts repeat across rows, so the row index leads the name. Each character that std::isalnum
// rejects becomes '_'; the cast to unsigned char keeps bytes above 127 valid arguments. The units
// number and a Restricted suffix follow. For example, the row F/L^3 with units 2 and Full, at
// index 4, becomes 4_F_L_3_units2.
std::string LabelCaseName(const testing::TestParamInfo<LabelCase>& row) {
  std::string name;
  for (const char* p = row.param.unitText; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return std::to_string(row.index) + "_" + name + "_units" + std::to_string(row.param.units) +
         (row.param.set == kRestricted ? "_restricted" : "");
}

class UnitDisplayTextTest : public testing::TestWithParam<LabelCase> {};

// Every code in the text is replaced, repeats included: in the first row L1 and L both become in,
// while under units 2 L1 becomes mm and L becomes m.
TEST_P(UnitDisplayTextTest, ReplacesEveryCode) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(UnitDisplayText(c.unitText, c.units, c.set), c.expected);
}

// Each expected string below maps this list item by item. F2 turning into tons, not lbs2, shows
// that a code with its digit is read whole.
constexpr const char* kAllCodes = "F2,F1,F4,F5,F6,F,L3,L2,L1,L";

// Units 0 gives the same labels as units 1, 9 leaves the codes untouched, and 3 turns each code
// into a bare letter. Under Restricted, F4, F5, F6 and L3 are not whole codes, so only the letter
// is replaced and the digit stays, as in lbs4 or m3.
INSTANTIATE_TEST_SUITE_P(
    Headings, UnitDisplayTextTest,
    testing::Values(LabelCase{kAllCodes, 1, kFull, "tons,kips,lb-sec2/in,sec,slug,lbs,rad,ft,in,in"},
                    LabelCase{kAllCodes, 2, kFull, "kN,kN,Mg,sec,Mg,kN,rad,m,mm,m"},
                    LabelCase{kAllCodes, 3, kFull, "F,F,M,T,F,F,L,L,L,L"}, LabelCase{"F/L^3", 1, kFull, "lbs/in^3"},
                    LabelCase{"F/L^3", 2, kFull, "kN/m^3"}, LabelCase{"F/L^3", 3, kFull, "F/L^3"},
                    LabelCase{"F1", 1, kFull, "kips"}, LabelCase{"F1", 2, kFull, "kN"}, LabelCase{"L2", 1, kFull, "ft"},
                    LabelCase{"L2", 2, kFull, "m"}, LabelCase{"F0-L0", 1, kFull, "lbs0-in0"},
                    LabelCase{"F/L^2", 0, kFull, "lbs/in^2"}, LabelCase{"F/L^2", 9, kFull, "F/L^2"},
                    LabelCase{kAllCodes, 1, kRestricted, "tons,kips,lbs4,lbs5,lbs6,lbs,in3,ft,in,in"},
                    LabelCase{kAllCodes, 2, kRestricted, "kN,kN,kN4,kN5,kN6,kN,m3,m,mm,m"}),
    LabelCaseName);

class ExpandUnitCodesTest : public testing::TestWithParam<LabelCase> {};

// Unlike UnitDisplayText, this replaces only the first F code and the first L code; later codes of
// the same letter stay as written.
TEST_P(ExpandUnitCodesTest, ReplacesOneCodePerKind) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(ExpandUnitCodes(c.unitText, c.units, c.set), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    FieldsAndPlots, ExpandUnitCodesTest,
    testing::Values(LabelCase{"L1", 1, kFull, "in"}, LabelCase{"L1", 2, kFull, "mm"},
                    LabelCase{"F/L^2", 1, kFull, "lbs/in^2"}, LabelCase{"F/L^2", 2, kFull, "kN/m^2"},
                    LabelCase{"F/L^2", 3, kFull, "F/L^2"}, LabelCase{"L\u00B2", 1, kFull, "in\u00B2"},
                    LabelCase{"L\u00B2", 2, kFull, "m\u00B2"}, LabelCase{"F1/L2^2", 1, kFull, "kips/ft^2"},
                    // only the first kind found is replaced; other codes of that kind stay
                    LabelCase{"F1/F", 1, kFull, "kips/F"}, LabelCase{"F6-F2", 1, kFull, "slug-F2"},
                    LabelCase{"L3/L", 2, kFull, "rad/L"}, LabelCase{"L2/L1", 1, kFull, "ft/L1"},
                    LabelCase{"F4", 1, kFull, "lb-sec2/in"}, LabelCase{"in", 1, kFull, "in"},
                    LabelCase{"F/L", 0, kFull, "lbs/in"},
                    // plots: only F2, F1, F and L2, L1, L
                    LabelCase{"F1/L2^2", 1, kRestricted, "kips/ft^2"}, LabelCase{"F/L^2", 1, kRestricted, "lbs/in^2"},
                    LabelCase{"F2", 2, kRestricted, "kN"}, LabelCase{"F4", 1, kRestricted, "lbs4"},
                    LabelCase{"L3", 2, kRestricted, "m3"}, LabelCase{"F1/L2^2", 3, kRestricted, "F1/L2^2"}),
    LabelCaseName);

}  // namespace
}  // namespace vorten
