// Tests of the plot painter, by rendering into images offscreen: curve colours and marker
// shapes, where markers sit, curves on the frame, the blank picture under one inch, the
// fills of the soil-layer column and the legend box.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <deque>
#include <set>

#include "PlotViewTestSupport.h"
#include "plots/view/PlotPainter.h"
#include "plots/view/PlotPicture.h"

namespace vorten {
namespace {

using test::CountColour;
using test::FillPlot;

// The plot drawn into a white image of the window's layout at a given resolution, without
// blending, so every pixel holds a colour of the plot.
QImage Render(const TGraphPlot& plot, const TFloatRect& bounds, int width, int height, int pixelsPerInch = 96,
              TDrawArea* layout = nullptr) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TDrawArea area;
  area.PixelsPerInchX = area.PixelsPerInchY = pixelsPerInch;
  area.Canvas = &painter;
  area.Smooth = false;
  LayoutWindow(area, plot, width, height);
  DrawPlot(plot, bounds, area);
  if (layout) *layout = area;
  return image;
}

TEST(PlotPainterTest, ColourIndexCountsActiveCurvesOnly) {
  TGraphPlot plot;
  FillPlot(plot, 6, 2);
  plot.Lines(2).Visible = false;  // a hidden curve keeps its colour and its place
  EXPECT_EQ(CurveColourIndices(plot), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  plot.Lines(2).Visible = true;
  plot.Lines(2).Active = false;  // an inactive one gives its colour to the next
  EXPECT_EQ(CurveColourIndices(plot), (std::vector<int>{0, 1, -1, 2, 3, 4}));
}

// The pixels of one marker: its ink, and its silhouette (the ink with every pixel it
// encloses).
struct TMarkerPixels {
  std::vector<bool> Ink, Silhouette;
  int Count(const std::vector<bool>& mask) const {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
  }
};

TMarkerPixels MarkerPixels(const QImage& image, QPoint centre, int half) {
  const int side = 2 * half + 1;
  TMarkerPixels pixels;
  pixels.Ink.assign(static_cast<std::size_t>(side * side), false);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels.Ink[static_cast<std::size_t>(y * side + x)] =
          (image.pixel(centre.x() - half + x, centre.y() - half + y) & 0xFFFFFF) != 0xFFFFFF;
  // Outside: the white pixels reached from the border.
  std::vector<bool> outside(pixels.Ink.size(), false);
  std::deque<QPoint> open;
  for (int k = 0; k < side; ++k)
    for (const QPoint p : {QPoint(k, 0), QPoint(k, side - 1), QPoint(0, k), QPoint(side - 1, k)}) open.push_back(p);
  while (!open.empty()) {
    const QPoint p = open.front();
    open.pop_front();
    if (p.x() < 0 || p.y() < 0 || p.x() >= side || p.y() >= side) continue;
    const auto at = static_cast<std::size_t>(p.y() * side + p.x());
    if (outside[at] || pixels.Ink[at]) continue;
    outside[at] = true;
    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) open.push_back(p + d);
  }
  pixels.Silhouette.resize(outside.size());
  for (std::size_t k = 0; k < outside.size(); ++k) pixels.Silhouette[k] = !outside[k];
  return pixels;
}

// The share of the pixels of either mask that only one of them has.
double Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
  int either = 0, one = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    either += a[k] || b[k];
    one += a[k] != b[k];
  }
  return either ? static_cast<double>(one) / either : 0;
}

