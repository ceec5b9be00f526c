// VORTEN tables: what the chart above a chart-bearing table shows.
#include "tables/ChartModel.h"

#include <algorithm>
#include <cmath>

#include "tables/Table.h"

namespace vorten {

namespace {

// A missing cell counts as 0, and so does a cell of any kind other than float, integer or
// enumerated, so the throwing numeric getters of the base column are never reached; an enumerated
// cell counts as its item number.
long double CellNumber(const TGridTable& table, int col, int row) {
  if (!table.CellExists(col, row)) return 0;
  const TColumn* column = table.GetColumn(col);
  switch (column->Kind()) {
    case TColumnKind::Float:
      return column->GetFloatValue(row);
    case TColumnKind::Int:
    case TColumnKind::Enum:
      return column->GetIntValue(row);
    default:
      return 0;
  }
}

std::string FirstHeading(const TGridTable& table, int col) {
  // A column outside the table, such as column 2 of a two-column table, gives an empty title.
  if (col < 0 || col >= table.ColCount()) return {};
  return table.GetColumn(col)->GetDisplayHeadings(0);
}

// Data range of one axis over the active series' points.
void AxisRange(const TChartData& chart, bool horizontal, long double& minimum, long double& maximum) {
  // The first point seeds both ends; with no points at all the range stays 0 to 0.
  bool any = false;
  minimum = maximum = 0;
  for (const TChartSeries* series : {&chart.Series1, &chart.Series2}) {
    // Series 1 always counts, series 2 only when it is active.
    if (series != &chart.Series1 && !series->Active) continue;
    for (const TChartPoint& p : series->Points) {
      const long double v = horizontal ? p.x : p.y;
      if (!any) {
        minimum = maximum = v;
        any = true;
      } else {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
      }
    }
  }
}

}  // namespace

std::string AxisValueFormat(long double minimum, long double maximum) {
  const long double a = std::fabs(minimum);
  const long double b = std::fabs(maximum);
  // Tested first, since a range of 0 to 0 would otherwise have both ends below 0.001 and take the
  // exponent format.
  if (minimum == 0 && maximum == 0) return "#,##0.###";
  // Example: 0 to 200000 and 0 to 0.0005 both take the exponent format, while 0 to 5000 takes the
  // plain one.
  if (a > 100000 || b > 100000 || (a < 0.001L && b < 0.001L)) return "#.0##E-0";
  return "#,##0.###";
}

TChartData ComputeChart(const TGridTableChart& table) {
  TChartData chart;
  // At most one of the two flags is set, and both stay false when the chart is switched off.
  chart.ChartVisible = table.VisibleChart && !table.RowsOption;
  chart.RowDrawingVisible = table.VisibleChart && table.RowsOption;
  if (table.RowsOption) return chart;

  const int n = table.RowCount();
  const int d = table.VisibleColCount();
  const int xCol = table.XColumn;
  const int yCol = table.YColumn;

  chart.Series1.Active = true;
  // With X = 1 and Y = 0, series 2 plots column 2 horizontally against column 0; with X = 0 and Y
  // = 1 it plots column 0 against column 2.
  const bool twoSeries = d == 3 && ((xCol == 0 && yCol == 1) || (xCol == 1 && yCol == 0));
  if (twoSeries) {
    chart.Series2.Active = true;
    chart.LegendVisible = true;
    chart.Series1.Title = FirstHeading(table, 1);
    chart.Series2.Title = FirstHeading(table, 2);
  }

  const long double a = CellNumber(table, yCol, 0);
  // A table with one row or none is never treated as flat.
  bool flat = n > 1;
  for (int r = 0; r < n && flat; ++r) {
    if (CellNumber(table, yCol, r) != a) flat = false;
    if (twoSeries && CellNumber(table, 2, r) != a) flat = false;
  }

  for (int r = 0; r < n; ++r) {
    const long double x = d == 1 ? static_cast<long double>(r) : CellNumber(table, xCol, r);
    long double y = CellNumber(table, yCol, r);
    // Only row 1 moves, by 0.1%: with a = 5 it is drawn at 5.005.
    if (flat && r == 1) y *= 1.001L;
    chart.Series1.Points.push_back({x, y});
    if (twoSeries) {
      if (xCol == 0)
        chart.Series2.Points.push_back({x, CellNumber(table, 2, r)});
      else
        chart.Series2.Points.push_back({CellNumber(table, 2, r), y});
    }
  }

  if (d == 1) {
    chart.Horizontal.Title = std::string(1, 'N');  // (a literal here trips a false -Wrestrict of g++ 12)
    chart.Series1.MarksVisible = false;
  } else {
    chart.Horizontal.Title = FirstHeading(table, xCol);
  }
  chart.Vertical.Title = FirstHeading(table, yCol);
  chart.Horizontal.Inverted = table.InvertedXAxis;
  chart.Vertical.Inverted = table.InvertedYAxis;

  long double lo, hi;
  // The ranges are taken after that nudge, so 1.001a falls inside the vertical range.
  AxisRange(chart, true, lo, hi);
  // With a single column the horizontal values are row numbers, so no decimals are shown.
  chart.Horizontal.ValueFormat = d == 1 ? "#,##0" : AxisValueFormat(lo, hi);
  AxisRange(chart, false, lo, hi);
  chart.Vertical.ValueFormat = AxisValueFormat(lo, hi);

  if (flat) {
    // 0.9a to 1.1a, running upwards also for a < 0; all zeros (a new table) get -1 to 1.
    chart.Vertical.Automatic = false;
    // Example: with a = -2, 0.9a is -1.8 and 1.1a is -2.2, so the axis runs from -2.2 to -1.8.
    chart.Vertical.Minimum = a == 0 ? -1.0L : std::min(0.9L * a, 1.1L * a);
    chart.Vertical.Maximum = a == 0 ? 1.0L : std::max(0.9L * a, 1.1L * a);
  }
  return chart;
}

}  // namespace vorten
