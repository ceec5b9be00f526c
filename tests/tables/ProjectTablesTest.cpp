// The catalogue of the project's tables: each table as the user meets it, templates and
// sub-tables.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tables/ChartModel.h"
#include "tables/ProjectTables.h"
#include "tables/TableImport.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RowName.h"
#include "tests/tables/FakeTableWindow.h"

namespace vorten::test {
namespace {

// Each table of the catalogue as the user meets it: its window, what a fresh table holds,
// its chart, how its cells take values and units, and how many rows it takes.
struct ChartCase {
  // Shown is what ComputeChart must report as ChartVisible; the other fields are checked only when
  // it is true.
  bool Shown;
  const char* Across;  ///< title of the horizontal axis
  const char* Down;    ///< title of the vertical axis
  bool DepthDown;      ///< vertical axis inverted
};

// One catalogue table as the tests expect it; Name supplies the test case name.
struct TableCase {
  const char* Name;
  const char* Title;                  ///< window title
  int OpenRows;                       ///< rows when the window opens
  int MostRows;                       ///< rows kept from a paste of many lines
  const char* Corner;                 ///< text of the grid's top-left cell
  std::vector<std::string> Headings;  ///< heading lines ("|" between lines) of the shown columns
  const char* FreshRows;              ///< every cell of the rows at opening, as copied
  std::vector<const char*> Units;     ///< unit texts of the float columns, hidden ones too
  std::optional<ChartCase> Chart;     ///< chart-bearing tables
};

// The corner text of the four layer-data tables.
constexpr const char* kCorner = "Location, 1=Top, 2=Bottom";
// Heading texts are compared exactly, with their "|" line breaks and trailing spaces.
const std::string kWeight = "Effective Unit |Weight, (lbs/in^3)  ";
const std::string kShear = "Undrained Shear|Strength, (lbs/in^2)  ";
const std::string kFriction = "Friction |Angle (Deg.)";
const std::string kBlows = "Blow Counts |(optional)";
const std::string kSide = "Ultimate Unit|Side Friction, (lbs/in^2)  ";
const std::string kTip = "Ultimate Unit|Tip Resistance, (lbs/in^2)  ";
// Ten unit texts, one for each float column of a layer-data table, hidden ones included, in column
// order; an empty text is a column with no unit.
const std::vector<const char*> kLayerUnits = {"F/L^3", "F/L^2", "", "", "", "L", "", "F/L^2", "F/L^2", ""};
// A chart-class table whose chart is hidden: Chart then has a value, whereas std::nullopt marks a
// table that is not a TGridTableChart at all.
constexpr ChartCase kNoChart{false, "", "", false};

// Entries must follow the order of Tables(), since Table() indexes it by the test parameter; in
// FreshRows the layer tables show all ten columns, with 0.9 in column 6 for three of them but 0
// for the API clay table.
const TableCase kTables[] = {
    {"D2",
     "Soil Layers ",
     1,
     30,
     "",
     {"Soil Type" + std::string(58, ' '), "Bottom of Layer (in)  ", "Layer Data"},
     "1,0,\r\n",
     {"L"},
     kNoChart},
    {"tblDataClay2",
     "Clay Layer Data ",
     2,
     2,
     kCorner,
     {kWeight, kShear, "e50", kSide, kTip},
     "0,0,0,0,0,0,0.9,0,0,0\r\n0,0,0,0,0,0,0.9,0,0,0\r\n",
     kLayerUnits,
     kNoChart},
    {"tblDataSand2",
     "Sand Layer Data ",
     2,
     2,
     kCorner,
     {kWeight, kFriction, kBlows, kSide, kTip},
     "0,0,0,0,0,0,0.9,0,0,0\r\n0,0,0,0,0,0,0.9,0,0,0\r\n",
     kLayerUnits,
     kNoChart},
    {"TblTZDepth2",
     "Depths for User-Defined t-z Curves ",
     2,
     100,
     "",
     {"Depth below ground surface,  (in)  ", "t-z Data  (click each button for data entry)  "},
     "0,\r\n0,\r\n",
     {"L"},
     kNoChart},
    {"TblTZCurves2",
     "t-z curve ",
     2,
     100,
     "",
     {"Load Transfer (t), (lbs/in^2)  ", "Pile Movement (z), (in)  "},
     "0,0\r\n0,0\r\n",
     {"F/L^2", "L"},
     ChartCase{true, "Pile Movement (z), (in)  ", "Load Transfer (t), (lbs/in^2)  ", false}},
    {"TblQwcurve2",
     "Tip Load vs. Tip Movement ",
     2,
     50,
     "",
     {"Total Tip Load (Q), (lbs)  ", "Tip Movement (w), (in)  "},
     "0,0\r\n0,0\r\n",
     {"F", "L"},
     ChartCase{true, "Tip Movement (w), (in)  ", "Total Tip Load (Q), (lbs)  ", false}},
    {"TblSettlement2",
     "Soil Settlement Profile ",
     2,
     100,
     "",
     {"Depth, (in)  ", "Settlement, (in)  "},
     "0,0\r\n0,0\r\n",
     {"L", "L"},
     ChartCase{true, "Settlement, (in)  ", "Depth, (in)  ", true}},
    {"TblTZFactors2",
     "Modification Factors on t-z Curves ",
     2,
     50,
     "",
     {"Depth (in)  ", "t-Multiplier", "z-Multiplier"},
     "0,1,1\r\n0,1,1\r\n",
     {"L", "", ""},
     ChartCase{true, "t-Multiplier", "Depth (in)  ", true}},
    {"TblAE2",
     "Axial Stiffness (AE) of Pile Sections ",
     2,
     50,
     "",
     {"Depth (from pile top) (in)  ", "Axial Stiffness  AE, (lbs)  "},
     "0,0\r\n0,0\r\n",
     {"L", "F"},
     ChartCase{true, "Axial Stiffness  AE, (lbs)  ", "Depth (from pile top) (in)  ", true}},
    {"tblDataClayAPI",
     "Clay Layer Data ",
     2,
     2,
     kCorner,
     {kWeight, kShear, "e50", "Z peak (*) (in)  ", "tres/tmax (**)", kSide, kTip},
     "0,0,0,0,0,0,0,0,0,0\r\n0,0,0,0,0,0,0,0,0,0\r\n",
     kLayerUnits,
     kNoChart},
    {"tblDataSandAPI",
     "Sand Layer Data ",
     2,
     2,
     kCorner,
     {kWeight, kFriction, kBlows, "Z peak (*) (in)  ", kSide, kTip},
     "0,0,0,0,0,0,0.9,0,0,0\r\n0,0,0,0,0,0,0.9,0,0,0\r\n",
     kLayerUnits,
     kNoChart},
    {"TblTipMove", "Tip Movements ", 2, 100, "", {"Tip Movement,  (in)  "}, "0\r\n0\r\n", {"L"}, std::nullopt},
    {"TblTopload", "Pile-Head Loads ", 1, 50, "", {"Axial Load at Pile Head (lbs)  "}, "0\r\n", {"F"}, std::nullopt},
};

// Parameterised by an index into kTables; ProjectTest supplies Tables().
class CatalogueTableTest : public ProjectTest, public ::testing::WithParamInterface<int> {
protected:
  const TableCase& Case() const { return kTables[GetParam()]; }
  TGridTable& Table() {
    // The size check guards the indexing against kTables drifting from the catalogue; it is
    // non-fatal, so the indexing below still runs.
    EXPECT_EQ(Tables().Tables().size(), std::size(kTables));
    return *Tables().Tables()[static_cast<std::size_t>(GetParam())];
  }
};

// Every cell of the table, hidden columns included, as the copy text writes rows.
std::string AllCells(const TGridTable& table) {
  // Cells are joined by commas and each row ends with CRLF, the last one too; a sub-table column's
  // cell reads as empty, as in the D2 row "1,0,".
  std::string text;
  for (int row = 0; row < table.RowCount(); ++row) {
    for (int column = 0; column < table.ColCount(); ++column)
      text += (column > 0 ? "," : "") + table.GetStringValue(column, row);
    text += "\r\n";
  }
  return text;
}

TEST_P(CatalogueTableTest, OpensTitledWithItsRowsHeadingsAndFreshValues) {
  // The factory stays registered for the test's life, so Show() builds a FakeTableWindow, which is
  // what makes the static_cast of Form() valid.
  FakeWindowFactory windows;
  TGridTable& table = Table();
  table.Show();
  ASSERT_TRUE(table.FormVisible());
  EXPECT_EQ(static_cast<FakeTableWindow*>(table.Form())->title, Case().Title);
  EXPECT_EQ(table.RowCount(), Case().OpenRows);
  EXPECT_EQ(table.TopLeft(), Case().Corner);
  std::vector<std::string> headings;
  // Only visible columns are compared here, each one's heading lines joined by "|", unlike
  // AllCells, which covers hidden columns too.
  for (int n = 0; n < table.VisibleColCount(); ++n) {
    const TColumn* column = table.VisibleColumn(n);
    std::string lines;
    for (int line = 0; line < column->GetDisplayHeadingCount(); ++line)
      lines += (line > 0 ? "|" : "") + column->GetDisplayHeadings(line);
    headings.push_back(lines);
  }
  EXPECT_EQ(headings, Case().Headings);
  EXPECT_EQ(AllCells(table), Case().FreshRows);
}

TEST_P(CatalogueTableTest, ChartShowsItsColumnsAndTheWindowItsCommands) {
  // The cast tells chart tables apart, and its result must agree with whether the case has a Chart
  // value.
  auto* chartTable = dynamic_cast<TGridTableChart*>(&Table());
  ASSERT_EQ(chartTable != nullptr, Case().Chart.has_value());
  if (!chartTable) return;
  const ChartCase& expected = *Case().Chart;
  // Two rows are set before ComputeChart so the chart has rows to work from.
  chartTable->SetRowCount(2);
  const TChartData chart = ComputeChart(*chartTable);
  EXPECT_EQ(chart.ChartVisible, expected.Shown);
  EXPECT_FALSE(chart.RowDrawingVisible);
  if (expected.Shown) {
    EXPECT_EQ(chart.Horizontal.Title, expected.Across);
    EXPECT_EQ(chart.Vertical.Title, expected.Down);
    EXPECT_EQ(chart.Vertical.Inverted, expected.DepthDown);
    EXPECT_FALSE(chart.Horizontal.Inverted);
  }
  // The tables with a chart read files and the clipboard; no table has OK and Cancel.
  EXPECT_EQ(chartTable->GetDataFromFile, expected.Shown);
  EXPECT_FALSE(chartTable->OKCancelButtons);
}

TEST_P(CatalogueTableTest, EveryCellKeepsItsOwnValueAndRowsComeOneAtATime) {
  TGridTable& table = Table();
  EXPECT_FALSE(table.HardwiredButton());
  table.SetRowCount(3);
  // 1 + row + 3 × col gives each of the three rows of each column its own text: column 0 takes 1,
  // 2, 3 and column 1 takes 4, 5, 6, so a value written to the wrong cell shows up.
  auto entry = [](int col, int row) { return std::to_string(1 + row + 3 * col); };
  std::vector<std::pair<int, int>> cells;
  // Sub-table columns are skipped, as they take no text values.
  for (int col = 0; col < table.ColCount(); ++col)
    if (table.GetColumn(col)->Kind() != TColumnKind::Table)
      for (int row = 0; row < 3; ++row) cells.emplace_back(col, row);
  // All cells are written first and read back afterwards, so a write that overwrites another cell
  // is caught.
  for (auto [col, row] : cells) table.SetStringValue(col, row, entry(col, row));
  for (auto [col, row] : cells) EXPECT_EQ(table.GetStringValue(col, row), entry(col, row)) << col << "," << row;
  // Inserting a row group at 1 on three rows must give four, one row per insert.
  table.InsertRowGroup(1);
  EXPECT_EQ(table.RowCount(), 4);
}

TEST_P(CatalogueTableTest, SwitchingToSIConvertsEveryFloatColumnByItsUnit) {
  TGridTable& table = Table();
  table.SetRowCount(1);
  std::vector<TColumn*> floats;
  for (int col = 0; col < table.ColCount(); ++col)
    if (table.GetColumn(col)->Kind() == TColumnKind::Float) floats.push_back(table.GetColumn(col));
  ASSERT_EQ(floats.size(), Case().Units.size());
  // With 1 in every float column in English units, each value after the switch must equal that
  // column's English-to-SI factor.
  for (TColumn* column : floats) column->SetFloatValue(0, 1);
  table.SetUnits(kUnitsSI);
  for (std::size_t k = 0; k < floats.size(); ++k)
    EXPECT_EQ(floats[k]->GetFloatValue(0),
              UnitConversionFactor(kUnitsEnglish, kUnitsSI, Case().Units[k], UnitCodeSetOf(table.Family())))
        << "float column " << k << " in " << Case().Units[k];
}

TEST_P(CatalogueTableTest, APasteOfManyLinesStopsAtTheRowLimit) {
  TGridTable& table = Table();
  std::string line;
  // One "1 " per visible column, repeated over 120 lines, more than any table's limit, so every
  // table ends at its MostRows; the layer-data tables stay at 2.
  for (int n = 0; n < table.VisibleColCount(); ++n) line += "1 ";
  std::string text;
  for (int k = 0; k < 120; ++k) text += line + "\r\n";
  PasteRowsFromText(table, text);
  EXPECT_EQ(table.RowCount(), Case().MostRows);
}

// One case per kTables index, named by RowName from the index and the table's Name.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueTableTest, ::testing::Range(0, static_cast<int>(std::size(kTables))),
                         [](const auto& row) {
                           return RowName(static_cast<std::size_t>(row.param), kTables[row.param].Name);
                         });

// Indices of the visible columns, in column order.
std::vector<int> VisibleColumns(const TGridTable& table) {
  std::vector<int> visible;
  for (int col = 0; col < table.ColCount(); ++col)
    if (table.GetColumn(col)->Visible()) visible.push_back(col);
  return visible;
}

TEST_F(ProjectTest, SoilTypeItemsAndTemplatesByIdentifier) {
  // Column 0 of D2 is the soil type choice, in the order of its six names.
  auto* soilType = dynamic_cast<TEnumColumn*>(Tables().D2->GetColumn(0));
  ASSERT_NE(soilType, nullptr);
  EXPECT_EQ(soilType->Names(), (std::vector<std::string>{
                                   "Driven Pile in Clay (Coyle & Reese)", "Driven Pile in Sand (Mosher)",
                                   "Drilled Shaft in Clay (Reese & O'Neill)", "Drilled Shaft in Sand (Reese & O'Neill)",
                                   "Driven Pile in Clay (API)", "Driven Pile in Sand (API)"}));
  auto* layerData = dynamic_cast<TTableColumn*>(Tables().D2->GetColumn(2));
  ASSERT_NE(layerData, nullptr);
  const TGridTableList& templates = layerData->Templates();
  ASSERT_EQ(templates.Count(), 6);
  // Templates are matched by identifier: soil types 1 and 3 share the clay table with identifier
  // 1, types 2 and 4 the sand table with identifier 2, and the API types use 9 and 10.
  const std::vector<int> identifiers = {1, 2, 1, 2, 9, 10};
  const std::vector<TGridTable*> expected = {Tables().tblDataClay2, Tables().tblDataSand2,   Tables().tblDataClay2,
                                             Tables().tblDataSand2, Tables().tblDataClayAPI, Tables().tblDataSandAPI};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(templates.Entry(i).ByIdentifier);
    EXPECT_EQ(templates.Entry(i).value, identifiers[static_cast<std::size_t>(i)]);
    EXPECT_EQ(templates.GetElements(i), expected[static_cast<std::size_t>(i)]);
  }
  // Column 1 of the t-z depths takes its only template, the t-z curve table, also by identifier.
  auto* curves = dynamic_cast<TTableColumn*>(Tables().TblTZDepth2->GetColumn(1));
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(curves->Templates().Count(), 1);
  EXPECT_TRUE(curves->Templates().Entry(0).ByIdentifier);
  EXPECT_EQ(curves->Templates().GetElements(0), Tables().TblTZCurves2);
}

