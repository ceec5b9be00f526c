// VORTEN plot views: the one painter of a result plot.
#include "plots/view/PlotPainter.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "plots/PlotModel.h"

namespace vorten {

namespace {

constexpr const char* kPlotFontFamily = "Liberation Serif";

// Pixel coordinates far outside any target are held here, so that a point far beyond a
// zoomed range still gives a line in the right direction and never an overflow.
constexpr double kPixelLimit = 1 << 28;

int Round(double value) { return static_cast<int>(std::nearbyint(std::clamp(value, -kPixelLimit, kPixelLimit))); }

// Qt's rectangle of the pixels a Windows rectangle (x1, y1, x2, y2) outlines: the right and
// bottom edges lie just inside x2 and y2.
QRect OutlineRect(int x1, int y1, int x2, int y2) { return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1); }

// The clip rectangle of an area, its right and bottom edges included (the frame and a curve
// on the edge of the range lie on them).
QRect ClipRect(const TPixelRect& r) { return QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1); }

// Cuts the segment a-b to the rectangle (Liang-Barsky); false when nothing of it is inside.
// Curves and soil bands are cut here as well as clipped by the painter, because not every
// target honours a clip (an SVG drawing does not).
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  double t0 = 0;
  double t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const QPointF start = a;
  a = start + t0 * QPointF(dx, dy);
  b = start + t1 * QPointF(dx, dy);
  return true;
}

// The rectangle of an area as the cutting above takes it, its right and bottom edges in.
QRectF CutRect(const TPixelRect& r) { return QRectF(r.Left, r.Top, r.Width(), r.Height()); }

// Text with its cell's top-left corner at (x, y).
void TextOut(QPainter& painter, int x, int y, const QString& text) {
  painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

// Text turned 90 degrees to read upwards; (x, y) is the corner where it starts: its cell
// spans x .. x + height across and y - width .. y along.
void TextOutUp(QPainter& painter, int x, int y, const QString& text) {
  painter.save();
  painter.translate(x, y);
  painter.rotate(-90);
  painter.drawText(0, painter.fontMetrics().ascent(), text);
  painter.restore();
}

QPen LinePen(const QColor& colour, int width) {
  QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

// A thin pen: one pixel of the target, whatever its resolution.
QPen HairPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, 1, style, Qt::FlatCap, Qt::MiterJoin);
  pen.setCosmetic(true);
  return pen;
}

// Adds a marker outline, given relative to its centre, as line segments at `at` (drawn
// together with the curve's other markers in one call).
void AddMarker(std::vector<QLineF>& lines, const std::vector<QPoint>& outline, QPoint at) {
  for (std::size_t k = 1; k < outline.size(); ++k) lines.emplace_back(outline[k - 1] + at, outline[k] + at);
}

