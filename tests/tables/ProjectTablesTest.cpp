// The catalogue of the project's tables: settings, columns, templates and sub-tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/ProjectTables.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RowName.h"

namespace vorten::test {
namespace {

struct TableCase {
  const char* Name;
  TTableFamily Family;
  int Identifier;
  const char* Caption;
  int MinRows;
  int MaxRows;
  const char* TopLeft;
  // chart settings: GetDataFromFile, InvertedYAxis, chart visible, X, Y
  bool FromFile, InvertedY, Chart;
  int X, Y;
};

constexpr const char* kLoc = "Location, 1=Top, 2=Bottom";
constexpr auto C = TTableFamily::Chart;
constexpr auto P = TTableFamily::Plain;

const TableCase kTables[] = {
    {"D2", C, 0, "Soil Layers", 1, 30, "", false, false, false, 0, 0},
    {"tblDataClay2", C, 1, "Clay Layer Data", 2, 2, kLoc, false, false, false, 0, 0},
    {"tblDataSand2", C, 2, "Sand Layer Data", 2, 2, kLoc, false, false, false, 0, 0},
    {"TblTZDepth2", C, 3, "Depths for User-Defined t-z Curves", 2, 100, "", false, false, false, 0, 0},
    {"TblTZCurves2", C, 4, "t-z curve", 2, 100, "", true, false, true, 1, 0},
    {"TblQwcurve2", C, 5, "Tip Load vs. Tip Movement", 2, 50, "", true, false, true, 1, 0},
    {"TblSettlement2", C, 6, "Soil Settlement Profile", 2, 100, "", true, true, true, 1, 0},
    {"TblTZFactors2", C, 7, "Modification Factors on t-z Curves", 2, 50, "", true, true, true, 1, 0},
    {"TblAE2", C, 8, "Axial Stiffness (AE) of Pile Sections", 2, 50, "", true, true, true, 1, 0},
    {"tblDataClayAPI", C, 9, "Clay Layer Data", 2, 2, kLoc, false, false, false, 0, 0},
    {"tblDataSandAPI", C, 10, "Sand Layer Data", 2, 2, kLoc, false, false, false, 0, 0},
    {"TblTipMove", P, 179, "Tip Movements", 2, 100, "", false, false, false, 0, 0},
    {"TblTopload", P, 10, "Pile-Head Loads", 1, 50, "", false, false, false, 0, 0},
};

class CatalogueTableTest : public ProjectTest, public ::testing::WithParamInterface<int> {};

TEST_P(CatalogueTableTest, HasItsSettings) {
  const TableCase& c = kTables[GetParam()];
  ASSERT_EQ(Tables().Tables().size(), std::size(kTables));
  const TGridTable* table = Tables().Tables()[static_cast<std::size_t>(GetParam())];
  EXPECT_EQ(table->Family(), c.Family);
  EXPECT_EQ(table->Identifier(), c.Identifier);
  EXPECT_EQ(table->Caption(), c.Caption);
  EXPECT_EQ(table->MinRows(), c.MinRows);
  EXPECT_EQ(table->MaxRows(), c.MaxRows);
  EXPECT_EQ(table->TopLeft(), c.TopLeft);
  EXPECT_EQ(table->RowGroup(), 1);
  EXPECT_FALSE(table->HardwiredButton());
  EXPECT_EQ(table->Units(), kUnitsEnglish);
  EXPECT_EQ(table->ID(), 0);
  for (int col = 0; col < table->ColCount(); ++col) {
    EXPECT_FALSE(table->GetColumn(col)->SameGroup());
    if (auto* f = dynamic_cast<const TFloatColumn*>(table->GetColumn(col))) {
      EXPECT_FALSE(f->TopDepth());
    }
  }
  if (const auto* chart = dynamic_cast<const TGridTableChart*>(table)) {
    EXPECT_EQ(chart->GetDataFromFile, c.FromFile);
    EXPECT_EQ(chart->InvertedYAxis, c.InvertedY);
    EXPECT_EQ(chart->VisibleChart, c.Chart);
    EXPECT_EQ(chart->XColumn, c.X);
    EXPECT_EQ(chart->YColumn, c.Y);
    EXPECT_FALSE(chart->OKCancelButtons);
    EXPECT_FALSE(chart->InvertedXAxis);
    EXPECT_FALSE(chart->RowsOption);
    EXPECT_EQ(chart->X2Column, 0);
    EXPECT_EQ(chart->Y2Column, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueTableTest,
                         ::testing::Range(0, static_cast<int>(std::size(kTables))),
                         [](const auto& row) {
                           return RowName(static_cast<std::size_t>(row.param), kTables[row.param].Name);
                         });

// Headings, units and defaults of one column.
struct ColumnCase {
  const char* Table;
  int Column;
  TColumnKind Kind;
  std::vector<std::string> Heading;
  const char* Units;
  long double Default;
};

TGridTable* TableNamed(const TProjectTables& tables, const std::string& name) {
  for (std::size_t i = 0; i < std::size(kTables); ++i)
    if (name == kTables[i].Name) return tables.Tables()[i];
  return nullptr;
}

const std::string kSoilTypeHeading = "Soil Type" + std::string(58, ' ');

const ColumnCase kColumns[] = {
    {"D2", 0, TColumnKind::Enum, {kSoilTypeHeading}, "", 0},
    {"D2", 1, TColumnKind::Float, {"Bottom of Layer"}, "L", 0},
    {"D2", 2, TColumnKind::Table, {"Layer Data"}, "", 0},
    {"TblTZDepth2", 0, TColumnKind::Float, {"Depth below ground surface, "}, "L", 0},
    {"TblTZDepth2", 1, TColumnKind::Table, {"t-z Data  (click each button for data entry)  "}, "", 0},
    {"TblTZCurves2", 0, TColumnKind::Float, {"Load Transfer (t),"}, "F/L^2", 0},
    {"TblTZCurves2", 1, TColumnKind::Float, {"Pile Movement (z),"}, "L", 0},
    {"TblQwcurve2", 0, TColumnKind::Float, {"Total Tip Load (Q),"}, "F", 0},
    {"TblQwcurve2", 1, TColumnKind::Float, {"Tip Movement (w),"}, "L", 0},
    {"TblSettlement2", 0, TColumnKind::Float, {"Depth,"}, "L", 0},
    {"TblSettlement2", 1, TColumnKind::Float, {"Settlement,"}, "L", 0},
    {"TblTZFactors2", 0, TColumnKind::Float, {"Depth"}, "L", 0},
    {"TblTZFactors2", 1, TColumnKind::Float, {"t-Multiplier"}, "", 1},
    {"TblTZFactors2", 2, TColumnKind::Float, {"z-Multiplier"}, "", 1},
    {"TblAE2", 0, TColumnKind::Float, {"Depth (from pile top)"}, "L", 0},
    {"TblAE2", 1, TColumnKind::Float, {"Axial Stiffness  AE,"}, "F", 0},
    {"TblTipMove", 0, TColumnKind::Float, {"Tip Movement, "}, "L", 0},
    {"TblTopload", 0, TColumnKind::Float, {"Axial Load at Pile Head"}, "F", 0},
    // Layer data: the common columns and those that differ between the four tables.
    {"tblDataClay2", 0, TColumnKind::Float, {"Effective Unit ", "Weight,"}, "F/L^3", 0},
    {"tblDataSandAPI", 1, TColumnKind::Float, {"Undrained Shear", "Strength,"}, "F/L^2", 0},
    {"tblDataSand2", 2, TColumnKind::Float, {"e50"}, "", 0},
    {"tblDataClayAPI", 3, TColumnKind::Float, {"Friction ", "Angle (Deg.)"}, "", 0},
    {"tblDataClay2", 4, TColumnKind::Float, {"Friction ", "Angle (Deg.)"}, "", 0},
    {"tblDataSand2", 4, TColumnKind::Float, {"Blow Counts ", "(optional)"}, "", 0},
    {"tblDataClayAPI", 4, TColumnKind::Float, {"Blow Counts ", "(optional)"}, "", 0},
    {"tblDataSandAPI", 4, TColumnKind::Float, {"Blow Counts ", "(optional)"}, "", 0},
    {"tblDataClay2", 5, TColumnKind::Float, {"Z peak"}, "L", 0},
    {"tblDataSand2", 5, TColumnKind::Float, {"Z peak"}, "L", 0},
    {"tblDataClayAPI", 5, TColumnKind::Float, {"Z peak (*)"}, "L", 0},
    {"tblDataSandAPI", 5, TColumnKind::Float, {"Z peak (*)"}, "L", 0},
    {"tblDataClay2", 6, TColumnKind::Float, {"t res"}, "", 0.9L},
    {"tblDataSand2", 6, TColumnKind::Float, {"t residual"}, "", 0.9L},
    {"tblDataClayAPI", 6, TColumnKind::Float, {"tres/tmax (**)"}, "", 0},
    {"tblDataSandAPI", 6, TColumnKind::Float, {"t residual"}, "", 0.9L},
    {"tblDataSand2", 7, TColumnKind::Float, {"Ultimate Unit", "Side Friction,"}, "F/L^2", 0},
    {"tblDataClayAPI", 8, TColumnKind::Float, {"Ultimate Unit", "Tip Resistance,"}, "F/L^2", 0},
    {"tblDataSandAPI", 9, TColumnKind::Float, {"Dummy"}, "", 0},
};

class CatalogueColumnTest : public ProjectTest, public ::testing::WithParamInterface<int> {};

TEST_P(CatalogueColumnTest, HasItsHeadingUnitsAndDefault) {
  const ColumnCase& c = kColumns[GetParam()];
  TGridTable* table = TableNamed(Tables(), c.Table);
  ASSERT_NE(table, nullptr);
  ASSERT_LT(c.Column, table->ColCount());
  TColumn* column = table->GetColumn(c.Column);
  EXPECT_EQ(column->Kind(), c.Kind);
  EXPECT_EQ(column->Heading(), c.Heading);
  if (auto* f = dynamic_cast<TFloatColumn*>(column)) {
    EXPECT_EQ(f->UnitsString(), c.Units);
    EXPECT_EQ(f->Default(), c.Default);
  }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueColumnTest,
                         ::testing::Range(0, static_cast<int>(std::size(kColumns))),
                         [](const auto& row) {
                           const ColumnCase& c = kColumns[row.param];
                           return RowName(static_cast<std::size_t>(row.param),
                                          std::string(c.Table) + "_" + std::to_string(c.Column));
                         });

std::vector<int> VisibleColumns(const TGridTable& table) {
  std::vector<int> visible;
  for (int col = 0; col < table.ColCount(); ++col)
    if (table.GetColumn(col)->Visible()) visible.push_back(col);
  return visible;
}

TEST_F(ProjectTest, ColumnCountsAndLayerDataVisibility) {
  const std::vector<std::pair<const char*, int>> counts = {
      {"D2", 3},          {"tblDataClay2", 10}, {"tblDataSand2", 10}, {"TblTZDepth2", 2},
      {"TblTZCurves2", 2}, {"TblQwcurve2", 2},  {"TblSettlement2", 2}, {"TblTZFactors2", 3},
      {"TblAE2", 2},      {"tblDataClayAPI", 10}, {"tblDataSandAPI", 10}, {"TblTipMove", 1},
      {"TblTopload", 1}};
  for (const auto& [name, count] : counts) EXPECT_EQ(TableNamed(Tables(), name)->ColCount(), count) << name;

  EXPECT_EQ(VisibleColumns(*Tables().tblDataClay2), (std::vector<int>{0, 1, 2, 7, 8}));
  EXPECT_EQ(VisibleColumns(*Tables().tblDataSand2), (std::vector<int>{0, 3, 4, 7, 8}));
  EXPECT_EQ(VisibleColumns(*Tables().tblDataClayAPI), (std::vector<int>{0, 1, 2, 5, 6, 7, 8}));
  EXPECT_EQ(VisibleColumns(*Tables().tblDataSandAPI), (std::vector<int>{0, 3, 4, 5, 7, 8}));
  EXPECT_EQ(VisibleColumns(*Tables().D2), (std::vector<int>{0, 1, 2}));
}

TEST_F(ProjectTest, SoilTypeItemsAndTemplatesByIdentifier) {
  auto* soilType = dynamic_cast<TEnumColumn*>(Tables().D2->GetColumn(0));
  ASSERT_NE(soilType, nullptr);
  EXPECT_EQ(soilType->Names(),
            (std::vector<std::string>{"Driven Pile in Clay (Coyle & Reese)", "Driven Pile in Sand (Mosher)",
                                      "Drilled Shaft in Clay (Reese & O'Neill)",
                                      "Drilled Shaft in Sand (Reese & O'Neill)", "Driven Pile in Clay (API)",
                                      "Driven Pile in Sand (API)"}));
  auto* layerData = dynamic_cast<TTableColumn*>(Tables().D2->GetColumn(2));
  ASSERT_NE(layerData, nullptr);
  const TGridTableList& templates = layerData->Templates();
  ASSERT_EQ(templates.Count(), 6);
  const std::vector<int> identifiers = {1, 2, 1, 2, 9, 10};
  const std::vector<TGridTable*> expected = {Tables().tblDataClay2, Tables().tblDataSand2,
                                             Tables().tblDataClay2, Tables().tblDataSand2,
                                             Tables().tblDataClayAPI, Tables().tblDataSandAPI};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(templates.Entry(i).ByIdentifier);
    EXPECT_EQ(templates.Entry(i).value, identifiers[static_cast<std::size_t>(i)]);
    EXPECT_EQ(templates.GetElements(i), expected[static_cast<std::size_t>(i)]);
  }
  auto* curves = dynamic_cast<TTableColumn*>(Tables().TblTZDepth2->GetColumn(1));
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(curves->Templates().Count(), 1);
  EXPECT_TRUE(curves->Templates().Entry(0).ByIdentifier);
  EXPECT_EQ(curves->Templates().GetElements(0), Tables().TblTZCurves2);
}

TEST_F(ProjectTest, CommentsShownUnderTheGrids) {
  const std::string layer =
      "Enter data for the top and the bottom of each layer. \rLinear interpretation will be used for any "
      "depth between the top and the bottom.";
  EXPECT_EQ(Tables().tblDataClay2->Comments(), layer);
  EXPECT_EQ(Tables().tblDataSand2->Comments(), layer);
  EXPECT_EQ(Tables().tblDataClayAPI->Comments(),
            layer + "\r(*) Enter zero to use Default (Z peak = 0.01 D)\r(**) Enter zero to use Default "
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
  layers.SetRowCount(2);
  EXPECT_EQ(layers.GetIntValue(0, 1), 1);
  TGridTable* data = Tables().LayerData(1);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data, Tables().tblDataClay2);
  EXPECT_EQ(data->Caption(), "Clay Layer Data");
  EXPECT_EQ(data->RowCount(), 2);
  EXPECT_EQ(data->ID(), 2);
  EXPECT_EQ(data->WindowCaption(), "Clay Layer Data  2");
  EXPECT_EQ(data->TopLeft(), "Location, 1=Top, 2=Bottom");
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
  layers.SetIntValue(0, 0, 6);
  TGridTable* sand = Tables().LayerData(0);
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->Caption(), "Sand Layer Data");
  EXPECT_EQ(VisibleColumns(*sand), (std::vector<int>{0, 3, 4, 5, 7, 8}));
  EXPECT_EQ(sand->GetColumn(5)->Heading(), (std::vector<std::string>{"Z peak (*)"}));
  EXPECT_EQ(sand->GetFloatValue(layer_data::kUnitWeight, 0), 0.021L);
  EXPECT_EQ(sand->GetFloatValue(layer_data::kUnitSide, 1), 7.5L);
  EXPECT_EQ(sand->Comments(), Tables().tblDataSandAPI->Comments());
}

TEST_F(ProjectTest, HeadingsShowTheUnitsOfTheSystem) {
  TGridTable& layers = *Tables().D2;
  EXPECT_EQ(layers.GetColumn(1)->GetDisplayHeadings(0), "Bottom of Layer (in)  ");
  layers.SetUnits(kUnitsSI);
  EXPECT_EQ(layers.GetColumn(1)->GetDisplayHeadings(0), "Bottom of Layer (m)  ");
  layers.SetRowCount(1);
  TGridTable* data = Tables().LayerData(0);
  EXPECT_EQ(data->Units(), kUnitsSI);
  EXPECT_EQ(data->GetColumn(layer_data::kUnitSide)->GetDisplayHeadings(1), "Side Friction, (kN/m^2)  ");
  EXPECT_EQ(Tables().TblTopload->GetColumn(0)->GetDisplayHeadings(0), "Axial Load at Pile Head (lbs)  ");
}

// The registers are process-wide: a catalogue made after another one was destroyed takes
// the same identifiers and finds its own templates.
TEST(ProjectTablesLifetime, ASecondCatalogueFindsItsOwnTemplates) {
  for (int round = 0; round < 2; ++round) {
    TProjectTables tables;
    tables.D2->SetRowCount(3);
    tables.D2->SetIntValue(0, 2, 5);
    tables.TblTZDepth2->SetRowCount(2);
    EXPECT_EQ(tables.D2->Identifier(), 0);
    EXPECT_EQ(tables.tblDataSandAPI->Identifier(), 10);
    EXPECT_EQ(tables.TblTipMove->Identifier(), 179);
    EXPECT_EQ(tables.TblTopload->Identifier(), 10);
    const TTableRegister& charts = TTableRegister::Of(TTableFamily::Chart);
    EXPECT_EQ(charts.At(charts.PositionOfIdentifier(9)), tables.tblDataClayAPI);
    ASSERT_NE(tables.LayerData(2), nullptr);
    EXPECT_EQ(tables.LayerData(2)->GetColumn(6)->Heading(), (std::vector<std::string>{"tres/tmax (**)"}));
    ASSERT_NE(tables.TZCurve(1), nullptr);
    EXPECT_EQ(tables.TZCurve(1)->Caption(), "t-z curve");
  }
}

}  // namespace
}  // namespace vorten::test