TEST_F(ProjectTest, CommentsShownUnderTheGrids) {
  // The layer tables break their comment lines with \r; the API tables append footnotes for their
  // starred columns, while D2 and TblAE2 carry none.
  const std::string layer =
      "Enter data for the top and the bottom of each layer. \rLinear interpretation will be used for any "
      "depth between the top and the bottom.";
  EXPECT_EQ(Tables().tblDataClay2->Comments(), layer);
  EXPECT_EQ(Tables().tblDataSand2->Comments(), layer);
  EXPECT_EQ(Tables().tblDataClayAPI->Comments(),
            layer +
                "\r(*) Enter zero to use Default (Z peak = 0.01 D)\r(**) Enter zero to use Default "
                "(tres/tmax = 0.9)");
  EXPECT_EQ(Tables().tblDataSandAPI->Comments(), layer + "\r(*) Enter zero to use Default (Z peak = 0.01 D)");
  EXPECT_EQ(Tables().TblTopload->Comments(),
            "Enter a positive number for Compression Load \rEnter a negative number for Uplift Load \r");
  EXPECT_EQ(Tables().TblTipMove->Comments(), "Values should be entered in increasing\rorder of magnitude\r");
  EXPECT_EQ(Tables().D2->Comments(), "");
  EXPECT_EQ(Tables().TblAE2->Comments(), "");
}