// Draws the polyline cut to the rectangle: each run of segments inside it as one polyline,
// so the joins of the curve stay as they are.
void DrawCutPolyline(QPainter& painter, const std::vector<QPoint>& points, const QRectF& cut) {
  std::vector<QPointF> run;
  const auto flush = [&] {
    if (run.size() > 1) painter.drawPolyline(run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (std::size_t j = 1; j < points.size(); ++j) {
    QPointF a = points[j - 1];
    QPointF b = points[j];
    if (!ClipSegment(a, b, cut)) {
      flush();
      continue;
    }
    if (run.empty() || a != QPointF(points[j - 1])) {
      flush();
      run.push_back(a);
    }
    run.push_back(b);
    if (b != QPointF(points[j])) flush();
  }
  flush();
}

QPolygonF ToPolygon(const std::vector<QPoint>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const QPoint& p : points) polygon << QPointF(p);
  return polygon;
}

std::vector<QPoint> MarkerAtOrigin(int shape, const TDrawArea& area) {
  return MarkerOutline(shape, 0, 0, area.PixelsPerInchX, area.PixelsPerInchY);
}

// Label intervals along an axis: a label that would run into the one drawn before it is
// left out (its tick and grid line stay).
class TLabelSpacing {
public:
  explicit TLabelSpacing(int gap) : fGap(gap) {}
  bool Fits(int from, int to) {
    if (fAny && from < fTo + fGap && to + fGap > fFrom) return false;
    fAny = true;
    fFrom = from;
    fTo = to;
    return true;
  }

private:
  int fGap;
  bool fAny = false;
  int fFrom = 0;
  int fTo = 0;
};

void DrawAxisCaptions(const TGraphPlot& plot, const TDrawArea& area, QPainter& painter) {
  const TPixelRect& b = area.Bounds;
  const int h = ScaledFontHeight(area, plot);
  painter.setFont(PlotFont(area, plot.SizeFont, true));
  const QFontMetrics metrics = painter.fontMetrics();
  const bool title = !plot.UserCaption.empty();

  const QString xCaption = QString::fromStdString(plot.XAxisTitle());
  const int xLeft = (std::abs(b.Left + b.Right) - metrics.horizontalAdvance(xCaption)) / 2;
  int xTop = 0;
  if (plot.XOnTop)
    xTop = b.Top + (title && plot.UserCaptionOnTop ? h / 8 + h : 0);
  else
    xTop = b.Bottom - metrics.height() - (title && !plot.UserCaptionOnTop ? h / 8 + h : 0);
  TextOut(painter, xLeft, xTop, xCaption);

  if (title) {
    const QString text = QString::fromStdString(plot.UserCaption);
    const int left = (std::abs(b.Left + b.Right) - metrics.horizontalAdvance(text)) / 2;
    TextOut(painter, left, plot.UserCaptionOnTop ? b.Top : b.Bottom - metrics.height(), text);
  }

  const QString yCaption = QString::fromStdString(plot.YAxisTitle());
  TextOutUp(painter, b.Left, (b.Top + b.Bottom + metrics.horizontalAdvance(yCaption)) / 2, yCaption);
}

void DrawGridAndTicks(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area,
                      const TTickSpacing& ticks, QPainter& painter) {
  const TPixelRect& ga = area.GraphArea;
  const int ppx = area.PixelsPerInchX;
  const int ppy = area.PixelsPerInchY;
  painter.setFont(PlotFont(area, plot.SizeFont, false));
  const QFontMetrics metrics = painter.fontMetrics();
  const int th = metrics.height();
  const QPen tickPen = HairPen(Qt::black);
  // The grid's dots are a ninety-sixth of an inch with twice that between them, as on the
  // screen; dots of one device pixel would print as a grey line on a fine printer.
  QPen gridPen = HairPen(Qt::black);
  const double dot = std::max(1.0, ppx / static_cast<double>(kScreenPixelsPerInch));
  gridPen.setDashPattern({dot, 2 * dot});

  if (ticks.X.Finish != ticks.X.Start) {
    TLabelSpacing spacing(metrics.horizontalAdvance(QLatin1Char(' ')));
    const TTickRange range = VisibleTicks(ticks.X, bounds.Left, bounds.Right);
    for (std::int64_t k = range.First; k <= range.Last; ++k) {
      const double x = static_cast<double>(k) * ticks.X.Mark;
      const int px = LogicToPixel(plot, area, bounds, x, bounds.Top).x();
      if (px < ga.Left || px > ga.Right) continue;
      if (k % 5 == 0) {
        painter.setPen(gridPen);
        painter.drawLine(px, ga.Top, px, ga.Bottom);
        painter.setPen(tickPen);
        const QString label = QString::fromStdString(FormatTickLabel(x));
        const int width = metrics.horizontalAdvance(label);
        if (spacing.Fits(px - width / 2, px - width / 2 + width)) {
          const int top = plot.XOnTop ? ga.Top - th - ppy / 32 : ga.Bottom + ppy / 16;
          TextOut(painter, px - width / 2, top, label);
        }
      }
      painter.setPen(tickPen);
      if (plot.XOnTop)
        painter.drawLine(px, ga.Top, px, ga.Top + ppy / 16);
      else
        painter.drawLine(px, ga.Bottom, px, ga.Bottom - ppy / 16);
    }
  }

  if (ticks.Y.Finish != ticks.Y.Start) {
    TLabelSpacing spacing(metrics.horizontalAdvance(QLatin1Char(' ')));
    const TTickRange range = VisibleTicks(ticks.Y, bounds.Top, bounds.Bottom);
    for (std::int64_t k = range.First; k <= range.Last; ++k) {
      const double y = static_cast<double>(k) * ticks.Y.Mark;
      const int py = LogicToPixel(plot, area, bounds, bounds.Left, y).y();
      if (py < ga.Top || py > ga.Bottom) continue;
      if (k % 5 == 0) {
        painter.setPen(gridPen);
        painter.drawLine(ga.Left, py, ga.Right, py);
        painter.setPen(tickPen);
        const QString label = QString::fromStdString(FormatTickLabel(y));
        const int width = metrics.horizontalAdvance(label);
        if (spacing.Fits(py - width / 2, py - width / 2 + width))
          TextOutUp(painter, ga.Left - th - ppx / 32, py + width / 2, label);
      }
      painter.setPen(tickPen);
      painter.drawLine(ga.Left, py, ga.Left + ppx / 16, py);
    }
  }
}

// One curve's marker drawn once into a picture of its own, to be copied onto a raster
// target at every marked point: copying is several times cheaper than drawing each
// marker anew (a plot of 50 curves of 200 points has 10000 of them), and gives the same
// pixels, since the marker lies at the same whole-pixel offset from its point.
struct TMarkerSprite {
  QImage Picture;
  QPoint Offset;  ///< from the marked point to the picture's top left corner
};

TMarkerSprite MarkerSprite(const std::vector<QPoint>& outline, bool filled, const QColor& colour, const QPen& pen,
                           bool smooth, qreal ratio) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const QPoint& p : outline) {
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  const int margin = static_cast<int>(std::ceil(pen.widthF() / 2)) + 2;
  const QRect box(QPoint(left - margin, top - margin), QPoint(right + margin, bottom + margin));
  TMarkerSprite sprite;
  sprite.Offset = box.topLeft();
  sprite.Picture = QImage((QSizeF(box.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  sprite.Picture.setDevicePixelRatio(ratio);
  sprite.Picture.fill(Qt::transparent);
  QPainter painter(&sprite.Picture);
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  painter.translate(-box.left(), -box.top());
  if (filled) {
    QPainterPath fill;
    fill.setFillRule(Qt::WindingFill);
    fill.addPolygon(ToPolygon(outline));
    painter.fillPath(fill, colour);
  }
  std::vector<QLineF> lines;
  AddMarker(lines, outline, QPoint(0, 0));
  painter.setPen(pen);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  return sprite;
}

void DrawCurves(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area, QPainter& painter) {
  if (plot.LineCount() == 0 || plot.Count() <= 1) return;
  const TPixelRect& ga = area.GraphArea;
  const int width = CurvePenWidth(area, plot);
  // Curves lie over the frame: a curve along an edge of the range shows its whole width,
  // and a marker whose point is shown is drawn whole, so the clip reaches past the frame by
  // a marker and a pen; the lines themselves are cut half a pen outside the frame.
  const int reach = std::max(area.PixelsPerInchX, area.PixelsPerInchY) / 32 + width + 1;
  const double half = width / 2.0;
  const QRectF cut = CutRect(ga).adjusted(-half, -half, half, half);
  const QRectF shown = CutRect(ga);
  // Markers are copied from a picture on raster targets, drawn as shapes on the others
  // (printer, PDF, SVG), which keep them as lines and areas.
  const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  painter.save();
  painter.setClipRect(ClipRect(ga).adjusted(-reach, -reach, reach, reach));
  painter.setRenderHint(QPainter::Antialiasing, area.Smooth);
  painter.setBrush(Qt::NoBrush);
  const std::vector<int> colours = CurveColourIndices(plot);
  std::vector<QPoint> points;
  std::vector<QPoint> marked;
  std::vector<QLineF> markers;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.Lines(i);
    if (colours[static_cast<std::size_t>(i)] < 0 || !line.Visible) continue;
    const QColor colour = CurveColour(area, line, colours[static_cast<std::size_t>(i)]);
    const QPen pen = LinePen(colour, width);
    painter.setPen(pen);
    points.clear();
    marked.clear();
    points.reserve(static_cast<std::size_t>(line.Count()));
    for (int j = 0; j < line.Count(); ++j) {
      const TFloatPoint& p = line.Points(j);
      points.push_back(LogicToPixel(plot, area, bounds, static_cast<double>(p.x), static_cast<double>(p.y)));
      if (plot.Markers > 0 && j % plot.Markers == 0 && shown.contains(points.back())) marked.push_back(points.back());
    }
    DrawCutPolyline(painter, points, cut);
    if (marked.empty()) continue;

    const int shape = MarkerShape(i);
    const std::vector<QPoint> outline = MarkerAtOrigin(shape, area);
    const bool filled = MarkerFilled(shape);
    if (raster) {
      const TMarkerSprite sprite = MarkerSprite(outline, filled, colour, pen, area.Smooth, ratio);
      for (const QPoint& at : marked) painter.drawImage(at + sprite.Offset, sprite.Picture);
      continue;
    }
    markers.clear();
    QPainterPath fills;
    fills.setFillRule(Qt::WindingFill);  // markers that overlap stay filled
    const QPolygonF fillShape = filled ? ToPolygon(outline) : QPolygonF();
    for (const QPoint& at : marked) {
      AddMarker(markers, outline, at);
      if (filled) fills.addPolygon(fillShape.translated(at));
    }
    if (!fills.isEmpty()) painter.fillPath(fills, colour);
    painter.drawLines(markers.data(), static_cast<int>(markers.size()));
  }
  painter.restore();
}

// The geometry of the two fills at a resolution (see SandTile and HatchTile).
struct TFillGeometry {
  int Pitch;  ///< dot pitch of the sand, period of the clay hatch
  int Size;   ///< dot size of the sand, line width of the hatch
};

TFillGeometry SandGeometry(int pixelsPerInch, bool forPrinter) {
  const double scale = forPrinter ? pixelsPerInch / 600.0 : pixelsPerInch / 96.0;
  return {std::max(2, static_cast<int>(std::lround((forPrinter ? 48 : 8) * scale))),
          std::max(1, static_cast<int>(std::lround((forPrinter ? 6 : 2) * scale)))};
}

TFillGeometry HatchGeometry(int pixelsPerInch) {
  return {std::max(2, static_cast<int>(std::lround(8.0 * pixelsPerInch / 96.0))),
          std::max(1, static_cast<int>(std::lround(pixelsPerInch / 96.0)))};
}

// The fill of a soil band drawn as shapes, for targets that take no picture brushes (an
// SVG drawing): the same dots and lines as the tiles of SandTile and HatchTile.
void FillBandWithShapes(QPainter& painter, const QRect& band, int code, int pixelsPerInch, bool forPrinter) {
  if (code == kLayerFillSand) {
    const auto [pitch, dot] = SandGeometry(pixelsPerInch, forPrinter);
    for (int row = band.top() / pitch; row * pitch <= band.bottom(); ++row)
      for (int x = (band.left() / pitch - 1) * pitch + (row % 2 ? pitch / 2 : 0); x <= band.right(); x += pitch) {
        const QRect square = QRect(x, row * pitch, dot, dot).intersected(band);
        if (!square.isEmpty()) painter.fillRect(square, Qt::black);
      }
  } else if (code == kLayerFillClay) {
    const auto [period, width] = HatchGeometry(pixelsPerInch);
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
    const QRectF cut(band);
    for (int c = (band.left() + band.top()) / period * period; c <= band.right() + band.bottom() + period;
         c += period) {
      QPointF a(c - band.top(), band.top());  // on the line x + y = c
      QPointF b(c - band.bottom() - 1, band.bottom() + 1);
      if (ClipSegment(a, b, cut)) painter.drawLine(a, b);
    }
  }
}

void DrawSoilLayers(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area, QPainter& painter) {
  if (plot.LayerLineCount() == 0 || plot.LayerCount() == 0) return;
  const TPixelRect& la = area.LayersArea;
  const int ppi = area.PixelsPerInchY;
  const bool printer = area.PrintLegend && !area.MessedUp;
  const QBrush sand(SandTile(ppi, printer));
  // Qt's hatch patterns are laid out in device pixels and print as a grey haze on a fine
  // target; there the hatch is a tile drawn to the target's scale.
  const QBrush clay = ppi > kScreenPixelsPerInch ? QBrush(HatchTile(ppi)) : QBrush(Qt::black, Qt::BDiagPattern);
  const bool shapesOnly = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::SVG;
  painter.save();
  painter.setClipRect(ClipRect(la));
  painter.setFont(PlotFont(area, 10, false));
  const QFontMetrics metrics = painter.fontMetrics();

  int previous = LogicToPixel(plot, area, bounds, 0, 0).y();
  const int count = plot.LayerLineCount();
  for (int i = 0; i < count; ++i) {
    const TLine& layer = plot.LayerLines(i);
    const TFloatPoint& point = layer.Points(0);
    const int row = LogicToPixel(plot, area, bounds, 0, static_cast<double>(point.y)).y();
    const int top = std::min(previous, row);
    const int bottom = std::max(previous, row);
    previous = row;
    // Adjacent bands share their border line; the last band ends on its bottom row.
    const QRect band = OutlineRect(la.Left, top, la.Right - 1, i + 1 < count ? bottom + 1 : bottom);
    const QRect inside = band.adjusted(0, 0, 1, 1);
    const QRect shown = inside.intersected(ClipRect(la));
    if (!shown.isEmpty()) {
      painter.fillRect(shown, Qt::white);
      const int code = static_cast<int>(point.x);
      if (shapesOnly)
        FillBandWithShapes(painter, shown, code, ppi, printer);
      else if (code == kLayerFillClay)
        painter.fillRect(shown, clay);
      else if (code == kLayerFillSand)
        painter.fillRect(shown, sand);
    }
    painter.setPen(HairPen(Qt::black));
    const QPointF corners[] = {band.topLeft(), band.topRight(), band.bottomRight(), band.bottomLeft()};
    for (int k = 0; k < 4; ++k) {
      QPointF a = corners[k];
      QPointF b = corners[(k + 1) % 4];
      if (ClipSegment(a, b, CutRect(la))) painter.drawLine(a, b);
    }

    // The name in the middle of its band, on white so that the fill does not hide it,
    // broken at blanks when it is wider than the column; a band too low for the name
    // shows none.
    const QString name = QString::fromStdString(layer.LineName()).trimmed();
    if (name.isEmpty()) continue;
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, la.Width() - 4), 1 << 20), flags, name);
    // Centred in the part of the band that is in view.
    const int shownTop = std::max(top, la.Top);
    const int shownBottom = std::min(bottom, la.Bottom);
    if (text.height() > shownBottom - shownTop) continue;
    const QRect place(la.Left + (la.Width() - text.width()) / 2, (shownTop + shownBottom - text.height()) / 2,
                      text.width(), text.height());
    painter.fillRect(place.adjusted(-1, 0, 1, 0), Qt::white);
    painter.drawText(place, flags, name);
  }
  painter.restore();
}

