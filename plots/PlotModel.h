// VORTEN plots: the plot model.
//
// A TGraphPlot is the data behind one result plot: an ordered set of curves (TLine), each
// an ordered list of points in data coordinates, with the plot's title, axis captions,
// unit codes and display settings, and a second list of lines, the layer lines, that
// describe the soil layers drawn beside the graph (one point each: fill code, bottom
// depth). The main window holds the twelve result plots in a TPlotCatalogue; the result
// loader fills them, the plot windows draw them and change their display settings, the
// graph-settings file stores those settings and the workbook export reads the points.
//
// Standard C++ only: a plot reaches its window through the interface of PlotWindow.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Units.h"
#include "plots/PlotWindow.h"

namespace vorten {

/// One point of a curve. A new point is (0, 0).
struct TFloatPoint {
  long double x = 0;
  long double y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

class TGraphPlot;

/// A capacity marked on the load-settlement plot: its point and its label.
struct TCapacityMark {
  std::string Label;  ///< "Davisson: 215.4 kips"
  TFloatPoint At;     ///< in the plot's coordinates
};

/// What the load-settlement plot shows of the capacities read from its curve, in the plot's
/// own coordinates (x the head load in kips or kN, y the head movement in inches or metres):
/// Davisson's offset line y = Slope * x + Offset and the capacities reached. The project
/// commands fill it after every review of the results; the plot only draws it.
struct TCapacityOverlay {
  bool HasLine = false;
  long double Slope = 0;   ///< head movement per unit of head load along the offset line
  long double Offset = 0;  ///< head movement of the offset line at no load
  std::vector<TCapacityMark> Marks;
  bool Empty() const noexcept { return !HasLine && Marks.empty(); }
};

/// One line of a plot: a curve or a layer line.
class TLine {
public:
  TLine(TGraphPlot& owner, long double value) : fOwner(&owner), fValue(value) {}
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;

  /// Number of points. Setting it truncates from the end or appends (0, 0) points; a
  /// negative count counts as 0; existing points keep their values.
  int Count() const noexcept { return static_cast<int>(fPoints.size()); }
  void SetCount(int count);

  /// The point object itself (index 0..Count()-1); callers index within the count.
  TFloatPoint& Points(int index) { return fPoints[static_cast<std::size_t>(index)]; }
  const TFloatPoint& Points(int index) const { return fPoints[static_cast<std::size_t>(index)]; }
  const std::vector<TFloatPoint>& PointList() const noexcept { return fPoints; }

  /// The number that names the line when it has no explicit name.
  long double Value() const noexcept { return fValue; }
  void SetValue(long double value) noexcept { fValue = value; }

  /// The explicit name when it is not empty, otherwise the owner's CurveName followed by
  /// Value in the shortest general decimal form ("Curve #3").
  std::string LineName() const;
  /// Sets the explicit name; an empty text brings the default name back.
  void SetLineName(std::string name) { fValueS = std::move(name); }

  /// The line is drawn (flipped by the user from the legend or the plot menu).
  bool Visible = true;
  /// The line takes part in the plot at all: an inactive line has no legend entry, no
  /// menu entry and is never drawn.
  bool Active = true;
  /// A colour of the line's own (0xRRGGBB) instead of the palette's colour of its place:
  /// the soil-settlement line. The line still counts in the palette's cycle, so the
  /// curves after it keep their colours.
  std::optional<std::uint32_t> OwnColour;

  TGraphPlot& Owner() const noexcept { return *fOwner; }

private:
  TGraphPlot* fOwner;
  long double fValue;
  std::string fValueS;
  std::vector<TFloatPoint> fPoints;
};

/// The fixed settings with which a plot of the catalogue is created.
struct TPlotDefinition {
  const char* Caption;
  const char* XCaption;
  const char* XUnits;
  bool XOnTop;
  const char* YCaption;
  const char* YUnits;
  bool ShowLayers;
};

/// One result plot.
class TGraphPlot {
public:
  /// A plot with the defaults of every setting.
  TGraphPlot();
  /// A plot with the defaults and the captions, unit codes and switches given.
  explicit TGraphPlot(const TPlotDefinition& definition);
  ~TGraphPlot();
  TGraphPlot(const TGraphPlot&) = delete;
  TGraphPlot& operator=(const TGraphPlot&) = delete;