TEST_F(ProjectTest, NewSoilLayerRowOpensATwoRowClayTable) {
  TGridTable& layers = *Tables().D2;
  // The new row 1 takes soil type 1, so its sub-table is a fresh copy of the clay template, not
  // the template itself.
  layers.SetRowCount(2);
  EXPECT_EQ(layers.GetIntValue(0, 1), 1);
  TGridTable* data = Tables().LayerData(1);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data, Tables().tblDataClay2);
  EXPECT_EQ(data->Caption(), "Clay Layer Data");
  EXPECT_EQ(data->RowCount(), 2);
  // The sub-table's ID is its row plus one, and the window caption is the caption, two spaces and
  // that ID.
  EXPECT_EQ(data->ID(), 2);
  EXPECT_EQ(data->WindowCaption(), "Clay Layer Data  2");
  EXPECT_EQ(data->TopLeft(), "Location, 1=Top, 2=Bottom");
  // Of the ten columns, clay shows weight, shear strength, e50, side friction and tip resistance.
  EXPECT_EQ(VisibleColumns(*data), (std::vector<int>{0, 1, 2, 7, 8}));
  EXPECT_EQ(data->GetFloatValue(6, 0), 0.9L);  // hidden columns carry their defaults
  auto* layerData = dynamic_cast<TTableColumn*>(layers.GetColumn(2));
  EXPECT_EQ(layerData->ButtonCaption(1), "2: Clay Layer Data");
}