TEST(PlotPainterTest, MarkersOfTwentyCurvesDifferInShape) {
  // Twenty curves, each a single place with its marker, on a 300-per-inch picture (markers
  // a thirty-second of an inch, 9 pixels, in radius), without ticks or grid.
  TGraphPlot plot;
  plot.XOnTop = false;
  plot.SizeFont = 0;
  plot.SetLineCount(20);
  plot.SetCount(2);
  for (int i = 0; i < 20; ++i) plot.Data(i, 0) = plot.Data(i, 1) = {static_cast<long double>(3 * i), 0};
  const TFloatRect bounds{-3, -1, 60, 1};
  TDrawArea area;
  const QImage image = Render(plot, bounds, 3400, 700, 300, &area);
  std::vector<TMarkerPixels> markers;
  for (int i = 0; i < 20; ++i) markers.push_back(MarkerPixels(image, LogicToPixel(plot, area, bounds, 3 * i, 0), 14));
  // Two markers differ in their outline (not only in a side more or less), or one is
  // filled and the other is not.
  for (std::size_t i = 0; i < markers.size(); ++i)
    for (std::size_t j = i + 1; j < markers.size(); ++j) {
      const auto filled = [](const TMarkerPixels& m) { return m.Count(m.Ink) > 0.8 * m.Count(m.Silhouette); };
      const double outline = Difference(markers[i].Silhouette, markers[j].Silhouette);
      EXPECT_TRUE(outline >= 0.15 || filled(markers[i]) != filled(markers[j]))
          << "curves " << i << " and " << j << ": outlines differ by " << outline;
    }
}

TEST(PlotPainterTest, MarkerShapesCycleThroughTwentyAndTheFirstKeepTheirOutlines) {
  EXPECT_EQ(MarkerShape(0), 1);
  EXPECT_EQ(MarkerShape(19), 20);
  EXPECT_EQ(MarkerShape(20), 1);
  EXPECT_FALSE(MarkerFilled(MarkerShape(9)));
  EXPECT_TRUE(MarkerFilled(MarkerShape(10)));
  // Shape 1: a triangle with a corner straight below the point (radius 3 at 96 per inch).
  const std::vector<QPoint> down = MarkerOutline(1, 50, 50, 96, 96);
  ASSERT_EQ(down.size(), 4u);
  EXPECT_EQ(down.front(), QPoint(50, 53));
  EXPECT_EQ(down.back(), down.front());
  // Shape 2: a square with sides parallel to the axes.
  std::set<int> xs;
  std::set<int> ys;
  for (const QPoint& p : MarkerOutline(2, 50, 50, 96, 96)) {
    xs.insert(p.x());
    ys.insert(p.y());
  }
  EXPECT_EQ(xs, (std::set<int>{48, 52}));
  EXPECT_EQ(ys, (std::set<int>{48, 52}));
  // Shape 6, the plus: through the centre, a radius every way.
  EXPECT_EQ(MarkerOutline(6, 50, 50, 96, 96), (std::vector<QPoint>{{50, 47}, {50, 53}, {50, 50}, {53, 50}, {47, 50}}));
}

TEST(PlotPainterTest, MarkersSitOnTheFirstPointAndEveryMultiple) {
  // Curve 1 (a square marker, blue because hidden curve 0 keeps colour 0) along y = 5.
  TGraphPlot plot;
  plot.XOnTop = false;
  plot.SetLineCount(2);
  plot.SetCount(10);
  for (int j = 0; j < 10; ++j) plot.Data(1, j) = {static_cast<long double>(j) + 0.5L, 5};
  plot.Lines(0).Visible = false;
  plot.Markers = 3;
  TDrawArea area;
  const TFloatRect bounds{0, 0, 10, 10};
  const QImage image = Render(plot, bounds, 700, 500, 96, &area);
  const QRgb blue = 0xFF0000FF;
  std::vector<int> marked;
  for (int j = 0; j < 10; ++j) {
    const QPoint at = LogicToPixel(plot, area, bounds, j + 0.5, 5);
    // The square's lower edge lies two pixels below the curve.
    if ((image.pixel(at.x(), at.y() + 2) & 0xFFFFFF) == (blue & 0xFFFFFF)) marked.push_back(j);
  }
  EXPECT_EQ(marked, (std::vector<int>{0, 3, 6, 9}));

  plot.Markers = 0;
  const QImage none = Render(plot, bounds, 700, 500);
  const QPoint first = LogicToPixel(plot, area, bounds, 0.5, 5);
  EXPECT_NE(none.pixel(first.x(), first.y() + 2) & 0xFFFFFF, blue & 0xFFFFFF);
  EXPECT_GT(CountColour(none, blue), 0);  // the curve itself is still drawn
}

