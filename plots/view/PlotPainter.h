// VORTEN plot views: the one painter of a result plot.
//
// DrawPlot renders a TGraphPlot as an x-y line graph onto any QPainter: the plot window,
// a printer, a bitmap, an SVG drawing or a PDF document. Everything it needs to know about
// the target is in one TDrawArea record (rectangles, resolution, the painter and two
// switches), so printing and saving only fill another record, lay it out and draw.
//
// The picture, from the outside in: bold axis captions (the x caption above the graph for
// depth plots, below it otherwise; the y caption turned to read upwards), the user's graph
// title above or below, tick labels, a dotted grid at the major ticks, tick marks, the
// frame, the curves in PlotColors with their markers over it (a curve along an edge of the
// range stays in sight; a marker whose point is shown is drawn whole), the soil-layer
// column beside the graph, and for printer and pictures the boxed legend, each entry with
// its curve's line and marker. A plot that carries capacities (the load-settlement plot)
// shows them when asked: Davisson's offset line dashed and the capacity points marked
// with their labels.
// Texts are Liberation Serif (the metric twin of Times New Roman); the base font is 8
// points at the target's resolution and every text scales with the plot's SizeFont.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <optional>
#include <vector>

#include "plots/view/PlotScale.h"

class QPainter;

namespace vorten {

class TGraphPlot;
class TLine;

/// Resolution of the screen for which the plot's pixel patterns are designed.
inline constexpr int kScreenPixelsPerInch = 96;

/// The colour of Davisson's offset line and of the capacity marks (a colour of the
/// 16-colour pictures' palette, so they keep it).
inline constexpr QRgb kCapacityColour = 0xFFFF0000;

/// The target of one rendering and its layout.
struct TDrawArea {
  TPixelRect Bounds;      ///< the whole drawing rectangle, in pixels of the target
  TPixelRect GraphArea;   ///< the graph itself
  TPixelRect LayersArea;  ///< the soil-layer column (when the plot shows it)
  int PixelsPerInchX = kScreenPixelsPerInch;
  int PixelsPerInchY = kScreenPixelsPerInch;
  QPainter* Canvas = nullptr;
  bool MessedUp = false;     ///< a picture for a file rather than the printer
  bool PrintLegend = false;  ///< the legend is drawn as a box (printer and pictures)
  bool Monochrome = false;   ///< every colour drawn black (black-and-white pictures)
  /// Only the sixteen colours of a 16-colour picture: the curves take the palette's first
  /// eleven colours in turn (the ones among the sixteen that stay readable on white).
  bool SixteenColours = false;
  bool Smooth = true;  ///< curves and markers antialiased (off for palette pictures)
  /// The capacities of the plot are drawn whatever its ShowCapacities (the calculation
  /// package shows them always).
  bool ShowCapacities = false;
  /// Where the window's legend sits, as fractions of the window's width and height; the
  /// legend box is put at the same relative place of the graph area. Empty: the box is
  /// docked at the graph's lower right corner.
  std::optional<QPointF> LegendPlace;
};

// ---------------------------------------------------------------------------------------
// Fonts

/// Pixel height of the base font on a target: 8 points, round(8 * ppi / 72).
int BaseFontHeight(int pixelsPerInchY);
/// The height of the plot's texts: base height * SizeFont div 10 (0 for a size of 0).
int ScaledFontHeight(const TDrawArea& area, const TGraphPlot& plot);
/// A plot font: Liberation Serif (any serif face where it is missing), the base height
/// times sizeFactor / 10 (at least one pixel), bold or normal.
QFont PlotFont(const TDrawArea& area, int sizeFactor, bool bold);

// ---------------------------------------------------------------------------------------
// Layouts

/// The window's layout (also used for pictures): Bounds (0, 0, width, height), the graph
/// area inside room for captions and labels, the graph title's room and the soil-layer
/// column of one inch on the right.
void LayoutWindow(TDrawArea& area, const TGraphPlot& plot, int width, int height);

/// The printed page's layout inside `bounds` (the page inside its margins): the graph
/// reaches the right and far edges; a graph title takes a quarter inch on top or half an
/// inch at the bottom.
void LayoutPage(TDrawArea& area, const TGraphPlot& plot, const TPixelRect& bounds);

// ---------------------------------------------------------------------------------------
// Mapping

/// Pixel of a data point in the graph area (rounded, halves to even).
QPoint LogicToPixel(const TGraphPlot& plot, const TDrawArea& area, const TFloatRect& bounds, double x, double y);
/// Data point of a pixel (not rounded).
QPointF PixelToLogic(const TGraphPlot& plot, const TDrawArea& area, const TFloatRect& bounds, int px, int py);

// ---------------------------------------------------------------------------------------
// Curves and markers

/// The colour index of each curve: counted over active curves, hidden ones included, so a
/// curve keeps its colour when others are hidden; -1 for an inactive curve.
std::vector<int> CurveColourIndices(const TGraphPlot& plot);

/// The colour of a curve with colour index `colourIndex` on a target: its own colour when
/// it has one, else the palette's; black in a black-and-white picture; in a 16-colour
/// picture the palette's first eleven colours in turn, and grey for a colour of its own.
QColor CurveColour(const TDrawArea& area, const TLine& line, int colourIndex);

/// The number of marker shapes; curve i takes shape (i mod kMarkerShapeCount) + 1.
inline constexpr int kMarkerShapeCount = 20;

/// The marker shape of curve `curveIndex`: (index mod 20) + 1, twenty shapes that differ in
/// outline or in being filled:
///   1 triangle pointing down, 2 square, 3 triangle pointing up, 4 diamond, 5 circle,
///   6 plus, 7 cross, 8 asterisk, 9 five-pointed star, 10 hourglass, all open;
///   11 to 15 the first five filled, 16 star, 17 hourglass, 18 bow tie, 19 triangle
///   pointing left and 20 pointing right, filled.
int MarkerShape(int curveIndex);

/// The shape is filled with the curve's colour (11 to 20).
bool MarkerFilled(int shape);

/// The outline of a marker of `shape` around (cx, cy), a thirty-second of an inch in
/// radius, as one polyline (closed for the shapes that enclose an area; the plus, cross
/// and asterisk pass through the centre between their strokes).
std::vector<QPoint> MarkerOutline(int shape, int cx, int cy, int pixelsPerInchX, int pixelsPerInchY);

/// A curve's sample in a legend: a line `length` pixels long from `from` to the right in
/// the colour and pen width, with the curve's marker at its middle when `marker`.
void DrawLineSample(QPainter& painter, QPoint from, int length, int curveIndex, const QColor& colour, int penWidth,
                    int pixelsPerInchX, int pixelsPerInchY, bool marker, bool smooth);

/// Pen width of the curves on a target: (round(ppi / 300) + 1) times WidthLine.
int CurvePenWidth(const TDrawArea& area, const TGraphPlot& plot);

// ---------------------------------------------------------------------------------------
// Fills of the soil-layer column

/// The sand fill: small black square dots on white in a staggered grid. On screen and in
/// pictures a 2-pixel dot on an 8-pixel pitch at 96 pixels per inch, on the printer a
/// 6-pixel dot 48 pixels apart at 600; scaled to the target's resolution.
QImage SandTile(int pixelsPerInch, bool forPrinter);
/// The clay fill for targets finer than the screen: back-diagonal black lines on white,
/// 8 pixels apart at 96 pixels per inch, scaled to the target's resolution.
QImage HatchTile(int pixelsPerInch);

// ---------------------------------------------------------------------------------------
// The picture

/// Draws the whole plot for the range `bounds` onto area.Canvas in area's layout. A target
/// smaller than one inch either way stays white.
void DrawPlot(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area);

}  // namespace vorten
