// VORTEN tables: what the chart above a chart-bearing table shows.
//
// ComputeChart works out everything the chart of a TGridTableChart window displays (the
// points of its two line series, titles, legend, axis titles, inversion, value formats
// and the fixed range of flat data), so the view only draws the result.
//
//   - Series 1 plots the X column against the Y column, one point per row; with a single
//     visible column the horizontal value is the row number and the axis title is "N".
//   - Two series: with three visible columns and (X, Y) = (0, 1) or (1, 0), series 2
//     plots column 2 against the same axis as series 1's Y (X = 0) or X (X = 1) column;
//     the legend shows, the series titled with the first heading lines of columns 1 and 2.
//   - Flat data (more than one row, every Y value, and in the two-series case every
//     column-2 value, equal to row 0's Y value a): row 1 is plotted at 1.001 times its
//     value and the vertical axis runs from 0.9a to 1.1a (lower end first; -1 to 1 when a
//     is 0, as in every new table).
//   - Axis value formats from the data range of each axis: "#,##0.###"; "#.0##E-0" when
//     either end exceeds 100000 in magnitude or both are below 0.001; "#,##0.###" again
//     when both are exactly 0; the horizontal axis uses "#,##0" with a single column.
//
// Column numbers (X, Y, 2) are indices of the table's columns; a cell of a column that
// holds no number, or that does not exist, counts as 0.
#pragma once

#include <string>
#include <vector>

namespace vorten {

class TGridTableChart;

struct TChartPoint {
  long double x = 0;
  long double y = 0;
};

struct TChartSeries {
  bool Active = false;
  std::string Title;
  bool MarksVisible = true;  ///< point marks drawn
  std::vector<TChartPoint> Points;
};

struct TChartAxis {
  std::string Title;
  bool Inverted = false;
  std::string ValueFormat = "#,##0.###";
  bool Automatic = true;  ///< range from the data; else Minimum .. Maximum
  long double Minimum = 0;
  long double Maximum = 0;
};

struct TChartData {
  bool ChartVisible = false;       ///< the chart is shown (visible chart on, rows option off)
  bool RowDrawingVisible = false;  ///< the row-segment drawing is shown instead
  bool LegendVisible = false;
  TChartSeries Series1;
  TChartSeries Series2;
  TChartAxis Horizontal;
  TChartAxis Vertical;
};

/// Value format of an axis whose data run from minimum to maximum.
std::string AxisValueFormat(long double minimum, long double maximum);

/// The chart of a table as its window shows it now. With the rows option the chart is not
/// computed (RowDrawingVisible tells the window to repaint its drawing surface).
TChartData ComputeChart(const TGridTableChart& table);

}  // namespace vorten