  // Settings, in declaration order, with their defaults.
  std::string CurveName = "Curve #";  ///< prefix of the default line names
  std::string Caption;                ///< the plot's title
  bool AnyChange = false;             ///< a display setting was changed by the user
  bool ShowLegend = true;
  bool ShowLayers = false;
  bool ShowWall = false;      ///< wall-geometry overlay (kept and stored, never drawn)
  bool ShowThree = false;     ///< three-panel layout (kept, not used)
  bool ShowFontWidth = true;  ///< the plot menu offers the font-size and line-width entries
  int WallLineCount = 0;
  int Markers = 1;      ///< 0 no markers; n > 0 on point 0 and every multiple of n
  int SizeFont = 10;    ///< size factor of all plot texts in tenths
  int LegendFont = 11;  ///< legend font size in points before the size factor
  int WidthLine = 1;    ///< line-width multiplier of the curves
  std::string XCaption;
  std::string XUnits;
  bool XOnTop = true;  ///< x axis along the top, y growing downwards (depth plots)
  std::string YCaption;
  std::string YUnits;

  /// When the window is created and this is true, curves from the 21st on are made
  /// inactive.
  bool LimitActive = true;
  /// The user's graph title and where it is drawn.
  std::string UserCaption;
  bool UserCaptionOnTop = false;

  /// The capacities read from the curve (the load-settlement plot only), drawn when
  /// ShowCapacities is on: off by default, so a picture stays as it was unless asked.
  TCapacityOverlay Capacities;
  bool ShowCapacities = false;

  /// Unit system of the unit codes (base/Units.h: kUnitsEnglish, kUnitsSI, or
  /// kUnitsSymbolic for the codes as they stand); a value above the last stores the last,
  /// below the first the first.
  int Units() const noexcept { return fUnits; }
  void SetUnits(int units) noexcept;

  // Curves.
  int LineCount() const noexcept { return static_cast<int>(fLines.size()); }
  /// Removes lines from the end or appends new ones (as many points as curve 0 has,
  /// Visible and Active, Value = number of curves + 1); a negative count counts as 0.
  void SetLineCount(int count);
  /// Points of curve 0; 0 when there are no curves.
  int Count() const noexcept;
  /// Gives every curve max(count, 0) points; does nothing when there are no curves.
  void SetCount(int count);
  TLine& Lines(int index) { return *fLines[static_cast<std::size_t>(index)]; }
  const TLine& Lines(int index) const { return *fLines[static_cast<std::size_t>(index)]; }
  TFloatPoint& Data(int line, int point) { return Lines(line).Points(point); }
  const TFloatPoint& Data(int line, int point) const { return Lines(line).Points(point); }

  // Layer lines, with the same rules.
  int LayerLineCount() const noexcept { return static_cast<int>(fLayerLines.size()); }
  /// Removes layer lines from the end or appends new ones; like every line, a new layer
  /// line takes its point count from curve 0 and its Value from the number of curves + 1.
  void SetLayerLineCount(int count);
  /// Points of layer line 0; 0 when there are no layer lines.
  int LayerCount() const noexcept;
  /// Gives every layer line max(count, 0) points; does nothing when there are none.
  void SetLayerCount(int count);
  TLine& LayerLines(int index) { return *fLayerLines[static_cast<std::size_t>(index)]; }
  const TLine& LayerLines(int index) const { return *fLayerLines[static_cast<std::size_t>(index)]; }
  TFloatPoint& LayerData(int line, int point) { return LayerLines(line).Points(point); }
  const TFloatPoint& LayerData(int line, int point) const { return LayerLines(line).Points(point); }