// The capacities of the load-settlement curve: Davisson's offset line dashed across the
// graph, each capacity reached as a filled mark (a circle for the first, a diamond for the
// others) with its label beside it on white, kept inside the graph and clear of the label
// before it.
void DrawCapacities(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area, QPainter& painter) {
  const TCapacityOverlay& overlay = plot.Capacities;
  const TPixelRect& ga = area.GraphArea;
  const QColor colour = area.Monochrome ? QColor(Qt::black) : QColor(kCapacityColour);
  const int ppx = area.PixelsPerInchX;
  const int ppy = area.PixelsPerInchY;
  painter.save();
  painter.setClipRect(ClipRect(ga));
  painter.setRenderHint(QPainter::Antialiasing, area.Smooth);

  if (overlay.HasLine) {
    const auto lineAt = [&](double x) {
      return QPointF(LogicToPixel(plot, area, bounds, x, static_cast<double>(overlay.Slope * x + overlay.Offset)));
    };
    // The offset line is a rule for loads in compression: it starts at no load.
    const double from = std::max(0.0, std::min(bounds.Left, bounds.Right));
    const double to = std::max(bounds.Left, bounds.Right);
    QPointF a = lineAt(from);
    QPointF b = lineAt(to);
    if (to > from && ClipSegment(a, b, CutRect(ga))) {
      QPen pen(colour, std::max(1, ppx / kScreenPixelsPerInch), Qt::CustomDashLine, Qt::FlatCap);
      pen.setDashPattern({6, 4});
      painter.setPen(pen);
      painter.drawLine(a, b);
    }
  }

  painter.setFont(PlotFont(area, plot.SizeFont, false));
  const QFontMetrics metrics = painter.fontMetrics();
  const int radius = std::max(2, ppx / 24);
  const int gap = ppx / 16;
  std::vector<QRect> placed;
  for (std::size_t i = 0; i < overlay.Marks.size(); ++i) {
    const TCapacityMark& mark = overlay.Marks[i];
    const QPoint at = LogicToPixel(plot, area, bounds, static_cast<double>(mark.At.x), static_cast<double>(mark.At.y));
    painter.setPen(HairPen(colour));
    painter.setBrush(colour);
    if (i == 0) {
      painter.drawEllipse(at, radius, radius);
    } else {
      const QPoint diamond[] = {at + QPoint(0, -radius - 1), at + QPoint(radius + 1, 0), at + QPoint(0, radius + 1),
                                at + QPoint(-radius - 1, 0)};
      painter.drawPolygon(diamond, 4);
    }
    painter.setBrush(Qt::NoBrush);

    const QString label = QString::fromStdString(mark.Label);
    QRect box(0, 0, metrics.horizontalAdvance(label) + ppx / 24, metrics.height());
    box.moveTopLeft(QPoint(at.x() + gap, at.y() - box.height() - ppy / 32));
    if (box.right() > ga.Right) box.moveRight(at.x() - gap);
    if (box.left() < ga.Left) box.moveLeft(ga.Left + 1);
    if (box.top() < ga.Top) box.moveTop(at.y() + ppy / 32);
    for (const QRect& other : placed)
      if (box.intersects(other)) box.moveTop(other.bottom() + 1);
    placed.push_back(box);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, label);
  }
  painter.restore();
}

