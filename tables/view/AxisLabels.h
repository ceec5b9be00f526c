// VORTEN table views: tick values and label texts of the chart axes above a table.
//
// The chart model (tables/ChartModel.h) names one of three value formats for each axis:
//   "#,##0.###"  thousands separated by ",", at least one integer digit, up to three
//                decimals (1,234.5   0.125   -12)
//   "#.0##E-0"   one digit, the point, one to three decimals, "E" and the exponent with a
//                sign only when negative (1.235E5   5.0E-4)
//   "#,##0"      whole numbers with thousands separated (1,250)
// Labels always use the point as decimal separator, whatever the locale.
//
// Ticks fall on round steps (1, 2 or 5 times a power of ten). An automatic axis runs from
// the step at or below the smallest value to the step at or above the largest; a fixed
// axis keeps its range and puts its ticks on the round steps inside it.
#pragma once

#include <string>
#include <vector>

namespace vorten {

/// A value written in one of the axis formats above (any other format: "#,##0.###").
std::string FormatAxisValue(long double value, const std::string& format);

struct TAxisTicks {
  long double Minimum = 0;
  long double Maximum = 1;
  std::vector<long double> Values;  ///< tick positions, ascending, within the range
};

/// Ticks for data from low to high. A degenerate range (low equal to high) is widened
/// to 0.9 to 1.1 times the value, or -1 to 1 around zero.
TAxisTicks AutomaticTicks(long double low, long double high, int wantedIntervals = 5);

/// Ticks inside a fixed range.
TAxisTicks FixedTicks(long double minimum, long double maximum, int wantedIntervals = 5);

}  // namespace vorten
