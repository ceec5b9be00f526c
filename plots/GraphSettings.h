// VORTEN plots: the graph-settings file (".vt4g") beside the project.
//
// It keeps the display settings that the user gave the main result plots in their windows
// (legend, soil layers, wall switch, markers, font size, line width, graph title, curve
// names, active and visible curves). The result plots take part, in the order of
// TPlotCatalogue::ResultPlots (pltDispDown only when the project uses down-drag). Each has
// one block; a block whose curve and point counts differ from the plot's current results
// is read and skipped, so settings never land on curves they were not made for.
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
bool WriteGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag,
                        bool resultsShown, bool plotDataExists);

/// Reads the settings file block by block into the plots, only when results are shown,
/// the plot-data file exists and the settings file exists. Returns true when a file was
/// read. A missing file is not an error. Raises EInOutError for something other than a
/// regular file, a malformed integer or a file that ends early; what was applied before
/// stays.
bool ReadGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag,
                       bool resultsShown, bool plotDataExists);

}  // namespace vorten
