// VORTEN plot views: "Export to Excel", the spreadsheet workbook of chosen result plots.
//
// The result plots of the catalogue are offered in its order (TPlotCatalogue::ResultPlots:
// load, displacement, displacement/soil settlement, load-settlement, t-z curves, Q-w
// curve); an entry is enabled, and checked at first, when its plot has results and is one
// of the project's result plots (the down-drag plot only when the project uses down-drag). "Generate Excel File" asks
// where to save the workbook, writes it (Workbook.h) and opens it with the desktop's program for workbooks; the message
// after it says where it was saved.
#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vorten {

class TGraphPlot;
class TPlotCatalogue;

class TExportDialog : public QDialog {
  Q_OBJECT
public:
  TExportDialog(TPlotCatalogue& plots, bool downdrag, QWidget* parent = nullptr);

  QListWidget* Plots() const { return fList; }
  QCheckBox* Markers() const { return fMarkers; }
  QPushButton* GenerateButton() const { return fGenerate; }

  /// Refills the list from the plots (FormActivate).
  void Refill();
  void SelectAll(bool checked);
  /// The export; true when a workbook was written.
  bool Generate();
  bool Written() const { return fWritten; }

private:
  void UpdateGenerate();

  TPlotCatalogue& fPlots;
  bool fDowndrag;
  std::vector<TGraphPlot*> fEntries;
  QListWidget* fList;
  QCheckBox* fMarkers;
  QPushButton* fGenerate;
  bool fWritten = false;
};

}  // namespace vorten
