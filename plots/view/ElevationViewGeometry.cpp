// VORTEN plot views: the geometry of the elevation view.
#include "plots/view/ElevationViewGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/NumberFormat.h"
#include "engine/include/vorten/soil_type.h"

namespace vorten {

namespace {

/// The drawn pile is one and a half times as wide as the pile.
constexpr long double kPileWidthFactor = 1.5L;
/// The extent leaves 5 % room around what it holds.
constexpr long double kExtentMargin = 1.05L;
/// Digits of the shortest general form of a layer depth.
constexpr int kLabelDigits = 15;

/// A pixel coordinate from a fraction of the client size, kept far inside the int range
/// (a point far outside the window is still drawn outside it).
int Pixel(long double size, long double fraction) {
  const long double v = std::clamp(size * fraction, -1.0e7L, 1.0e7L);
  return static_cast<int>(std::lround(v));
}

bool Finite(const TExtent& e) {
  return std::isfinite(e.Left) && std::isfinite(e.Right) && std::isfinite(e.Top) && std::isfinite(e.Bottom);
}

}  // namespace

TElevationGeometry BuildElevationGeometry(const TElevationInput& input) {
  TElevationGeometry g;
  g.Labels = input.CircPile;
  if (input.Layers.empty()) return g;

  long double top = 0;
  long double deepest = 0;
  for (const TPlotSoilLayer& layer : input.Layers) {
    g.Layers.push_back({layer.SoilType, top, layer.BottomDepth});
    top = layer.BottomDepth;
    deepest = std::max(deepest, layer.BottomDepth);
  }

  g.diam1 = kPileWidthFactor * input.OD;
  g.dleng1 = input.PLength;
  const long double half = g.diam1 / 2;
  const long double head = input.HeadCoord;
  const long double tip = input.HeadCoord + input.PLength;
  g.Outlines.push_back({{-half, head}, {half, head}, {-half, tip}, {half, tip}});

  TExtent e;  // starts at the ground and the pile axis
  for (const TPileOutline& o : g.Outlines) {
    e.Left = std::min({e.Left, o.TopLeft.x, o.BottomLeft.x});
    e.Right = std::max({e.Right, o.TopRight.x, o.BottomRight.x});
    e.Top = std::min({e.Top, o.TopLeft.y, o.TopRight.y});
    e.Bottom = std::max({e.Bottom, o.BottomLeft.y, o.BottomRight.y});
  }
  e.Bottom = std::max(e.Bottom, deepest);
  e = {e.Left * kExtentMargin, e.Right * kExtentMargin, e.Top * kExtentMargin, e.Bottom * kExtentMargin};

  if (!Finite(e)) {  // nothing sensible to draw to scale: the bands in the initial extent
    g.Outlines.clear();
    return g;
  }
  if (!(e.Bottom > e.Top)) {
    e.Top = kInitialExtent.Top;
    e.Bottom = kInitialExtent.Bottom;
  }
  if (!(e.Right > e.Left)) {
    e.Left = -(e.Bottom - e.Top) / 2;
    e.Right = (e.Bottom - e.Top) / 2;
  }
  // Room above the ground (or the pile head) too, so the ground line shows.
  e.Top -= (kExtentMargin - 1) * (e.Bottom - e.Top);
  g.Extent = e;
  return g;
}

std::optional<TExtent> FitExtent(const TExtent& extent, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  TExtent shown = extent;
  const long double ew = extent.Right - extent.Left;
  const long double eh = extent.Bottom - extent.Top;
  long double a = 1;
  if (ew != 0 && eh != 0) a = (static_cast<long double>(width) / height) / (ew / eh);
  if (!std::isfinite(a) || a <= 0) return std::nullopt;
  if (a >= 1) {
    shown.Left *= a;
    shown.Right *= a;
  } else {
    shown.Top /= a;
    shown.Bottom /= a;
  }
  if (!Finite(shown) || !(shown.Right > shown.Left) || !(shown.Bottom > shown.Top)) return std::nullopt;
  return shown;
}

int ColumnOf(const TExtent& shown, int width, long double x) {
  return Pixel(width, (x - shown.Left) / (shown.Right - shown.Left));
}

int RowOf(const TExtent& shown, int height, long double y) {
  return Pixel(height, (y - shown.Top) / (shown.Bottom - shown.Top));
}

long double DepthOfRow(const TExtent& shown, int height, int row) {
  return static_cast<long double>(row) / height * (shown.Bottom - shown.Top) + shown.Top;
}

std::string DepthReadout(long double depth) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, depth, std::chars_format::fixed, 1);
  std::string s = error == std::errc() ? std::string(text, end) : FormatGeneral(depth, 5);
  if (s == "-0.0") s = "0.0";
  return "  Depth: " + s;
}

std::string LayerLabel(const TElevationLayer& layer) {
  return "depth= " + FormatGeneral(layer.Top, kLabelDigits) + " - " + FormatGeneral(layer.Bottom, kLabelDigits) +
         (isSand(layer.SoilType) ? "; Sand" : "; Clay");
}

long double PrintDepthRange(const TElevationGeometry& geometry) {
  long double range = geometry.dleng1;
  for (const TElevationLayer& layer : geometry.Layers) range = std::max(range, layer.Bottom);
  return range > 0 && std::isfinite(range) ? range : 1;
}

int PrintRowOf(long double depth, long double range, int pageHeight) {
  return Pixel(pageHeight, depth / range * 0.8L + 0.1L);
}

int PrintLengthOf(long double length, long double range, int pageHeight) {
  return Pixel(pageHeight, length / range * 0.8L);
}

}  // namespace vorten
