// Tests of the expression evaluator: values, evaluation messages and arithmetic faults.
// Expected values were worked out independently at 30 digits.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "tables/Evaluator.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// One accepted entry and the value it must evaluate to.
struct ValueCase {
  const char* entry;
  long double expected;
};
// gtest calls this overload to print the parameter in failure output, so a failing case shows its
// entry in quotes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.entry << '"'; }

class EvaluateValueTest : public testing::TestWithParam<ValueCase> {};

// Sub-results are carried with 18 significant digits, so a few units of the 18th digit
// are allowed; whole results are exact.
TEST_P(EvaluateValueTest, GivesValue) {
  const ValueCase& c = GetParam();
  // The result is cast to double only for the failure text; the comparison stays in long double.
  const long double actual = EvaluateExpression(c.entry);
  // The bound is relative to the expected value, so an expected 0 allows no error at all:
  // "(1e-30)-1e-30" and "sinh0" must give exactly 0.
  EXPECT_LE(std::fabs(actual - c.expected), std::fabs(c.expected) * 3e-18L)
      << c.entry << " gave " << static_cast<double>(actual);
}

// "2^3^2" giving 64 shows ^ groups from the left, as (2^3)^2; "-2^2" giving 4 shows unary minus
// binds to the operand before the power; "1+1=2" gives 1, so = compares after the sums and yields
// 1 for true; spaces and tabs are ignored.
INSTANTIATE_TEST_SUITE_P(
    Precedence, EvaluateValueTest,
    testing::Values(ValueCase{"2+3*4", 14}, ValueCase{"2^3^2", 64}, ValueCase{"8/4/2", 1}, ValueCase{"7-2-1", 4},
                    ValueCase{"-2^2", 4}, ValueCase{"2^-1", 0.5L}, ValueCase{"2*-3", -6}, ValueCase{"5-(-3)", 8},
                    ValueCase{"5*(-2)", -10}, ValueCase{"--3", 3}, ValueCase{"(2+3)*(4-1)", 15},
                    ValueCase{"((1+2)*(3+4))/7", 3}, ValueCase{" 3 \t+ 4 ", 7}, ValueCase{"1e-5*2", 0.00002L},
                    ValueCase{"1.5E3/3", 500}, ValueCase{"(1e-30)-1e-30", 0}, ValueCase{"1+1=2", 1}),
    [](const testing::TestParamInfo<ValueCase>& row) { return RowName(row.index, row.param.entry); });

// % drops fractions before the remainder, so 7.9%2.5 is 7%2 = 1, and the sign follows the
// dividend; "1|abc" gives 1 while "0&abc" and "abc|1" are refused, so | skips its right side after
// a nonzero left; "2+3&0" giving 2 shows & binds tighter than +.
INSTANTIATE_TEST_SUITE_P(IntegerAndLogic, EvaluateValueTest,
                         testing::Values(ValueCase{"7%3", 1}, ValueCase{"-7%3", -1}, ValueCase{"7%-3", 1},
                                         ValueCase{"7.9%2.5", 1}, ValueCase{"-9223372036854775808%-1", 0},
                                         ValueCase{"1&0", 0}, ValueCase{"2&3", 1}, ValueCase{"0|0", 0},
                                         ValueCase{"0|5", 1}, ValueCase{"1|abc", 1}, ValueCase{"2=2", 1},
                                         ValueCase{"2=3", 0}, ValueCase{"2+3&0", 2}, ValueCase{"1+2*3=7&1", 0}),
                         [](const testing::TestParamInfo<ValueCase>& row) {
                           // Case names come from RowName with the row index and the entry text.
                           return RowName(row.index, row.param.entry);
                         });