  /// Axis captions as shown: the caption, then " (", the unit codes expanded in the plot's
  /// unit system and ")" when there are unit codes.
  std::string XAxisTitle() const;
  std::string YAxisTitle() const;

  /// Prepares the plot for new results: no curves and no capacities, Markers 1, SizeFont
  /// 10, WidthLine 1.
  void ResetForLoading();

  /// Prepares the plot for another project (New, Open): no curves and no layer lines, so
  /// no curve name of the last project stays, and no graph title (at the bottom, where a
  /// new plot has it). The new project's results and its graph-settings file bring their
  /// own.
  void ResetForProject();

  /// When LimitActive is true, curves from the 21st on become inactive.
  void ApplyActiveLimit();

  /// Creates the plot window when the plot has none (through the registered factory),
  /// shows it and restores it when minimised. Without a factory nothing happens.
  void Show();
  /// The plot currently has a window.
  bool FormExists() const noexcept { return fWindow != nullptr; }
  TPlotWindow* Window() const noexcept { return fWindow.get(); }
  /// Destroys the window if there is one and remembers that the plot has none: called by
  /// the view when the user closed the window, and to close it from the program.
  void WindowClosed() noexcept;

private:
  void ResizeLines(std::vector<std::unique_ptr<TLine>>& lines, int count);

