// Tests of the plot model: counts, line names, unit systems and axis titles, the curve
// colours, soil-layer lines, and showing a plot through the window interface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plots/PlotModel.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// Without curves there is nothing to hold points, so SetCount is ignored and both counts stay 0.
TEST(PlotCountsTest, PlotWithoutCurvesHasNoPointsAndIgnoresSettingThem) {
  TGraphPlot plot;
  EXPECT_EQ(plot.Count(), 0);
  plot.SetCount(7);
  EXPECT_EQ(plot.Count(), 0);
  EXPECT_EQ(plot.LineCount(), 0);
}

// Curves added by SetLineCount get as many points as curve 0, all zero, and start visible and
// active; curve 0's data is untouched.
TEST(PlotCountsTest, NewCurvesTakeThePointCountOfTheFirstCurve) {
  TGraphPlot plot;
  plot.SetLineCount(1);
  plot.SetCount(5);
  plot.Data(0, 4) = {3, 4};
  plot.SetLineCount(3);
  ASSERT_EQ(plot.LineCount(), 3);
  for (int i = 1; i < 3; ++i) {
    ASSERT_EQ(plot.Lines(i).Count(), 5);
    for (const TFloatPoint& p : plot.Lines(i).PointList()) EXPECT_EQ(p, TFloatPoint{});
    EXPECT_TRUE(plot.Lines(i).Visible);
    EXPECT_TRUE(plot.Lines(i).Active);
  }
  EXPECT_EQ(plot.Data(0, 4), (TFloatPoint{3, 4}));
}

// Any negative count acts as 0, whether for all curves' points, one curve's points or the curve
// count. Shrinking the point count keeps the points below the new count.
TEST(PlotCountsTest, NegativeCountsCountAsZeroAndShrinkingKeepsTheRest) {
  TGraphPlot plot;
  plot.SetLineCount(2);
  plot.SetCount(4);
  plot.Data(1, 1) = {1.5L, 2.5L};
  plot.SetCount(2);
  EXPECT_EQ(plot.Lines(0).Count(), 2);
  EXPECT_EQ(plot.Data(1, 1), (TFloatPoint{1.5L, 2.5L}));
  plot.SetCount(-3);
  EXPECT_EQ(plot.Count(), 0);
  EXPECT_EQ(plot.Lines(1).Count(), 0);
  plot.Lines(0).SetCount(-1);
  EXPECT_EQ(plot.Lines(0).Count(), 0);
  plot.SetLineCount(-1);
  EXPECT_EQ(plot.LineCount(), 0);
}

TEST(PlotCountsTest, LayerLinesAreMadeFromTheCurvesAndCountedApart) {
  TGraphPlot plot;
  plot.SetLayerLineCount(2);  // no curves yet: no points, Value 1
  EXPECT_EQ(plot.LayerCount(), 0);
  // The name follows the Value of 1 rather than the index: a default name is the plot's CurveName
  // followed by the Value, as LineNameTest shows.
  EXPECT_EQ(plot.LayerLines(1).Value(), 1.0L);
  EXPECT_EQ(plot.LayerLines(1).LineName(), "Curve #1");
  plot.SetLayerLineCount(0);

  plot.SetLineCount(2);
  plot.SetCount(6);
  plot.SetLayerLineCount(3);
  // A new layer line, like a new curve, takes curve 0's point count and the number of
  // curves + 1 as its Value.
  EXPECT_EQ(plot.LayerCount(), 6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plot.LayerLines(i).Count(), 6);
    EXPECT_EQ(plot.LayerLines(i).Value(), 3.0L);
    EXPECT_TRUE(plot.LayerLines(i).Visible);
    EXPECT_TRUE(plot.LayerLines(i).Active);
  }
  // SetLayerCount resizes every existing layer line; a layer line added afterwards copies curve
  // 0's 6 points again, not the layer count.
  plot.SetLayerCount(1);
  plot.SetLayerLineCount(4);
  EXPECT_EQ(plot.LayerLines(2).Count(), 1);
  EXPECT_EQ(plot.LayerLines(3).Count(), 6);
  // Negative layer counts and layer line counts act as 0, as they do for curves.
  plot.SetLayerCount(-2);
  EXPECT_EQ(plot.LayerLines(3).Count(), 0);
  plot.SetLayerLineCount(-1);
  EXPECT_EQ(plot.LayerLineCount(), 0);
  // The curves are not touched by any of this.
  EXPECT_EQ(plot.LineCount(), 2);
  EXPECT_EQ(plot.Count(), 6);
}

