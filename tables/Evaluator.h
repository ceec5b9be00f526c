// VORTEN tables: the numeric expression evaluator behind every typed number.
//
// A text-rewriting evaluator: it builds no syntax tree but replaces pieces of the entry
// by the text of their values until one operand is left. Brackets are evaluated
// innermost first; minus signs are classified as signs or as subtraction; operators are
// reduced in four left-associative levels ("^"; "*" "/" "%" "&"; "+" "-" "|"; "=").
// Every sub-result is written back with 18 significant digits and read again.
//
// Failures of the entry itself raise EAssignError "Entry could not be evaluated:" CR and a
// detail line. Arithmetic faults raise EMathError subclasses (EZeroDivide, EOverflow,
// EInvalidOp, EDivByZero): a returned value is always finite.
#pragma once

#include <string_view>

namespace vorten {

/// Value of a whole entry (UTF-8 text) such as "2*12.5", "sqrt(3)/2", "pi/4", "$1F", "5!".
long double EvaluateExpression(std::string_view entry);

/// Value of one operand (no binary operator left in it): a constant "pi" or "e" (with an
/// optional "-"), a function name followed by its operand, an operand followed by "!",
/// a "$" hexadecimal 32-bit integer, or a decimal number. Names are case-insensitive.
long double EvaluateOperand(std::string_view operand);

/// True when text is exactly one of the 25 function names, "!" or "$".
bool IsFunctionName(std::string_view text);

/// Postfix factorial: x must be whole; |x|! with the sign of x; 0! is 1.
long double Factorial(long double x);

}  // namespace vorten
