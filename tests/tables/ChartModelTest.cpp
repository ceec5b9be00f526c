// Tests of the chart-bearing tables: the chart contents, the restricted unit codes of
// their float columns, their copies, and values kept when a row's sub-table is replaced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/ChartModel.h"
#include "tables/Table.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// Flattens a series into (x, y) pairs so that EXPECT_EQ can compare a whole series at once and
// print both sides when they differ.
std::vector<std::pair<long double, long double>> Points(const TChartSeries& series) {
  std::vector<std::pair<long double, long double>> points;
  for (const auto& p : series.Points) points.emplace_back(p.x, p.y);
  return points;
}

// XColumn 1 and YColumn 0 put the movement across and the load transfer up. Row 0 is never set, so
// it stays zero and gives the first point (0, 0). The unit codes "F/L^2" and "L" show up in the
// axis titles as lbs/in^2 and in, each title ending in two spaces. With one float pair only the
// first series is active and the legend stays hidden.
TEST(ChartModelTest, TzCurvePlotsMovementAcrossAndLoadTransferUp) {
  TGridTableChart tz;
  auto* t = tz.AddColumn<TFloatColumn>();
  t->Heading() = {"Load Transfer (t),"};
  t->SetUnitsString("F/L^2");
  auto* z = tz.AddColumn<TFloatColumn>();
  z->Heading() = {"Pile Movement (z),"};
  z->SetUnitsString("L");
  tz.VisibleChart = true;
  tz.XColumn = 1;
  tz.YColumn = 0;
  tz.SetRowCount(3);
  // SetFloatValue takes the column first and the row second, so this sets row 1 of the load
  // column.
  tz.SetFloatValue(0, 1, 1.5L);
  tz.SetFloatValue(1, 1, 0.1L);
  tz.SetFloatValue(0, 2, 2.0L);
  tz.SetFloatValue(1, 2, 0.3L);

  // ComputeChart returns a snapshot of the table. Later edits need a new call, as the flat-data
  // test does.
  const TChartData chart = ComputeChart(tz);
  EXPECT_TRUE(chart.ChartVisible);
  EXPECT_FALSE(chart.RowDrawingVisible);
  EXPECT_TRUE(chart.Series1.Active);
  EXPECT_FALSE(chart.Series2.Active);
  EXPECT_FALSE(chart.LegendVisible);
  EXPECT_EQ(Points(chart.Series1),
            (std::vector<std::pair<long double, long double>>{{0, 0}, {0.1L, 1.5L}, {0.3L, 2.0L}}));
  EXPECT_EQ(chart.Horizontal.Title, "Pile Movement (z), (in)  ");
  EXPECT_EQ(chart.Vertical.Title, "Load Transfer (t), (lbs/in^2)  ");
  EXPECT_TRUE(chart.Vertical.Automatic);
  EXPECT_EQ(chart.Horizontal.ValueFormat, "#,##0.###");
  EXPECT_EQ(chart.Vertical.ValueFormat, "#,##0.###");
  EXPECT_TRUE(chart.Series1.MarksVisible);
}

// Column 2 becomes a second series against the same depth column. Two active series turn the
// legend on, and InvertedYAxis flips only the vertical axis.
TEST(ChartModelTest, ModificationFactorsShowTwoSeriesAgainstAnInvertedDepthAxis) {
  TGridTableChart factors;
  factors.AddColumn<TFloatColumn>()->Heading() = {"Depth"};
  factors.AddColumn<TFloatColumn>()->Heading() = {"t-Multiplier"};
  factors.AddColumn<TFloatColumn>()->Heading() = {"z-Multiplier"};
  factors.GetColumn(0)->Heading() = {"Depth"};
  static_cast<TFloatColumn*>(factors.GetColumn(0))->SetUnitsString("L");
  factors.VisibleChart = true;
  factors.InvertedYAxis = true;
  factors.XColumn = 1;
  factors.YColumn = 0;
  factors.SetRowCount(2);
  // Depth of row 1 is 120. Row 0 keeps depth 0, so each series starts at depth 0, for example (1,
  // 0) and then (0.8, 120) for the t-multipliers.
  factors.SetFloatValue(0, 1, 120);
  factors.SetFloatValue(1, 0, 1);
  factors.SetFloatValue(1, 1, 0.8L);
  factors.SetFloatValue(2, 0, 1.2L);
  factors.SetFloatValue(2, 1, 1);

  const TChartData chart = ComputeChart(factors);
  EXPECT_TRUE(chart.Series2.Active);
  EXPECT_TRUE(chart.LegendVisible);
  EXPECT_EQ(chart.Series1.Title, "t-Multiplier");
  EXPECT_EQ(chart.Series2.Title, "z-Multiplier");
  EXPECT_EQ(Points(chart.Series1), (std::vector<std::pair<long double, long double>>{{1, 0}, {0.8L, 120}}));
  EXPECT_EQ(Points(chart.Series2), (std::vector<std::pair<long double, long double>>{{1.2L, 0}, {1, 120}}));
  EXPECT_TRUE(chart.Vertical.Inverted);
  EXPECT_FALSE(chart.Horizontal.Inverted);
  EXPECT_EQ(chart.Vertical.Title, "Depth (in)  ");
}