TEST(LineNameTest, DefaultNamesFollowCreationOrderAndReturnAfterAnEmptyName) {
  TGraphPlot plot;
  plot.SetLineCount(3);
  EXPECT_EQ(plot.Lines(0).LineName(), "Curve #1");
  EXPECT_EQ(plot.Lines(2).LineName(), "Curve #3");
  plot.Lines(1).SetLineName("60 in");
  EXPECT_EQ(plot.Lines(1).LineName(), "60 in");
  plot.Lines(1).SetLineName("");
  EXPECT_EQ(plot.Lines(1).LineName(), "Curve #2");

  // Removing curves and adding new ones numbers the new ones after those that remain.
  plot.SetLineCount(1);
  plot.SetLineCount(2);
  EXPECT_EQ(plot.Lines(1).LineName(), "Curve #2");

  // With CurveName 'Line ' a default name becomes that prefix plus the curve's Value, and 2.5
  // prints without trailing zeros.
  plot.CurveName = "Line ";
  plot.Lines(0).SetValue(2.5L);
  EXPECT_EQ(plot.Lines(0).LineName(), "Line 2.5");
}

// One row: the value passed to SetUnits and the one Units must then return.
struct UnitsCase {
  int set;
  int read;
};
// gtest prints a failing row through this, as 'set -> read'.
void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.set << " -> " << c.read; }

class PlotUnitsTest : public testing::TestWithParam<UnitsCase> {};

