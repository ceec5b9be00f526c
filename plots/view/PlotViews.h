// VORTEN plot views: what the main window calls.
//
// RegisterPlotWindows makes TGraphPlot::Show open plot windows as sub-windows of the main
// window's multiple-document area (top-level windows when the area is null); a plot whose
// range cannot be computed opens no window. UnregisterPlotWindows takes the factory away
// again (windows already open stay until closed). ShowExportDialog is "Export to Excel":
// the plots with results are offered, the workbook is written to a file the user names
// and then opened with the desktop's program for it.
#pragma once

class QMdiArea;
class QWidget;

namespace vorten {

class TPlotCatalogue;

void RegisterPlotWindows(QMdiArea* area);
void UnregisterPlotWindows();

/// Shows the export dialog modally. True when a workbook was written.
bool ShowExportDialog(QWidget* parent, TPlotCatalogue& plots, bool downdrag);

}  // namespace vorten
