// Tests of the chart-bearing table window: the chart, reading a file, pasting and copying
// through the clipboard, the editor command.
#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QFile>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include "base/view/TextEditor.h"
#include "tables/ProjectTables.h"
#include "tables/view/TableChart.h"
#include "tables/view/TableChartForm.h"
#include "tests/tables/view/TableWindowFixture.h"

namespace vorten::test {
namespace {

// OpenChart records a failure when the form is not a chart form but still returns, so callers may
// receive null.
class ChartWindowTest : public TableWindowTest {
protected:
  TTableChartForm* OpenChart(TGridTable& table) {
    auto* form = dynamic_cast<TTableChartForm*>(Open(table));
    EXPECT_NE(form, nullptr);
    return form;
  }
  static QList<QPointF> Points(const QLineSeries* series) { return series->points(); }

  TProjectTables tables;
};

TEST_F(ChartWindowTest, ATzCurvePlotsMovementAcrossAndLoadTransferUpWithUnitsInTheTitles) {
  // Column 0 is the load and column 1 the movement; the series plots movement across and load up,
  // so row (1.5, 0.1) becomes point (0.1, 1.5).
  TGridTable& curve = *tables.TblQwcurve2;
  curve.SetRowCount(3);
  const long double rows[3][2] = {{0, 0}, {1.5L, 0.1L}, {2.0L, 0.3L}};
  for (int r = 0; r < 3; ++r) {
    curve.SetFloatValue(0, r, rows[r][0]);
    curve.SetFloatValue(1, r, rows[r][1]);
  }
  TTableChartForm* form = OpenChart(curve);
  EXPECT_EQ(form->RowsVisible(), 3);
  TTableChart* chart = form->Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(Points(chart->Series1()), (QList<QPointF>{{0, 0}, {0.1, 1.5}, {0.3, 2.0}}));
  // With only one series shown, both the second series and the legend stay hidden.
  EXPECT_FALSE(chart->Series2()->isVisible());
  EXPECT_FALSE(chart->chart()->legend()->isVisible());
  EXPECT_EQ(chart->HorizontalAxis()->titleText(), QStringLiteral("Tip Movement (w), (in)  "));
  EXPECT_EQ(chart->VerticalAxis()->titleText(), QStringLiteral("Total Tip Load (Q), (lbs)  "));
  EXPECT_FALSE(chart->VerticalAxis()->isReverse());

  // The chart follows an entry.
  Type(*form, QStringLiteral("4"));
  QTest::keyClick(form->Grid()->CurrentEditor(), Qt::Key_Down);
  Settle();
  EXPECT_EQ(Points(chart->Series1()).first(), QPointF(0, 4));
  EXPECT_GE(chart->VerticalAxis()->max(), 4);
}

TEST_F(ChartWindowTest, TzFactorsShowTwoSeriesAgainstAReversedDepthAxis) {
  // Only depth 120 and z 0.5 are set in row 1; the points show both multipliers otherwise at 1,
  // plotted across against a depth axis that runs downward.
  TGridTable& factors = *tables.TblTZFactors2;
  factors.SetRowCount(2);
  factors.SetFloatValue(0, 1, 120);
  factors.SetFloatValue(2, 1, 0.5L);
  TTableChartForm* form = OpenChart(factors);
  TTableChart* chart = form->Chart();
  EXPECT_TRUE(chart->Series2()->isVisible());
  EXPECT_TRUE(chart->chart()->legend()->isVisible());
  EXPECT_EQ(chart->Series1()->name(), QStringLiteral("t-Multiplier"));
  EXPECT_EQ(chart->Series2()->name(), QStringLiteral("z-Multiplier"));
  EXPECT_TRUE(chart->VerticalAxis()->isReverse());
  EXPECT_EQ(Points(chart->Series1()), (QList<QPointF>{{1, 0}, {1, 120}}));
  EXPECT_EQ(Points(chart->Series2()), (QList<QPointF>{{1, 0}, {0.5, 120}}));
  EXPECT_EQ(chart->VerticalAxis()->titleText(), QStringLiteral("Depth (in)  "));
}

TEST_F(ChartWindowTest, FlatZeroDataGetAVerticalRangeAroundZero) {
  // With every value 0, the vertical axis is set to -1 to 1 in steps of 0.5, five labels.
  TTableChartForm* form = OpenChart(*tables.TblSettlement2);  // a new table: all zeros
  EXPECT_EQ(form->Chart()->VerticalAxis()->min(), -1);
  EXPECT_EQ(form->Chart()->VerticalAxis()->max(), 1);
  EXPECT_EQ(form->Chart()->VerticalAxis()->categoriesLabels().size(), 5);  // -1, -0.5, 0, 0.5, 1
}

TEST_F(ChartWindowTest, PastingReplacesTheRowsUpToMaxRowsWithLineFeedsOrCarriageReturns) {
  TGridTable& curve = *tables.TblQwcurve2;  // MaxRows 50
  // Each paste replaces all rows; the messages come through the fixture's ui.
  curve.SetRowCount(5);
  TTableChartForm* form = OpenChart(curve);
  QClipboard* clipboard = QGuiApplication::clipboard();

  clipboard->setText(QStringLiteral("1 10\r\n2 20\r\n3 30\r\n"));
  form->PasteFromClipboard();
  EXPECT_EQ(ui.messages.last(), QStringLiteral("3 row(s) were copied from the Clipboard"));
  EXPECT_EQ(curve.RowCount(), 3);
  EXPECT_EQ(Cell(*form, 2, 1), QStringLiteral("30"));

  QString sixty;
  // Sixty tab-separated, line-feed-ended lines are capped at MaxRows 50, and the grid still shows
  // only five rows while the chart gets all 50 points after settling.
  for (int k = 0; k < 60; ++k) sixty += QStringLiteral("%1\t%2\n").arg(k).arg(k * 2);  // line feeds only
  clipboard->setText(sixty);
  form->PasteFromClipboard();
  EXPECT_EQ(ui.messages.last(), QStringLiteral("50 row(s) were copied from the Clipboard"));
  EXPECT_EQ(curve.RowCount(), 50);
  EXPECT_EQ(form->RowsVisible(), 5) << "rows come as by Add: up to five shown";
  Settle();
  EXPECT_EQ(form->Chart()->Series1()->count(), 50);

  clipboard->setText(QStringLiteral("7 8"));  // no line end at all
  form->PasteFromClipboard();
  EXPECT_EQ(ui.messages.last(), QStringLiteral("1 row(s) were copied from the Clipboard"));
  EXPECT_EQ(curve.RowCount(), 1);

  // Undoing the last paste brings back all 50 rows, so a paste is one undo step.
  form->UndoStack()->undo();
  EXPECT_EQ(curve.RowCount(), 50) << "a paste is undone as one change";

  clipboard->clear();
  form->PasteFromClipboard();
  EXPECT_EQ(ui.messages.last(), QStringLiteral("There is no text available on the Clipboard"));
}

TEST_F(ChartWindowTest, CopyingPutsTheVisibleColumnsOnTheClipboardCommaSeparated) {
  TGridTable& settlement = *tables.TblSettlement2;
  settlement.SetRowCount(2);
  settlement.SetFloatValue(0, 1, 10);
  settlement.SetFloatValue(1, 1, 0.5L);
  TTableChartForm* form = OpenChart(settlement);
  // Copy puts the visible columns on the clipboard with "," between values and CR LF after each
  // row, then reports the copy.
  form->findChild<QPushButton*>(QStringLiteral("BtnCpy"))->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0,0\r\n10,0.5\r\n"));
  EXPECT_EQ(ui.messages, QStringList{QStringLiteral("Data was copied to the Clipboard")});
}

TEST_F(ChartWindowTest, ReadingAFileFillsTheRowsItsLinesMatch) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("curve.txt"));
  {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("t z\n0 0\n1.5,0.1\n2;0.3\n");
  }
  TGridTable& curve = *tables.TblTZCurves2;
  TTableChartForm* form = OpenChart(curve);
  auto* read = form->findChild<QPushButton*>(QStringLiteral("BtnRead"));
  auto* edit = form->findChild<QPushButton*>(QStringLiteral("BtnEdit"));
  // Read stays disabled until Browse fills the file name; the fixture's ui supplies the name the
  // open dialog returns.
  EXPECT_FALSE(read->isEnabled());
  ui.openNames.push_back(name);
  form->findChild<QPushButton*>(QStringLiteral("BtnBrowse"))->click();
  EXPECT_EQ(form->FileNameEdit()->text(), name);
  EXPECT_TRUE(read->isEnabled());
  EXPECT_TRUE(edit->isEnabled());
  // As in the import tests, the header and "2;0.3" are skipped, leaving two rows.
  read->click();
  ASSERT_EQ(curve.RowCount(), 2);
  EXPECT_EQ(curve.GetStringValue(0, 1), "1.5");
  EXPECT_EQ(curve.GetStringValue(1, 1), "0.1");
  EXPECT_TRUE(ui.messages.isEmpty());

