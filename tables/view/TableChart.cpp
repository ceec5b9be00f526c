// VORTEN table views: the chart above a chart-bearing table.
#include "tables/view/TableChart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "tables/view/AxisLabels.h"

namespace vorten {

namespace {

// Used both for the marker images and for the series' marker size, so the two agree.
constexpr int kMarkerSize = 7;
const QColor kGreen(0, 128, 0);

QImage Marker(const QColor& color, bool diamond) {
  // A transparent 7 by 7 image; the diamond is drawn antialiased, the square without.
  QImage image(kMarkerSize, kMarkerSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, diamond);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  const qreal s = kMarkerSize;
  if (diamond)
    painter.drawPolygon(QPolygonF({QPointF(s / 2, 0), QPointF(s, s / 2), QPointF(s / 2, s), QPointF(0, s / 2)}));
  else
    painter.drawRect(QRectF(0, 0, s, s));
  return image;
}

QLineSeries* MakeSeries(const QColor& color, bool diamond) {
  // The series has no parent here; the chart takes ownership once the constructor adds it.
  auto* series = new QLineSeries;
  QPen pen(color);
  pen.setWidth(2);
  series->setPen(pen);
  series->setMarkerSize(kMarkerSize);
  series->setLightMarker(Marker(color, diamond));
  return series;
}

QCategoryAxis* MakeAxis() {
  auto* axis = new QCategoryAxis;
  // Labels are drawn at each category's end value, which is a tick value, with grid lines and
  // untruncated texts.
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  axis->setGridLineVisible(true);
  axis->setTruncateLabels(false);
  return axis;
}

void FillAxis(QCategoryAxis* axis, const TChartAxis& model, const TAxisTicks& ticks) {
  // The categories of the previous Show are removed first; categoriesLabels returns a list, so
  // removing while iterating over it is fine.
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  const double step = ticks.Values.size() >= 2 ? static_cast<double>(ticks.Values[1] - ticks.Values[0]) : 1.0;
  // The start value lies one step below the minimum: ticks 0, 10, …, 40 give a start of -10, so
  // the first category runs from -10 to 0.
  axis->setStartValue(static_cast<double>(ticks.Minimum) - std::fabs(step));
  QStringList used;
  for (long double value : ticks.Values) {
    QString label = QString::fromStdString(FormatAxisValue(value, model.ValueFormat));
    // Labels name the categories and must differ: equal texts get invisible marks.
    while (used.contains(label)) label += QChar(0x200B);
    used << label;
    axis->append(label, static_cast<double>(value));
  }
  // The range is set after the categories, from the ticks' own ends.
  axis->setRange(static_cast<double>(ticks.Minimum), static_cast<double>(ticks.Maximum));
  axis->setReverse(model.Inverted);
  axis->setTitleText(QString::fromStdString(model.Title));
}

TAxisTicks TicksFor(const TChartAxis& axis, const std::vector<const TChartSeries*>& series, bool horizontal) {
  // An automatic axis spans every point of the given series along its direction; with no points,
  // low and high stay 0 and AutomaticTicks widens them to -1 to 1.
  if (!axis.Automatic) return FixedTicks(axis.Minimum, axis.Maximum);
  bool any = false;
  long double low = 0, high = 0;
  for (const TChartSeries* s : series) {
    for (const TChartPoint& p : s->Points) {
      const long double v = horizontal ? p.x : p.y;
      low = any ? std::min(low, v) : v;
      high = any ? std::max(high, v) : v;
      any = true;
    }
  }
  return AutomaticTicks(low, high);
}

void FillSeries(QLineSeries* series, const TChartSeries& model, const QImage& marker) {
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(model.Points.size()));
  for (const TChartPoint& p : model.Points) points.append(QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
  // All points are replaced at once; the marker image is dropped when marks are hidden.
  series->replace(points);
  series->setName(QString::fromStdString(model.Title));
  series->setPointsVisible(model.MarksVisible);
  series->setLightMarker(model.MarksVisible ? marker : QImage());
}

}  // namespace

TTableChart::TTableChart(QWidget* parent)
    : QChartView(parent),
      fSeries1(MakeSeries(Qt::red, true)),
      fSeries2(MakeSeries(kGreen, false)),
      fHorizontal(MakeAxis()),
      fVertical(MakeAxis()) {
  setObjectName(QStringLiteral("Chart1"));
  setRenderHint(QPainter::Antialiasing);
  setFocusPolicy(Qt::NoFocus);
  QChart* c = chart();
  c->setBackgroundRoundness(0);
  c->setMargins(QMargins(4, 4, 4, 4));
  c->legend()->setVisible(false);
  c->legend()->setAlignment(Qt::AlignBottom);
  c->addSeries(fSeries1);
  c->addSeries(fSeries2);
  c->addAxis(fHorizontal, Qt::AlignBottom);
  c->addAxis(fVertical, Qt::AlignLeft);
  // Both series share both axes; series 2 stays hidden until Show finds it active.
  for (QLineSeries* s : {fSeries1, fSeries2}) {
    s->attachAxis(fHorizontal);
    s->attachAxis(fVertical);
  }
  fSeries2->setVisible(false);
}

void TTableChart::Show(const TChartData& contents) {
  FillSeries(fSeries1, contents.Series1, Marker(Qt::red, true));
  if (contents.Series2.Active)
    FillSeries(fSeries2, contents.Series2, Marker(kGreen, false));
  else
    fSeries2->clear();
  fSeries2->setVisible(contents.Series2.Active);

  std::vector<const TChartSeries*> active{&contents.Series1};
  if (contents.Series2.Active) active.push_back(&contents.Series2);
  FillAxis(fHorizontal, contents.Horizontal, TicksFor(contents.Horizontal, active, true));
  FillAxis(fVertical, contents.Vertical, TicksFor(contents.Vertical, active, false));

  QLegend* legend = chart()->legend();
  legend->setVisible(contents.LegendVisible);
  // Only the active series are named in the legend.
  const auto markers = legend->markers(fSeries2);
  // The markers of series 2 follow its Active flag, whatever the legend's own visibility.
  for (auto* marker : markers) marker->setVisible(contents.Series2.Active);
}

}  // namespace vorten