// Values below 1 read as 1, values above 3 read as 3, and 1 to 3 are kept.
TEST_P(PlotUnitsTest, UnitsAreKeptWithinOneToThree) {
  TGraphPlot plot;
  plot.SetUnits(GetParam().set);
  EXPECT_EQ(plot.Units(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotUnitsTest,
                         testing::Values(UnitsCase{0, 1}, UnitsCase{-4, 1}, UnitsCase{1, 1}, UnitsCase{2, 2},
                                         UnitsCase{3, 3}, UnitsCase{7, 3}),
                         [](const testing::TestParamInfo<UnitsCase>& row) {
                           // Each row is named through RowName from its index and the value it
                           // sets.
                           return RowName(row.index, std::to_string(row.param.set));
                         });

struct AxisCase {
  const char* caption;
  const char* units;
  int system;
  const char* title;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << '"' << c.title << '"'; }

class AxisTitleTest : public testing::TestWithParam<AxisCase> {};

// The title is the caption alone when there are no units; otherwise a blank and the units in
// brackets follow, so 'Depth ' ends with two blanks.
TEST_P(AxisTitleTest, CaptionWithExpandedUnits) {
  const AxisCase& c = GetParam();
  EXPECT_EQ(AxisTitle(c.caption, c.units, c.system), c.title);
}

// System 1 gives ft, in, kips, lbs and tons; system 2 gives m, mm and kN; system 3 leaves the
// codes as written.
INSTANTIATE_TEST_SUITE_P(
    Rows, AxisTitleTest,
    testing::Values(AxisCase{"Depth ", "L2", 1, "Depth  (ft)"}, AxisCase{"Depth ", "L2", 2, "Depth  (m)"},
                    AxisCase{"Unit Skin Friction", "F1/L2^2", 1, "Unit Skin Friction (kips/ft^2)"},
                    AxisCase{"Unit Load Transfer, t", "F/L^2", 1, "Unit Load Transfer, t (lbs/in^2)"},
                    AxisCase{"Unit Load Transfer, t", "F/L^2", 2, "Unit Load Transfer, t (kN/m^2)"},
                    AxisCase{"Axial Displacement", "L1", 2, "Axial Displacement (mm)"},
                    // Only one kind of force code is replaced: F2 wins, F1 stays.
                    AxisCase{"Mixed", "F2/F1", 1, "Mixed (tons/F1)"}, AxisCase{"Codes", "F/L^2", 3, "Codes (F/L^2)"},
                    AxisCase{"w", "", 1, "w"}),
    [](const testing::TestParamInfo<AxisCase>& row) { return RowName(row.index, row.param.title); });

// A plot's titles follow its own unit system, which starts at 1; after SetUnits(2) the
// displacement axis reads in mm.
TEST(PlotCatalogueTest, AxisTitlesFollowThePlotsUnitSystem) {
  TPlotCatalogue plots;
  EXPECT_EQ(plots.pltDisp.XAxisTitle(), "Axial Displacement (in)");
  EXPECT_EQ(plots.pltDisp.YAxisTitle(), "Depth  (ft)");
  plots.pltDisp.SetUnits(2);
  EXPECT_EQ(plots.pltDisp.XAxisTitle(), "Axial Displacement (mm)");
  EXPECT_EQ(plots.PltQW.XAxisTitle(), "Q (lbs)");
  EXPECT_EQ(plots.pltAxial.YAxisTitle(), "Settlement  (in)");
}

// All twelve plots start with the same curve-name prefix, the curve limit on and unit system 1;
// only the order, the axis side and the layer flag differ.
TEST(PlotCatalogueTest, TwelvePlotsInCatalogueOrderWithDepthPlotsReadingDownwards) {
  TPlotCatalogue plots;
  const auto all = plots.All();
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.front(), &plots.pltSkin);
  EXPECT_EQ(all.back(), &plots.pltDispDown);
  for (const TGraphPlot* plot : all) {
    EXPECT_FALSE(plot->Caption.empty());
    EXPECT_EQ(plot->CurveName, "Curve #");
    EXPECT_TRUE(plot->LimitActive);
    EXPECT_EQ(plot->Units(), 1);
  }
  EXPECT_FALSE(plots.pltTZcurves.XOnTop);
  EXPECT_FALSE(plots.pltCombine.XOnTop);
  EXPECT_TRUE(plots.pltLoad.XOnTop);
  EXPECT_TRUE(plots.pltLoad.ShowLayers);
  EXPECT_FALSE(plots.pltAxial.ShowLayers);
}

// Contrast of a colour against white paper, as WCAG computes it.
double ContrastOnWhite(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double luminance =
      0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
  return 1.05 / (luminance + 0.05);
}

// The first 20 indexes give distinct colours, each at least 3:1 against white; the palette repeats
// every 20 indexes.
TEST(PlotColorsTest, TwentyCurvesTakeTwentyColoursThatStayReadableOnWhite) {
  std::set<std::uint32_t> seen;
  for (int n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(seen.insert(PlotColor(n)).second) << std::hex << PlotColor(n) << " again";
    EXPECT_GE(ContrastOnWhite(PlotColor(n)), 3.0) << std::hex << PlotColor(n);
  }
  // The first curves keep their colours, which were readable already.
  const std::uint32_t first[] = {0x000000, 0x0000FF, 0xFF0000, 0x008000, 0x800080, 0x800000,
                                 0x000080, 0xFF00FF, 0x808000, 0x008080, 0x808080};
  for (int n = 0; n < 11; ++n) EXPECT_EQ(PlotColor(n), first[n]) << n;
  EXPECT_EQ(PlotColor(20), PlotColor(0));
  // Index 22 wraps to index 2, red.
  EXPECT_EQ(PlotColor(22), 0xFF0000u);
}

// Six layers of types 1 to 6 with bottom depths 120, 240 and so on up to 720, in the given unit
// system.
TPlotProjectData LayeredProject(int units) {
  TPlotProjectData project;
  project.Units = units;
  for (int type = 1; type <= 6; ++type) project.Layers.push_back({type, static_cast<long double>(120 * type)});
  return project;
}

TGraphPlot& WithOnePoint(TGraphPlot& plot) {
  plot.SetLineCount(1);
  plot.SetCount(1);
  return plot;
}

// Each layer gives one layer line with one point: x is the fill code, CLAY for odd types and SAND
// for even ones, and y is the bottom depth; in units 1 depth 120 divided by 12 gives 10. Building
// also clears ShowLayers.
TEST(SoilLayerLinesTest, OneLinePerLayerWithFillCodeAndBottomDepth) {
  TGraphPlot plot;
  plot.ShowLayers = true;
  BuildSoilLayerLines(WithOnePoint(plot), LayeredProject(1));
  ASSERT_EQ(plot.LayerLineCount(), 6);
  EXPECT_FALSE(plot.ShowLayers);
  const char* names[] = {"LAYER 1 CLAY ", "LAYER 2 SAND ", "LAYER 3 CLAY ",
                         "LAYER 4 SAND ", "LAYER 5 CLAY ", "LAYER 6 SAND "};
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(plot.LayerLines(i).Count(), 1);
    EXPECT_EQ(plot.LayerLines(i).LineName(), names[i]);
    EXPECT_EQ(plot.LayerData(i, 0).x, i % 2 == 0 ? kLayerFillClay : kLayerFillSand);
    EXPECT_EQ(plot.LayerData(i, 0).y, 10.0L * (i + 1));  // inches to feet
  }
  BuildSoilLayerLines(plot, LayeredProject(2));
  EXPECT_EQ(plot.LayerData(1, 0).y, 240.0L);  // metres stay
}