// With XColumn 0 the second series takes column 2 as its vertical value against column 0. The one
// row gives (5, 7), not a point built from column 1.
TEST(ChartModelTest, SecondSeriesAlongTheHorizontalColumnWhenXIsZero) {
  TGridTableChart table;
  for (int k = 0; k < 3; ++k) table.AddColumn<TFloatColumn>();
  table.XColumn = 0;
  table.YColumn = 1;
  table.SetRowCount(1);
  table.SetFloatValue(0, 0, 5);
  table.SetFloatValue(1, 0, 6);
  table.SetFloatValue(2, 0, 7);
  const TChartData chart = ComputeChart(table);
  EXPECT_EQ(Points(chart.Series2), (std::vector<std::pair<long double, long double>>{{5, 7}}));
}

// Every vertical value is 50. The middle of the three points is lifted to 50 × 1.001 = 50.05, and
// the axis leaves automatic mode for the fixed range 0.9 × 50 to 1.1 × 50, which is 45 to 55.
TEST(ChartModelTest, FlatDataAreLiftedAndGetAFixedRange) {
  TGridTableChart table;
  table.AddColumn<TFloatColumn>();
  table.AddColumn<TFloatColumn>();
  table.XColumn = 1;
  table.YColumn = 0;
  table.SetRowCount(3);
  for (int r = 0; r < 3; ++r) {
    table.SetFloatValue(0, r, 50);
    table.SetFloatValue(1, r, r);
  }
  TChartData chart = ComputeChart(table);
  ASSERT_EQ(chart.Series1.Points.size(), 3u);
  EXPECT_EQ(chart.Series1.Points[0].y, 50);
  EXPECT_EQ(chart.Series1.Points[1].y, 50 * 1.001L);
  EXPECT_EQ(chart.Series1.Points[2].y, 50);
  EXPECT_FALSE(chart.Vertical.Automatic);
  EXPECT_EQ(chart.Vertical.Minimum, 0.9L * 50);
  EXPECT_EQ(chart.Vertical.Maximum, 1.1L * 50);

  // One differing value ends the flat case, so automatic range returns and no point is lifted.
  table.SetFloatValue(0, 2, 51);  // not flat any more
  chart = ComputeChart(table);
  EXPECT_TRUE(chart.Vertical.Automatic);
  EXPECT_EQ(chart.Series1.Points[1].y, 50);

  table.SetRowCount(1);  // one row is never flat
  EXPECT_TRUE(ComputeChart(table).Vertical.Automatic);

  // With -10 the factors swap ends, so the minimum is -11 and the maximum is -9 and the range
  // still runs upwards.
  table.SetRowCount(2);  // negative values: the range still runs upwards
  table.SetFloatValue(0, 0, -10);
  table.SetFloatValue(0, 1, -10);
  chart = ComputeChart(table);
  EXPECT_EQ(chart.Vertical.Minimum, 1.1L * -10);
  EXPECT_EQ(chart.Vertical.Maximum, 0.9L * -10);

  // Scaling zero would give the empty range 0 to 0, so all-zero data get the fixed range -1 to 1
  // instead.
  table.SetFloatValue(0, 0, 0);  // all zeros, as in a new table: a range that is not empty
  table.SetFloatValue(0, 1, 0);
  chart = ComputeChart(table);
  EXPECT_FALSE(chart.Vertical.Automatic);
  EXPECT_EQ(chart.Vertical.Minimum, -1);
  EXPECT_EQ(chart.Vertical.Maximum, 1);
}

// The second column is hidden, so only one column is visible. Its values are plotted against the
// row index 0, 1 under the title "N", without marks and with an integer format.
TEST(ChartModelTest, OneVisibleColumnPlotsAgainstTheRowNumber) {
  TGridTableChart table;
  table.AddColumn<TFloatColumn>()->Heading() = {"Tip Movement, "};
  table.AddColumn<TFloatColumn>()->SetVisible(false);
  table.SetRowCount(2);
  table.SetFloatValue(0, 0, 0.5L);
  table.SetFloatValue(0, 1, 0.7L);
  const TChartData chart = ComputeChart(table);
  EXPECT_EQ(Points(chart.Series1), (std::vector<std::pair<long double, long double>>{{0, 0.5L}, {1, 0.7L}}));
  EXPECT_EQ(chart.Horizontal.Title, "N");
  EXPECT_FALSE(chart.Series1.MarksVisible);
  EXPECT_EQ(chart.Horizontal.ValueFormat, "#,##0");
}

