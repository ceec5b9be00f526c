// Tests of the rules the table windows use without a widget: the size a window snaps to,
// the chart's axis labels and ticks, the editor command, pasting a block of numbers,
// copies of rows for undo.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "base/Errors.h"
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
  // Columns total 100 + 80 + 120 + 60 = 360, so the whole grid needs 50 + 360 = 410 wide and 100 +
  // 20 * 25 = 600 high before any scroll bar; ten of the twenty rows are shown.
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

// Width 300 takes the chrome's 50, 100 + 80 and a vertical bar's 15 (245), but adding the 120
// column would need 365, so only two columns are shown.
TEST(WindowSizingTest, DraggingTheRightEdgeShowsWholeColumnsOnly) {
  const TGridGeometry g = FourColumns();
  TDraggedEdges right;
  right.Right = true;
  // Narrower than all columns: a horizontal scroll bar and the columns that fit.
  const TSizeCandidate c = ChooseWindowSize(g, right, 300, 350);
  EXPECT_TRUE(c.HScroll);
  // Sums the widths of the columns actually shown, so the expected width is rebuilt from the
  // candidate's own first column and count.
  int columns = 0;
  for (int k = c.FirstColumn; k < c.FirstColumn + c.ColumnsVisible; ++k)
    columns += g.ColumnWidths[static_cast<std::size_t>(k)];
  // The window snaps to whole columns: its width is the chrome, those columns and the vertical bar
  // only when there is one.
  EXPECT_EQ(c.Width, g.ChromeWidth + columns + (c.VScroll ? g.VScrollBarWidth : 0));
  EXPECT_EQ(c.FirstColumn, 0);
  EXPECT_EQ(c.ColumnsVisible, 2) << "100 + 80 fit in 300 with the chrome; 120 more would not";
  // The height must also snap to the rows shown, with room for the horizontal bar when there is
  // one.
  EXPECT_EQ(c.Height, WindowHeightFor(g, c.RowsVisible, c.HScroll));
  // Wide enough for everything: no scroll bar.
  EXPECT_FALSE(ChooseWindowSize(g, right, 420, 700).HScroll);
}

TEST(WindowSizingTest, DraggingTheBottomEdgeShowsWholeRowsAndKeepsTheColumns) {
  TGridGeometry g = FourColumns();
  g.FirstRow = 15;
  TDraggedEdges bottom;
  bottom.Bottom = true;
  // The width is all four columns plus a vertical bar, so no horizontal bar is needed; the height
  // 260 leaves 160 below the chrome, six rows of 25 take 150, and the spare 10 is less than a row.
  const TSizeCandidate c = ChooseWindowSize(g, bottom, WindowWidthFor(g, 0, 4, true), 100 + 6 * 25 + 10);
  EXPECT_TRUE(c.VScroll);
  EXPECT_FALSE(c.HScroll);
  EXPECT_EQ(c.RowsVisible, 6);
  // Starting at row 15, six rows would run past the last row, 19, so the first row moves back to
  // 14 and rows 14 to 19 are shown.
  EXPECT_EQ(c.FirstRow, 14) << "moved back so that six rows are left below it";
  // The spare 10 is dropped: the window shrinks to 250.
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
  // Dragging a corner gives one candidate for each scroll bar choice, in the order none, vertical,
  // horizontal, both.
  const std::vector<TSizeCandidate> candidates = SizeCandidates(g, corner, 300, 300);
  ASSERT_EQ(candidates.size(), 4u);
  EXPECT_FALSE(candidates[0].VScroll || candidates[0].HScroll);
  EXPECT_TRUE(candidates[1].VScroll && !candidates[1].HScroll);
  EXPECT_TRUE(!candidates[2].VScroll && candidates[2].HScroll);
  EXPECT_TRUE(candidates[3].VScroll && candidates[3].HScroll);
  const TSizeCandidate chosen = ChooseWindowSize(g, corner, 300, 300);
  // The chosen candidate's cost is no higher than any candidate's, whichever comes first among
  // equals.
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
  // With no data columns, asking for candidates throws, and MessageOf gives the thrown message; {}
  // leaves every edge undragged.
  EXPECT_EQ(MessageOf([&] { SizeCandidates(g, {}, 100, 100); }), kTwoColumnsMessage);
}

// One value, the format pattern it is written with, and the text expected.
struct AxisLabelCase {
  long double value;
  const char* format;
  const char* text;
};

