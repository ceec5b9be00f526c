// Tests of the export dialog: which plots it offers, the generate button's state, and an
// export that writes the workbook, opens it and says where it went.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <cmath>
#include <filesystem>

#include "PlotViewTestSupport.h"
#include "plots/view/ExportDialog.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

namespace vorten {
namespace {

// Records the files the desktop would open instead of opening them.
class TOpenedFiles : public QObject {
  Q_OBJECT
public:
  // Registering this object for the "file" scheme makes QDesktopServices::openUrl call the slot
  // named "Open" instead of launching an application, so a test can see which workbook would have
  // been opened. The string must match the slot's name.
  TOpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
  // Unregistering lets a later test register its own handler without Qt calling into this
  // destroyed object. Qt keeps one handler per scheme, so two live instances would replace each
  // other.
  ~TOpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  // Each URL passed to Open, in call order; empty when nothing was opened.
  QList<QUrl> urls;
public slots:
  void Open(const QUrl& url) { urls << url; }
};

// Reads every row's check state in row order, so a test can compare the whole list with one
// vector.
std::vector<Qt::CheckState> States(const TExportDialog& dialog) {
  std::vector<Qt::CheckState> states;
  for (int row = 0; row < dialog.Plots()->count(); ++row) states.push_back(dialog.Plots()->item(row)->checkState());
  return states;
}

TEST(ExportDialogTest, WithoutResultsNothingCanBeChosen) {
  TPlotCatalogue plots;
  TExportDialog dialog(plots, true);
  // Six rows are listed even for an empty catalogue, the first and last named as below.
  ASSERT_EQ(dialog.Plots()->count(), 6);
  EXPECT_EQ(dialog.Plots()->item(0)->text(), "Load Distribution");
  EXPECT_EQ(dialog.Plots()->item(5)->text(), "Tip Resistance Curve");
  for (int row = 0; row < 6; ++row) EXPECT_FALSE(dialog.Plots()->item(row)->flags() & Qt::ItemIsEnabled);
  EXPECT_FALSE(dialog.GenerateButton()->isEnabled());
  // SelectAll(true) leaves disabled rows alone, so every state stays Unchecked and Generate stays
  // off.
  dialog.SelectAll(true);
  EXPECT_EQ(States(dialog), std::vector<Qt::CheckState>(6, Qt::Unchecked));
  EXPECT_FALSE(dialog.GenerateButton()->isEnabled());
  EXPECT_TRUE(dialog.Markers()->isChecked());
}

TEST(ExportDialogTest, PlotsWithResultsAreOfferedChecked) {
  TPlotCatalogue plots;
  test::LoadResults(plots);
  TExportDialog dialog(plots, false);  // no down-drag: its plot is not offered
  // Row 2 is the down-drag plot, which is not offered when the dialog is built with false; the
  // other five rows have results and start checked.
  EXPECT_EQ(States(dialog), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Unchecked, Qt::Checked,
                                                         Qt::Checked, Qt::Checked}));
  EXPECT_FALSE(dialog.Plots()->item(2)->flags() & Qt::ItemIsEnabled);
  // Generate is enabled while at least one row is checked: clearing them all disables it, and
  // checking row 4 alone enables it again.
  EXPECT_TRUE(dialog.GenerateButton()->isEnabled());
  dialog.SelectAll(false);
  EXPECT_FALSE(dialog.GenerateButton()->isEnabled());
  dialog.Plots()->item(4)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.GenerateButton()->isEnabled());
}

TEST(ExportDialogTest, ExportWritesTheWorkbookOpensItAndSaysWhere) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  TPlotCatalogue plots;
  test::LoadResults(plots);
  test::RecordingUi ui;
  TOpenedFiles opened;
  TExportDialog dialog(plots, false);
  // Only rows 1 and 4 stay checked for the export.
  dialog.SelectAll(false);
  dialog.Plots()->item(1)->setCheckState(Qt::Checked);
  dialog.Plots()->item(4)->setCheckState(Qt::Checked);

  // Cancelling the save dialog writes nothing.
  EXPECT_FALSE(dialog.Generate());
  // Generate first asks for a file under the title Export to Excel. With no name queued in
  // ui.saveNames the request comes back empty, Generate returns false and no message follows.
  EXPECT_EQ(ui.dialogs, QStringList{"Export to Excel"});
  EXPECT_TRUE(ui.messages.isEmpty());

  const QString file = test::Path(folder / "plots.xlsx");
  ui.saveNames.push_back(file);
  // The button runs the same generation, now answered with the queued file name.
  dialog.GenerateButton()->click();
  EXPECT_TRUE(dialog.Written());
  EXPECT_EQ(ui.messages,
            QStringList{"Export to Excel Completed\nThe workbook was saved as " + QDir::toNativeSeparators(file)});
  // The workbook is handed to QDesktopServices exactly once, and TOpenedFiles catches that URL.
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
  QFile workbook(file);
  ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
  // An .xlsx workbook is a zip archive, so its first two bytes are the zip signature "PK".
  EXPECT_TRUE(workbook.read(2) == "PK");
}

TEST(ExportDialogTest, RefusedWorkbookIsReportedAndNotOpened) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  TPlotCatalogue plots;
  test::LoadResults(plots);
  test::RecordingUi ui;
  TOpenedFiles opened;
  TExportDialog dialog(plots, false);
  ui.saveNames.push_back(test::Path(folder / "no-folder" / "plots.xlsx"));  // cannot be written
  // Generate returns false when the chosen path cannot be written.
  EXPECT_FALSE(dialog.Generate());
  ASSERT_EQ(ui.messages.size(), 1);
  // Exactly one message reports the failure and names the file; its text is streamed so that a
  // failing check shows it.
  EXPECT_TRUE(ui.messages.front().contains("plots.xlsx")) << ui.messages.front().toStdString();
  EXPECT_TRUE(opened.urls.isEmpty());
  // Nothing is opened and no file appears.
  EXPECT_FALSE(std::filesystem::exists(folder / "no-folder" / "plots.xlsx"));
}

}  // namespace
}  // namespace vorten

#include "ExportDialogTest.moc"
