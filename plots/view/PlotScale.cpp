// VORTEN plot views: the arithmetic of a plot's scales.
#include "plots/view/PlotScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "plots/PlotModel.h"

namespace vorten {

namespace {

// Tick indices are kept well inside the 64-bit range; a view so far from 0 that its
// indices would pass this has no ticks at all.
constexpr double kIndexLimit = 4.0e18;

double ClampIndex(double value) { return std::clamp(value, -kIndexLimit, kIndexLimit); }

// The minimum window of one axis (see ZoomToRect) applied to [low, high].
void KeepMinimumWindow(double& low, double& high, double fullLow, double fullHigh) {
  const double full = fullHigh - fullLow;
  if (!(full > 20 * (high - low))) return;
  const double centre = (low + high) / 2;
  low = centre - full / 40;
  high = centre + full / 40;
  if (low < fullLow) {
    high += fullLow - low;
    low = fullLow;
  }
  if (high > fullHigh) {
    low -= high - fullHigh;
    high = fullHigh;
  }
}

void ZoomOutAxis(double& low, double& high, double fullLow, double fullHigh, double at) {
  const double half = std::min(high - low, (fullHigh - fullLow) / 2);
  at = std::clamp(at, fullLow + half, std::max(fullLow + half, fullHigh - half));
  low = at - half;
  high = at + half;
}

void PanAxis(double& low, double& high, double fullLow, double fullHigh, double fraction) {
  const double width = high - low;
  double shift = fraction * width;
  shift = std::clamp(shift, fullLow - low, std::max(fullLow - low, fullHigh - high));
  low += shift;
  high += shift;
}

std::string ToChars(double value, std::chars_format format, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

void DropTrailingZeros(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

}  // namespace

double RoundAwayFromZero(double value) {
  const double nearest = std::nearbyint(value);
  if (std::fabs(value - nearest) <= 1e-9 * std::max(1.0, std::fabs(value))) return nearest;
  return value < 0 ? std::floor(value) : std::ceil(value);
}

double RangeStep(double range) {
  if (!(range > 0) || !std::isfinite(range)) return 0;
  const double e = std::log10(range);
  const double whole = std::floor(e);
  double step = std::pow(10.0, whole);
  if (e - whole < std::log10(3.0)) step /= 10;
  return std::isfinite(step) ? step : 0;
}

bool RoundRange(double& low, double& high) {
  if (high == low) {
    high += 0.01;
    low -= 0.01;
  }
  const double step = RangeStep(high - low);
  if (!(step > 0)) return false;
  low = step * RoundAwayFromZero(low / step);
  high = step * RoundAwayFromZero(high / step);
  return std::isfinite(low) && std::isfinite(high);
}

std::optional<TFloatRect> ComputeLogicBounds(const TGraphPlot& plot) {
  TFloatRect bounds;
  for (int i = 0; i < plot.LineCount(); ++i) {
    for (const TFloatPoint& point : plot.Lines(i).PointList()) {
      const double x = static_cast<double>(point.x);
      const double y = static_cast<double>(point.y);
      // A value that is not a number takes no part in the range.
      if (x < bounds.Left) bounds.Left = x;
      if (x > bounds.Right) bounds.Right = x;
      if (y < bounds.Top) bounds.Top = y;
      if (y > bounds.Bottom) bounds.Bottom = y;
    }
  }
  if (!RoundRange(bounds.Top, bounds.Bottom)) return std::nullopt;
  if (!RoundRange(bounds.Left, bounds.Right)) return std::nullopt;
  return bounds;
}

double MajorSpacing(double span, int count) {
  if (count <= 0) return 0;
  const double raw = std::fabs(span) / count;
  if (!(raw > 0) || !std::isfinite(raw)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  if (!(power > 0) || !std::isfinite(power)) return 0;
  const double leading = std::trunc(raw / power);
  if (leading < 2) return power;
  if (leading <= 4) return 2 * power;
  if (leading <= 8) return 5 * power;
  return 10 * power;
}

std::optional<TTickSpacing> ComputeTickSpacing(const TFloatRect& bounds, int graphWidth, int graphHeight,
                                               int fontHeight) {
  // A font height of 0 (a damaged settings file) would divide by zero: no ticks then.
  if (fontHeight <= 0) return std::nullopt;
  const int labelSpace = 6 * fontHeight;
  const int nx = std::abs(graphWidth) / labelSpace;
  const int ny = std::abs(graphHeight) / labelSpace;
  if (nx == 0 || ny == 0) return std::nullopt;
  const double sx = MajorSpacing(bounds.Right - bounds.Left, nx);
  const double sy = MajorSpacing(bounds.Bottom - bounds.Top, ny);
  if (sx <= 0 || sy <= 0) return std::nullopt;

  // The first and last index follow from the range directly; stepping from 0 by the
  // spacing would take |range / spacing| steps and never end once the spacing is below the
  // floating-point spacing of the values.
  const auto axis = [](double mark, double low, double high) {
    TAxisTicks ticks;
    ticks.Mark = mark;
    // A tick within rounding of an end of the range belongs to it.
    ticks.Start = static_cast<std::int64_t>(std::min(0.0, ClampIndex(std::ceil(low / mark - 1e-9))));
    ticks.Finish = static_cast<std::int64_t>(std::max(0.0, ClampIndex(std::floor(high / mark + 1e-9))));
    return ticks;
  };
  TTickSpacing spacing;
  spacing.X = axis(sx / 5, std::min(bounds.Left, bounds.Right), std::max(bounds.Left, bounds.Right));
  spacing.Y = axis(sy / 5, std::min(bounds.Top, bounds.Bottom), std::max(bounds.Top, bounds.Bottom));
  return spacing;
}

TTickRange VisibleTicks(const TAxisTicks& ticks, double low, double high) {
  TTickRange range;
  if (!(ticks.Mark > 0) || !std::isfinite(low) || !std::isfinite(high)) return range;
  if (low > high) std::swap(low, high);
  // A tick that rounds onto an edge of the graph area is drawn; the pixel test of the
  // painter has the last word.
  const double first = ClampIndex(std::ceil(low / ticks.Mark - 1e-9));
  const double last = ClampIndex(std::floor(high / ticks.Mark + 1e-9));
  range.First = std::max(ticks.Start, static_cast<std::int64_t>(first));
  range.Last = std::min(ticks.Finish, static_cast<std::int64_t>(last));
  return range;
}

std::string FormatTickLabel(double value) {
  if (value == 0) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // The value rounded to four significant digits tells the exponent.
  const std::string scientific = ToChars(value, std::chars_format::scientific, 3);
  const std::size_t e = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0), scientific.data() + scientific.size(),
                  exponent);
  if (exponent < 4 && std::fabs(value) >= 0.00001) {
    std::string fixed = ToChars(value, std::chars_format::fixed, std::max(0, 3 - exponent));
    DropTrailingZeros(fixed);
    return fixed == "-0" ? "0" : fixed;
  }
  std::string mantissa = scientific.substr(0, e);
  DropTrailingZeros(mantissa);
  const int magnitude = std::abs(exponent);
  return mantissa + "E" + (exponent < 0 ? "-" : "") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

TFloatRect ZoomToRect(const TFloatRect& full, double x1, double y1, double x2, double y2) {
  TFloatRect zoomed{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  KeepMinimumWindow(zoomed.Left, zoomed.Right, full.Left, full.Right);
  KeepMinimumWindow(zoomed.Top, zoomed.Bottom, full.Top, full.Bottom);
  return zoomed;
}

TFloatRect ZoomOut(const TFloatRect& current, const TFloatRect& full, double x, double y) {
  TFloatRect zoomed = current;
  ZoomOutAxis(zoomed.Left, zoomed.Right, full.Left, full.Right, x);
  ZoomOutAxis(zoomed.Top, zoomed.Bottom, full.Top, full.Bottom, y);
  return zoomed;
}

TFloatRect ZoomInCentre(const TFloatRect& current, const TFloatRect& full) {
  const double cx = (current.Left + current.Right) / 2;
  const double cy = (current.Top + current.Bottom) / 2;
  const double qx = (current.Right - current.Left) / 4;
  const double qy = (current.Bottom - current.Top) / 4;
  return ZoomToRect(full, cx - qx, cy - qy, cx + qx, cy + qy);
}

TFloatRect Pan(const TFloatRect& current, const TFloatRect& full, double dx, double dy) {
  TFloatRect moved = current;
  PanAxis(moved.Left, moved.Right, full.Left, full.Right, dx);
  PanAxis(moved.Top, moved.Bottom, full.Top, full.Bottom, dy);
  return moved;
}

}  // namespace vorten
