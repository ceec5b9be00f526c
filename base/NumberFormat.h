// VORTEN base: the one formatter and the one parser of real numbers.
//
// Both always use the point as decimal separator and never look at the process locale,
// so numbers in files, cells and expressions read and write the same everywhere.
#pragma once

#include <string>
#include <string_view>

namespace vorten {

/// Significant digits of the general format in its uses.
inline constexpr int kEvaluatorDigits = 18;  ///< sub-results written back into an expression
inline constexpr int kDisplayDigits = 8;     ///< cells, fields, numbers in the project file
inline constexpr int kImportDigits = 15;     ///< values read from a text file into a table
inline constexpr int kReadoutDigits = 5;     ///< coordinate read-out of a plot

/// General format with `significantDigits` significant digits (clamped to 1..21).
/// The value is rounded to that many digits; when the rounded magnitude is at least
/// 0.0001 and below 10^digits it is written in fixed notation, otherwise as one digit,
/// the point, the other digits, "E" and the exponent (no plus sign, no leading zeros:
/// 1.5E20, 1E-5). Trailing zeros and a bare point are dropped. Zero (also a negative
/// zero) is "0"; an infinity or not-a-number value is "INF", "-INF" or "NAN".
std::string FormatGeneral(long double value, int significantDigits);

/// Outcome of reading a number.
enum class TParseResult {
  Ok,          ///< the whole text is a number within the extended range
  Invalid,     ///< the text is not a number
  OutOfRange,  ///< a number, but too large in magnitude for the extended type
};

/// Reads the whole text as a decimal real number: an optional sign, digits with an
/// optional point (at least one digit), an optional exponent of "E" or "e", an optional
/// sign and digits. Nothing else is accepted: no blanks, no "inf" or "nan", no hex.
/// A magnitude too small for the extended type reads as zero (or a denormal value).
/// On Ok the value is stored; otherwise value is left unchanged.
TParseResult ParseFloat(std::string_view text, long double& value);

/// ParseFloat that answers only whether the text was a number in range.
inline bool TryParseFloat(std::string_view text, long double& value) {
  return ParseFloat(text, value) == TParseResult::Ok;
}

}  // namespace vorten
