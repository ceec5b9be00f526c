// VORTEN table views: tick values and label texts of the chart axes above a table.
#include "tables/view/AxisLabels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vorten {

namespace {

// Digits of |value| rounded to `decimals` decimals, as "123456.789" (no sign).
std::string FixedDigits(long double magnitude, int decimals) {
  char buffer[128];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(magnitude), std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// Puts a comma before every digit whose count of remaining digits, itself included, is a multiple
// of three, but never before the first one; "1234567" (n = 7) gets commas at i = 1 and i = 4,
// giving "1,234,567".
std::string GroupThousands(const std::string& integerDigits) {
  std::string out;
  const std::size_t n = integerDigits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += integerDigits[i];
  }
  return out;
}

// "#,##0" followed by up to maxDecimals optional decimals.
std::string FormatGrouped(long double value, int maxDecimals) {
  // The value is rounded first and the zeros at the end of the fraction are cut afterwards; 1234.5
  // with three decimals gives "1234.500", fraction "5", and so "1,234.5".
  std::string digits = FixedDigits(std::fabs(value), maxDecimals);
  std::string integerPart = digits, fraction;
  if (const std::size_t point = digits.find('.'); point != std::string::npos) {
    integerPart = digits.substr(0, point);
    fraction = digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  // A value that rounds to nothing, such as -0.0004 at three decimals ("0.000"), is written
  // without a minus sign.
  const bool zero = integerPart.find_first_not_of('0') == std::string::npos && fraction.empty();
  std::string out = (value < 0 && !zero) ? "-" : "";
  out += GroupThousands(integerPart);
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

// "#.0##E-0": one digit, one to three decimals, the exponent.
std::string FormatScientific(long double value) {
  if (value == 0) return "0";
  const long double magnitude = std::fabs(value);
  // The exponent is the power of ten at or below the magnitude; 123456 gives exponent 5, mantissa
  // 1.23456, digits "1.235" and the label "1.235E5".
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  long double mantissa = magnitude / std::pow(10.0L, exponent);
  std::string digits = FixedDigits(mantissa, 3);
  // Traced: 9.9996 gives "10.000", so the exponent becomes 1, the digits "1.000", and trimming
  // below leaves "1.0E1".
  if (digits.size() >= 2 && digits.compare(0, 2, "10") == 0) {  // 9.9996 rounds up to 10
    ++exponent;
    mantissa = magnitude / std::pow(10.0L, exponent);
    digits = FixedDigits(mantissa, 3);
  }
  while (digits.size() > 3 && digits.back() == '0') digits.pop_back();  // keep "d.d"
  std::string out = value < 0 ? "-" : "";
  out += digits + "E" + std::to_string(exponent);
  return out;
}

// Splits the raw interval into a power of ten and a fraction in (1, 10], then rounds the fraction
// up to 1, 2, 5 or 10; range 37 over 5 intervals gives raw 7.4, fraction 7.4, step 10. A wanted
// count below 1 counts as 1.
long double NiceStep(long double range, int wantedIntervals) {
  const long double raw = range / std::max(wantedIntervals, 1);
  const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
  const long double fraction = raw / power;
  long double nice = 10;
  if (fraction <= 1)
    nice = 1;
  else if (fraction <= 2)
    nice = 2;
  else if (fraction <= 5)
    nice = 5;
  return nice * power;
}

std::vector<long double> StepsWithin(long double minimum, long double maximum, long double step) {
  std::vector<long double> values;
  // The 1e-9 slack keeps multiples that division puts a hair off, so a bound lying on a step is
  // still a tick; at most 100 values are returned.
  const long double first = std::ceil(minimum / step - 1e-9L);
  const long double last = std::floor(maximum / step + 1e-9L);
  for (long double k = first; k <= last && values.size() < 100; k += 1) {
    long double v = k * step;
    if (std::fabs(v) < step * 1e-9L) v = 0;  // no "-0" from rounding
    values.push_back(v);
  }
  return values;
}

}  // namespace

std::string FormatAxisValue(long double value, const std::string& format) {
  if (format == "#.0##E-0") return FormatScientific(value);
  if (format == "#,##0") return FormatGrouped(value, 0);
  return FormatGrouped(value, 3);
}

TAxisTicks AutomaticTicks(long double low, long double high, int wantedIntervals) {
  if (low > high) std::swap(low, high);
  if (low == high) {
    if (low == 0) {
      low = -1;
      high = 1;
    } else {
      // For a negative value 0.9 times it is the larger end, hence min and max: -5 becomes -5.5 to
      // -4.5.
      const long double a = 0.9L * low, b = 1.1L * low;
      low = std::min(a, b);
      high = std::max(a, b);
    }
  }
  const long double step = NiceStep(high - low, wantedIntervals);
  TAxisTicks ticks;
  // The round ends, never a hair inside the data (a point on the edge stays drawn).
  ticks.Minimum = std::min(std::floor(low / step + 1e-9L) * step, low);
  ticks.Maximum = std::max(std::ceil(high / step - 1e-9L) * step, high);
  ticks.Values = StepsWithin(ticks.Minimum, ticks.Maximum, step);
  return ticks;
}

TAxisTicks FixedTicks(long double minimum, long double maximum, int wantedIntervals) {
  if (minimum > maximum) std::swap(minimum, maximum);
  TAxisTicks ticks;
  ticks.Minimum = minimum;
  ticks.Maximum = maximum;
  // An empty range (minimum equal to maximum) gets no ticks; 0.5 to 9.5 gets step 2 and ticks 2,
  // 4, 6, 8, the range itself left as given.
  if (maximum > minimum) ticks.Values = StepsWithin(minimum, maximum, NiceStep(maximum - minimum, wantedIntervals));
  return ticks;
}

}  // namespace vorten
