// VORTEN table views: the chart above a chart-bearing table.
//
// TTableChart draws what the chart model (tables/ChartModel.h) works out: series 1 in red
// with diamond points, series 2 (when active) in green with square points, each with a
// line two pixels wide; axis titles with their units; inverted axes; the legend in the
// two-series case. Qt Charts does not rescale by itself: the chart sets both ranges, an
// automatic axis from the data on round steps, a fixed one (flat data) as the model
// gives it; tick labels are written in the model's value formats (AxisLabels.h).
#pragma once

#include <QChartView>

#include "tables/ChartModel.h"

class QLineSeries;
class QCategoryAxis;

namespace vorten {

class TTableChart : public QChartView {
  Q_OBJECT
public:
  explicit TTableChart(QWidget* parent = nullptr);

  /// Shows the chart's contents.
  void Show(const TChartData& contents);

  QLineSeries* Series1() const noexcept { return fSeries1; }
  QLineSeries* Series2() const noexcept { return fSeries2; }
  QCategoryAxis* HorizontalAxis() const noexcept { return fHorizontal; }
  QCategoryAxis* VerticalAxis() const noexcept { return fVertical; }

private:
  QLineSeries* fSeries1;
  QLineSeries* fSeries2;
  QCategoryAxis* fHorizontal;
  QCategoryAxis* fVertical;
};

}  // namespace vorten