// Names are case-insensitive and take the next operand without brackets, so "sin 30" is the sine
// of 30 radians; "arctan1*4" is (arctan 1)*4, so a function binds tighter than *; "sqrt4!" is the
// root of 24, so ! applies first; round sends halves to the even neighbour: 2.5 to 2, 3.5 to 4,
// -2.5 to -2.
INSTANTIATE_TEST_SUITE_P(
    ConstantsAndFunctions, EvaluateValueTest,
    testing::Values(ValueCase{"pi", 3.14159265358979323846L}, ValueCase{"-pi", -3.14159265358979323846L},
                    ValueCase{"e", 2.71828182845904523536L}, ValueCase{"(e)-1", 1.71828182845904523536L},
                    ValueCase{"pi-1", 2.14159265358979323846L}, ValueCase{"sin(pi/2)", 1}, ValueCase{"SIN(PI/2)", 1},
                    ValueCase{"sin 30", -0.988031624092861789988L}, ValueCase{"sin30", -0.988031624092861789988L},
                    ValueCase{"sin-1", -0.841470984807896506653L}, ValueCase{"cosec(pi/2)", 1},
                    ValueCase{"csc(pi/2)", 1}, ValueCase{"sec0", 1}, ValueCase{"cos(pi)", -1},
                    ValueCase{"tan(pi/4)", 1}, ValueCase{"cotan(pi/4)", 1},
                    ValueCase{"arctan1*4", 3.14159265358979323846L}, ValueCase{"arcsin1*2", 3.14159265358979323846L},
                    ValueCase{"arccos-1", 3.14159265358979323846L}, ValueCase{"tanh1", 0.761594155955764888119L},
                    ValueCase{"arctanh0.5", 0.549306144334054845698L}, ValueCase{"cosh0", 1}, ValueCase{"sinh0", 0},
                    ValueCase{"arccosh1", 0}, ValueCase{"arcsinh-1e10", -23.7189981105004021496L},
                    ValueCase{"sqrt2", 1.41421356237309504880L}, ValueCase{"2^0.5", 1.41421356237309504880L},
                    ValueCase{"sqrtsqrt16", 2}, ValueCase{"sqrt4!", 4.89897948556635619639L}, ValueCase{"log1000", 3},
                    ValueCase{"ln(e)", 1}, ValueCase{"abs-5", 5}, ValueCase{"int-2.7", -2},
                    ValueCase{"frac-2.75", -0.75L}, ValueCase{"round2.5", 2}, ValueCase{"round3.5", 4},
                    ValueCase{"round-2.5", -2}, ValueCase{"round-2.6", -3}, ValueCase{"ceil1.2", 2},
                    ValueCase{"ceil-1.2", -1}, ValueCase{"floor-1.2", -2}, ValueCase{"floor1.8", 1}),
    [](const testing::TestParamInfo<ValueCase>& row) { return RowName(row.index, row.param.entry); });

// $ reads up to eight hex digits as a signed 32-bit value, so $FFFFFFFF is -1; ! of a negative
// integer gives the negative of its magnitude's factorial, and "3!!" is (3!)! = 720; "2^-100000"
// underflows quietly to 0, while its positive twin overflows.
INSTANTIATE_TEST_SUITE_P(
    HexFactorialPower, EvaluateValueTest,
    testing::Values(ValueCase{"$FF", 255}, ValueCase{"$ff", 255}, ValueCase{"$1F+1", 32},
                    ValueCase{"$7FFFFFFF", 2147483647}, ValueCase{"$FFFFFFFF", -1}, ValueCase{"5!", 120},
                    ValueCase{"0!", 1}, ValueCase{"-3!", -6}, ValueCase{"(-3)!", -6}, ValueCase{"3!!", 720},
                    ValueCase{"20!", 2432902008176640000.0L}, ValueCase{"(-2)^3", -8}, ValueCase{"(-2)^-2", 0.25L},
                    ValueCase{"0^0", 1}, ValueCase{"0^2.5", 0}, ValueCase{"10^-2", 0.01L}, ValueCase{"2^-100000", 0},
                    ValueCase{"1e4000*1e-4000", 1}),
    [](const testing::TestParamInfo<ValueCase>& row) { return RowName(row.index, row.param.entry); });

// detail is the text expected after the fixed "Entry could not be evaluated:\r" prefix.
struct MessageCase {
  const char* entry;
  const char* detail;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << '"' << c.entry << '"'; }

class EvaluateMessageTest : public testing::TestWithParam<MessageCase> {};

// Only EAssignError is caught, so any other exception escapes and fails the case.
TEST_P(EvaluateMessageTest, FailsWithAssignError) {
  const MessageCase& c = GetParam();
  try {
    EvaluateExpression(c.entry);
    ADD_FAILURE() << c.entry << " was evaluated";
  } catch (const EAssignError& e) {
    EXPECT_EQ(e.what(), std::string("Entry could not be evaluated:\r") + c.detail) << c.entry;
  }
}

