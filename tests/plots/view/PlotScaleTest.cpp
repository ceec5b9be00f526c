// Tests of the arithmetic of a plot's scales: the range a window opens with, the tick
// spacing and tick indices, tick labels and the zoom and pan rules.
#include <gtest/gtest.h>

#include <limits>

#include "PlotViewTestSupport.h"
#include "plots/view/PlotScale.h"

namespace vorten {
namespace {

TEST(PlotScaleTest, RangeEndsMoveOutwardToTheStep) {
  struct TCase {
    double low, high, expectedLow, expectedHigh;
  };
  const TCase cases[] = {
      {0, 37.3, 0, 40},     // step 10
      {0, 25, 0, 25},       // 25 is below 30: step 1
      {0, 0, -0.01, 0.01},  // all values 0
      {-2.5, 10, -3, 10},   // step 1
      {-0.37, 0, -0.4, 0},  // negative ends move down
      {0, 1000, 0, 1000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
    double low = c.low;
    double high = c.high;
    ASSERT_TRUE(RoundRange(low, high));
    EXPECT_DOUBLE_EQ(low, c.expectedLow);
    EXPECT_DOUBLE_EQ(high, c.expectedHigh);
  }
}

TEST(PlotScaleTest, LogicBoundsCoverEveryCurveAndZero) {
  TGraphPlot plot;
  plot.SetLineCount(2);
  plot.SetCount(2);
  plot.Data(0, 0) = {5, 3};
  plot.Data(0, 1) = {37.3, 8};
  plot.Data(1, 0) = {12, 21};
  plot.Data(1, 1) = {14, 24.5};
  plot.Lines(1).Active = false;  // inactive and hidden curves count as well
  plot.Lines(1).Visible = false;
  const auto bounds = ComputeLogicBounds(plot);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(*bounds, (TFloatRect{0, 0, 40, 25}));

  // A range that cannot be shown: no window opens.
  plot.Data(0, 0).x = std::numeric_limits<long double>::infinity();
  EXPECT_FALSE(ComputeLogicBounds(plot));
  TGraphPlot empty;
  EXPECT_EQ(ComputeLogicBounds(empty), (TFloatRect{-0.01, -0.01, 0.01, 0.01}));
}

TEST(PlotScaleTest, MajorSpacingIsOneTwoFiveOrTenTimesAPowerOfTen) {
  struct TCase {
    double span;
    int count;
    double expected;
  };
  const TCase cases[] = {
      {13, 10, 1},                    // leading digit 1
      {30, 10, 2},                    // 2 to 4
      {0.45, 10, 0.02}, {60, 10, 5},  // 5 to 8
      {95, 10, 10},                   // 9
      {-95, 10, 10},                  // the sign does not matter
      {0, 10, 0},                     // nothing to divide
      {10, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.span << " / " << c.count);
    EXPECT_NEAR(MajorSpacing(c.span, c.count), c.expected, 1e-12);
  }
}

TEST(PlotScaleTest, TickIndicesAlwaysIncludeZero) {
  // 600 pixels, font height 10: room for 10 labels. x: 40 / 10 = 4 -> major 2, minor 0.4;
  // y: 12.5 / 10 = 1.25 -> major 1, minor 0.2.
  auto ticks = ComputeTickSpacing({0, -2.5, 40, 10}, 600, 600, 10);
  ASSERT_TRUE(ticks);
  EXPECT_DOUBLE_EQ(ticks->X.Mark, 0.4);
  EXPECT_EQ(ticks->X.Start, 0);
  EXPECT_EQ(ticks->X.Finish, 100);  // the tick on the end of the range, despite rounding
  EXPECT_DOUBLE_EQ(ticks->Y.Mark, 0.2);
  EXPECT_EQ(ticks->Y.Start, -12);
  EXPECT_EQ(ticks->Y.Finish, 50);

  // A zoomed range away from 0: index 0 stays in; the visible ones are those drawn.
  ticks = ComputeTickSpacing({20, 5, 30, 7}, 600, 600, 10);
  ASSERT_TRUE(ticks);
  EXPECT_DOUBLE_EQ(ticks->X.Mark, 0.2);
  EXPECT_EQ(ticks->X.Start, 0);
  EXPECT_EQ(ticks->X.Finish, 150);
  const TTickRange visible = VisibleTicks(ticks->X, 20, 30);
  EXPECT_EQ(visible.First, 100);
  EXPECT_EQ(visible.Last, 150);
}

TEST(PlotScaleTest, NoTicksWithoutRoomOrWithoutAFontHeight) {
  EXPECT_FALSE(ComputeTickSpacing({0, 0, 40, 10}, 50, 600, 10));  // narrower than 6h
  EXPECT_FALSE(ComputeTickSpacing({0, 0, 40, 10}, 600, 59, 10));
  EXPECT_FALSE(ComputeTickSpacing({0, 0, 40, 10}, 600, 600, 0));  // font size 0 in a settings file
  EXPECT_FALSE(ComputeTickSpacing({0, 0, 0, 10}, 600, 600, 10));  // empty range
}

TEST(PlotScaleTest, DeepZoomFarFromZeroEndsAtOnce) {
  // The spacing lies below the floating-point spacing of the values: stepping from 0 by it
  // would never reach the range. The indices follow from the range directly, and only the
  // visible ones are walked.
  const TFloatRect cases[] = {
      {1e15, 0, 1e15 + 1, 1},
      {-1e15 - 1, 0, -1e15, 1},
      {1e300, 0, 1.0000000000001e300, 1},
  };
  for (const TFloatRect& bounds : cases) {
    SCOPED_TRACE(testing::Message() << bounds.Left);
    const auto ticks = ComputeTickSpacing(bounds, 600, 600, 10);
    ASSERT_TRUE(ticks);
    const TTickRange visible = VisibleTicks(ticks->X, bounds.Left, bounds.Right);
    EXPECT_LE(visible.Last - visible.First, 100);
  }
}

TEST(PlotScaleTest, TickLabelsHaveFourSignificantDigits) {
  struct TCase {
    double value;
    const char* expected;
  };
  const TCase cases[] = {
      {0, "0"},
      {3 * 0.2, "0.6"},  // 0.6000000000000001
      {-2.5, "-2.5"},
      {1234, "1234"},
      {9999.6, "1E04"},  // rounds to five integer digits
      {20000, "2E04"},
      {1500000, "1.5E06"},
      {0.125, "0.125"},
      {0.00001, "0.00001"},
      {0.000001, "1E-06"},
      {0.000012345, "0.00001234"},
      {-3.14159, "-3.142"},
  };
  for (const TCase& c : cases) EXPECT_EQ(FormatTickLabel(c.value), c.expected) << c.value;
}

TEST(PlotScaleTest, ZoomRectangleIsNeverNarrowerThanATwentiethOfTheWholeRange) {
  const TFloatRect full{0, 0, 100, 40};
  // A wide rectangle is taken as it is, corners in any order.
  EXPECT_EQ(ZoomToRect(full, 60, 30, 20, 10), (TFloatRect{20, 10, 60, 30}));
  // Narrower than a twentieth: exactly a twentieth around the rectangle's centre.
  TFloatRect zoomed = ZoomToRect(full, 49, 10, 51, 30);
  EXPECT_DOUBLE_EQ(zoomed.Left, 47.5);
  EXPECT_DOUBLE_EQ(zoomed.Right, 52.5);
  EXPECT_EQ(zoomed.Top, 10);
  // Near an end the window is shifted inside the whole range.
  zoomed = ZoomToRect(full, 0.5, 39.9, 1, 39.95);
  EXPECT_DOUBLE_EQ(zoomed.Left, 0);
  EXPECT_DOUBLE_EQ(zoomed.Right, 5);
  EXPECT_DOUBLE_EQ(zoomed.Top, 38);
  EXPECT_DOUBLE_EQ(zoomed.Bottom, 40);
}

TEST(PlotScaleTest, ZoomOutDoublesTheViewUntilItCoversTheWholeRange) {
  const TFloatRect full{0, 0, 100, 40};
  TFloatRect view{40, 10, 45, 12};
  double widths[4];
  for (double& width : widths) {
    view = ZoomOut(view, full, 42.5, 11);
    width = view.Right - view.Left;
    EXPECT_GE(view.Left, 0);
    EXPECT_LE(view.Right, 100);
  }
  EXPECT_DOUBLE_EQ(widths[0], 10);
  EXPECT_DOUBLE_EQ(widths[1], 20);
  EXPECT_DOUBLE_EQ(widths[2], 40);
  EXPECT_DOUBLE_EQ(widths[3], 80);
  for (int k = 0; k < 3; ++k) view = ZoomOut(view, full, 42.5, 11);
  EXPECT_EQ(view, full);
}

TEST(PlotScaleTest, PanStopsAtTheEdgesOfTheWholeRange) {
  const TFloatRect full{0, 0, 100, 40};
  const TFloatRect view{10, 10, 30, 20};
  EXPECT_EQ(Pan(view, full, 0.5, 0), (TFloatRect{20, 10, 40, 20}));
  EXPECT_EQ(Pan(view, full, -1, 0), (TFloatRect{0, 10, 20, 20}));
  EXPECT_EQ(Pan(view, full, 0, 5), (TFloatRect{10, 30, 30, 40}));
  EXPECT_EQ(Pan(full, full, 0.1, -0.1), full);
  // Zooming in around the centre halves the view, with the same smallest window.
  EXPECT_EQ(ZoomInCentre(full, full), (TFloatRect{25, 10, 75, 30}));
  const TFloatRect smallest = ZoomInCentre({47.5, 19, 52.5, 21}, full);
  EXPECT_DOUBLE_EQ(smallest.Right - smallest.Left, 5);
}

}  // namespace
}  // namespace vorten