  {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("3 0.4");  // one line, no line end
  }
  // A file of one line with no line end reads as one row.
  read->click();
  EXPECT_EQ(curve.RowCount(), 1);
  EXPECT_EQ(curve.GetStringValue(1, 0), "0.4");

  QFile::remove(name);
  // The file is gone, so reading reports it cannot be opened and leaves the one row as it was.
  read->click();  // the file went away after it was chosen
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("Cannot open file \"") + name + QStringLiteral("\"")));
  EXPECT_EQ(curve.RowCount(), 1);
}

TEST_F(ChartWindowTest, AnEditorThatCannotStartIsReported) {
  // The editor command is a path that does not exist; the source is reset straight after EditFile
  // so later tests use the default command.
  SetTextEditorCommandSource([] { return QStringLiteral("/nonexistent/folder/editor --flag"); });
  TTableChartForm* form = OpenChart(*tables.TblAE2);
  form->FileNameEdit()->setText(QStringLiteral("/tmp/x.txt"));
  form->EditFile();
  SetTextEditorCommandSource(nullptr);
  // The failure is reported later, so the test waits up to ten seconds for a message, which names
  // the command and the file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages.isEmpty(); }, 10000));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(
      ui.messages[0].startsWith(QStringLiteral("An error occurred in running the Word Processor "
                                               "\"/nonexistent/folder/editor --flag\" on the file /tmp/x.txt: ")))
      << ui.messages[0].toStdString();
}

TEST_F(ChartWindowTest, TablesWithoutChartShowTenRowsAndNoFileCommands) {
  // A table without a chart gets no chart and no file name field, and shows ten of its twelve
  // rows, while a chart table shows five.
  tables.TblTZDepth2->SetRowCount(12);
  TTableChartForm* form = OpenChart(*tables.TblTZDepth2);
  EXPECT_EQ(form->Chart(), nullptr);
  EXPECT_EQ(form->FileNameEdit(), nullptr);
  EXPECT_EQ(form->RowsVisible(), 10);
  tables.TblQwcurve2->SetRowCount(12);
  EXPECT_EQ(OpenChart(*tables.TblQwcurve2)->RowsVisible(), 5);
}

}  // namespace
}  // namespace vorten::test