TEST(AxisLabelsTest, ValuesAreWrittenInTheModelsFormats) {
  // "#,##0.###" groups thousands and keeps up to three decimals, so 0.00049 and -0.0001 round to a
  // plain 0 without sign; "#.0##E-0" keeps one to three decimals, so 99999.9 rounds up to 1.0E5;
  // "#,##0" rounds 2.6 to 3.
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
  // The automatic range must cover 0.1 to 0.3, and its first and last ticks sit on its ends.
  const TAxisTicks ticks = AutomaticTicks(0.1L, 0.3L);
  EXPECT_LE(ticks.Minimum, 0.1L);
  EXPECT_GE(ticks.Maximum, 0.3L);
  ASSERT_GE(ticks.Values.size(), 3u);
  EXPECT_NEAR(static_cast<double>(ticks.Values.front()), static_cast<double>(ticks.Minimum), 1e-12);
  EXPECT_NEAR(static_cast<double>(ticks.Values.back()), static_cast<double>(ticks.Maximum), 1e-12);
  // An empty range, both ends 0, is widened to -1 to 1.
  const TAxisTicks zero = AutomaticTicks(0, 0);
  EXPECT_EQ(zero.Minimum, -1);
  EXPECT_EQ(zero.Maximum, 1);
  // Fixed ends are kept exactly, with ticks every 2 strictly inside them, so 45 and 55 themselves
  // get no tick.
  const TAxisTicks fixed = FixedTicks(45, 55);
  EXPECT_EQ(fixed.Minimum, 45);
  EXPECT_EQ(fixed.Maximum, 55);
  EXPECT_EQ(fixed.Values, (std::vector<long double>{46, 48, 50, 52, 54}));
}

TEST(TextEditorTest, TheCommandIsSplitUnlessItNamesAnExecutableAndTheFileIsOneArgument) {
  QString program;
  QStringList arguments;
  // A command without blanks is the program, and a file path with a blank stays one argument.
  EditorInvocation(QStringLiteral("xdg-open"), QStringLiteral("/a b/report.vt4o"), program, arguments);
  EXPECT_EQ(program, QStringLiteral("xdg-open"));
  EXPECT_EQ(arguments, QStringList{QStringLiteral("/a b/report.vt4o")});

  // A command with blanks is split into words, the quoted "x y" stays one word, and the file comes
  // last.
  EditorInvocation(QStringLiteral("gedit --new-window \"x y\""), QStringLiteral("f.txt"), program, arguments);
  EXPECT_EQ(program, QStringLiteral("gedit"));
  EXPECT_EQ(arguments, (QStringList{QStringLiteral("--new-window"), QStringLiteral("x y"), QStringLiteral("f.txt")}));

  QTemporaryDir dir;
  const QString editor = dir.filePath(QStringLiteral("my editor"));
  QFile file(editor);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n");
  file.close();
  // Making the file executable by its owner lets the whole path, blank included, be taken as one
  // program.
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EditorInvocation(editor, QStringLiteral("f.txt"), program, arguments);
  EXPECT_EQ(program, editor) << "a path with a blank that names a program is used whole";
  EXPECT_EQ(arguments, QStringList{QStringLiteral("f.txt")});

  // A command of blanks names no program.
  EditorInvocation(QStringLiteral("  "), QStringLiteral("f.txt"), program, arguments);
  EXPECT_TRUE(program.isEmpty());
  QString reason;
  // An empty command reports its reason through the callback straight away.
  LaunchOnFile(QStringLiteral(""), QStringLiteral("f.txt"), [&reason](const QString& why) { reason = why; });
  EXPECT_EQ(reason, QStringLiteral("no program is named")) << "said at once";

  // An empty command from the source falls back to xdg-open.
  SetTextEditorCommandSource([] { return QString(); });
  EXPECT_EQ(TextEditorCommand(), QStringLiteral("xdg-open"));
  SetTextEditorCommandSource([] { return QStringLiteral("kate"); });
  EXPECT_EQ(TextEditorCommand(), QStringLiteral("kate"));
  // Clearing the source keeps the override from reaching other tests.
  SetTextEditorCommandSource(nullptr);
}

