// VORTEN plots: the plot model.
#include "plots/PlotModel.h"

#include <algorithm>
#include <utility>

#include "base/NumberFormat.h"
#include "base/Units.h"
#include "engine/include/vorten/soil_type.h"

namespace vorten {

// ---------------------------------------------------------------------------------------
// Plot windows

namespace {

// A function-local static, so every caller shares one factory, built on first use. It starts out
// empty, and HasPlotWindowFactory then reports false.
TPlotWindowFactory& Factory() {
  static TPlotWindowFactory factory;
  return factory;
}

// Digits of the shortest general decimal form of a line's Value.
constexpr int kNameDigits = 15;

}  // namespace

// An empty function makes HasPlotWindowFactory false again, and Show then does nothing for plots
// that have no window yet.
void SetPlotWindowFactory(TPlotWindowFactory factory) { Factory() = std::move(factory); }

bool HasPlotWindowFactory() { return static_cast<bool>(Factory()); }

// ---------------------------------------------------------------------------------------
// TLine

void TLine::SetCount(int count) { fPoints.resize(static_cast<std::size_t>(std::max(count, 0))); }

// A non-empty explicit name wins. Otherwise, with CurveName "Curve #" and Value 3, the name is
// "Curve #3".
std::string TLine::LineName() const {
  if (!fValueS.empty()) return fValueS;
  return fOwner->CurveName + FormatGeneral(fValue, kNameDigits);
}

// ---------------------------------------------------------------------------------------
// TGraphPlot

TGraphPlot::TGraphPlot() = default;

// Only these seven settings come from the definition, and the char pointers are copied into
// strings. Every other setting keeps its declared default.
TGraphPlot::TGraphPlot(const TPlotDefinition& definition)
    : Caption(definition.Caption),
      ShowLayers(definition.ShowLayers),
      XCaption(definition.XCaption),
      XUnits(definition.XUnits),
      XOnTop(definition.XOnTop),
      YCaption(definition.YCaption),
      YUnits(definition.YUnits) {}

TGraphPlot::~TGraphPlot() {
  // The window refers to its plot: it goes first.
  fWindow.reset();
}

void TGraphPlot::SetUnits(int units) noexcept { fUnits = std::clamp(units, kUnitsEnglish, kUnitsSymbolic); }

// Shrinking destroys the dropped lines, so references taken earlier through Lines or LayerLines to
// those lines must not be used afterwards.
void TGraphPlot::ResizeLines(std::vector<std::unique_ptr<TLine>>& lines, int count) {
  const std::size_t target = static_cast<std::size_t>(std::max(count, 0));
  if (lines.size() > target) lines.resize(target);
  while (lines.size() < target) {
    // Every new line, a curve or a layer line, is made from the curves as they are at that
    // moment: as many points as curve 0 has, and the number of curves plus one as Value.
    auto line = std::make_unique<TLine>(*this, static_cast<long double>(LineCount() + 1));
    // Count() reads curve 0 even for layer lines. The first curve added to an empty plot therefore
    // has 0 points, and so does every curve added after it in the same call.
    line->SetCount(Count());
    lines.push_back(std::move(line));
  }
}

void TGraphPlot::SetLineCount(int count) { ResizeLines(fLines, count); }

// Only curve 0 is asked. SetCount keeps all curves equal, but a direct TLine::SetCount on another
// curve can make them differ.
int TGraphPlot::Count() const noexcept { return fLines.empty() ? 0 : fLines.front()->Count(); }

void TGraphPlot::SetCount(int count) {
  for (auto& line : fLines) line->SetCount(count);
}

void TGraphPlot::SetLayerLineCount(int count) { ResizeLines(fLayerLines, count); }

int TGraphPlot::LayerCount() const noexcept { return fLayerLines.empty() ? 0 : fLayerLines.front()->Count(); }

void TGraphPlot::SetLayerCount(int count) {
  for (auto& line : fLayerLines) line->SetCount(count);
}

// A caption that ends in a space, like "Depth ", keeps that space before the opening bracket.
std::string AxisTitle(const std::string& caption, const std::string& unitCodes, int units) {
  if (unitCodes.empty()) return caption;
  return caption + " (" + ExpandUnitCodes(unitCodes, units, TUnitCodeSet::Restricted) + ")";
}

std::string TGraphPlot::XAxisTitle() const { return AxisTitle(XCaption, XUnits, fUnits); }

std::string TGraphPlot::YAxisTitle() const { return AxisTitle(YCaption, YUnits, fUnits); }

// Layer lines, units and the other settings are left as they are. The loader rebuilds the layer
// lines after the curves are read.
void TGraphPlot::ResetForLoading() {
  SetLineCount(0);
  Capacities = {};
  Markers = 1;
  SizeFont = 10;
  WidthLine = 1;
}

// Display settings such as Markers, SizeFont and ShowLegend are kept.
void TGraphPlot::ResetForProject() {
  SetLineCount(0);
  SetLayerLineCount(0);
  UserCaption.clear();
  UserCaptionOnTop = false;
}

// Only deactivates, and never turns a curve back on. With 25 curves, indices 20 to 24, five
// curves, become inactive and the first twenty keep their state.
void TGraphPlot::ApplyActiveLimit() {
  constexpr int kActiveLimit = 20;
  if (!LimitActive) return;
  for (int i = kActiveLimit; i < LineCount(); ++i) Lines(i).Active = false;
}

// The limit is applied only when a window is created. Curves added while a window exists stay
// active, and a factory that returns null leaves the plot windowless, so the next Show tries
// again.
void TGraphPlot::Show() {
  if (!fWindow) {
    if (!HasPlotWindowFactory()) return;
    ApplyActiveLimit();
    fWindow = Factory()(*this);
    if (!fWindow) return;
  }
  fWindow->ShowWindow();
}

void TGraphPlot::WindowClosed() noexcept {
  // Moved out first, so that a window that reports its own closing from its destructor
  // finds the plot already without a window.
  std::unique_ptr<TPlotWindow> window = std::move(fWindow);
  window.reset();
}

// ---------------------------------------------------------------------------------------
// Soil-layer lines

void BuildSoilLayerLines(TGraphPlot& plot, const TPlotProjectData& project) {
  bool hasPoints = false;
  // The scan stops at the first curve that has at least one point.
  for (int i = 0; i < plot.LineCount() && !hasPoints; ++i) hasPoints = plot.Lines(i).Count() > 0;
  // Layers are used unless both the t-z and the Q-w curves come from the user.
  const bool usesLayers = !(project.UserTz && project.UserQw);
  if (!hasPoints || !usesLayers) {
    plot.SetLayerLineCount(0);
    return;
  }
  // Existing layer lines are reused, so names and points are overwritten below. New ones take
  // curve 0's point count, which SetLayerCount(1) then trims to one.
  plot.SetLayerLineCount(static_cast<int>(project.Layers.size()));
  plot.SetLayerCount(1);
  plot.ShowLayers = false;
  for (int i = 0; i < plot.LayerLineCount(); ++i) {
    const TPlotSoilLayer& layer = project.Layers[static_cast<std::size_t>(i)];
    TLine& line = plot.LayerLines(i);
    std::string name = "LAYER " + std::to_string(i + 1);
    TFloatPoint& point = line.Points(0);
    // A soil type that is neither clay nor sand gets the name "LAYER n" alone. Its x keeps the
    // value the point already had, which is 0 for a new line.
    if (isClay(layer.SoilType)) {
      name += " CLAY ";
      point.x = kLayerFillClay;
    } else if (isSand(layer.SoilType)) {
      name += " SAND ";
      point.x = kLayerFillSand;
    }
    line.SetLineName(std::move(name));
    // English depths are in inches and become feet, so a layer at 240 gives 20. Other unit systems
    // keep the depth as stored.
    point.y = project.Units == kUnitsEnglish ? layer.BottomDepth / 12 : layer.BottomDepth;
  }
}

// ---------------------------------------------------------------------------------------
// The catalogue

namespace {

// Caption, x caption, x units, x on top, y caption, y units, soil layers shown.
constexpr TPlotDefinition kSkin{
    "Acculumated Skin Friction vs Depth", "Accumulated Skin Friction ", "F1", true, "Depth ", "L2", false};
constexpr TPlotDefinition kTip{"Tip Resistance vs Depth", "Tip Resistance ", "F1", true, "Depth ", "L2", false};
constexpr TPlotDefinition kTotal{"Total Capacity vs Depth", "Total Capacity ", "F1", true, "Depth ", "L2", true};
constexpr TPlotDefinition kAxial{"Axial Load vs Settlement", "Axial Load ", "F1", true, "Settlement ", "L", false};
constexpr TPlotDefinition kLoad{"Load Distribution", "Total Capacity ", "F1", true, "Depth ", "L2", true};
constexpr TPlotDefinition kCombine{"Axial Capacity vs Depth", "Axial Capacity", "F1", false, "Depth", "L2", false};
constexpr TPlotDefinition kUSkin{
    "Unit Skin Friction vs Depth", "Unit Skin Friction", "F1/L2^2", true, "Depth", "L2", false};
constexpr TPlotDefinition kTZcurves{"t-z Curves", "Displacement, z", "L", false, "Unit Load Transfer, t", "F/L^2",
                                    false};
constexpr TPlotDefinition kExtraTZ{"Extra t-z Curves",      "Displacement, z", "L2", false,
                                   "Unit Load Transfer, t", "F1/L2^2",         false};
constexpr TPlotDefinition kQW{"Tip Resistance Curve", "Q", "F", true, "w", "L", false};
constexpr TPlotDefinition kDisp{"Displacement Distribution", "Axial Displacement", "L1", true, "Depth ", "L2", true};
constexpr TPlotDefinition kDispDown{
    "Displacement/Soil Settlement", "Axial Displacement", "L1", true, "Depth ", "L2", true};

}  // namespace

// Each plot is built from its definition in declaration order. Summary starts as a default
// summary.
TPlotCatalogue::TPlotCatalogue()
    : pltSkin(kSkin),
      pltTip(kTip),
      pltTotal(kTotal),
      pltAxial(kAxial),
      pltLoad(kLoad),
      pltCombine(kCombine),
      pltUSkin(kUSkin),
      pltTZcurves(kTZcurves),
      PltExtraTZ(kExtraTZ),
      PltQW(kQW),
      pltDisp(kDisp),
      pltDispDown(kDispDown) {}

// Lists the plots in the order of their declarations.
std::array<TGraphPlot*, 12> TPlotCatalogue::All() {
  return {&pltSkin,  &pltTip,      &pltTotal,   &pltAxial, &pltLoad, &pltCombine,
          &pltUSkin, &pltTZcurves, &PltExtraTZ, &PltQW,    &pltDisp, &pltDispDown};
}

// The const forms give the same plots: the lists are written once.
std::array<const TGraphPlot*, 12> TPlotCatalogue::All() const {
  // The non-const form is called on this same object and its pointers are copied as pointers to
  // const. No plot is changed.
  const std::array<TGraphPlot*, 12> all = const_cast<TPlotCatalogue*>(this)->All();
  std::array<const TGraphPlot*, 12> result{};
  std::copy(all.begin(), all.end(), result.begin());
  return result;
}

// With down-drag the list has six plots; without it, five, and pltAxial follows pltDisp.
std::vector<TGraphPlot*> TPlotCatalogue::ResultPlots(bool downdrag) {
  std::vector<TGraphPlot*> list{&pltLoad, &pltDisp};
  if (downdrag) list.push_back(&pltDispDown);
  list.insert(list.end(), {&pltAxial, &pltTZcurves, &PltQW});
  return list;
}

std::vector<const TGraphPlot*> TPlotCatalogue::ResultPlots(bool downdrag) const {
  const std::vector<TGraphPlot*> list = const_cast<TPlotCatalogue*>(this)->ResultPlots(downdrag);
  return {list.begin(), list.end()};
}

// Plots without a window only reset an already null pointer.
void TPlotCatalogue::CloseAllWindows() {
  for (TGraphPlot* plot : All()) plot->WindowClosed();
}

}  // namespace vorten