TEST(PlotPainterTest, CurvesAreDrawnInPlotColours) {
  TGraphPlot plot;
  FillPlot(plot, 4, 20);
  plot.Lines(1).Active = false;
  plot.Lines(3).Visible = false;
  const QImage image = Render(plot, *ComputeLogicBounds(plot), 640, 480);
  // Curve 0 black (also the frame), curve 2 the second active: blue; curve 1 inactive and
  // curve 3 hidden leave no red (the third colour) anywhere.
  EXPECT_GT(CountColour(image, PlotColors[1]), 20);
  EXPECT_EQ(CountColour(image, PlotColors[2]), 0);
  plot.Lines(3).Visible = true;
  EXPECT_GT(CountColour(Render(plot, *ComputeLogicBounds(plot), 640, 480), PlotColors[2]), 20);
}

TEST(PlotPainterTest, CapacitiesAreDrawnOnlyWhenAskedAndWhereTheyLie) {
  // A load-settlement plot (settlement growing downwards) with Davisson's offset line
  // movement = 0.002 * load + 0.2 and two capacities marked on it.
  TGraphPlot plot;
  plot.SetLineCount(1);
  plot.SetCount(4);
  const TFloatPoint curve[] = {{0, 0}, {100, 0.2L}, {200, 0.6L}, {250, 1.9L}};
  for (int j = 0; j < 4; ++j) plot.Data(0, j) = curve[j];
  plot.Capacities.HasLine = true;
  plot.Capacities.Slope = 0.002L;
  plot.Capacities.Offset = 0.2L;
  plot.Capacities.Marks = {{"Davisson: 200 kips", {200, 0.6L}}, {"10% D: 240 kips", {240, 1.8L}}};
  const TFloatRect bounds{0, 0, 300, 2};
  const QRgb red = kCapacityColour;

  TDrawArea area;
  const QImage plain = Render(plot, bounds, 800, 600, 96, &area);
  EXPECT_EQ(CountColour(plain, red), 0) << "off by default: the picture stays as it was";

  plot.ShowCapacities = true;
  const QImage shown = Render(plot, bounds, 800, 600);
  EXPECT_NE(shown, plain);
  for (const TCapacityMark& mark : plot.Capacities.Marks) {
    const QPoint at = LogicToPixel(plot, area, bounds, static_cast<double>(mark.At.x), static_cast<double>(mark.At.y));
    EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, red & 0xFFFFFF) << mark.Label;
  }
  // The dashed line: most points along it have a red pixel at most one pixel away.
  const auto redNear = [&](QPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((shown.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (red & 0xFFFFFF)) return true;
    return false;
  };
  int onLine = 0;
  for (int k = 1; k < 30; ++k) {
    const double load = 10.0 * k;  // inside the graph: the line runs from 0.2 to 0.78
    onLine += redNear(LogicToPixel(plot, area, bounds, load, 0.002 * load + 0.2)) ? 1 : 0;
  }
  EXPECT_GT(onLine, 15);
  // Away from the line and the marks there is no red.
  EXPECT_FALSE(redNear(LogicToPixel(plot, area, bounds, 50, 1.5)));

  // The line is a rule for compression: it starts at no load, never on the uplift side.
  const TFloatRect both{-300, 0, 300, 2};
  TDrawArea wide;
  const QImage uplift = Render(plot, both, 800, 600, 96, &wide);
  const auto redAt = [&](double load) {
    const QPoint p = LogicToPixel(plot, wide, both, load, 0.002 * load + 0.2);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((uplift.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (red & 0xFFFFFF)) return true;
    return false;
  };
  int compression = 0;
  int tension = 0;
  for (int k = 1; k < 30; ++k) {
    compression += redAt(10.0 * k) ? 1 : 0;
    tension += redAt(-10.0 * k) ? 1 : 0;
  }
  EXPECT_GT(compression, 15);
  EXPECT_EQ(tension, 0);

  // The calculation package asks for them whatever the plot's switch.
  plot.ShowCapacities = false;
  TDrawArea forced;
  QImage image(800, 600, QImage::Format_RGB32);
  QPainter painter(&image);
  forced.Canvas = &painter;
  forced.Smooth = false;
  forced.ShowCapacities = true;
  LayoutWindow(forced, plot, 800, 600);
  DrawPlot(plot, bounds, forced);
  painter.end();
  EXPECT_EQ(image, shown);
}

TEST(PlotPainterTest, CurvesOnTheFrameAreDrawnOverIt) {
  // A blue curve up the y axis (x = 0) and along the top of the range.
  TGraphPlot plot;
  plot.XOnTop = false;
  plot.Markers = 0;
  plot.SetLineCount(2);
  plot.SetCount(3);
  plot.Lines(0).Visible = false;
  plot.Data(1, 0) = {0, 0};
  plot.Data(1, 1) = {0, 10};
  plot.Data(1, 2) = {10, 10};
  const TFloatRect bounds{0, 0, 10, 10};
  for (const int ppi : {96, 300}) {
    SCOPED_TRACE(ppi);
    TDrawArea area;
    const QImage image = Render(plot, bounds, 7 * ppi, 5 * ppi, ppi, &area);
    const TPixelRect& ga = area.GraphArea;
    EXPECT_EQ(image.pixel(ga.Left, (ga.Top + ga.Bottom) / 2) & 0xFFFFFF, PlotColors[1]);
    EXPECT_EQ(image.pixel((ga.Left + ga.Right) / 2, ga.Top) & 0xFFFFFF, PlotColors[1]);
    // The frame goes on where no curve lies on it.
    EXPECT_EQ(image.pixel(ga.Right, (ga.Top + ga.Bottom) / 2) & 0xFFFFFF, 0u);
  }
}

TEST(PlotPainterTest, SixteenColourPicturesUseNoColourThatFadesOnWhite) {
  TGraphPlot plot;
  FillPlot(plot, 20, 10);
  const QImage image =
      ReduceColours(RenderPlotImage(plot, *DefaultPlotView(plot), QSize(800, 600), 96, TPictureColours::Colours16),
                    TPictureColours::Colours16);
  for (const QRgb faint : {0xC0C0C0u, 0xFFFF00u, 0x00FF00u, 0x00FFFFu})
    EXPECT_EQ(CountColour(image, faint), 0) << std::hex << faint;
  EXPECT_GT(CountColour(image, PlotColors[10]), 0);  // the grey of the eleventh curve
}

TEST(PlotPainterTest, SoilSettlementLineHasAColourOfItsOwn) {
  // Eighteen distributions and the soil settlement: only the settlement is shown.
  TPlotCatalogue plots;
  TPlotProjectData project;
  project.Units = 1;
  project.Downdrag = true;
  project.Settlement = {{0, 1}, {600, 0}};
  ASSERT_TRUE(ReadPlotData(std::string(VORTEN_TEST_DATA) + "/engine/golden/06-user-tz-downdrag-english.vt4p", false,
                           plots, project)
                  .Ok);
  TGraphPlot& plot = plots.pltDispDown;
  ASSERT_EQ(plot.LineCount(), 19);
  for (int i = 0; i < 18; ++i) plot.Lines(i).Visible = false;
  const QImage image = RenderPlotImage(plot, *DefaultPlotView(plot), QSize(800, 600), 96, TPictureColours::Colours256);
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const QRgb c = image.pixel(x, y) & 0xFFFFFF; c != 0 && c != 0xFFFFFF) colours.insert(c);
  ASSERT_EQ(colours.size(), 1u);
  for (int i = 0; i < 18; ++i) EXPECT_NE(*colours.begin(), PlotColor(i)) << "the colour of distribution " << i;
}