TEST(SoilLayerLinesTest, NoLayersWithoutPointsOrWhenBothCurveKindsAreUserDefined) {
  TGraphPlot plot;
  BuildSoilLayerLines(WithOnePoint(plot), LayeredProject(1));
  ASSERT_EQ(plot.LayerLineCount(), 6);

  // A later project whose curves all come from the user must not show these layers.
  TPlotProjectData user = LayeredProject(1);
  // Only both user curve kinds together remove the layers, even ones already built; UserTz alone
  // still builds them.
  user.UserTz = user.UserQw = true;
  BuildSoilLayerLines(plot, user);
  EXPECT_EQ(plot.LayerLineCount(), 0);

  TPlotProjectData onlyTz = LayeredProject(1);
  onlyTz.UserTz = true;
  BuildSoilLayerLines(plot, onlyTz);
  EXPECT_EQ(plot.LayerLineCount(), 6);

  // With no curve holding a point, building leaves no layer lines, even after earlier ones were
  // built.
  plot.SetCount(0);
  BuildSoilLayerLines(plot, LayeredProject(1));
  EXPECT_EQ(plot.LayerLineCount(), 0);

  // Any curve with a point will do, not only the first.
  plot.SetLineCount(3);
  plot.Lines(2).SetCount(1);
  BuildSoilLayerLines(plot, LayeredProject(1));
  ASSERT_EQ(plot.LayerLineCount(), 6);
  // Curve 2 has the one point, so the layer lines take one point each, and layer 6 at 720 gives
  // 60.
  EXPECT_EQ(plot.LayerCount(), 1);
  EXPECT_EQ(plot.LayerData(5, 0).y, 60.0L);
}

// ResetForLoading clears the curves and capacities and resets markers to 1, font to 10 and width
// to 1, but keeps display settings such as ShowLegend and ShowCapacities.
TEST(PlotResetTest, ResetForLoadingClearsCurvesCapacitiesAndDisplaySizes) {
  TGraphPlot plot;
  plot.SetLineCount(4);
  plot.Capacities.HasLine = true;
  plot.Capacities.Marks.push_back({"Davisson: 1 kips", {1, 1}});
  plot.ShowCapacities = true;
  plot.Markers = 5;
  plot.SizeFont = 20;
  plot.WidthLine = 6;
  plot.ShowLegend = false;
  plot.ResetForLoading();
  EXPECT_EQ(plot.LineCount(), 0);
  EXPECT_EQ(plot.Markers, 1);
  EXPECT_EQ(plot.SizeFont, 10);
  EXPECT_EQ(plot.WidthLine, 1);
  EXPECT_FALSE(plot.ShowLegend);  // not a loader setting
  EXPECT_TRUE(plot.Capacities.Empty()) << "the capacities of the results before";
  EXPECT_TRUE(plot.ShowCapacities);  // a display setting
}

// A window that records what the plot asks of it.
struct FakeWindowLog {
  int created = 0;
  int shown = 0;
  int destroyed = 0;
  int activeAtCreation = -1;
};

