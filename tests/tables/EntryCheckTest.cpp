// Tests of the entry checks of a field with limits, without a widget: typed text and
// values given as numbers, the order of the rules, the messages with their limits, and the
// row limits of a table.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/Errors.h"
#include "tables/EntryCheck.h"
#include "tables/ProjectTables.h"

namespace vorten {
namespace {

// The lower limit 0 is excluded, so 0 itself is refused with "greater than" wording while 1e-9
// passes; the upper limit 1e6 is included.
constexpr TEntryLimits kLength{.Min = 0, .Max = 1e6L, .MinExclusive = true};
constexpr TEntryLimits kIncrements{.Min = 10, .Max = 200, .IntegerOnly = true};
// The minimum 1e-9 is inclusive; the refusal message writes it as "1E-9", so the limit's text in
// the message is not the literal as written here.
constexpr TEntryLimits kTolerance{.Min = 1e-9L, .Max = 1};
// Default-constructed limits, which the cases treat as no bounds at all: -1e300 is accepted
// unchanged.
constexpr TEntryLimits kFree{};

// One row of the typed-text table; name becomes the gtest case name through the lambda given to
// the instantiation.
struct TypedCase {
  const char* name;
  TEntryLimits limits;
  const char* text;
  const char* message;  // empty: accepted
  long double value;    // when accepted
};

class TypedEntryTest : public testing::TestWithParam<TypedCase> {};

// An empty message selects the acceptance branch, which compares the exact value; otherwise
// CheckedEntry must throw an EVortenError whose what() equals the message exactly.
TEST_P(TypedEntryTest, IsCheckedAsTheFieldChecksIt) {
  const TypedCase& c = GetParam();
  if (std::string(c.message).empty()) {
    EXPECT_EQ(CheckedEntry(c.text, c.limits), c.value);
    return;
  }
  try {
    CheckedEntry(c.text, c.limits);
    // FAIL() records a fatal failure and returns, so reaching it means CheckedEntry did not throw.
    FAIL() << c.text << " was accepted";
  } catch (const EVortenError& e) {
    EXPECT_EQ(std::string(e.what()), c.message);
  }
}

// The same text "abc" gives "valid integer" under kIncrements but "could not be evaluated" under
// kFree, so the integer rule changes the parse message; a division by zero passes its own message
// through, with no "could not be evaluated" prefix.
INSTANTIATE_TEST_SUITE_P(
    Entries, TypedEntryTest,
    testing::Values(
        TypedCase{"LengthOfZero", kLength, "0", "Entry must be greater than 0", 0},
        TypedCase{"LengthBelowZeroBreaksTheExcludedLimitFirst", kLength, "-40*12", "Entry must be greater than 0", 0},
        TypedCase{"LengthAboveTheUpperLimit", kLength, "2e6", "Entry must be less than or equal to 1000000", 0},
        TypedCase{"LengthAsAnExpression", kLength, "40*12", "", 480},
        TypedCase{"IncrementsWithAFraction", kIncrements, "50.5", "Entry must be an integer.", 0},
        // The integer rule comes before the limits: 7.5 is below 10 too.
        TypedCase{"IntegerRuleBeforeTheLimits", kIncrements, "7.5", "Entry must be an integer.", 0},
        TypedCase{"IncrementsTooFew", kIncrements, "9", "Entry must be greater than or equal to 10", 0},
        TypedCase{"IncrementsBeyondTheAnalysis", kIncrements, "201", "Entry must be less than or equal to 200", 0},
        TypedCase{"IncrementsNotANumber", kIncrements, "abc", "Entry must be a valid integer.", 0},
        TypedCase{"IncrementsAsAnExpression", kIncrements, "10*5", "", 50},
        TypedCase{"ToleranceOfZero", kTolerance, "0", "Entry must be greater than or equal to 1E-9", 0},
        TypedCase{"NotANumber", kFree, "abc", "Entry could not be evaluated:\rinvalid character(s) in expression", 0},
        TypedCase{"DivisionByZero", kFree, "1/0", "Floating point division by zero", 0},
        TypedCase{"Unlimited", kFree, "-1e300", "", -1e300L}),
    [](const auto& row) { return std::string(row.param.name); });

// The numeric overload skips parsing but keeps the limits; NaN and both infinities are refused
// even under kFree, while limit and integer refusals come as EAssignError.
TEST(EntryCheckTest, ValuesGivenAsNumbersKeepTheLimitsAndRefuseWhatIsNotFinite) {
  EXPECT_EQ(CheckedEntry(480.0L, kLength), 480.0L);
  EXPECT_THROW(CheckedEntry(std::numeric_limits<long double>::quiet_NaN(), kFree), EInvalidOp);
  EXPECT_THROW(CheckedEntry(std::numeric_limits<long double>::infinity(), kFree), EOverflow);
  EXPECT_THROW(CheckedEntry(-std::numeric_limits<long double>::infinity(), kFree), EOverflow);
  try {
    CheckedEntry(0.0L, kLength);
    FAIL() << "a pile length of 0 was accepted";
  } catch (const EAssignError& e) {
    EXPECT_STREQ(e.what(), "Entry must be greater than 0");
  }
  try {
    CheckedEntry(12.25L, kIncrements);
    FAIL() << "12.25 increments were accepted";
  } catch (const EAssignError& e) {
    EXPECT_STREQ(e.what(), "Entry must be an integer.");
  }
}

TEST(EntryCheckTest, RefusalsNameTheLimitTheValueWentPast) {
  // EntryRefusal classifies without throwing, and RefusedLimit returns the bound that was broken,
  // here the minimum 10 and then the maximum 200.
  EXPECT_EQ(EntryRefusal(5, kIncrements), TEntryRefusal::BelowMinimum);
  EXPECT_EQ(RefusedLimit(TEntryRefusal::BelowMinimum, kIncrements), 10);
  EXPECT_EQ(EntryRefusal(500, kIncrements), TEntryRefusal::AboveMaximum);
  EXPECT_EQ(RefusedLimit(TEntryRefusal::AboveMaximum, kIncrements), 200);
  // Zero against an excluded minimum is NotAbove, not BelowMinimum, which is what picks the
  // "greater than" wording.
  EXPECT_EQ(EntryRefusal(0, kLength), TEntryRefusal::NotAbove);
  EXPECT_EQ(EntryRefusal(1e-9L, kLength), TEntryRefusal::None);
  // None gives an empty message whatever limit text is passed.
  EXPECT_EQ(EntryRefusalMessage(TEntryRefusal::None, "10"), "");
}

// RowCountRefusal returns an empty string for a count inside the table's inclusive row range,
// otherwise a message naming the table, its range and the count; the name has no trailing space,
// unlike the window titles.
TEST(EntryCheckTest, ATableTakesRowsBetweenItsLimits) {
  TProjectTables tables;
  EXPECT_EQ(RowCountRefusal(*tables.TblTipMove, 2), "");
  EXPECT_EQ(RowCountRefusal(*tables.TblTipMove, 100), "");
  EXPECT_EQ(RowCountRefusal(*tables.TblTipMove, 101), "The table \"Tip Movements\" takes 2 to 100 rows, not 101.");
  EXPECT_EQ(RowCountRefusal(*tables.TblTipMove, 1), "The table \"Tip Movements\" takes 2 to 100 rows, not 1.");
  EXPECT_EQ(RowCountRefusal(*tables.D2, 0), "The table \"Soil Layers\" takes 1 to 30 rows, not 0.");
  // The third argument replaces the table's own name in the message.
  EXPECT_EQ(RowCountRefusal(*tables.TblTZCurves2, 101, "t-z curve 3"),
            "The table \"t-z curve 3\" takes 2 to 100 rows, not 101.");
  // A sub-table is named with its row number.
  tables.TblTZDepth2->SetRowCount(3);
  // TZCurve(2) exists only once TblTZDepth2 has at least 3 rows; index 2 is named "t-z curve 3",
  // one above the index.
  ASSERT_NE(tables.TZCurve(2), nullptr);
  EXPECT_EQ(RowCountRefusal(*tables.TZCurve(2), 1), "The table \"t-z curve 3\" takes 2 to 100 rows, not 1.");
}

}  // namespace
}  // namespace vorten