TEST(PlotPainterTest, PictureUnderOneInchIsAllWhite) {
  TGraphPlot plot;
  FillPlot(plot, 3, 10);
  const auto bounds = *ComputeLogicBounds(plot);
  EXPECT_EQ(CountColour(Render(plot, bounds, 95, 400), 0xFFFFFF), 95 * 400);
  EXPECT_EQ(CountColour(Render(plot, bounds, 400, 95), 0xFFFFFF), 400 * 95);
  EXPECT_LT(CountColour(Render(plot, bounds, 96, 96), 0xFFFFFF), 96 * 96);
}

TEST(PlotPainterTest, DamagedSettingsStillDraw) {
  // A font size of 0 gives no ticks (instead of a division by zero); the curves are drawn.
  TGraphPlot plot;
  FillPlot(plot, 2, 10);
  plot.SizeFont = 0;
  plot.WidthLine = 0;
  plot.Markers = -4;
  const QImage image = Render(plot, *ComputeLogicBounds(plot), 400, 300);
  EXPECT_GT(CountColour(image, PlotColors[1]), 20);
}

TEST(PlotPainterTest, FineTargetsHatchClayAtTheirOwnScale) {
  TGraphPlot plot;
  FillPlot(plot, 1, 2);
  test::ShowLayers(plot, {{kLayerFillClay, 3}});
  plot.Lines(0).Visible = false;
  for (const int ppi : {96, 600}) {
    SCOPED_TRACE(ppi);
    TDrawArea area;
    const QImage image = Render(plot, {0, 0, 4, 4}, 4 * ppi, 3 * ppi, ppi, &area);
    // Along a row in the middle of the clay band, black runs begin one hatch period apart:
    // 8 pixels at 96 per inch, 50 at 600 (never a device-pixel pattern printed as haze).
    const int row = LogicToPixel(plot, area, {0, 0, 4, 4}, 0, 0.4).y();
    std::vector<int> starts;
    for (int x = area.LayersArea.Left + 2; x < area.LayersArea.Right - 2; ++x)
      if ((image.pixel(x, row) & 0xFFFFFF) == 0 && (image.pixel(x - 1, row) & 0xFFFFFF) != 0) starts.push_back(x);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[2] - starts[1], ppi == 96 ? 8 : 50);
  }
}