void DrawLegendBox(const TGraphPlot& plot, const TDrawArea& area, QPainter& painter) {
  if (!plot.ShowLegend) return;
  painter.setFont(PlotFont(area, plot.SizeFont, false));
  const QFontMetrics metrics = painter.fontMetrics();
  const int th = metrics.height();
  const int ppx = area.PixelsPerInchX;
  const int g = area.PixelsPerInchY / 32;

  // Entries are the active curves; the box lists the visible ones.
  struct TEntry {
    int Curve;
    int Index;
    QString Text;
  };
  std::vector<TEntry> entries;
  int widest = 0;
  int index = 0;
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.Lines(i);
    if (!line.Active) continue;
    if (line.Visible) {
      entries.push_back({i, index, QString::fromStdString(line.LineName())});
      widest = std::max(widest, metrics.horizontalAdvance(entries.back().Text));
    }
    ++index;
  }
  if (entries.empty()) return;

  // Each entry: a sixteenth of an inch, the curve's line a quarter of an inch long with its
  // marker, a sixteenth, the name, a sixteenth.
  const int sample = ppx / 4;
  const TPixelRect& ga = area.GraphArea;
  const int width = widest + 3 * (ppx / 16) + sample;
  const int height = static_cast<int>(entries.size()) * (g + th) + g;
  int left = ga.Right - width;
  int top = ga.Bottom - height;
  if (area.LegendPlace) {
    left = ga.Left + static_cast<int>(ga.Width() * area.LegendPlace->x());
    top = ga.Top + static_cast<int>(ga.Height() * area.LegendPlace->y());
  }
  // The box stays on the graph, whatever the shape of the target.
  left = std::max(ga.Left, std::min(left, ga.Right - width));
  top = std::max(ga.Top, std::min(top, ga.Bottom - height));

  painter.fillRect(QRect(left, top, width, height), Qt::white);
  painter.setPen(HairPen(Qt::black));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(OutlineRect(left, top, left + width, top + height));

  // The sample's line is the curve's, but never so thick that it hides the marker.
  const int pen = std::max(1, std::min(CurvePenWidth(area, plot), th / 4));
  int row = top + g;
  for (const TEntry& entry : entries) {
    const QColor colour = CurveColour(area, plot.Lines(entry.Curve), entry.Index);
    DrawLineSample(painter, QPoint(left + ppx / 16, row + th / 2), sample, entry.Curve, colour, pen,
                   area.PixelsPerInchX, area.PixelsPerInchY, plot.Markers > 0, area.Smooth);
    painter.setPen(colour);
    TextOut(painter, left + 2 * (ppx / 16) + sample, row, entry.Text);
    row += g + th;
  }
  painter.setPen(Qt::black);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Fonts

