// Drawing of the elevation view into images: the window's drawing in its two colours
// with and without hatches, and the schematic printout.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "plots/view/ElevationViewPainter.h"

namespace vorten {
namespace {

const QColor kBackground(10, 20, 30);
const QColor kForeground(250, 240, 230);

QImage Paint(const TElevationGeometry& g, bool omitHatches, const TElevationColors& colors,
             QSize size = QSize(300, 400)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  PaintElevation(painter, size, g, omitHatches, colors, QFont("Liberation Sans", 9));
  painter.end();
  return image;
}

/// How many pixels of a rectangle have a colour.
int Count(const QImage& image, const QRect& area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

/// Two clay layers above a sand layer, a pile ending in the sand, no labels.
TElevationGeometry ThreeLayers(bool labels = false) {
  return BuildElevationGeometry({{{1, 100}, {5, 200}, {2, 300}}, 10, 250, 0, labels});
}

TEST(ElevationPaint, NoLayersGivesNothingButTheBackground) {
  const QImage image = Paint(BuildElevationGeometry({{}, 18, 480, 0, true}), false, {kBackground, kForeground});
  EXPECT_EQ(Count(image, image.rect(), kBackground), image.width() * image.height());
}

TEST(ElevationPaint, BandsAreHatchedBySoilKindAndThePileIsSolid) {
  const TElevationGeometry g = ThreeLayers();
  const QImage image = Paint(g, false, {kBackground, kForeground});
  const TExtent shown = *FitExtent(g.Extent, 300, 400);
  const int x0 = 0, x1 = ColumnOf(shown, 300, -g.diam1) - 2;  // left of the pile
  auto band = [&](const TElevationLayer& layer) {
    return QRect(QPoint(x0 + 2, RowOf(shown, 400, layer.Top) + 2), QPoint(x1, RowOf(shown, 400, layer.Bottom) - 2));
  };
  for (std::size_t i : {0u, 1u}) {
    EXPECT_GT(Count(image, band(g.Layers[i]), ClayHatchColor()), 20) << "clay layer " << i;
    EXPECT_EQ(Count(image, band(g.Layers[i]), SandHatchColor()), 0) << "clay layer " << i;
  }
  EXPECT_GT(Count(image, band(g.Layers[2]), SandHatchColor()), 20);
  EXPECT_EQ(Count(image, band(g.Layers[2]), ClayHatchColor()), 0);

  // The pile: solid from its head to its tip on the axis, nothing of it below the tip.
  const int axis = ColumnOf(shown, 300, 0);
  const int head = RowOf(shown, 400, 0), tip = RowOf(shown, 400, 250);
  EXPECT_EQ(Count(image, QRect(QPoint(axis - 1, head + 1), QPoint(axis + 1, tip - 1)), kForeground),
            3 * (tip - head - 1));
  EXPECT_EQ(Count(image, QRect(QPoint(axis, tip + 2), QPoint(axis, RowOf(shown, 400, 290))), kForeground), 0);

  // The layer bottoms are lines across the whole width.
  for (const TElevationLayer& layer : g.Layers) {
    const int row = RowOf(shown, 400, layer.Bottom);
    EXPECT_EQ(Count(image, QRect(0, row, 300, 1), kForeground), 300) << "row " << row;
  }
}

TEST(ElevationPaint, OmitHatchesGivesWhiteBandsInPrintColours) {
  const TElevationGeometry g = ThreeLayers();
  const QImage image = Paint(g, true, PrintColors());
  EXPECT_EQ(Count(image, image.rect(), ClayHatchColor()), 0);
  EXPECT_EQ(Count(image, image.rect(), SandHatchColor()), 0);
  const TExtent shown = *FitExtent(g.Extent, 300, 400);
  const QRect sand(QPoint(2, RowOf(shown, 400, 200) + 2),
                   QPoint(ColumnOf(shown, 300, -g.diam1) - 2, RowOf(shown, 400, 300) - 2));
  EXPECT_EQ(Count(image, sand, Qt::white), sand.width() * sand.height());
}

TEST(ElevationPaint, LabelsOnlyWhenTheLayerDataAreInUse) {
  const QImage without = Paint(ThreeLayers(false), true, {kBackground, kForeground});
  const QImage with = Paint(ThreeLayers(true), true, {kBackground, kForeground});
  // The labels start at the left edge, one text height under the top of each layer.
  const TElevationGeometry g = ThreeLayers();
  const int h = QFontMetrics(QFont("Liberation Sans", 9), &with).height();
  const int ground = RowOf(*FitExtent(g.Extent, 300, 400), 400, 0);
  const QRect labelArea(4, ground + h, 60, h);
  EXPECT_EQ(Count(without, labelArea, kBackground), labelArea.width() * labelArea.height());
  EXPECT_LT(Count(with, labelArea, kBackground), labelArea.width() * labelArea.height() - 10);
}

TEST(ElevationPaint, LabelsSitOneTextHeightUnderTheLayerTopAndNeverCoverThePile) {
  // A narrow window: the labels reach across the pile.
  const TElevationGeometry g = ThreeLayers(true);
  const QSize size(160, 400);
  const QImage image = Paint(g, true, {kBackground, kForeground}, size);
  const TExtent shown = *FitExtent(g.Extent, size.width(), size.height());
  const int h = QFontMetrics(QFont("Liberation Sans", 9), &image).height();
  const int axis = ColumnOf(shown, size.width(), 0);
  const int left = ColumnOf(shown, size.width(), -g.diam1 / 2) + 2;
  ASSERT_GT(axis - left, 1);
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    const int top = RowOf(shown, size.height(), g.Layers[i].Top);
    // Nothing of the label in the text height under the layer's top line; the label below.
    EXPECT_EQ(Count(image, QRect(QPoint(4, top + 1), QPoint(left - 4, top + h - 1)), kBackground),
              (left - 7) * (h - 1));
    EXPECT_LT(Count(image, QRect(QPoint(4, top + h), QPoint(left - 4, top + 2 * h)), kBackground),
              (left - 7) * (h + 1) - 10);
    // The pile stays whole across the label's rows.
    const QRect pile(QPoint(left, top + 1), QPoint(2 * axis - left, top + 2 * h));
    EXPECT_EQ(Count(image, pile, kForeground), pile.width() * pile.height());
  }
}

TEST(ElevationPaint, ThePrintoutIsBlackOnWhiteUnhatchedWithTheWholePile) {
  const TElevationGeometry g = ThreeLayers();
  const QSize page(1650, 1275);
  QImage image(page, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PrintElevation(painter, page, g, QFont("Liberation Sans", 9));
  painter.end();

  const long double range = PrintDepthRange(g);
  const int H = page.height();
  EXPECT_EQ(Count(image, image.rect(), ClayHatchColor()), 0);
  // The bands are plain paper (the text's grey edges aside).
  for (const TElevationLayer& layer : g.Layers) {
    const QRect band(QPoint(1000, PrintRowOf(layer.Top, range, H) + 10),
                     QPoint(1450, PrintRowOf(layer.Bottom, range, H) - 10));
    EXPECT_EQ(Count(image, band, Qt::white), band.width() * band.height());
  }
  // The pile hangs from the ground line at the middle of the page, 250 of 300 deep.
  const int ground = PrintRowOf(0, range, H);
  const int tip = ground + PrintLengthOf(250, range, H);
  EXPECT_EQ(Count(image, QRect(QPoint(825, ground), QPoint(825, tip)), Qt::black), tip - ground + 1);
  EXPECT_EQ(Count(image, QRect(QPoint(825, tip + 10), QPoint(825, PrintRowOf(290, range, H))), Qt::black), 0);
  // Every layer bottom is a line from 10 % to 90 % of the width.
  for (const TElevationLayer& layer : g.Layers) {
    const int row = PrintRowOf(layer.Bottom, range, H);
    EXPECT_EQ(Count(image, QRect(QPoint(170, row), QPoint(1480, row)), Qt::black), 1311);
    EXPECT_EQ(Count(image, QRect(QPoint(0, row), QPoint(150, row)), Qt::black), 0);
  }
  // Printed layers are always labelled, at 15 % of the page height from the left, one text
  // height under the top of each layer, whatever the window shows.
  const int x = static_cast<int>(0.15 * H + 0.5);
  const int h = QFontMetrics(QFont("Liberation Sans", 9), &image).height();
  const QRect label(QPoint(x, ground + h), QPoint(x + 80, ground + 2 * h));
  EXPECT_LT(Count(image, label, Qt::white), label.width() * label.height() - 10);
  EXPECT_EQ(Count(image, QRect(QPoint(x, ground + 8), QPoint(x + 80, ground + h - 1)), Qt::white), 81 * (h - 8));
  EXPECT_EQ(Count(image, QRect(QPoint(x, ground - 40), QPoint(x + 80, ground - 8)), Qt::white), 81 * 33);
}

}  // namespace
}  // namespace vorten
