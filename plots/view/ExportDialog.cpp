// VORTEN plot views: "Export to Excel".
#include "plots/view/ExportDialog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "base/view/UiProvider.h"
#include "plots/PlotModel.h"
#include "plots/Workbook.h"
#include "plots/view/PlotViews.h"

namespace vorten {

namespace {

// A list of the catalogue's result plots, fixed at construction with down-drag included, backs the
// dialog, so list row i always stands for fEntries[i]. Refill enables and checks only the rows
// whose plot has results and is among the project's plots for its down-drag setting. Every check
// change, Select All and Unselect All ends in UpdateGenerate, which enables Generate only while
// some row is checked. Generate writes the checked plots to a chosen file and sets fWritten, which
// ShowExportDialog returns after the modal run. A plot counts as having results only with at least
// one line and a nonzero count.
bool HasResults(const TGraphPlot& plot) { return plot.LineCount() > 0 && plot.Count() > 0; }

}  // namespace

TExportDialog::TExportDialog(TPlotCatalogue& plots, bool downdrag, QWidget* parent)
    : QDialog(parent),
      fPlots(plots),
      fDowndrag(downdrag),
      fEntries(plots.ResultPlots(true)),
      fList(new QListWidget(this)),
      fMarkers(new QCheckBox(tr("Add &markers in plots"), this)),
      fGenerate(new QPushButton(tr("&Generate Excel File"), this)) {
  setObjectName(QStringLiteral("DlgExport"));
  setWindowTitle(tr("Export to Excel"));
  fList->setObjectName(QStringLiteral("CheckListBoxPlots"));
  fMarkers->setChecked(true);

  auto* group = new QGroupBox(tr("Available Plots"), this);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(fList);
  auto* selectAll = new QPushButton(tr("&Select All"), this);
  auto* unselectAll = new QPushButton(tr("&Unselect All"), this);
  auto* close = new QPushButton(tr("&Close Window"), this);
  for (QPushButton* button : {selectAll, unselectAll, fGenerate, close}) button->setAutoDefault(false);
  fGenerate->setDefault(true);

  auto* side = new QVBoxLayout;
  side->addWidget(selectAll);
  side->addWidget(unselectAll);
  side->addStretch();
  side->addWidget(fGenerate);
  side->addWidget(close);
  auto* top = new QHBoxLayout;
  top->addWidget(group, 1);
  top->addLayout(side);

  auto* notes = new QLabel(tr("The workbook is saved to a file that you choose and then opened with the program "
                              "for workbooks on this computer (if there is one).\n"
                              "Please wait until all the data has been exported."),
                           this);
  notes->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(fMarkers);
  layout->addWidget(notes);
  resize(480, 340);

  // itemChanged fires on each check toggle; Refill and SelectAll block it and call UpdateGenerate
  // once themselves.
  connect(fList, &QListWidget::itemChanged, this, [this] { UpdateGenerate(); });
  connect(selectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(unselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });
  connect(fGenerate, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { Generate(); }); });
  // Closing accepts without exporting; what the caller learns comes from fWritten, not the
  // dialog's result.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  Refill();
  fList->setFocus();
}

void TExportDialog::Refill() {
  // Blocks itemChanged while rows are added and checked, so UpdateGenerate does not run once per
  // row.
  const QSignalBlocker block(fList);
  fList->clear();
  // Every result plot is listed; the ones the project does not use (the down-drag plot
  // without down-drag) stay disabled.
  const std::vector<TGraphPlot*> used = fPlots.ResultPlots(fDowndrag);
  for (TGraphPlot* plot : fEntries) {
    const bool available = HasResults(*plot) && std::find(used.begin(), used.end(), plot) != used.end();
    auto* item = new QListWidgetItem(QString::fromStdString(plot->Caption), fList);
    // Unavailable rows keep only the checkable flag, so being disabled the user cannot tick them,
    // and they start unchecked.
    item->setFlags(available ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                             : Qt::ItemIsUserCheckable);
    item->setCheckState(available ? Qt::Checked : Qt::Unchecked);
  }
  if (fList->count() > 0) fList->setCurrentRow(0);
  UpdateGenerate();
}

void TExportDialog::SelectAll(bool checked) {
  const QSignalBlocker block(fList);
  for (int row = 0; row < fList->count(); ++row) {
    QListWidgetItem* item = fList->item(row);
    // Only enabled rows change, so Select All never ticks a plot without results or outside the
    // project's plots.
    if (item->flags() & Qt::ItemIsEnabled) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  UpdateGenerate();
}

void TExportDialog::UpdateGenerate() {
  bool any = false;
  for (int row = 0; row < fList->count(); ++row) any = any || fList->item(row)->checkState() == Qt::Checked;
  fGenerate->setEnabled(any);
}

bool TExportDialog::Generate() {
  std::vector<const TGraphPlot*> chosen;
  for (int row = 0; row < fList->count(); ++row)
    if (fList->item(row)->checkState() == Qt::Checked) chosen.push_back(fEntries[static_cast<std::size_t>(row)]);
  // The button is disabled when nothing is checked, but a direct call still returns false here.
  if (chosen.empty()) return false;

  QString fileName = ui::Ui().SaveFileName(this, tr("Export to Excel"), QStringLiteral("Plots.xlsx"),
                                           tr("Excel workbook (*.xlsx)"), QStringLiteral("xlsx"));
  // An empty name means the file dialog was cancelled; nothing is written.
  if (fileName.isEmpty()) return false;
  const TWorkbookResult result = WriteWorkbook(fileName.toStdString(), chosen, fMarkers->isChecked());
  if (!result.Ok) {
    // On failure the writer's message is shown and fWritten keeps its value.
    ui::Ui().Information(this, ui::MessageText(result.Message));
    return false;
  }
  fWritten = true;
  QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
  ui::Ui().Information(this, tr("Export to Excel Completed") + QLatin1Char('\n') + tr("The workbook was saved as ") +
                                 QDir::toNativeSeparators(fileName));
  return true;
}

// Written is true when any export in the session succeeded, even if a later one failed.
bool ShowExportDialog(QWidget* parent, TPlotCatalogue& plots, bool downdrag) {
  TExportDialog dialog(plots, downdrag, parent);
  dialog.exec();
  return dialog.Written();
}

}  // namespace vorten