// RowsOption takes precedence over VisibleChart. The row drawing is shown instead of the chart,
// and no points are computed at all.
TEST(ChartModelTest, RowsOptionShowsTheDrawingInstead) {
  TGridTableChart table;
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(2);
  table.VisibleChart = true;
  table.RowsOption = true;
  const TChartData chart = ComputeChart(table);
  EXPECT_FALSE(chart.ChartVisible);
  EXPECT_TRUE(chart.RowDrawingVisible);
  EXPECT_TRUE(chart.Series1.Points.empty());
}

struct FormatCase {
  long double minimum, maximum;
  const char* format;
};
// Gives GoogleTest a readable range such as 0..100000 for each parameter in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << static_cast<double>(c.minimum) << ".." << static_cast<double>(c.maximum);
}

class AxisValueFormatTest : public testing::TestWithParam<FormatCase> {};

// The cases pin the edges between the grouped and the scientific format. 100000 stays grouped
// while 100001 does not. 0..0.0005 and -0.0009..0.0009 are scientific, while 0.0001..0.002 and the
// all-zero range stay grouped.
TEST_P(AxisValueFormatTest, ChoosesByMagnitude) {
  EXPECT_EQ(AxisValueFormat(GetParam().minimum, GetParam().maximum), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AxisValueFormatTest,
                         testing::Values(FormatCase{0, 0, "#,##0.###"}, FormatCase{0, 100000, "#,##0.###"},
                                         FormatCase{0, 100001, "#.0##E-0"}, FormatCase{-200000, 5, "#.0##E-0"},
                                         FormatCase{0, 0.0005L, "#.0##E-0"}, FormatCase{0.0001L, 0.002L, "#,##0.###"},
                                         FormatCase{-0.0009L, 0.0009L, "#.0##E-0"}, FormatCase{1, 2, "#,##0.###"}));

// ---------------------------------------------------------------------------------------
// Chart-bearing tables

TEST(ChartTableTest, FloatColumnsKnowOnlyTheRestrictedUnitCodes) {
  // The same two columns are built in a plain and in a chart table, and both are converted to SI
  // units after the values are set. SetUnits therefore converts the stored values as well as the
  // headings.
  TGridTable plain;
  TGridTableChart chart;
  for (TGridTable* table : {static_cast<TGridTable*>(&plain), static_cast<TGridTable*>(&chart)}) {
    auto* mass = table->AddColumn<TFloatColumn>();
    mass->Heading() = {"Mass,"};
    mass->SetUnitsString("F4");
    auto* stress = table->AddColumn<TFloatColumn>();
    stress->Heading() = {"Stress,"};
    stress->SetUnitsString("F2/L2^2");
    table->SetRowCount(1);
    table->SetFloatValue(0, 0, 10);
    table->SetFloatValue(1, 0, 10);
    table->SetUnits(kUnitsSI);
  }
  // F2 and L2 are codes in both families.
  EXPECT_EQ(chart.GetColumn(1)->GetDisplayHeadings(0), "Stress, (kN/m^2)  ");
  EXPECT_EQ(plain.GetColumn(1)->GetDisplayHeadings(0), "Stress, (kN/m^2)  ");
  EXPECT_EQ(chart.GetFloatValue(1, 0), plain.GetFloatValue(1, 0));
  // F4 is a code of the plain tables only.
  EXPECT_EQ(plain.GetColumn(0)->GetDisplayHeadings(0), "Mass, (Mg)  ");
  EXPECT_EQ(chart.GetColumn(0)->GetDisplayHeadings(0),
            "Mass, (" + UnitDisplayText("F4", kUnitsSI, TUnitCodeSet::Restricted) + ")  ");
  // F4 is outside the restricted code set, so the chart table converts it differently. The
  // expectation is computed through the same restricted helpers instead of being given as a
  // literal.
  EXPECT_NE(plain.GetFloatValue(0, 0), chart.GetFloatValue(0, 0));
  EXPECT_EQ(chart.GetFloatValue(0, 0),
            10 * UnitConversionFactor(kUnitsEnglish, kUnitsSI, "F4", TUnitCodeSet::Restricted));
}

TEST(ChartTableTest, CopiesTakeTheChartSettingsAndTheBooleanProperties) {
  TGridTableChart source;
  source.AddColumn<TFloatColumn>();
  source.VisibleChart = true;
  source.RowsOption = true;
  source.XColumn = 1;
  source.YColumn = 2;
  source.X2Column = 3;
  source.Y2Column = 4;
  source.GetDataFromFile = true;
  source.OKCancelButtons = true;
  source.InvertedXAxis = true;
  source.InvertedYAxis = true;
  // CreateCopy returns the base type, so dynamic_cast checks that the copy is still a chart table.
  // The check on the column family shows that its columns came along as chart columns.
  auto copy = TGridTable::CreateCopy(nullptr, 1, source);
  auto* chart = dynamic_cast<TGridTableChart*>(copy.get());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->VisibleChart && chart->RowsOption && chart->GetDataFromFile && chart->OKCancelButtons &&
              chart->InvertedXAxis && chart->InvertedYAxis);
  EXPECT_EQ(chart->XColumn, 1);
  EXPECT_EQ(chart->YColumn, 2);
  EXPECT_EQ(chart->X2Column, 3);
  EXPECT_EQ(chart->Y2Column, 4);
  EXPECT_EQ(chart->GetColumn(0)->Family(), TTableFamily::Chart);
}

