// VORTEN plots: the graph-settings file (".vt4g") beside the project.
//
// It keeps the display settings that the user gave the main result plots in their windows
// (legend, soil layers, wall switch, markers, font size, line width, graph title, curve
// names, active and visible curves). The result plots take part, in the order of
// TPlotCatalogue::ResultPlots (pltDispDown only when the project uses down-drag). Each has
// one block, which begins with the plot's caption; a block is read into the plot of that
// caption (so a file written with down-drag on still fits when it is read with down-drag
// off, and the other way round), and only when the plot's curve and point counts are those
// of the block, so settings never land on curves they were not made for. Values are held
// to the plot menu's choices (markers 0, 1, 2, 3, 5 or 10, font size 10 to 40, line width
// 1 to 10). Damaged contents are ignored as a whole.
#pragma once

#include <string>
#include <vector>

#include "plots/PlotModel.h"

namespace vorten {

/// The graph-settings file of a project: its name with the extension ".vt4g".
std::string GraphSettingsFileName(const std::string& projectFileName);

/// The text of the file for these plots, with CR LF line ends.
std::string FormatGraphSettings(const std::vector<const TGraphPlot*>& plots);

/// Writes the settings of the participating plots, only when results are shown, the
/// plot-data file exists and at least one participating plot has AnyChange set. The file
/// is replaced through a temporary file beside it; then AnyChange of the participating
/// plots is cleared. Returns true when the file was written. Raises EInOutError when it
/// cannot be written (the previous file and the AnyChange flags stay as they were).
bool WriteGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag, bool resultsShown,
                        bool plotDataExists);

/// Reads the settings file, only when results are shown, the plot-data file exists and the
/// settings file exists, and applies each block to the plot of its caption. Returns true
/// when a file was read and applied. A missing file is not an error; a file whose contents
/// are damaged (a malformed integer, a block without its caption label, an early end) is
/// ignored (false) and the plots keep their settings. Raises EInOutError when something
/// other than a regular file stands at the name or the file cannot be read.
bool ReadGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag, bool resultsShown,
                       bool plotDataExists);

}  // namespace vorten
