// VORTEN plots: the spreadsheet workbook of chosen result plots.
//
// For plots 1..n the workbook holds, in this order: the index sheet "Legend"; then for
// each plot k the data sheet "Page_k" (caption, axis titles, curve names, "X"/"Y" and the
// points of every curve in two columns) and right after it the chart sheet "Plot_k" (an
// x-y scatter chart with lines and markers, one series per curve). The file is written
// through temporary files beside it and checked (every part there and complete) before it
// replaces anything, so a failed export never leaves a broken workbook.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plots/PlotModel.h"

namespace vorten {

/// A plot exports at most this many curves: two columns each, lettered up to "ZZ".
inline constexpr int kMaxWorkbookCurves = 351;

/// Column letters of column number c (1-based): "A".."Z" for 1..26, "AA".."ZZ" for
/// 27..702, empty beyond.
std::string ColumnLetters(int column);

/// The range formula of a series: "=" sheet "!$" letters "$6:$" letters lastRow, the
/// first row absolute and the last row relative ("=Page_1!$A$6:$A40").
std::string SeriesRange(const std::string& sheetName, int column, int lastRow);

/// True when xml is one complete document: one root element, every element ended by a
/// matching end tag, nothing but white space outside the root. A part cut short anywhere
/// fails this.
bool IsCompleteXml(std::string_view xml);

/// Outcome of WriteWorkbook.
struct TWorkbookResult {
  bool Ok = false;
  std::string Message;  ///< why nothing was written, when Ok is false
};

/// Writes the workbook of the plots, in the order given, to fileName (an existing file is
/// replaced only when the new one is complete). addMarkers false removes the markers of
/// every series. A plot with more than 351 curves, a sheet that cannot hold a plot's
/// points, or a value beyond the workbook's number range is refused before anything is
/// written; so is a file that cannot be written. The message says why.
TWorkbookResult WriteWorkbook(const std::string& fileName, const std::vector<const TGraphPlot*>& plots,
                              bool addMarkers);

}  // namespace vorten