TEST_F(ProjectTest, ChoosingApiSandReplacesTheSubTableAndKeepsEnteredValues) {
  TGridTable& layers = *Tables().D2;
  layers.SetRowCount(1);
  TGridTable* clay = Tables().LayerData(0);
  clay->SetFloatValue(layer_data::kUnitWeight, 0, 0.021L);
  clay->SetFloatValue(layer_data::kUnitSide, 1, 7.5L);
  // Soil type 6 is API sand, which replaces the row's sub-table with a copy of the API sand
  // template.
  layers.SetIntValue(0, 0, 6);
  TGridTable* sand = Tables().LayerData(0);
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->Caption(), "Sand Layer Data");
  EXPECT_EQ(VisibleColumns(*sand), (std::vector<int>{0, 3, 4, 5, 7, 8}));
  // Heading() is the raw heading without units or padding, unlike GetDisplayHeadings.
  EXPECT_EQ(sand->GetColumn(5)->Heading(), (std::vector<std::string>{"Z peak (*)"}));
  // Values in the columns both layer types share are carried over by column index.
  EXPECT_EQ(sand->GetFloatValue(layer_data::kUnitWeight, 0), 0.021L);
  EXPECT_EQ(sand->GetFloatValue(layer_data::kUnitSide, 1), 7.5L);
  EXPECT_EQ(sand->Comments(), Tables().tblDataSandAPI->Comments());
}