// Counts being shown and being destroyed, so the tests see when the plot creates, shows and drops
// its window.
class FakeWindow : public TPlotWindow {
public:
  explicit FakeWindow(FakeWindowLog& log) : fLog(log) {}
  ~FakeWindow() override { ++fLog.destroyed; }
  void ShowWindow() override { ++fLog.shown; }

private:
  FakeWindowLog& fLog;
};

class PlotShowTest : public testing::Test {
protected:
  // The factory runs when a window is made, so it records how many curves are active at that
  // moment.
  void SetUp() override {
    SetPlotWindowFactory([this](TGraphPlot& plot) {
      ++log.created;
      log.activeAtCreation = 0;
      for (int i = 0; i < plot.LineCount(); ++i) log.activeAtCreation += plot.Lines(i).Active;
      return std::make_unique<FakeWindow>(log);
    });
  }
  // The factory captures this fixture's log through this, so it must not outlive the fixture;
  // PlotShowWithoutViewTest also expects no factory.
  void TearDown() override { SetPlotWindowFactory(nullptr); }
  FakeWindowLog log;
};

// With LimitActive on by default, the first Show leaves curves 0 to 19 active and 20 to 24
// inactive. Later Shows reuse the window; after WindowClosed the next Show makes a new one.
TEST_F(PlotShowTest, WindowIsCreatedOnceWithTwentyActiveCurvesAndShownEachTime) {
  TGraphPlot plot;
  plot.SetLineCount(25);
  plot.Show();
  EXPECT_TRUE(plot.FormExists());
  EXPECT_EQ(log.created, 1);
  EXPECT_EQ(log.activeAtCreation, 20);
  EXPECT_TRUE(plot.Lines(19).Active);
  EXPECT_FALSE(plot.Lines(20).Active);
  plot.Show();
  EXPECT_EQ(log.created, 1);
  EXPECT_EQ(log.shown, 2);

  plot.WindowClosed();
  EXPECT_FALSE(plot.FormExists());
  EXPECT_EQ(log.destroyed, 1);
  plot.Show();
  EXPECT_EQ(log.created, 2);
}

TEST_F(PlotShowTest, WithoutTheLimitEveryCurveStaysActive) {
  TGraphPlot plot;
  plot.SetLineCount(25);
  plot.LimitActive = false;
  plot.Show();
  EXPECT_EQ(log.activeAtCreation, 25);
}

// CloseAllWindows destroys each open window; a window opened afterwards is destroyed with the
// catalogue, making 3.
TEST_F(PlotShowTest, WindowGoesWithItsPlot) {
  {
    TPlotCatalogue plots;
    plots.pltLoad.Show();
    plots.PltQW.Show();
    plots.CloseAllWindows();
    EXPECT_EQ(log.destroyed, 2);
    EXPECT_FALSE(plots.pltLoad.FormExists());
    plots.pltAxial.Show();
  }
  EXPECT_EQ(log.destroyed, 3);
}

// The down-drag plot sits third, between pltDisp and pltAxial, and only when down-drag is true;
// the const overload gives the same order.
TEST(PlotCatalogueTest, ResultPlotsInExportOrderWithTheDowndragPlotOnlyWithDowndrag) {
  TPlotCatalogue plots;
  EXPECT_EQ(plots.ResultPlots(true), (std::vector<TGraphPlot*>{&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown,
                                                               &plots.pltAxial, &plots.pltTZcurves, &plots.PltQW}));
  EXPECT_EQ(std::as_const(plots).ResultPlots(false),
            (std::vector<const TGraphPlot*>{&plots.pltLoad, &plots.pltDisp, &plots.pltAxial, &plots.pltTZcurves,
                                            &plots.PltQW}));
}

// No factory is installed, which PlotShowTest's TearDown ensures, so Show makes no window and the
// 20-curve limit is not applied: curve 24 stays active.
TEST(PlotShowWithoutViewTest, ShowDoesNothingWithoutAFactory) {
  ASSERT_FALSE(HasPlotWindowFactory());
  TGraphPlot plot;
  plot.SetLineCount(25);
  plot.Show();
  EXPECT_FALSE(plot.FormExists());
  EXPECT_TRUE(plot.Lines(24).Active);
}

}  // namespace
}  // namespace vorten