constexpr const char* kBlank = "entry cannot be blank";
constexpr const char* kBrackets = "() (parentheses) do not match";
constexpr const char* kInvalidExpression = "invalid expression";
constexpr const char* kInvalidCharacters = "invalid character(s) in expression";
constexpr const char* kHex = "invalid use of $ (hex function)";
constexpr const char* kFactorial = "! (factoral) applicable to integers only";

// An empty bracket pair counts as blank but spaces alone do not; an unclosed "(" is reported as
// invalid characters while a stray ")" is a bracket mismatch; a leading "+", "1e+5" and a comma
// are refused although "--3" and "1e-5" are accepted; "sin-1" is accepted alone but refused after
// "2*" or with a leading minus.
INSTANTIATE_TEST_SUITE_P(
    Rows, EvaluateMessageTest,
    testing::Values(MessageCase{"", kBlank}, MessageCase{"()", kBlank}, MessageCase{"2*()", kBlank},
                    MessageCase{"   ", kInvalidExpression}, MessageCase{"5+", kInvalidExpression},
                    MessageCase{"2*3-", kInvalidExpression}, MessageCase{"2+3)", kBrackets},
                    MessageCase{")(", kBrackets}, MessageCase{"(2+3", kInvalidCharacters},
                    MessageCase{"+5", kInvalidCharacters}, MessageCase{"5++3", kInvalidCharacters},
                    MessageCase{"abc", kInvalidCharacters}, MessageCase{"e-1", kInvalidCharacters},
                    MessageCase{"2*sin-1", kInvalidCharacters},
                    MessageCase{"2*sin(-1)", kInvalidCharacters},  // the bracket leaves 2*sin-1
                    MessageCase{"-sin30", kInvalidCharacters}, MessageCase{"1e+5", kInvalidCharacters},
                    MessageCase{"1,5", kInvalidCharacters}, MessageCase{"sin", kInvalidCharacters},
                    MessageCase{"0&abc", kInvalidCharacters}, MessageCase{"abc|1", kInvalidCharacters},
                    MessageCase{"5\xC2\xB0", kInvalidCharacters},
                    // Bytes that are not UTF-8: a stray byte, and an overlong form of "." (never a point).
                    MessageCase{"5\xFF", kInvalidCharacters},
                    MessageCase{"1\xE0\x80\xAE"
                                "5",
                                kInvalidCharacters},
                    MessageCase{"inf", kInvalidCharacters}, MessageCase{"nan", kInvalidCharacters},
                    MessageCase{"$FG", kHex}, MessageCase{"$", kHex}, MessageCase{"$100000000", kHex},
                    MessageCase{"$-1", kHex}, MessageCase{"2.5!", kFactorial}, MessageCase{"pi!", kFactorial}),
    [](const testing::TestParamInfo<MessageCase>& row) { return RowName(row.index, row.param.entry); });

// isExpected tests the dynamic type of the caught error; kind is the implementation-defined typeid
// name, used only in the failure text.
struct FaultCase {
  const char* entry;
  std::function<bool(const EMathError&)> isExpected;
  const char* kind;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << '"' << c.entry << '"'; }

template <class E>
FaultCase Fault(const char* entry) {
  // The lambda captures nothing and holds E only in its body, so cases for different error classes
  // share one FaultCase type; dynamic_cast also matches classes derived from E.
  return {entry, [](const EMathError& e) { return dynamic_cast<const E*>(&e) != nullptr; }, typeid(E).name()};
}

class EvaluateFaultTest : public testing::TestWithParam<FaultCase> {};