TEST(BlockPasteTest, ABlockIsTwoLinesCellsCutAtTabsOrALineOfNumbers) {
  // A tab, a line break or a comma makes the text a block of cells.
  EXPECT_TRUE(IsBlock("1\t2"));
  EXPECT_TRUE(IsBlock("1\n2\n"));
  EXPECT_TRUE(IsBlock("1, 2"));
  // A line with a tab is a block even when it holds words.
  EXPECT_TRUE(IsBlock("Depth\tt\n"));
  EXPECT_FALSE(IsBlock("42"));
  EXPECT_FALSE(IsBlock("2 * 3")) << "one entry with blanks";
  // One line of blank-separated words that are not numbers is a single entry.
  EXPECT_FALSE(IsBlock("t z\n"));
  // A trailing tab adds no cell, CR LF ends a line, blank lines are skipped, ",," keeps an empty
  // cell, and runs of blanks between numbers cut cells while blanks at the ends are trimmed.
  EXPECT_EQ(BlockCells("a\tb\t\r\n\r\n1,, 2\n 3   4 \n"),
            (std::vector<std::vector<std::string>>{{"a", "b"}, {"1", "", "2"}, {"3", "4"}}));
}

// A t-z curve of three rows (t, z), with room for five, and the cursor where a case puts it.
struct TzCurve {
  // Three columns, the middle one hidden, holding the rows (10, 1), (20, 2), (30, 3); the table
  // can hold at most five rows.
  TzCurve() {
    table.SetCaption("t-z curve");
    table.SetMaxRows(5);
    auto* t = table.AddColumn<TFloatColumn>();
    t->Heading() = {"Load Transfer, t,"};
    t->SetUnitsString("F/L^2");
    table.AddColumn<TFloatColumn>()->SetVisible(false);
    table.AddColumn<TFloatColumn>()->Heading() = {"Movement, z"};
    table.SetRowCount(3);
    for (int r = 0; r < 3; ++r) {
      table.SetFloatValue(0, r, 10 * (r + 1));
      table.SetFloatValue(2, r, r + 1);
    }
  }
  // Reads columns 0 and 2, leaving out the hidden column, as "t z" strings.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < table.RowCount(); ++r)
      rows.push_back(table.GetStringValue(0, r) + " " + table.GetStringValue(2, r));
    return rows;
  }
  TGridTableChart table;
};

struct PasteCase {
  const char* what;
  const char* text;
  int row, column;
  // Block columns count visible columns only: column 1 here is "Movement, z", past the hidden one.
  std::vector<std::string> rows;  ///< the table afterwards ("t z" a row)
  const char* refusal;            ///< the message, or nullptr when the block goes in
};

TEST(BlockPasteTest, ABlockGoesInWholeThroughTheEntryChecksOrNotAtAll) {
  const std::vector<std::string> unchanged = {"10 1", "20 2", "30 3"};
  const PasteCase cases[] = {
      {"cells go in as typed, from the cursor on", "2*3\t0.5\n7\t1e-1\n", 1, 0, {"10 1", "6 0.5", "7 0.1"}, nullptr},
      {"rows are added as the block needs them",
       "1 2\n3 4\n5 6\n",
       2,
       0,
       {"10 1", "20 2", "1 2", "3 4", "5 6"},
       nullptr},
      {"a first line of headings is left out", "t\tz\n8\t9\n", 0, 0, {"8 9", "20 2", "30 3"}, nullptr},
      {"a one-column block in the second column", "4\n5\n", 0, 1, {"10 4", "20 5", "30 3"}, nullptr},
      {"three columns into two", "1\t10\t0.1\n2\t20\t0.2\n", 0, 0, unchanged,
       "The block was not pasted: in \"t-z curve\", row 1 would take 3 values from column \"Load Transfer, t, "
       "(lbs/in^2)\" on, but the table has 2 columns there."},
      {"two columns from the last", "1\t2\n", 1, 1, unchanged,
       "The block was not pasted: in \"t-z curve\", row 2 would take 2 values from column \"Movement, z\" on, but "
       "the table has 1 column there."},
      {"a refused cell refuses the rows before it too", "1\t2\n3\tabc\n", 0, 0, unchanged,
       "The block was not pasted: in \"t-z curve\", row 2, column \"Movement, z\":\rEntry could not be evaluated:\r"
       "invalid character(s) in expression"},
      {"more rows than the table holds", "1\n2\n3\n4\n", 2, 0, unchanged,
       "The block was not pasted: it has 4 rows, but \"t-z curve\" holds at most 5 rows: from row 3 on there is "
       "room for 3."},
  };
  for (const PasteCase& c : cases) {
    // A fresh curve for each case, so no case sees another's changes.
    TzCurve curve;
    std::string message;
    try {
      PasteBlockAt(curve.table, c.row, c.column, c.text);
    } catch (const EAssignError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.refusal ? c.refusal : "") << c.what;
    EXPECT_EQ(curve.Rows(), c.rows) << c.what;
    // A refused block leaves the table unchanged and unmarked, even when rows before the bad one
    // were valid.
    EXPECT_EQ(curve.table.Changed(), c.refusal == nullptr) << c.what;
  }
}

