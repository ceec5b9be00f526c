// VORTEN plot views: the arithmetic of a plot's scales, apart from any drawing.
//
// The data range shown when a window opens (every curve, always including 0, both ends
// moved outward to a round step), the tick spacing before each rendering (1, 2, 5 or 10
// times a power of ten for about one label every six font heights, five minor ticks to a
// major one), the mapping between data and pixels, the zoom rules and the tick labels.
// Zooming and panning never leave the range computed when the window opened
// (MaxLogicBounds); a zoomed range is never narrower than a twentieth of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorten {

class TGraphPlot;

/// A rectangle of data values: Left/Right the x values at the left and right edges of the
/// graph area, Top/Bottom the y values at the axis side and at the far side.
struct TFloatRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

/// A rectangle of pixels of the target; Right and Bottom lie just outside it, as the
/// drawing rectangle (0, 0, width, height) of a target of that size.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const noexcept { return Right - Left; }
  int Height() const noexcept { return Bottom - Top; }
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

/// Rounds to the next whole number away from zero; a value within a few units of the last
/// place of a whole number counts as that number (37.3 / 10 gives 4, -0.01 / 0.001 gives
/// -10 although the quotient is -10.000000000000002).
double RoundAwayFromZero(double value);

/// The step of one axis: the power of ten below the range, or a tenth of it when the
/// range's leading digits are below 3. 0 when the range is not a positive finite number.
double RangeStep(double range);

/// Both ends of [low, high] moved outward to multiples of the range's step; equal ends are
/// first moved 0.01 apart. False when the step is 0 or not finite (no range can be shown).
bool RoundRange(double& low, double& high);

/// The data range of a plot: every point of every curve, active or not, visible or not,
/// and 0 on both axes, with both ends of each axis moved outward to its step. Empty when a
/// step comes out 0 or not finite (the plot cannot be shown).
std::optional<TFloatRect> ComputeLogicBounds(const TGraphPlot& plot);

/// Tick indices of one axis: index k sits at k * Mark; every fifth is a major tick.
struct TAxisTicks {
  double Mark = 0;          ///< minor tick spacing
  std::int64_t Start = 0;   ///< first index: min(0, ceil(low / Mark)), within rounding
  std::int64_t Finish = 0;  ///< last index: max(0, floor(high / Mark)), within rounding
};

struct TTickSpacing {
  TAxisTicks X;
  TAxisTicks Y;
};

/// The major tick spacing for a span divided into `count` labels: 1, 2, 5 or 10 times a
/// power of ten by the leading digit of span / count. 0 when it cannot be computed.
double MajorSpacing(double span, int count);

/// Tick spacing before a rendering: one label about every 6h pixels of the graph area
/// (h the scaled font height). Empty when the graph area is too small for one label, the
/// font height is not positive or the range is empty: then no grid, ticks or labels.
std::optional<TTickSpacing> ComputeTickSpacing(const TFloatRect& bounds, int graphWidth, int graphHeight,
                                               int fontHeight);

/// The indices of one axis whose ticks fall inside [low, high] and also inside
/// Start..Finish, as a first and last index (first > last when there are none). Only these
/// are drawn, so a deep zoom far from 0 costs no more than any other view.
struct TTickRange {
  std::int64_t First = 0;
  std::int64_t Last = -1;
};
TTickRange VisibleTicks(const TAxisTicks& ticks, double low, double high);

/// Tick label: 4 significant digits, fixed notation while the integer part has at most 4
/// digits and the magnitude is at least 0.00001, otherwise scientific notation with at
/// least two exponent digits ("2E04", "1.5E-06"); trailing zeros dropped, 0 as "0".
std::string FormatTickLabel(double value);

// ---------------------------------------------------------------------------------------
// Zooming and panning. Each returns the new range; `full` is MaxLogicBounds.

/// The range of a dragged rectangle between two data points. On an axis where the full
/// width is more than 20 times the new width, the new range becomes a twentieth of the
/// full width around the rectangle's centre, shifted to lie inside the full range.
TFloatRect ZoomToRect(const TFloatRect& full, double x1, double y1, double x2, double y2);

/// Zoom out around the data point (x, y): on each axis the half width becomes the current
/// width (at most half the full width) and the centre is kept inside the full range, so
/// the visible range doubles until it covers the full range.
TFloatRect ZoomOut(const TFloatRect& current, const TFloatRect& full, double x, double y);

/// Zoom in around the centre of the current range: half the width on each axis, subject
/// to the twentieth-of-the-full-range rule of ZoomToRect.
TFloatRect ZoomInCentre(const TFloatRect& current, const TFloatRect& full);

/// Moves the range by fractions of its own width and height, stopped at the edges of the
/// full range (positive dx to larger x, positive dy to larger y).
TFloatRect Pan(const TFloatRect& current, const TFloatRect& full, double dx, double dy);

}  // namespace vorten