int BaseFontHeight(int pixelsPerInchY) { return static_cast<int>(std::nearbyint(8.0 * pixelsPerInchY / 72.0)); }

int ScaledFontHeight(const TDrawArea& area, const TGraphPlot& plot) {
  return std::abs(BaseFontHeight(area.PixelsPerInchY) * plot.SizeFont / 10);
}

QFont PlotFont(const TDrawArea& area, int sizeFactor, bool bold) {
  QFont font(QString::fromLatin1(kPlotFontFamily));
  font.setStyleHint(QFont::Serif);
  font.setPixelSize(std::max(1, std::abs(BaseFontHeight(area.PixelsPerInchY) * sizeFactor / 10)));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  if (!area.Smooth) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// ---------------------------------------------------------------------------------------
// Layouts

namespace {

void LayoutLayers(TDrawArea& area, const TGraphPlot& plot) {
  if (!plot.ShowLayers) {
    area.LayersArea = TPixelRect{};
    return;
  }
  const int ppx = area.PixelsPerInchX;
  const int right = area.GraphArea.Right;
  area.LayersArea = {right - ppx + ppx / 5, area.GraphArea.Top, right, area.GraphArea.Bottom};
  area.GraphArea.Right = right - ppx;
}

}  // namespace

void LayoutWindow(TDrawArea& area, const TGraphPlot& plot, int width, int height) {
  const int h = ScaledFontHeight(area, plot);
  const int ppx = area.PixelsPerInchX;
  const int ppy = area.PixelsPerInchY;
  area.Bounds = {0, 0, width, height};
  TPixelRect& ga = area.GraphArea;
  ga.Left = 2 * h + ppx / 8 + h / 8;
  ga.Right = area.Bounds.Right - ppx / 4 - h / 2;
  if (plot.XOnTop) {
    ga.Top = 2 * h + ppy / 8 + h / 8;
    ga.Bottom = area.Bounds.Bottom - ppy / 4 - h / 2;
  } else {
    ga.Top = h / 2 + ppy / 4;
    ga.Bottom = area.Bounds.Bottom - 2 * h - ppy / 8 - h / 8;
  }
  if (!plot.UserCaption.empty()) {
    if (plot.UserCaptionOnTop)
      ga.Top += h / 8 + h;
    else
      ga.Bottom -= h;
  }
  LayoutLayers(area, plot);
}

void LayoutPage(TDrawArea& area, const TGraphPlot& plot, const TPixelRect& bounds) {
  const int h = ScaledFontHeight(area, plot);
  const int ppx = area.PixelsPerInchX;
  const int ppy = area.PixelsPerInchY;
  area.Bounds = bounds;
  TPixelRect& ga = area.GraphArea;
  ga.Left = bounds.Left + 2 * h + ppx / 8 + h / 8;
  ga.Right = bounds.Right;
  if (plot.XOnTop) {
    ga.Top = bounds.Top + 2 * h + ppy / 8 + h / 8;
    ga.Bottom = bounds.Bottom;
  } else {
    ga.Top = bounds.Top;
    ga.Bottom = bounds.Bottom - 2 * h - ppy / 8 - h / 8;
  }
  if (!plot.UserCaption.empty()) {
    if (plot.UserCaptionOnTop)
      ga.Top += ppy / 4;
    else
      ga.Bottom -= ppy / 2;
  }
  LayoutLayers(area, plot);
}

// ---------------------------------------------------------------------------------------
// Mapping

QPoint LogicToPixel(const TGraphPlot& plot, const TDrawArea& area, const TFloatRect& bounds, double x, double y) {
  const TPixelRect& ga = area.GraphArea;
  const int px = Round((x - bounds.Left) / (bounds.Right - bounds.Left) * ga.Width()) + ga.Left;
  const int d = Round((y - bounds.Top) / (bounds.Bottom - bounds.Top) * ga.Height());
  return QPoint(px, plot.XOnTop ? ga.Top + d : ga.Bottom - d);
}

QPointF PixelToLogic(const TGraphPlot& plot, const TDrawArea& area, const TFloatRect& bounds, int px, int py) {
  const TPixelRect& ga = area.GraphArea;
  const double x = bounds.Left + static_cast<double>(px - ga.Left) / ga.Width() * (bounds.Right - bounds.Left);
  const double c =
      plot.XOnTop ? static_cast<double>(py - ga.Top) / ga.Height() : static_cast<double>(ga.Bottom - py) / ga.Height();
  return QPointF(x, bounds.Top + c * (bounds.Bottom - bounds.Top));
}

// ---------------------------------------------------------------------------------------
// Curves and markers

std::vector<int> CurveColourIndices(const TGraphPlot& plot) {
  std::vector<int> indices;
  int n = 0;
  for (int i = 0; i < plot.LineCount(); ++i) indices.push_back(plot.Lines(i).Active ? n++ : -1);
  return indices;
}

QColor CurveColour(const TDrawArea& area, const TLine& line, int colourIndex) {
  if (area.Monochrome) return Qt::black;
  std::uint32_t rgb = 0;
  if (area.SixteenColours)
    rgb = line.OwnColour ? 0x808080u : PlotColor(std::max(colourIndex, 0) % kClassicColourCount);
  else
    rgb = line.OwnColour ? *line.OwnColour : PlotColor(colourIndex);
  return QColor(static_cast<QRgb>(0xFF000000u | rgb));
}

int MarkerShape(int curveIndex) { return (curveIndex % kMarkerShapeCount + kMarkerShapeCount) % kMarkerShapeCount + 1; }

bool MarkerFilled(int shape) { return shape > 10; }

std::vector<QPoint> MarkerOutline(int shape, int cx, int cy, int pixelsPerInchX, int pixelsPerInchY) {
  constexpr double pi = std::numbers::pi;
  // Points by their direction from the centre (0 straight up, clockwise) and their distance
  // as a fraction of the radius; a fraction of 0 is the centre itself.
  std::vector<std::pair<double, double>> points;
  const auto ring = [&](double start, int corners, double fraction = 1) {
    for (int k = 0; k <= corners; ++k) points.emplace_back(start + k * 2 * pi / corners, fraction);
  };
  const auto through = [&](std::initializer_list<double> directions) {
    bool first = true;
    for (double direction : directions) {
      if (!first) points.emplace_back(0, 0);
      points.emplace_back(direction, 1);
      points.emplace_back(direction + pi, 1);
      first = false;
    }
  };
  // The corners of the square: upper right, lower right, lower left, upper left.
  const double ne = pi / 4, se = 3 * pi / 4, sw = 5 * pi / 4, nw = 7 * pi / 4;
  switch (shape) {
    case 1:
    case 11:  // triangle pointing down
      ring(pi, 3);
      break;
    case 2:
    case 12:  // square
      ring(pi / 4, 4);
      break;
    case 3:
    case 13:  // triangle pointing up
      ring(0, 3);
      break;
    case 4:
    case 14:  // diamond
      ring(0, 4);
      break;
    case 5:
    case 15:  // circle
      ring(0, 12);
      break;
    case 6:  // plus
      through({0, pi / 2});
      break;
    case 7:  // cross
      through({ne, nw});
      break;
    case 8:  // asterisk: plus and cross
      through({0, pi / 2, ne, nw});
      break;
    case 9:
    case 16:  // five-pointed star
      for (int k = 0; k <= 10; ++k) points.emplace_back(k * pi / 5, k % 2 ? 0.45 : 1);
      break;
    case 10:
    case 17:  // hourglass: top edge, down across, bottom edge, up across
      for (double direction : {nw, ne, sw, se, nw}) points.emplace_back(direction, 1);
      break;
    case 18:  // bow tie: left edge, up across, right edge, down across
      for (double direction : {nw, sw, ne, se, nw}) points.emplace_back(direction, 1);
      break;
    case 19:  // triangle pointing left
      ring(3 * pi / 2, 3);
      break;
    case 20:  // triangle pointing right
      ring(pi / 2, 3);
      break;
    default:  // any other number: a regular polygon of that many corners
      ring(0, std::max(3, shape));
      break;
  }
  std::vector<QPoint> outline;
  outline.reserve(points.size());
  for (const auto& [theta, fraction] : points)
    outline.emplace_back(cx + Round(std::sin(theta) * fraction * pixelsPerInchX / 32.0),
                         cy - Round(std::cos(theta) * fraction * pixelsPerInchY / 32.0));
  return outline;
}

void DrawLineSample(QPainter& painter, QPoint from, int length, int curveIndex, const QColor& colour, int penWidth,
                    int pixelsPerInchX, int pixelsPerInchY, bool marker, bool smooth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  const QPen pen(colour, std::max(1, penWidth), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  painter.setPen(pen);
  // A line of an odd width lies on a row of pixels, not between two.
  const QPointF start = QPointF(from) + QPointF(0, std::max(1, penWidth) % 2 ? 0.5 : 0);
  painter.drawLine(start, start + QPointF(length, 0));
  if (marker) {
    const int shape = MarkerShape(curveIndex);
    const QPoint centre = from + QPoint(length / 2, 0);
    const std::vector<QPoint> outline = MarkerOutline(shape, centre.x(), centre.y(), pixelsPerInchX, pixelsPerInchY);
    if (MarkerFilled(shape)) {
      QPainterPath fill;
      fill.setFillRule(Qt::WindingFill);
      fill.addPolygon(ToPolygon(outline));
      painter.fillPath(fill, colour);
    }
    painter.setPen(QPen(colour, std::max(1, penWidth), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(outline.data(), static_cast<int>(outline.size()));
  }
  painter.restore();
}

int CurvePenWidth(const TDrawArea& area, const TGraphPlot& plot) {
  return (static_cast<int>(std::nearbyint(area.PixelsPerInchX / 300.0)) + 1) * std::max(1, plot.WidthLine);
}

// ---------------------------------------------------------------------------------------
// Fills

QImage SandTile(int pixelsPerInch, bool forPrinter) {
  // The design: 2-pixel dots 8 pixels apart at 96 pixels per inch (6 and 48 at 600 on the
  // printer); each row of dots is shifted by half the pitch against the one above.
  const auto [pitch, dot] = SandGeometry(pixelsPerInch, forPrinter);
  const int cells = 10;
  QImage tile(pitch * cells, pitch * cells, QImage::Format_RGB32);
  tile.fill(Qt::white);
  QPainter painter(&tile);
  for (int row = 0; row < cells; ++row)
    for (int column = 0; column < cells; ++column) {
      const int x = column * pitch + (row % 2 ? pitch / 2 : 0);
      painter.fillRect(QRect(x, row * pitch, dot, dot), Qt::black);
    }
  return tile;
}

QImage HatchTile(int pixelsPerInch) {
  const auto [period, line] = HatchGeometry(pixelsPerInch);
  QImage tile(period, period, QImage::Format_RGB32);
  tile.fill(Qt::white);
  // Lines from lower left to upper right: x + y constant.
  for (int y = 0; y < period; ++y)
    for (int x = 0; x < period; ++x)
      if ((x + y) % period < line) tile.setPixel(x, y, qRgb(0, 0, 0));
  return tile;
}

// ---------------------------------------------------------------------------------------
// The picture

void DrawPlot(const TGraphPlot& plot, const TFloatRect& bounds, const TDrawArea& area) {
  QPainter& painter = *area.Canvas;
  const TPixelRect& b = area.Bounds;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(b.Left, b.Top, b.Width(), b.Height()), Qt::white);
  if (b.Width() < area.PixelsPerInchX || b.Height() < area.PixelsPerInchY) {
    painter.restore();
    return;
  }
  painter.setPen(HairPen(Qt::black));
  DrawAxisCaptions(plot, area, painter);
  const TPixelRect& ga = area.GraphArea;
  if (const auto ticks = ComputeTickSpacing(bounds, ga.Width(), ga.Height(), ScaledFontHeight(area, plot)))
    DrawGridAndTicks(plot, bounds, area, *ticks, painter);
  // The frame before the curves, so that a curve along an edge lies on it, not under it.
  painter.setPen(HairPen(Qt::black));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(ga.Left, ga.Top, ga.Width(), ga.Height()));
  DrawCurves(plot, bounds, area, painter);
  if ((plot.ShowCapacities || area.ShowCapacities) && !plot.Capacities.Empty())
    DrawCapacities(plot, bounds, area, painter);
  if (plot.ShowLayers) DrawSoilLayers(plot, bounds, area, painter);
  if (area.PrintLegend) DrawLegendBox(plot, area, painter);
  painter.restore();
}

}  // namespace vorten
