// Tests of the rules the table windows use without a widget: the size a window snaps to,
// the chart's axis labels and ticks, the editor command, pasting a block of numbers,
// copies of rows for undo.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/view/TextEditor.h"
#include "tables/ProjectTables.h"
#include "tables/view/AxisLabels.h"
#include "tables/view/BlockPaste.h"
#include "tables/view/TableSnapshot.h"
#include "tables/view/WindowSizing.h"
#include "tests/support/ErrorMessage.h"

namespace vorten {
namespace {

// A grid of four columns (100, 80, 120, 60 wide), 20 rows of 25, in a window whose chrome
// is 50 wide and 100 high, usefully at least 200 wide; scroll bars 15.
TGridGeometry FourColumns() {
  TGridGeometry g;
  g.ColumnWidths = {100, 80, 120, 60};
  g.RowCount = 20;
  g.RowHeight = 25;
  g.ChromeWidth = 50;
  g.ChromeHeight = 100;
  g.LeastWidth = 200;
  g.VScrollBarWidth = g.HScrollBarHeight = 15;
  g.ColumnsVisible = 4;
  g.RowsVisible = 10;
  return g;
}

TEST(WindowSizingTest, DraggingTheRightEdgeShowsWholeColumnsOnly) {
  const TGridGeometry g = FourColumns();
  TDraggedEdges right;
  right.Right = true;
  // Narrower than all columns: a horizontal scroll bar and the columns that fit.
  const TSizeCandidate c = ChooseWindowSize(g, right, 300, 350);
  EXPECT_TRUE(c.HScroll);
  int columns = 0;
  for (int k = c.FirstColumn; k < c.FirstColumn + c.ColumnsVisible; ++k)
    columns += g.ColumnWidths[static_cast<std::size_t>(k)];
  EXPECT_EQ(c.Width, g.ChromeWidth + columns + (c.VScroll ? g.VScrollBarWidth : 0));
  EXPECT_EQ(c.FirstColumn, 0);
  EXPECT_EQ(c.ColumnsVisible, 2) << "100 + 80 fit in 300 with the chrome; 120 more would not";
  EXPECT_EQ(c.Height, WindowHeightFor(g, c.RowsVisible, c.HScroll));
  // Wide enough for everything: no scroll bar.
  EXPECT_FALSE(ChooseWindowSize(g, right, 420, 700).HScroll);
}

TEST(WindowSizingTest, DraggingTheBottomEdgeShowsWholeRowsAndKeepsTheColumns) {
  TGridGeometry g = FourColumns();
  g.FirstRow = 15;
  TDraggedEdges bottom;
  bottom.Bottom = true;
  const TSizeCandidate c = ChooseWindowSize(g, bottom, WindowWidthFor(g, 0, 4, true), 100 + 6 * 25 + 10);
  EXPECT_TRUE(c.VScroll);
  EXPECT_FALSE(c.HScroll);
  EXPECT_EQ(c.RowsVisible, 6);
  EXPECT_EQ(c.FirstRow, 14) << "moved back so that six rows are left below it";
  EXPECT_EQ(c.Height, 100 + 6 * 25);
  // Taller than all rows: the whole table, no scroll bar.
  const TSizeCandidate all = ChooseWindowSize(g, bottom, WindowWidthFor(g, 0, 4, false), 100 + 20 * 25 + 40);
  EXPECT_FALSE(all.VScroll);
  EXPECT_EQ(all.RowsVisible, 20);
  EXPECT_EQ(all.FirstRow, 0);
}

TEST(WindowSizingTest, TheCheapestCandidateWinsAndTiesGoToTheEarlierOne) {
  const TGridGeometry g = FourColumns();
  TDraggedEdges corner;
  corner.Right = corner.Bottom = true;
  const std::vector<TSizeCandidate> candidates = SizeCandidates(g, corner, 300, 300);
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_FALSE(candidates[0].VScroll || candidates[0].HScroll);
  EXPECT_TRUE(candidates[1].VScroll && !candidates[1].HScroll);
  EXPECT_TRUE(!candidates[2].VScroll && candidates[2].HScroll);
  EXPECT_TRUE(candidates[3].VScroll && candidates[3].HScroll);
  const TSizeCandidate chosen = ChooseWindowSize(g, corner, 300, 300);
  for (const TSizeCandidate& c : candidates) EXPECT_LE(chosen.Cost, c.Cost);
  // A window exactly the size of the whole table: no scroll bar, cost 0.
  const int w = WindowWidthFor(g, 0, 4, false), h = WindowHeightFor(g, 20, false);
  const TSizeCandidate exact = ChooseWindowSize(g, corner, w, h);
  EXPECT_EQ(exact.Cost, 0);
  EXPECT_FALSE(exact.VScroll || exact.HScroll);
}

TEST(WindowSizingTest, AGridWithoutDataColumnsCannotBeSized) {
  TGridGeometry g = FourColumns();
  g.ColumnWidths.clear();
  EXPECT_EQ(MessageOf([&] { SizeCandidates(g, {}, 100, 100); }), kTwoColumnsMessage);
}

struct AxisLabelCase {
  long double value;
  const char* format;
  const char* text;
};

TEST(AxisLabelsTest, ValuesAreWrittenInTheModelsFormats) {
  const AxisLabelCase cases[] = {
      {1234.5L, "#,##0.###", "1,234.5"},   {0.125L, "#,##0.###", "0.125"},  {-12, "#,##0.###", "-12"},
      {1234567, "#,##0.###", "1,234,567"}, {0.00049L, "#,##0.###", "0"},    {-0.0001L, "#,##0.###", "0"},
      {123456, "#.0##E-0", "1.235E5"},     {0.0005L, "#.0##E-0", "5.0E-4"}, {-2e6L, "#.0##E-0", "-2.0E6"},
      {99999.9L, "#.0##E-0", "1.0E5"},     {1250, "#,##0", "1,250"},        {2.6L, "#,##0", "3"},
  };
  for (const AxisLabelCase& c : cases)
    EXPECT_EQ(FormatAxisValue(c.value, c.format), c.text) << static_cast<double>(c.value) << " " << c.format;
}

TEST(AxisLabelsTest, TicksFallOnRoundStepsCoveringTheData) {
  const TAxisTicks ticks = AutomaticTicks(0.1L, 0.3L);
  EXPECT_LE(ticks.Minimum, 0.1L);
  EXPECT_GE(ticks.Maximum, 0.3L);
  ASSERT_GE(ticks.Values.size(), 3u);
  EXPECT_NEAR(static_cast<double>(ticks.Values.front()), static_cast<double>(ticks.Minimum), 1e-12);
  EXPECT_NEAR(static_cast<double>(ticks.Values.back()), static_cast<double>(ticks.Maximum), 1e-12);
  const TAxisTicks zero = AutomaticTicks(0, 0);
  EXPECT_EQ(zero.Minimum, -1);
  EXPECT_EQ(zero.Maximum, 1);
  const TAxisTicks fixed = FixedTicks(45, 55);
  EXPECT_EQ(fixed.Minimum, 45);
  EXPECT_EQ(fixed.Maximum, 55);
  EXPECT_EQ(fixed.Values, (std::vector<long double>{46, 48, 50, 52, 54}));
}

TEST(TextEditorTest, TheCommandIsSplitUnlessItNamesAnExecutableAndTheFileIsOneArgument) {
  QString program;
  QStringList arguments;
  EditorInvocation(QStringLiteral("xdg-open"), QStringLiteral("/a b/report.vt4o"), program, arguments);
  EXPECT_EQ(program, QStringLiteral("xdg-open"));
  EXPECT_EQ(arguments, QStringList{QStringLiteral("/a b/report.vt4o")});

  EditorInvocation(QStringLiteral("gedit --new-window \"x y\""), QStringLiteral("f.txt"), program, arguments);
  EXPECT_EQ(program, QStringLiteral("gedit"));
  EXPECT_EQ(arguments, (QStringList{QStringLiteral("--new-window"), QStringLiteral("x y"), QStringLiteral("f.txt")}));

  QTemporaryDir dir;
  const QString editor = dir.filePath(QStringLiteral("my editor"));
  QFile file(editor);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EditorInvocation(editor, QStringLiteral("f.txt"), program, arguments);
  EXPECT_EQ(program, editor) << "a path with a blank that names a program is used whole";
  EXPECT_EQ(arguments, QStringList{QStringLiteral("f.txt")});

  EditorInvocation(QStringLiteral("  "), QStringLiteral("f.txt"), program, arguments);
  EXPECT_TRUE(program.isEmpty());
  EXPECT_FALSE(StartTextEditor(QStringLiteral(""), QStringLiteral("f.txt")));

  SetTextEditorCommandSource([] { return QString(); });
  EXPECT_EQ(TextEditorCommand(), QStringLiteral("xdg-open"));
  SetTextEditorCommandSource([] { return QStringLiteral("kate"); });
  EXPECT_EQ(TextEditorCommand(), QStringLiteral("kate"));
  SetTextEditorCommandSource(nullptr);
}

TEST(BlockPasteTest, NumbersInColumnsFillRowsFromTheCursorAndStopAtMaxRows) {
  EXPECT_TRUE(IsNumberBlock("1\t2"));
  EXPECT_TRUE(IsNumberBlock("1\n2\n"));
  EXPECT_FALSE(IsNumberBlock("42"));
  EXPECT_FALSE(IsNumberBlock("2*3"));
  EXPECT_FALSE(IsNumberBlock("t z\n"));

  TGridTableChart table;
  table.SetMaxRows(4);
  table.AddColumn<TFloatColumn>();
  table.AddColumn<TFloatColumn>()->SetVisible(false);
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(2);
  // Column 1 (the second visible one) from row 1; the surplus number of each line goes.
  EXPECT_EQ(PasteBlockAt(table, 1, 1, "header\n5 6\n7 8\n9 10\n11 12\n"), 3);
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(table.GetStringValue(2, 1), "5");
  EXPECT_EQ(table.GetStringValue(2, 3), "9");
  EXPECT_EQ(table.GetStringValue(0, 1), "0");
  EXPECT_EQ(table.GetStringValue(1, 1), "0") << "hidden columns are not filled";
  EXPECT_TRUE(table.Changed());
}

TEST(TableSnapshotTest, RowsComeBackWithTheirSubTables) {
  TProjectTables tables;
  TGridTable& layers = *tables.D2;
  layers.SetRowCount(2);
  layers.SetIntValue(soil_layers::kSoilType, 1, 2);
  layers.SetFloatValue(soil_layers::kBottom, 1, 30);
  tables.LayerData(1)->SetFloatValue(layer_data::kUnitWeight, 0, 110);
  const std::vector<TRowSnapshot> row1 = CaptureRows(layers, 1, 1);

  layers.DeleteRowGroup(1);
  layers.AddRowGroup();
  ASSERT_EQ(tables.LayerData(1)->Caption(), "Clay Layer Data");
  RestoreRows(layers, 1, row1);
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 1), 2);
  EXPECT_EQ(layers.GetFloatValue(soil_layers::kBottom, 1), 30);
  EXPECT_EQ(tables.LayerData(1)->Caption(), "Sand Layer Data");
  EXPECT_EQ(tables.LayerData(1)->GetFloatValue(layer_data::kUnitWeight, 0), 110);

  const TTableSnapshot all = CaptureTable(layers);
  layers.SetRowCount(5);
  RestoreTable(layers, all);
  EXPECT_EQ(layers.RowCount(), 2);
  EXPECT_EQ(tables.LayerData(1)->GetFloatValue(layer_data::kUnitWeight, 0), 110);
}

}  // namespace
}  // namespace vorten