  int fUnits = kUnitsEnglish;
  std::vector<std::unique_ptr<TLine>> fLines;
  std::vector<std::unique_ptr<TLine>> fLayerLines;
  std::unique_ptr<TPlotWindow> fWindow;
};

/// Axis caption as shown: caption + " (" + expanded unit codes + ")", or the caption alone
/// when unitCodes is empty.
std::string AxisTitle(const std::string& caption, const std::string& unitCodes, int units);

/// The curve colours as 0xRRGGBB, indexed by n mod 20: twenty colours, no two alike, each
/// with a contrast of at least 3 to 1 against white paper, so that no curve fades on a
/// page. The first eleven are the classic colours of the first curves; the rest were
/// chosen as far apart from them and from each other as readable colours allow.
inline constexpr std::array<std::uint32_t, 20> PlotColors = {
    0x000000,  // black
    0x0000FF,  // blue
    0xFF0000,  // red
    0x008000,  // green
    0x800080,  // purple
    0x800000,  // maroon
    0x000080,  // navy
    0xFF00FF,  // fuchsia
    0x808000,  // olive
    0x008080,  // teal
    0x808080,  // grey
    0x6987FF,  // cornflower
    0xE10F69,  // raspberry
    0xC3781E,  // ochre
    0x5A5A87,  // slate
    0xA587B4,  // lilac
    0x4BA578,  // jade
    0xA5695A,  // terracotta
    0x005A78,  // petrol
    0x0096C3,  // cerulean
};

/// The number of colours of the palette whose colours are also among the sixteen of a
/// 16-colour picture (the first eleven); such a picture cycles through these.
inline constexpr int kClassicColourCount = 11;

/// The colour of the soil-settlement line: a brown of its own, outside the cycle of the
/// palette, so the soil never looks like one of the pile's curves.
inline constexpr std::uint32_t kSoilSettlementColour = 0x784B0F;

/// The colour of the n-th curve (n >= 0): PlotColors[n mod 20].
inline std::uint32_t PlotColor(int n) {
  constexpr int count = static_cast<int>(PlotColors.size());
  const int index = n % count;
  return PlotColors[static_cast<std::size_t>(index < 0 ? index + count : index)];
}

/// One soil layer as the plots need it.
struct TPlotSoilLayer {
  int SoilType = 0;             ///< the soil type code (soil_type.h)
  long double BottomDepth = 0;  ///< in the project's units (inches or metres)
};

/// What the plots need of the current project, filled by the main window from the project
/// data and its tables before results are loaded.
struct TPlotProjectData {
  int Units = kUnitsEnglish;           ///< the project's unit system
  bool UserTz = false;                 ///< t-z curves entered by the user
  bool UserQw = false;                 ///< Q-w curve entered by the user
  bool Downdrag = false;               ///< down-drag from a soil-settlement profile is included
  std::vector<TPlotSoilLayer> Layers;  ///< rows of the soil-layer table
  /// Rows of the soil-settlement table: (depth, settlement).
  std::vector<std::pair<long double, long double>> Settlement;
  int SettlementUnits = kUnitsEnglish;  ///< the unit system of the soil-settlement table itself
};

/// Layer-line fill codes, mapped to fills by the plot window.
inline constexpr int kLayerFillClay = 1;  ///< back-diagonal black hatch
inline constexpr int kLayerFillSand = 7;  ///< sand dot pattern

/// Builds the soil-layer lines of a load or displacement plot after results were loaded:
/// one line per soil layer, named "LAYER <n> CLAY " or "LAYER <n> SAND ", whose single
/// point holds the fill code (x) and the layer's bottom depth in feet or metres (y); the
/// soil-layer column is switched off. Done only when the plot has a curve with a point and
/// the project does not take both its t-z and its Q-w curves from the user; otherwise the
/// plot is left without layer lines, so it never shows the layers of an earlier project.
void BuildSoilLayerLines(TGraphPlot& plot, const TPlotProjectData& project);

/// One load-settlement record of a plot-data file, values as written (lb and in, or kN
/// and m, by the file's unit flag).
struct TLoadSettlementRecord {
  long double HeadLoad = 0, HeadMovement = 0, TipMovement = 0, TipLoad = 0;
  friend bool operator==(const TLoadSettlementRecord&, const TLoadSettlementRecord&) = default;
};

/// The load-settlement records of the last plot-data file loaded (see ResultLoading.h).
struct TLoadSettlementSummary {
  int Units = 0;                                    ///< the file's unit flag
  std::vector<TLoadSettlementRecord> TipMovements;  ///< one per tip movement, as in the file
  /// The records after them (given head loads), read until the end of the file or a word
  /// that is not a number.
  std::vector<TLoadSettlementRecord> HeadLoads;
};

/// The twelve result plots of the main window, created with their fixed settings, and the
/// load-settlement summary of the results loaded into them.
class TPlotCatalogue {
public:
  TPlotCatalogue();
  TPlotCatalogue(const TPlotCatalogue&) = delete;
  TPlotCatalogue& operator=(const TPlotCatalogue&) = delete;

  TGraphPlot pltSkin;
  TGraphPlot pltTip;
  TGraphPlot pltTotal;
  TGraphPlot pltAxial;
  TGraphPlot pltLoad;
  TGraphPlot pltCombine;
  TGraphPlot pltUSkin;
  TGraphPlot pltTZcurves;
  TGraphPlot PltExtraTZ;
  TGraphPlot PltQW;
  TGraphPlot pltDisp;
  TGraphPlot pltDispDown;

  /// The load-settlement records of the plot-data file, cleared by every load.
  TLoadSettlementSummary Summary;

  /// All twelve, in the order above.
  std::array<TGraphPlot*, 12> All();
  std::array<const TGraphPlot*, 12> All() const;

  /// The plots that have results once a plot-data file is loaded, in the order in which
  /// the graph-settings file and the workbook export take them: pltLoad, pltDisp,
  /// pltDispDown (only when the project uses down-drag), pltAxial, pltTZcurves, PltQW.
  std::vector<TGraphPlot*> ResultPlots(bool downdrag);
  std::vector<const TGraphPlot*> ResultPlots(bool downdrag) const;

  /// Closes every plot window.
  void CloseAllWindows();
};

}  // namespace vorten
