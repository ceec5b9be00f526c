// The elevation view's geometry and fit as pure functions: extents, proportions, the
// depth read-out of a pixel row, layer labels and the rows of the printout.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "plots/view/ElevationViewGeometry.h"
#include "tests/support/RowName.h"

namespace vorten {
namespace {

constexpr double kTol = 1e-12;

void ExpectExtent(const TExtent& actual, const TExtent& expected) {
  EXPECT_NEAR(static_cast<double>(actual.Left), static_cast<double>(expected.Left), kTol);
  EXPECT_NEAR(static_cast<double>(actual.Right), static_cast<double>(expected.Right), kTol);
  EXPECT_NEAR(static_cast<double>(actual.Top), static_cast<double>(expected.Top), kTol);
  EXPECT_NEAR(static_cast<double>(actual.Bottom), static_cast<double>(expected.Bottom), kTol);
}

struct ExtentCase {
  const char* name;
  TElevationInput input;
  TExtent expected;
};

void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class ElevationExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ElevationExtent, CoversGroundPileAndLayersWithFivePercent) {
  const TElevationGeometry g = BuildElevationGeometry(GetParam().input);
  ExpectExtent(g.Extent, GetParam().expected);
}

const ExtentCase kExtentCases[] = {
    // Pile of 18 in drawn 27 in wide, tip at 480 above the deepest layer at 600 in; 5 % of
    // the depth above the ground.
    {"pile above the deepest layer (inches)",
     {{{1, 240}, {1, 600}}, 18, 480, 0, true},
     {-14.175L, 14.175L, -31.5L, 630}},
    // The same rule in metres: the pile is drawn 1.5 times its diameter, not a thousandth.
    {"tip below the last layer (metres)", {{{2, 10}}, 0.5L, 15, 2, true}, {-0.39375L, 0.39375L, -0.8925L, 17.85L}},
    {"pile head above the ground", {{{3, 20}}, 1, 10, -2, true}, {-0.7875L, 0.7875L, -3.255L, 21}},
    // Layers out of order: the extent still reaches the deepest one.
    {"deepest layer not the last", {{{1, 30}, {2, 12}}, 1, 10, 0, true}, {-0.7875L, 0.7875L, -1.575L, 31.5L}},
    // No diameter: as wide as deep, so the window still has a scale.
    {"no diameter", {{{1, 20}}, 0, 10, 0, true}, {-10.5L, 10.5L, -1.05L, 21}},
    // Nothing below the ground: the initial depths.
    {"no depth", {{{1, 0}}, 2, 0, 0, true}, {-1.575L, 1.575L, -0.5L, 10}},
    {"no layers", {{}, 18, 480, 0, true}, kInitialExtent},
};

INSTANTIATE_TEST_SUITE_P(Cases, ElevationExtent, ::testing::ValuesIn(kExtentCases),
                         [](const auto& row) { return RowName(row.index, row.param.name); });

TEST(ElevationGeometry, LayersTakeTheirTopsFromTheLayerAbove) {
  const TElevationGeometry g = BuildElevationGeometry({{{1, 240}, {2, 400}, {5, 600}}, 18, 480, 12, false});
  ASSERT_EQ(g.Layers.size(), 3u);
  EXPECT_EQ(g.Layers[0].Top, 0);
  EXPECT_EQ(g.Layers[1].Top, 240);
  EXPECT_EQ(g.Layers[2].Top, 400);
  EXPECT_EQ(g.Layers[2].Bottom, 600);
  EXPECT_EQ(g.Layers[1].SoilType, 2);
  EXPECT_FALSE(g.Labels);

  ASSERT_EQ(g.Outlines.size(), 1u);
  const TPileOutline& o = g.Outlines[0];
  EXPECT_EQ(o.TopLeft.x, -13.5L);
  EXPECT_EQ(o.TopRight.x, 13.5L);
  EXPECT_EQ(o.TopLeft.y, 12);
  EXPECT_EQ(o.BottomRight.y, 492);
  EXPECT_EQ(g.diam1, 27);
  EXPECT_EQ(g.dleng1, 480);
}

TEST(ElevationGeometry, NoLayersMeansNoPile) {
  const TElevationGeometry g = BuildElevationGeometry({{}, 18, 480, 0, true});
  EXPECT_TRUE(g.Layers.empty());
  EXPECT_TRUE(g.Outlines.empty());
}

TEST(ElevationFit, WideWindowWidensAroundTheAxisAndKeepsTheDepths) {
  const std::optional<TExtent> shown = FitExtent({-1, 1, 0, 10}, 400, 200);
  ASSERT_TRUE(shown);
  ExpectExtent(*shown, {-10, 10, 0, 10});
  // One scale in both directions: 20 pixels per unit.
  EXPECT_EQ(ColumnOf(*shown, 400, 1) - ColumnOf(*shown, 400, 0), 20);
  EXPECT_EQ(RowOf(*shown, 200, 1) - RowOf(*shown, 200, 0), 20);
}

TEST(ElevationFit, TallWindowDeepensAndKeepsTheWidth) {
  const std::optional<TExtent> tall = FitExtent({-10, 10, 0, 5}, 100, 400);
  ASSERT_TRUE(tall);
  ExpectExtent(*tall, {-10, 10, 0, 80});
  // A pile head above the ground moves up with the rest.
  const std::optional<TExtent> above = FitExtent({-1, 1, -2, 8}, 100, 1000);
  ASSERT_TRUE(above);
  ExpectExtent(*above, {-1, 1, -4, 16});
}

TEST(ElevationFit, EmptyClientAreaSkipsTheFitUntilItHasASize) {
  EXPECT_FALSE(FitExtent(kInitialExtent, 0, 300));
  EXPECT_FALSE(FitExtent(kInitialExtent, 300, 0));
  EXPECT_FALSE(FitExtent(kInitialExtent, -1, -1));
  EXPECT_TRUE(FitExtent(kInitialExtent, 300, 1));
}

TEST(ElevationFit, PixelsAndDepthsMapBothWays) {
  const TExtent shown{-10, 10, 0, 100};
  EXPECT_EQ(DepthOfRow(shown, 400, 50), 12.5L);
  EXPECT_EQ(DepthOfRow(shown, 400, 0), 0);
  EXPECT_EQ(RowOf(shown, 400, 12.5L), 50);
  EXPECT_EQ(ColumnOf(shown, 300, 0), 150);
  EXPECT_EQ(ColumnOf(shown, 300, -10), 0);
  EXPECT_EQ(RowOf(shown, 400, 100), 400);
}

TEST(ElevationText, DepthReadoutHasOneDecimal) {
  EXPECT_EQ(DepthReadout(12.5L), "  Depth: 12.5");
  EXPECT_EQ(DepthReadout(DepthOfRow({-10, 10, 0, 100}, 400, 50)), "  Depth: 12.5");
  EXPECT_EQ(DepthReadout(0), "  Depth: 0.0");
  EXPECT_EQ(DepthReadout(-0.04L), "  Depth: 0.0");
  EXPECT_EQ(DepthReadout(-3.26L), "  Depth: -3.3");
  EXPECT_EQ(DepthReadout(1234.04L), "  Depth: 1234.0");
}

TEST(ElevationText, LayerLabelsNameTheDepthsAndTheSoilKind) {
  EXPECT_EQ(LayerLabel({1, 0, 240}), "depth= 0 - 240; Clay");
  EXPECT_EQ(LayerLabel({2, 3.5L, 12.25L}), "depth= 3.5 - 12.25; Sand");
  EXPECT_EQ(LayerLabel({3, 1, 2}), "depth= 1 - 2; Clay");
  EXPECT_EQ(LayerLabel({4, 1, 2}), "depth= 1 - 2; Sand");
  EXPECT_EQ(LayerLabel({5, 1, 2}), "depth= 1 - 2; Clay");
  EXPECT_EQ(LayerLabel({6, 0.1L, 2}), "depth= 0.1 - 2; Sand");
}

TEST(ElevationPrint, DepthsSpanTenToNinetyPercentOfThePage) {
  const TElevationGeometry g = BuildElevationGeometry({{{1, 240}, {1, 600}}, 18, 480, 0, true});
  EXPECT_EQ(PrintDepthRange(g), 600);
  EXPECT_EQ(PrintRowOf(0, 600, 5000), 500);
  EXPECT_EQ(PrintRowOf(600, 600, 5000), 4500);
  EXPECT_EQ(PrintLengthOf(27, 600, 5000), 180);

  // A pile longer than the deepest layer stays on the page.
  const TElevationGeometry longPile = BuildElevationGeometry({{{1, 100}}, 18, 480, 0, true});
  EXPECT_EQ(PrintDepthRange(longPile), 480);
  EXPECT_EQ(PrintDepthRange(BuildElevationGeometry({{}, 0, 0, 0, true})), 1);
}

}  // namespace
}  // namespace vorten
