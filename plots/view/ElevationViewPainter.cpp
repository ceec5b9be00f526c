// VORTEN plot views: drawing of the elevation view.
#include "plots/view/ElevationViewPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <cmath>

#include "engine/include/vorten/soil_type.h"

namespace vorten {

namespace {

// Printout sizes in printer pixels, meant for 600 dpi.
constexpr int kPrintPenWidth = 12;
constexpr int kPrintMarkSpacing = 50;
constexpr int kPrintMarkDepth = 70;
constexpr int kPrintMarkCount = 10;

/// Screen ground marks: short slanted strokes every 20 pixels.
constexpr int kMarkSpacing = 20;
constexpr int kMarkLength = 5;
constexpr int kMarkRightMargin = 25;

int Percent(int size, int percent) { return static_cast<int>(std::lround(size * percent / 100.0)); }

/// A layer label with its top-left corner at (x, y), on a patch of the background so that
/// it reads over the hatching.
void DrawLabel(QPainter& painter, int x, int y, const QString& text, const QColor& background) {
  const QFontMetrics metrics(painter.font(), painter.device());
  QRect box = metrics.boundingRect(text);
  box.moveTopLeft(QPoint(x, y));
  painter.fillRect(box.adjusted(-2, 0, 2, 0), background);
  painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

/// The hatch of a soil kind as a picture hatchScale times finer than the screen's pattern,
/// laid out at the pattern's size in the painter's coordinates: a fine target (a PDF page)
/// lays Qt's own patterns out in its tiny device pixels, a picture brush follows the
/// painter's scale.
QBrush ScaledHatch(bool sand, double hatchScale, const QColor& background) {
  constexpr int kPitch = 8;  // Qt's patterns repeat every 8 pixels
  const int period = std::max(2, static_cast<int>(std::lround(kPitch * hatchScale)));
  const int width = std::max(1, static_cast<int>(std::lround(hatchScale)));
  QImage tile(period, period, QImage::Format_RGB32);
  tile.fill(background);
  const QRgb ink = (sand ? SandHatchColor() : ClayHatchColor()).rgb();
  for (int y = 0; y < period; ++y)
    for (int x = 0; x < period; ++x)
      if ((sand ? x : (x + y) % period) < width) tile.setPixel(x, y, ink);
  QBrush brush(tile);
  brush.setTransform(QTransform::fromScale(kPitch / static_cast<double>(period), kPitch / static_cast<double>(period)));
  return brush;
}

}  // namespace

QBrush HatchBrush(bool sand) {
  return sand ? QBrush(SandHatchColor(), Qt::VerPattern) : QBrush(ClayHatchColor(), Qt::BDiagPattern);
}

QBrush SoilHatchBrush(int soilType) { return HatchBrush(isSand(soilType)); }

TElevationColors ScreenColors(const QPalette& palette) {
  return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}

void PaintElevation(QPainter& painter, const QSize& size, const TElevationGeometry& geometry, bool omitHatches,
                    const TElevationColors& colors, const QFont& font, double hatchScale) {
  const int width = size.width();
  const int height = size.height();
  painter.fillRect(QRect(QPoint(0, 0), size), colors.Background);
  const std::optional<TExtent> fitted = FitExtent(geometry.Extent, width, height);
  if (!fitted || geometry.Layers.empty()) return;
  const TExtent& shown = *fitted;

  painter.save();
  painter.setFont(font);
  painter.setPen(QPen(colors.Foreground, 0));
  painter.setBackgroundMode(Qt::TransparentMode);

  // Bands, hatched by soil kind, each outlined; the line at its bottom spans the width.
  for (const TElevationLayer& layer : geometry.Layers) {
    const int top = RowOf(shown, height, layer.Top);
    const int bottom = RowOf(shown, height, layer.Bottom);
    const QRect band(QPoint(0, std::min(top, bottom)), QPoint(width - 1, std::max(top, bottom)));
    const QBrush hatch = hatchScale == 1 ? SoilHatchBrush(layer.SoilType)
                                         : ScaledHatch(isSand(layer.SoilType), hatchScale, colors.Background);
    painter.fillRect(band, omitHatches ? QBrush(colors.Background) : hatch);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band);
    painter.drawLine(0, bottom, width, bottom);
  }

