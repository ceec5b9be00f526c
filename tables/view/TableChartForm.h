// VORTEN table views: the window of a chart-bearing table (TTableChartForm).
//
// Everything of the table window (TableForm.h), plus: the chart of the table's X column
// against its Y column above the grid (when the table's chart is on), and, for tables
// that read files, a file name with Browse, View/Edit File and Read values from File, a
// paste button that replaces the rows with those on the clipboard and a copy button that
// puts the rows on the clipboard. With the chart shown the window opens with at most
// five rows visible, else ten.
//
// The chart follows the table: every change of a cell or of the rows redraws it once the
// change is complete (at the next turn of the event loop), so an import of a hundred rows
// draws it once. Reading, pasting and copying use the table import of the model
// (tables/TableImport.h); the window only reads the file or the clipboard and shows the
// message.
#pragma once

#include "tables/view/TableForm.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace vorten {

class TGridTableChart;
class TTableChart;

class TTableChartForm : public TTableForm {
  Q_OBJECT
public:
  explicit TTableChartForm(TGridTableChart& table, QWidget* parent = nullptr);

  /// Redraws the chart from the table now.
  void RefreshChart();
  TTableChart* Chart() const noexcept { return fChart; }
  QLineEdit* FileNameEdit() const noexcept { return fFileName; }

  // The file and clipboard commands.
  void Browse();
  void EditFile();
  void ReadFile();
  void PasteFromClipboard();
  void CopyToClipboard();

protected:
  int MaxRowsVisible() const override;
  void ValuesChanged() override;
  int ContentWidth() const override;

private:
  void UpdateFileButtons();
  TGridTableChart* ChartTable() const;
  bool fChartVisible = false;
  bool fRefreshPending = false;
  TTableChart* fChart = nullptr;
  QWidget* fFileControls = nullptr;
  QWidget* fOkCancel = nullptr;
  QLineEdit* fFileName = nullptr;
  QPushButton* fBtnEdit = nullptr;
  QPushButton* fBtnRead = nullptr;
};

}  // namespace vorten