TEST(ChartTableTest, ReplacingASubTableKeepsTheValuesOfMatchingColumns) {
  // Two layer templates with one column layout that differ in visibility, a third one
  // with a string column where the others have a float column.
  TGridTableChart clay, sand, rock;
  // Each template gets a float column, then a float or string column, then an enumerated column,
  // with at least two rows.
  for (TGridTableChart* t : {&clay, &sand, &rock}) {
    t->SetMinRows(2);
    t->AddColumn<TFloatColumn>();
    if (t == &rock)
      t->AddColumn<TStringColumn>();
    else
      t->AddColumn<TFloatColumn>();
    t->AddColumn<TEnumColumn>()->SetNames({"a", "b"});
  }
  clay.SetCaption("Clay Layer Data");
  sand.SetCaption("Sand Layer Data");
  sand.GetColumn(1)->SetVisible(false);
  // Sand needs three rows, so a sub-table built from it grows to three rows even though the old
  // one had two.
  sand.SetMinRows(3);

  TGridTableChart layers;
  layers.AddColumn<TEnumColumn>()->SetNames({"Clay", "Sand", "Rock"});
  auto* data = layers.AddColumn<TTableColumn>();
  data->Templates().Clear();
  // Templates are registered by identifier in the order Clay, Sand, Rock, matching the names of
  // the enumerated column.
  for (TGridTable* t : {&clay, &sand, &rock}) data->Templates().AddByIdent(t->Identifier());
  layers.SetRowCount(1);
  TGridTable* old = layers.GetDataValue(1, 0);
  old->SetFloatValue(0, 0, 115);
  old->SetFloatValue(0, 1, 120);
  old->SetFloatValue(1, 1, 2000);
  old->SetIntValue(2, 1, 2);

  // Setting the enumerated value to 2 picks the Sand template, as the caption check shows. A new
  // sub-table object replaces the old one, and values are copied position by position, even into
  // the column that Sand hides.
  layers.SetIntValue(0, 0, 2);
  TGridTable* sub = layers.GetDataValue(1, 0);
  ASSERT_NE(sub, old);
  EXPECT_EQ(sub->Caption(), "Sand Layer Data");
  EXPECT_EQ(sub->RowCount(), 3);
  EXPECT_EQ(sub->GetFloatValue(0, 0), 115);
  EXPECT_EQ(sub->GetFloatValue(0, 1), 120);
  EXPECT_EQ(sub->GetFloatValue(1, 1), 2000);
  EXPECT_EQ(sub->GetIntValue(2, 1), 2);
  EXPECT_EQ(sub->GetFloatValue(0, 2), 0) << "rows the old table did not have stay new";

  // Rock has a string column at position 1, so the float 2000 is dropped there, while columns 0
  // and 2 keep their values.
  layers.SetIntValue(0, 0, 3);
  sub = layers.GetDataValue(1, 0);
  EXPECT_EQ(sub->GetFloatValue(0, 1), 120);
  EXPECT_EQ(sub->GetStringValue(1, 1), "") << "a float value does not go into a string column";
  EXPECT_EQ(sub->GetIntValue(2, 1), 2);
}

TEST(ChartTableTest, ButtonsMoveTheCursorToTheirCell) {
  TGridTableChart tzCurve;
  tzCurve.AddColumn<TFloatColumn>();
  TGridTableChart depths;
  depths.AddColumn<TFloatColumn>();
  auto* data = depths.AddColumn<TTableColumn>();
  data->Templates().Clear();
  data->Templates().Add(&tzCurve);
  depths.SetRowCount(2);
  std::vector<std::pair<int, int>> entered;
  data->OnEnterControl = [&](TColumn* c, int row) { entered.emplace_back(depths.IndexOf(c), row); };
  int parent = 0;
  // Controls are allocated before the click. The callback maps the column back to its index with
  // IndexOf, so clicking the button of row 1 records (1, 1).
  data->AllocateControls(&parent, 0, 2);
  data->ButtonClicked(1);
  EXPECT_EQ(entered, (std::vector<std::pair<int, int>>{{1, 1}}));
}

}  // namespace
}  // namespace vorten