TEST(BlockPasteTest, ASoilTypeTakesOnlyAnItemOfItsListAndTheLayerKeepsItsData) {
  TProjectTables tables;
  TGridTable& layers = *tables.D2;
  layers.SetRowCount(2);
  // Pastes at row 0 and returns the refusal text, or an empty string when the block went in.
  const auto refusal = [&](const std::string& text, int column = 0) {
    try {
      PasteBlockAt(layers, 0, column, text);
    } catch (const EAssignError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  const std::string notAnItem =
      "The block was not pasted: in \"Soil Layers\", row 2, column \"Soil Type\":\rEntry must be one of the 6 items "
      "of the list: a number from 1 to 6 or the item's name.";
  // Each block's first row is valid, but 7 is past the six items, 2.5 is not a whole number and
  // "sand" names no item, so the whole block is refused.
  EXPECT_EQ(refusal("1\t100\n7\t200\n"), notAnItem);
  EXPECT_EQ(refusal("1\t100\n2.5\t200\n"), notAnItem);
  EXPECT_EQ(refusal("1\t100\nsand\t200\n"), notAnItem);
  // The first row's soil type stayed 1: nothing of a refused block is applied.
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 1), 1);
  ASSERT_NE(tables.LayerData(1), nullptr) << "the layer keeps its data table";
  // Column 1, "Layer Data", refuses any typed value.
  EXPECT_EQ(refusal("100\t2\n", 1),
            "The block was not pasted: column \"Layer Data\" of \"Soil Layers\" takes no typed values (row 1).")
      << "the layer buttons take nothing";
  EXPECT_FALSE(layers.Changed());

  // By number or by name (any case), with the layers' bottoms beside them.
  EXPECT_EQ(refusal("2\t120\ndriven pile in sand (api)\t240\n"), "");
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 2);
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 1), 6);
  EXPECT_EQ(layers.GetFloatValue(soil_layers::kBottom, 1), 240);
  ASSERT_NE(tables.LayerData(1), nullptr);
  // A new soil type gives the layer's data table the matching caption.
  EXPECT_EQ(tables.LayerData(1)->Caption(), "Sand Layer Data");
  // A single cell takes an item by its full name, here item 3.
  EXPECT_EQ(PasteCellAt(layers, 1, 0, "Drilled Shaft in Clay (Reese & O'Neill)"), 1);
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 1), 3);
}

TEST(TableSnapshotTest, RowsComeBackWithTheirSubTables) {
  TProjectTables tables;
  TGridTable& layers = *tables.D2;
  layers.SetRowCount(2);
  layers.SetIntValue(soil_layers::kSoilType, 1, 2);
  layers.SetFloatValue(soil_layers::kBottom, 1, 30);
  tables.LayerData(1)->SetFloatValue(layer_data::kUnitWeight, 0, 110);
  // Copies one row, row 1, together with its layer data table.
  const std::vector<TRowSnapshot> row1 = CaptureRows(layers, 1, 1);

  // Deleting and adding the row group leaves row 1 with a fresh layer of another type.
  layers.DeleteRowGroup(1);
  layers.AddRowGroup();
  ASSERT_EQ(tables.LayerData(1)->Caption(), "Clay Layer Data");
  // Restoring brings back the soil type, the bottom and the layer data, unit weight included.
  RestoreRows(layers, 1, row1);
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 1), 2);
  EXPECT_EQ(layers.GetFloatValue(soil_layers::kBottom, 1), 30);
  EXPECT_EQ(tables.LayerData(1)->Caption(), "Sand Layer Data");
  EXPECT_EQ(tables.LayerData(1)->GetFloatValue(layer_data::kUnitWeight, 0), 110);

  // A copy of the whole table; restoring it sets the row count back from 5 to 2 and keeps the
  // layer data.
  const TTableSnapshot all = CaptureTable(layers);
  layers.SetRowCount(5);
  RestoreTable(layers, all);
  EXPECT_EQ(layers.RowCount(), 2);
  EXPECT_EQ(tables.LayerData(1)->GetFloatValue(layer_data::kUnitWeight, 0), 110);
}

}  // namespace
}  // namespace vorten
