// VORTEN plot views: the geometry of the elevation view, as pure functions (no Qt).
//
// The elevation view draws the soil layers as horizontal bands and the pile as a solid
// rectangle, to scale, in the project's own length unit (inches or metres): x runs across
// with the pile centred on x = 0, y is the depth, growing downwards from the ground at 0.
//
//   1. BuildElevationGeometry: the layers, the pile outline and the extent of the drawing.
//   2. FitExtent: the extent widened (or heightened) to the proportions of the client
//      area, so both directions have one scale; nothing while the area is empty.
//   3. ColumnOf / RowOf / DepthOfRow: between data units and pixels.
//
// The printout is schematic (PrintRowOf): depths from 10 % to 90 % of the page height,
// the pile hanging from the ground line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plots/PlotModel.h"

namespace vorten {

/// What the view draws of the project, in the project's length unit; the main window
/// fills it from the project data and its tables.
struct TElevationInput {
  std::vector<TPlotSoilLayer> Layers;  ///< rows of "Soil Layers": type and bottom depth
  long double OD = 0;                  ///< outside diameter
  long double PLength = 0;             ///< pile length
  long double HeadCoord = 0;           ///< depth of the pile head
  bool CircPile = true;                ///< soil-layer data are in use: layers are labelled
  int Units = kUnitsEnglish;           ///< the project's unit system: lengths in inches or metres
};

/// A drawing window in data units: x across, y the depth (growing downwards).
struct TExtent {
  long double Left = 0, Right = 0, Top = 0, Bottom = 0;
  friend bool operator==(const TExtent&, const TExtent&) = default;
};

/// The extent of a view before it has any layers.
inline constexpr TExtent kInitialExtent{-10, 10, 0, 10};

/// One soil layer as drawn: its kind and its top and bottom depths.
struct TElevationLayer {
  int SoilType = 0;
  long double Top = 0;  ///< the previous layer's bottom, 0 for the first
  long double Bottom = 0;
};

struct TPoint2 {
  long double x = 0, y = 0;
};

/// A pile outline: four corners, drawn as the polygon top left, top right, bottom right,
/// bottom left.
struct TPileOutline {
  TPoint2 TopLeft, TopRight, BottomLeft, BottomRight;
};

struct TElevationGeometry {
  std::vector<TElevationLayer> Layers;
  std::vector<TPileOutline> Outlines;  ///< empty when there are no layers
  TExtent Extent = kInitialExtent;     ///< what must be seen, before fitting to a window
  long double diam1 = 0;               ///< the drawn pile width: 1.5 times the diameter
  long double dleng1 = 0;              ///< the drawn pile length
  bool Labels = true;                  ///< the layers are labelled on screen
};

/// The layers with their tops, the pile outline and the extent. Without layers: no pile
/// and the initial extent. With layers: the pile 1.5 times its diameter wide (in the
/// project's length unit) from HeadCoord to HeadCoord + PLength; the extent covers the
/// ground (0), the pile and the deepest layer, times 1.05, with 5 % of its depth added
/// above its top so that the ground line shows. An extent without width (no diameter) is
/// made as wide as it is deep; one without depth takes the initial depths.
TElevationGeometry BuildElevationGeometry(const TElevationInput& input);

/// The extent fitted to a client area of width x height pixels: when the area is wider
/// than the extent, Left and Right are multiplied by the ratio of the proportions (the
/// window widens around x = 0), otherwise Top and Bottom are divided by it. Nothing while
/// the area is empty (a minimised window): the view then skips drawing until it has a size.
std::optional<TExtent> FitExtent(const TExtent& extent, int width, int height);

/// Pixel column of x and pixel row of depth y in a client area of the fitted extent.
int ColumnOf(const TExtent& shown, int width, long double x);
int RowOf(const TExtent& shown, int height, long double y);
/// Depth of a pixel row.
long double DepthOfRow(const TExtent& shown, int height, int row);

/// The window title of the depth read-out: "  Depth: " and the depth with one decimal.
std::string DepthReadout(long double depth);

/// "depth= 0 - 240; Clay": the layer's top and bottom in the shortest general form and
/// its kind ("; Sand" for a sand method, "; Clay" for any other type).
std::string LayerLabel(const TElevationLayer& layer);

/// The depth that spans 80 % of the printed page: the deepest layer, or the drawn pile
/// length when the pile (which hangs from the ground line in print) reaches deeper; 1 when
/// both are nothing.
long double PrintDepthRange(const TElevationGeometry& geometry);
/// Row of depth d on a printed page of height pageHeight: from 10 % to 90 % of the page.
int PrintRowOf(long double depth, long double range, int pageHeight);
/// A length on the printed page in pixels, at the scale of PrintRowOf.
int PrintLengthOf(long double length, long double range, int pageHeight);

}  // namespace vorten
