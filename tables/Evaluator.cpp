// VORTEN tables: numeric expression evaluator.
//
// The entry is handled as a sequence of characters (decoded from UTF-8), because the
// subtraction marker U+203A is one character in the working text. Sub-results go back
// into the text in general format with 18 significant digits.
#include "tables/Evaluator.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/TextEncoding.h"

namespace vorten {

namespace {

using Text = std::u32string;
using TextView = std::u32string_view;

constexpr char32_t kSignMarker = U'~';           // a minus recognised as a sign
constexpr char32_t kSubtractMarker = U'\u203A';  // a minus recognised as subtraction

constexpr long double kPi = 3.1415926535897932385L;
constexpr long double kTwoPow63 = 9223372036854775808.0L;

[[noreturn]] void Fail(const char* detail) {
  throw EAssignError(std::string("Entry could not be evaluated:\r") + detail);
}

// ---- text helpers -------------------------------------------------------------------

// A byte that is not UTF-8 can never be part of a valid entry: it becomes U+FFFD.
Text Decode(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t code = NextCodePoint(utf8, i);
    out += code == kNotUtf8 ? U'\uFFFD' : static_cast<char32_t>(code);
  }
  return out;
}

Text Widen(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

Text FormatSubResult(long double value) { return Widen(FormatGeneral(value, kEvaluatorDigits)); }

// ---- functions ------------------------------------------------------------------------

long double Finite(long double value) {
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  return value;
}

long double Divide(long double a, long double b) {
  if (b == 0) {
    if (a == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return Finite(a / b);
}

long double Logarithm(long double x, long double (*log)(long double)) {
  if (x < 0) throw EInvalidOp();
  if (x == 0) throw EZeroDivide();
  return log(x);
}

long double CheckedInteger(long double value, long double low, long double high) {
  if (!(value >= low && value <= high)) throw EInvalidOp();
  return value;
}

// Nearest integer, halves to the even neighbour.
long double RoundHalfEven(long double x) {
  const long double t = std::trunc(x);
  const long double f = x - t;
  const long double step = x < 0 ? -1 : 1;
  if (std::fabs(f) > 0.5L) return t + step;
  if (std::fabs(f) == 0.5L && std::fmod(t, 2.0L) != 0) return t + step;
  return t;
}

long double IntPower(long double x, std::int64_t n) {
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  long double result = 1;
  long double base = x;
  for (;;) {
    if (m & 1) result *= base;
    m >>= 1;
    if (m == 0) break;
    base *= base;
  }
  if (n >= 0) return Finite(result);
  if (std::isinf(result)) return 0;    // 1 / (a huge power): below the smallest value
  if (result == 0) throw EOverflow();  // 1 / (a power too small to hold)
  return Finite(1 / result);
}

long double Power(long double x, long double y) {
  if (y == 0) return 1;
  if (x == 0) {
    if (y > 0) return 0;
    throw EZeroDivide();
  }
  if (y == std::trunc(y)) {
    if (std::fabs(y) < kTwoPow63) return IntPower(x, static_cast<std::int64_t>(y));
    return Finite(std::pow(x, y));  // whole beyond 2^63: even, any base allowed
  }
  if (x < 0) throw EInvalidOp();
  return Finite(std::pow(x, y));
}

enum class TFunction {
  ArcTanH,
  ArcTan,
  CoTan,
  TanH,
  Tan,
  ArcCosH,
  ArcCos,
  CosH,
  Cosec,
  Cos,
  Sec,
  ArcSinH,
  ArcSin,
  SinH,
  Sin,
  Csc,
  Abs,
  Frac,
  Int,
  Ln,
  Round,
  Ceil,
  Floor,
  Log,
  Sqrt,
};

struct TFunctionName {
  TextView Name;
  TFunction Function;
};

// In this order, every longer name comes before a shorter name that is its prefix, so
// the first prefix found is the longest.
constexpr std::array<TFunctionName, 25> kFunctions{{
    {U"arctanh", TFunction::ArcTanH}, {U"arctan", TFunction::ArcTan}, {U"cotan", TFunction::CoTan},
    {U"tanh", TFunction::TanH},       {U"tan", TFunction::Tan},       {U"arccosh", TFunction::ArcCosH},
    {U"arccos", TFunction::ArcCos},   {U"cosh", TFunction::CosH},     {U"cosec", TFunction::Cosec},
    {U"cos", TFunction::Cos},         {U"sec", TFunction::Sec},       {U"arcsinh", TFunction::ArcSinH},
    {U"arcsin", TFunction::ArcSin},   {U"sinh", TFunction::SinH},     {U"sin", TFunction::Sin},
    {U"csc", TFunction::Csc},         {U"abs", TFunction::Abs},       {U"frac", TFunction::Frac},
    {U"int", TFunction::Int},         {U"ln", TFunction::Ln},         {U"round", TFunction::Round},
    {U"ceil", TFunction::Ceil},       {U"floor", TFunction::Floor},   {U"log", TFunction::Log},
    {U"sqrt", TFunction::Sqrt},
}};

long double Apply(TFunction function, long double x) {
  switch (function) {
    case TFunction::ArcTanH:
      if (std::fabs(x) > 1) throw EInvalidOp();
      if (std::fabs(x) == 1) throw EZeroDivide();  // a pole: no value to store
      return std::atanh(x);
    case TFunction::ArcTan:
      return std::atan(x);
    case TFunction::CoTan:
      return Divide(1, std::tan(x));
    case TFunction::TanH:
      return std::tanh(x);
    case TFunction::Tan:
      return Finite(std::tan(x));
    case TFunction::ArcCosH:
      if (x < 1) throw EInvalidOp();
      return std::acosh(x);
    case TFunction::ArcCos:
      if (std::fabs(x) > 1) throw EInvalidOp();
      return std::acos(x);
    case TFunction::CosH:
      return Finite(std::cosh(x));
    case TFunction::Cosec:
    case TFunction::Csc:
      return Divide(1, std::sin(x));
    case TFunction::Cos:
      return std::cos(x);
    case TFunction::Sec:
      return Divide(1, std::cos(x));
    case TFunction::ArcSinH:
      return std::asinh(x);
    case TFunction::ArcSin:
      if (std::fabs(x) > 1) throw EInvalidOp();
      return std::asin(x);
    case TFunction::SinH:
      return Finite(std::sinh(x));
    case TFunction::Sin:
      return std::sin(x);
    case TFunction::Abs:
      return std::fabs(x);
    case TFunction::Frac:
      return x - std::trunc(x);
    case TFunction::Int:
      return std::trunc(x);
    case TFunction::Ln:
      return Logarithm(x, [](long double v) { return std::log(v); });
    case TFunction::Round:
      return CheckedInteger(RoundHalfEven(x), -kTwoPow63, kTwoPow63 - 1);
    case TFunction::Ceil:
      return CheckedInteger(std::ceil(x), INT32_MIN, INT32_MAX);
    case TFunction::Floor:
      return CheckedInteger(std::floor(x), INT32_MIN, INT32_MAX);
    case TFunction::Log:
      return Logarithm(x, [](long double v) { return std::log10(v); });
    case TFunction::Sqrt:
      if (x < 0) throw EInvalidOp();
      return std::sqrt(x);
  }
  return x;
}

bool IsFunctionNameText(TextView text) {
  if (text == U"!" || text == U"$") return true;
  for (const TFunctionName& f : kFunctions)
    if (text == f.Name) return true;
  return false;
}

// ---- operands ---------------------------------------------------------------------------

// Removes the first "--" until none is left: each run of minus signs keeps its length
// modulo 2.
void CancelDoubleMinus(Text& text) {
  Text out;
  out.reserve(text.size());
  std::size_t run = 0;
  for (char32_t c : text) {
    if (c == U'-') {
      ++run;
      continue;
    }
    if (run % 2) out += U'-';
    run = 0;
    out += c;
  }
  if (run % 2) out += U'-';
  text.swap(out);
}

void ToLowerAscii(Text& text) {
  for (char32_t& c : text)
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
}

long double ReadHex(TextView text) {  // text[0] == '$'
  std::uint64_t value = 0;
  if (text.size() < 2) Fail("invalid use of $ (hex function)");
  for (char32_t c : text.substr(1)) {
    unsigned digit;
    if (c >= U'0' && c <= U'9')
      digit = static_cast<unsigned>(c - U'0');
    else if (c >= U'a' && c <= U'f')
      digit = static_cast<unsigned>(c - U'a' + 10);
    else
      Fail("invalid use of $ (hex function)");
    value = value * 16 + digit;
    if (value > 0xFFFFFFFFu) Fail("invalid use of $ (hex function)");
  }
  // A 32-bit pattern: $FFFFFFFF is -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

long double ReadDecimal(TextView text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (char32_t c : text) {
    if (c > 0x7F) Fail("invalid character(s) in expression");
    ascii += static_cast<char>(c);
  }
  long double value = 0;
  switch (ParseFloat(ascii, value)) {
    case TParseResult::Ok:
      return value;
    case TParseResult::OutOfRange:
      throw EOverflow();
    case TParseResult::Invalid:
      break;
  }
  Fail("invalid character(s) in expression");
}

// A function applies to everything after its name, a "!" to everything before it; the
// innermost operand is read first and the pending functions and factorials are then
// applied from the inside out (as a recursion over the operand would, without its depth).
long double OperandValue(Text text) {
  struct TPending {
    bool IsFactorial;
    TFunction Function;
  };
  std::vector<TPending> pending;
  long double value = 0;
  for (;;) {
    CancelDoubleMinus(text);
    ToLowerAscii(text);
    if (text == U"pi") {
      value = kPi;
      break;
    }
    if (text == U"-pi") {
      value = -kPi;
      break;
    }
    if (text == U"e") {
      value = std::exp(1.0L);
      break;
    }
    if (text == U"-e") {
      value = -std::exp(1.0L);
      break;
    }
    const TFunctionName* prefix = nullptr;
    for (const TFunctionName& f : kFunctions) {
      if (TextView(text).starts_with(f.Name)) {
        prefix = &f;
        break;
      }
    }
    if (prefix) {
      pending.push_back({false, prefix->Function});
      text.erase(0, prefix->Name.size());
      continue;
    }
    if (!text.empty() && text.back() == U'!') {
      pending.push_back({true, TFunction::Abs});
      text.pop_back();
      continue;
    }
    if (!text.empty() && text.front() == U'$') {
      value = ReadHex(text);
      break;
    }
    value = ReadDecimal(text);
    break;
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it)
    value = it->IsFactorial ? Factorial(value) : Apply(it->Function, value);
  return value;
}

// ---- expressions ------------------------------------------------------------------------

bool IsOperator(char32_t c) {
  switch (c) {
    case U'^':
    case U'*':
    case U'/':
    case U'%':
    case U'&':
    case U'+':
    case kSubtractMarker:
    case U'|':
    case U'=':
      return true;
    default:
      return false;
  }
}

// True when a minus right after c is a sign.
bool SignFollows(char32_t c) {
  switch (c) {
    case U'%':
    case U'&':
    case U'*':
    case U'+':
    case U'/':
    case U'=':
    case U'E':
    case U'^':
    case U'e':
    case U'|':
    case kSignMarker:
    case kSubtractMarker:
      return true;
    default:
      return false;
  }
}

Text Reduce(char32_t op, const Text& left, const Text& right) {
  switch (op) {
    case U'%': {
      const long double x = OperandValue(left);
      const long double y = OperandValue(right);
      const auto a = static_cast<std::int64_t>(CheckedInteger(std::trunc(x), -kTwoPow63, kTwoPow63 - 1));
      const auto b = static_cast<std::int64_t>(CheckedInteger(std::trunc(y), -kTwoPow63, kTwoPow63 - 1));
      if (b == 0) throw EDivByZero();
      return Widen(std::to_string(b == -1 ? 0 : a % b));
    }
    case U'|': {
      if (OperandValue(left) != 0) return U"1";
      return OperandValue(right) != 0 ? U"1" : U"0";
    }
    default:
      break;
  }
  const long double x = OperandValue(left);
  const long double y = OperandValue(right);
  switch (op) {
    case U'^':
      return FormatSubResult(Power(x, y));
    case U'*':
      return FormatSubResult(Finite(x * y));
    case U'/':
      return FormatSubResult(Divide(x, y));
    case U'&':
      return (x != 0 && y != 0) ? U"1" : U"0";
    case U'+':
      return FormatSubResult(Finite(x + y));
    case kSubtractMarker:
      return FormatSubResult(Finite(x - y));
    default:
      return (x == y) ? U"1" : U"0";  // '='
  }
}

long double ExpressionValue(Text e) {
  if (e.empty()) Fail("entry cannot be blank");
  std::erase_if(e, [](char32_t c) { return c == U' ' || c == U'\t'; });

  // Brackets, innermost first: the first ")" and the last "(" before it.
  for (;;) {
    const std::size_t close = e.find(U')');
    if (close == Text::npos) break;
    const std::size_t open = e.rfind(U'(', close);
    if (open == Text::npos) Fail("() (parentheses) do not match");
    const long double inner = ExpressionValue(e.substr(open + 1, close - open - 1));
    e.replace(open, close - open + 1, FormatSubResult(inner));
  }

  // Minus signs: decided on a scanning copy, so that a decided sign ("~") counts as the
  // character before the next minus while the entry itself keeps its "-".
  Text scan = e;
  for (std::size_t p = scan.find(U'-'); p != Text::npos; p = scan.find(U'-', p + 1)) {
    const bool sign = p == 0 || IsFunctionNameText(TextView(scan).substr(0, p)) || SignFollows(scan[p - 1]);
    if (sign) {
      scan[p] = kSignMarker;
    } else {
      scan[p] = kSubtractMarker;
      e[p] = kSubtractMarker;
    }
  }

  // Operands and operators; an operand may be empty, but a trailing empty one is none.
  std::vector<Text> operands;
  std::vector<char32_t> operators;
  Text current;
  for (char32_t c : e) {
    if (IsOperator(c)) {
      operands.push_back(std::move(current));
      current.clear();
      operators.push_back(c);
    } else {
      current += c;
    }
  }
  if (!current.empty()) operands.push_back(std::move(current));
  if (operands.size() != operators.size() + 1) Fail("invalid expression");

  // Four levels of falling precedence, each left-associative.
  static constexpr TextView kLevels[] = {U"^", U"*/%&", U"+\u203A|", U"="};
  for (TextView level : kLevels) {
    std::size_t i = 0;
    while (i < operators.size()) {
      if (level.find(operators[i]) == TextView::npos) {
        ++i;
        continue;
      }
      operands[i] = Reduce(operators[i], operands[i], operands[i + 1]);
      operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return OperandValue(operands.front());
}

}  // namespace

long double EvaluateExpression(std::string_view entry) { return ExpressionValue(Decode(entry)); }

long double EvaluateOperand(std::string_view operand) { return OperandValue(Decode(operand)); }

bool IsFunctionName(std::string_view text) { return IsFunctionNameText(Decode(text)); }

long double Factorial(long double x) {
  if (x != std::trunc(x)) Fail("! (factoral) applicable to integers only");
  const long double a = std::fabs(x);
  long double result = 1;
  // Once a-1 equals a (beyond 2^64) the product still overflows within a few hundred steps.
  for (long double k = a; k > 1; k -= 1) result = Finite(result * k);
  return x < 0 ? -result : result;
}

}  // namespace vorten