TEST(PlotPainterTest, LegendBoxListsVisibleCurvesWhereTheLegendWas) {
  TGraphPlot plot;
  FillPlot(plot, 3, 5);
  for (int i = 0; i < 3; ++i) plot.Lines(i).SetLineName("Curve name " + std::to_string(i));
  plot.Lines(0).Visible = false;
  const TPlotView view{{-100, -100, -50, -50}, QPointF(0.5, 0.5)};  // curves out of view
  const QImage image = RenderPlotImage(plot, view, QSize(800, 600), 96, TPictureColours::Colours256);
  // Only the box shows colours: blue and red names, starting at the middle of the graph.
  int blueLeft = 800;
  int blueTop = 600;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == PlotColors[1]) {
        blueLeft = std::min(blueLeft, x);
        blueTop = std::min(blueTop, y);
      }
  EXPECT_GT(blueLeft, 380);
  EXPECT_LT(blueLeft, 460);
  EXPECT_GT(blueTop, 270);
  EXPECT_LT(blueTop, 340);
  EXPECT_GT(CountColour(image, PlotColors[2]), 0);

  // Each entry shows its curve's line, a quarter of an inch at least, with its marker.
  for (const QRgb colour : {PlotColors[1], PlotColors[2]}) {
    int longest = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0, run = 0; x < 800; ++x) {
        run = (image.pixel(x, y) & 0xFFFFFF) == colour ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    EXPECT_GE(longest, 24) << std::hex << colour;
  }

  plot.ShowLegend = false;  // a hidden legend is not printed either
  EXPECT_EQ(CountColour(RenderPlotImage(plot, view, QSize(800, 600), 96, TPictureColours::Colours256), PlotColors[1]),
            0);
}

TEST(PlotPainterTest, WindowLayoutLeavesRoomForCaptionsTitleAndLayers) {
  TGraphPlot plot;  // x axis on top
  TDrawArea area;
  area.PixelsPerInchX = area.PixelsPerInchY = 96;
  LayoutWindow(area, plot, 800, 600);
  // h = 11 (8 points at 96 per inch): left and top 2h + 96/8 + h/8 = 35.
  EXPECT_EQ(area.GraphArea, (TPixelRect{35, 35, 800 - 24 - 5, 600 - 24 - 5}));
  plot.UserCaption = "Pile A";
  plot.UserCaptionOnTop = true;
  plot.ShowLayers = true;
  LayoutWindow(area, plot, 800, 600);
  EXPECT_EQ(area.GraphArea, (TPixelRect{35, 35 + 1 + 11, 771 - 96, 571}));
  EXPECT_EQ(area.LayersArea, (TPixelRect{771 - 96 + 19, 47, 771, 571}));
}

}  // namespace
}  // namespace vorten