TEST_F(ProjectTest, HeadingsShowTheUnitsOfTheSystem) {
  TGridTable& layers = *Tables().D2;
  EXPECT_EQ(layers.GetColumn(1)->GetDisplayHeadings(0), "Bottom of Layer (in)  ");
  // Switching D2 to SI changes its display heading unit text; a sub-table made afterwards inherits
  // SI, while TblTopload keeps English.
  layers.SetUnits(kUnitsSI);
  EXPECT_EQ(layers.GetColumn(1)->GetDisplayHeadings(0), "Bottom of Layer (m)  ");
  layers.SetRowCount(1);
  TGridTable* data = Tables().LayerData(0);
  EXPECT_EQ(data->Units(), kUnitsSI);
  EXPECT_EQ(data->GetColumn(layer_data::kUnitSide)->GetDisplayHeadings(1), "Side Friction, (kN/m^2)  ");
  EXPECT_EQ(Tables().TblTopload->GetColumn(0)->GetDisplayHeadings(0), "Axial Load at Pile Head (lbs)  ");
}

// Each catalogue owns its registers: catalogues alive together, and one made after another
// was destroyed, take the same identifiers, and each resolves only its own templates.
TEST(ProjectTablesLifetime, CataloguesAliveTogetherResolveOnlyTheirOwnTemplates) {
  // Identifiers in catalogue order; 10 appears twice, and each is still found because the lookup
  // goes through the table's own family register.
  const int identifiers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 179, 10};
  // The default registers are counted first, so the catalogues can be shown to add nothing to
  // them.
  const int defaultPlain = TTableRegister::Of(TTableFamily::Plain).Count();
  const int defaultChart = TTableRegister::Of(TTableFamily::Chart).Count();
  // A second round builds catalogues after the first round's were destroyed, so identifiers must
  // be reusable.
  for (int round = 0; round < 2; ++round) {
    auto first = std::make_unique<TProjectTables>();
    TProjectTables second;
    // Only the first catalogue's templates get new captions, to tell the copies apart.
    first->tblDataClay2->SetCaption("First clay");
    first->TblTZCurves2->SetCaption("First curve");
    for (TProjectTables* tables : {first.get(), &second}) {
      tables->D2->SetRowCount(3);
      // Row 2 takes soil type 5, API clay, whose sub-table shows the "tres/tmax (**)" heading.
      tables->D2->SetIntValue(0, 2, 5);
      tables->TblTZDepth2->SetRowCount(2);
      ASSERT_EQ(tables->Tables().size(), std::size(identifiers));
      // Each table is found by its identifier in its family's register of the catalogue.
      for (std::size_t k = 0; k < std::size(identifiers); ++k) {
        TGridTable* table = tables->Tables()[k];
        EXPECT_EQ(&table->Registers(), &tables->Registers()) << k;
        const TTableRegister& reg = tables->Registers().Of(table->Family());
        EXPECT_EQ(reg.At(reg.PositionOfIdentifier(identifiers[k])), table) << k;
      }
      // Sub-tables join their catalogue's registers.
      ASSERT_NE(tables->LayerData(2), nullptr);
      EXPECT_EQ(&tables->LayerData(2)->Registers(), &tables->Registers());
      EXPECT_GE(tables->Registers().Of(TTableFamily::Chart).PositionOf(tables->TZCurve(1)), 0);
      EXPECT_EQ(tables->LayerData(2)->GetColumn(6)->Heading(), (std::vector<std::string>{"tres/tmax (**)"}));
    }
    // Rows of the clay type copy the catalogue's own clay template, t-z rows its own curve.
    EXPECT_EQ(first->LayerData(0)->Caption(), "First clay");
    EXPECT_EQ(second.LayerData(0)->Caption(), "Clay Layer Data");
    EXPECT_EQ(first->TZCurve(1)->Caption(), "First curve");
    EXPECT_EQ(second.TZCurve(1)->Caption(), "t-z curve");
    // PositionOf gives -1 for a table not in the register: the first catalogue's D2 is not in the
    // second's.
    EXPECT_EQ(second.Registers().Of(TTableFamily::Chart).PositionOf(first->D2), -1);
    // Neither catalogue lists anything in the default registers.
    EXPECT_EQ(TTableRegister::Of(TTableFamily::Plain).Count(), defaultPlain);
    EXPECT_EQ(TTableRegister::Of(TTableFamily::Chart).Count(), defaultChart);
    // The second catalogue outlives the first and keeps working.
    first.reset();
    second.D2->SetRowCount(4);
    ASSERT_NE(second.LayerData(3), nullptr);
    EXPECT_EQ(second.LayerData(3)->Caption(), "Clay Layer Data");
  }
}

// Catalogues on different threads share nothing: each thread builds and fills its own.
TEST(ProjectTablesLifetime, CataloguesOnThreadsStayApart) {
  // Each thread writes only its own element, and the threads are joined when the block ends,
  // before the checks read them.
  std::vector<std::string> captions(8);
  {
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < captions.size(); ++t)
      threads.emplace_back([t, &captions] {
        for (int round = 0; round < 20; ++round) {
          TProjectTables tables;
          tables.tblDataClay2->SetCaption("clay " + std::to_string(t));
          // Thirty rows, D2's limit, each of the default soil type 1, so every row copies this
          // thread's clay template.
          tables.D2->SetRowCount(30);
          std::string seen;
          for (int row = 0; row < 30; ++row)
            if (tables.LayerData(row)->Caption() != "clay " + std::to_string(t)) seen = "wrong template";
          // Only the last round's result is kept; "wrong template" means some row copied another
          // caption.
          captions[t] = seen.empty() ? tables.LayerData(29)->Caption() : seen;
        }
      });
  }
  for (std::size_t t = 0; t < captions.size(); ++t) EXPECT_EQ(captions[t], "clay " + std::to_string(t));
}

}  // namespace
}  // namespace vorten::test