// Only EMathError is caught; an EAssignError or any other exception escapes and fails the case.
TEST_P(EvaluateFaultTest, RaisesMathError) {
  const FaultCase& c = GetParam();
  try {
    const long double value = EvaluateExpression(c.entry);
    ADD_FAILURE() << c.entry << " gave " << static_cast<double>(value);
  } catch (const EMathError& e) {
    EXPECT_TRUE(c.isExpected(e)) << c.entry << " raised \"" << e.what() << "\", expected " << c.kind;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EvaluateFaultTest,
    testing::Values(Fault<EZeroDivide>("1/0"), Fault<EInvalidOp>("0/0"), Fault<EDivByZero>("7%0"),
                    Fault<EDivByZero>("7%0.5"), Fault<EInvalidOp>("1e19%2"), Fault<EInvalidOp>("sqrt-1"),
                    Fault<EZeroDivide>("ln0"), Fault<EInvalidOp>("ln-1"), Fault<EZeroDivide>("log0"),
                    Fault<EInvalidOp>("log-10"), Fault<EOverflow>("1e4000*1e4000"), Fault<EOverflow>("-1e4932-1e4932"),
                    Fault<EOverflow>("1e5000"), Fault<EOverflow>("1755!"), Fault<EOverflow>("1e30!"),
                    Fault<EInvalidOp>("arcsin2"), Fault<EInvalidOp>("arccos-1.5"), Fault<EInvalidOp>("arccosh0.5"),
                    Fault<EZeroDivide>("arctanh1"), Fault<EZeroDivide>("arctanh-1"), Fault<EInvalidOp>("arctanh2"),
                    Fault<EZeroDivide>("cotan0"), Fault<EZeroDivide>("cosec0"), Fault<EZeroDivide>("csc0"),
                    Fault<EOverflow>("cosh20000"), Fault<EOverflow>("sinh-20000"), Fault<EZeroDivide>("0^-1"),
                    Fault<EInvalidOp>("(-8)^(1/3)"), Fault<EOverflow>("2^100000"), Fault<EOverflow>("0.5^-100000"),
                    Fault<EInvalidOp>("ceil3e9"), Fault<EInvalidOp>("floor-3e9"), Fault<EInvalidOp>("round1e19")),
    [](const testing::TestParamInfo<FaultCase>& row) { return RowName(row.index, row.param.entry); });

// Caught through the base class, the math error's what() is the plain message with no evaluation
// prefix.
TEST(EvaluatorTest, MathErrorsHaveReadableMessages) {
  try {
    EvaluateExpression("1/0");
    ADD_FAILURE() << "1/0 was evaluated";
  } catch (const EVortenError& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
}

TEST(EvaluatorTest, OperandAndFactorialDirectly) {
  // EvaluateOperand reads a single operand with its signs and function, so two minus signs cancel
  // around SQRT16.
  EXPECT_EQ(EvaluateOperand("--SQRT16"), 4);
  // Exact equality: the constant e must equal exp(1) in long double to the last bit.
  EXPECT_EQ(EvaluateOperand("-e"), -std::exp(1.0L));
  EXPECT_EQ(Factorial(-3), -6);
  // Negative zero counts as zero and gives 1, not a negated factorial.
  EXPECT_EQ(Factorial(-0.0L), 1);
  // 1754! has a base-10 logarithm near 4930.3, so it still fits the long double range the test
  // relies on, while 1755! overflows.
  EXPECT_NEAR(static_cast<double>(std::log10(Factorial(1754))), 4930.29650326257549, 1e-9)
      << "the largest factorial in range";
  // Factorial(1e300) must raise EOverflow rather than counting down term by term.
  EXPECT_THROW(Factorial(1e300L), EOverflow) << "stops at the overflow instead of counting down";
  // A fraction is an entry error (EAssignError), not an arithmetic fault.
  EXPECT_THROW(Factorial(0.5L), EAssignError);
}

// A text and whether IsFunctionName must accept it.
struct NameCase {
  const char* text;
  bool isName;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class IsFunctionNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(IsFunctionNameTest, MatchesExactNamesOnly) {
  // "!" and "$" count as function names, the constants pi and e do not, and only a whole name
  // matches: "si", "sin1" and "2*sin" are all refused.
  EXPECT_EQ(IsFunctionName(GetParam().text), GetParam().isName) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Rows, IsFunctionNameTest,
                         testing::Values(NameCase{"sin", true}, NameCase{"arctanh", true}, NameCase{"csc", true},
                                         NameCase{"sqrt", true}, NameCase{"!", true}, NameCase{"$", true},
                                         NameCase{"pi", false}, NameCase{"e", false}, NameCase{"", false},
                                         NameCase{"si", false}, NameCase{"sin1", false}, NameCase{"2*sin", false}),
                         [](const testing::TestParamInfo<NameCase>& row) {
                           return RowName(row.index, row.param.text);
                         });

}  // namespace
}  // namespace vorten