  // The ground line with its marks.
  const int ground = RowOf(shown, height, 0);
  painter.drawLine(0, ground, width, ground);
  for (int x = kMarkSpacing; x < width - kMarkRightMargin; x += kMarkSpacing)
    painter.drawLine(x, ground, x + kMarkLength, ground + kMarkLength);

  // Labels at the left edge, one text height under the top of each layer, on a patch of
  // the background so that they read over the hatching; before the pile, which is never
  // covered by them.
  if (geometry.Labels) {
    const int textHeight = QFontMetrics(font, painter.device()).height();
    for (const TElevationLayer& layer : geometry.Layers)
      DrawLabel(painter, 4, RowOf(shown, height, layer.Top) + textHeight, QString::fromStdString(LayerLabel(layer)),
                colors.Background);
  }

  // The pile, filled solid.
  painter.setBrush(colors.Foreground);
  for (const TPileOutline& o : geometry.Outlines) {
    const QPolygon polygon({QPoint(ColumnOf(shown, width, o.TopLeft.x), RowOf(shown, height, o.TopLeft.y)),
                            QPoint(ColumnOf(shown, width, o.TopRight.x), RowOf(shown, height, o.TopRight.y)),
                            QPoint(ColumnOf(shown, width, o.BottomRight.x), RowOf(shown, height, o.BottomRight.y)),
                            QPoint(ColumnOf(shown, width, o.BottomLeft.x), RowOf(shown, height, o.BottomLeft.y))});
    painter.drawPolygon(polygon);
  }

  painter.restore();
}

void PrintElevation(QPainter& painter, const QSize& page, const TElevationGeometry& geometry, const QFont& font) {
  const int W = page.width();
  const int H = page.height();
  const TElevationColors colors = PrintColors();
  painter.save();
  painter.setPen(QPen(colors.Foreground, kPrintPenWidth, Qt::SolidLine, Qt::FlatCap));
  painter.setFont(font);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int left = Percent(W, 10), right = Percent(W, 90);
  painter.fillRect(QRect(QPoint(left, Percent(H, 10)), QPoint(right, Percent(H, 90))), colors.Background);

  const long double range = PrintDepthRange(geometry);
  const int ground = PrintRowOf(0, range, H);
  painter.drawLine(left, ground, right, ground);
  const int markStart = Percent(H, 35);
  const int markEnd = static_cast<int>(std::lround(0.365 * H));
  for (int i = 1; i <= kPrintMarkCount; ++i)
    painter.drawLine(markStart + kPrintMarkSpacing * i, ground, markEnd + kPrintMarkSpacing * i,
                     ground + kPrintMarkDepth);

  const int textHeight = QFontMetrics(font, painter.device()).height();
  for (const TElevationLayer& layer : geometry.Layers) {
    const int bottom = PrintRowOf(layer.Bottom, range, H);
    painter.drawLine(left, bottom, right, bottom);
    DrawLabel(painter, Percent(H, 15), PrintRowOf(layer.Top, range, H) + textHeight,
              QString::fromStdString(LayerLabel(layer)), colors.Background);
  }

  if (!geometry.Outlines.empty()) {
    const int w = PrintLengthOf(geometry.diam1, range, H);
    const int n = PrintLengthOf(geometry.dleng1, range, H);
    const int c = Percent(W, 50);
    if (w >= 1 && n >= 0) {
      painter.setBrush(colors.Foreground);
      painter.drawRect(QRect(QPoint(c - w, ground), QPoint(c + w, ground + n)));
    }
  }
  painter.restore();
}

}  // namespace vorten
