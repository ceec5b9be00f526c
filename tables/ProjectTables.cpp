// VORTEN tables: the catalogue of the project's tables.
#include "tables/ProjectTables.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vorten {

namespace {

// Top-left cell text shared by the four layer data templates, whose two fixed rows are a layer's
// top (1) and bottom (2).
constexpr const char* kLayerTopLeft = "Location, 1=Top, 2=Bottom";
// Comment text of the plain clay and sand templates; the API templates append their footnotes to
// it, each after a "\r" line break.
constexpr const char* kLayerComments =
    "Enter data for the top and the bottom of each layer. \r"
    "Linear interpretation will be used for any depth between the top and the bottom.";

// The five per-table values that Configure applies, written in the constructor as brace lists in
// field order: identifier, caption, minimum rows, maximum rows, top-left text.
struct TTableSettings {
  int Identifier;
  const char* Caption;
  int MinRows;
  int MaxRows;
  const char* TopLeft;
};

// Applies the settings, then gives every catalogue table a row group of one and no hardwired
// button. With a group of one, row group insertion and deletion and FitRows work one row at a
// time.
void Configure(TGridTable& table, const TTableSettings& settings) {
  table.SetIdentifier(settings.Identifier);
  table.SetCaption(settings.Caption);
  table.SetMinRows(settings.MinRows);
  table.SetMaxRows(settings.MaxRows);
  table.SetTopLeft(settings.TopLeft);
  table.SetRowGroup(1);
  table.SetHardwiredButton(false);
}

/// Chart of the X column against the Y column, with file reading and the clipboard.
void ShowChart(TGridTableChart& table, bool invertedYAxis) {
  table.GetDataFromFile = true;
  table.VisibleChart = true;
  // Column 1 is plotted on X against column 0 on Y. In "t-z curve", for example, the pile movement
  // z goes on the X axis and the load transfer t on the Y axis.
  table.XColumn = 1;
  table.YColumn = 0;
  table.InvertedYAxis = invertedYAxis;
}

// Appends a float column, so each call's column index is the column count before it. Units default
// to empty and the default value to 0; callers here ignore the returned pointer.
TFloatColumn* AddFloat(TGridTable& table, std::vector<std::string> heading, const char* units = "",
                       long double defaultValue = 0) {
  auto* column = table.AddColumn<TFloatColumn>();
  column->Heading() = std::move(heading);
  column->SetUnitsString(units);
  column->SetDefault(defaultValue);
  column->SetTopDepth(false);
  return column;
}

// Appends a table column whose rows open copies of the templates named by identifier. Inserting
// the column makes SyncTemplates size the list with placeholder entries that resolve to no table,
// so the list is cleared and rebuilt with one identifier entry per given template.
void AddTableColumn(TGridTable& table, std::vector<std::string> heading, const std::vector<int>& templateIdentifiers) {
  auto* column = table.AddColumn<TTableColumn>();
  column->Heading() = std::move(heading);
  TGridTableList& templates = column->Templates();
  templates.Clear();
  for (int identifier : templateIdentifiers) templates.AddByIdent(identifier);
}

/// The ten columns of a layer data template and the columns it shows.
void BuildLayerData(TGridTableChart& table, LayerDataTemplate kind) {
  // Only the two API templates mark Z peak with "(*)", the footnote their comment text explains.
  const bool api = kind == LayerDataTemplate::kClayApi || kind == LayerDataTemplate::kSandApi;

  // The ten columns are added in the order of the layer_data constants, kUnitWeight at 0 to kDummy
  // at 9, because UnusedLayerDataColumns and the layer_data positions name them by index.
  AddFloat(table, {"Effective Unit ", "Weight,"}, "F/L^3");
  AddFloat(table, {"Undrained Shear", "Strength,"}, "F/L^2");
  AddFloat(table, {"e50"});
  AddFloat(table, {"Friction ", "Angle (Deg.)"});
  if (kind == LayerDataTemplate::kClay)
    AddFloat(table, {"Friction ", "Angle (Deg.)"});
  else
    AddFloat(table, {"Blow Counts ", "(optional)"});
  AddFloat(table, {api ? "Z peak (*)" : "Z peak"}, "L");
  switch (kind) {
    case LayerDataTemplate::kClay:
      AddFloat(table, {"t res"}, "", 0.9L);
      break;
    case LayerDataTemplate::kSand:
      AddFloat(table, {"t residual"}, "", 0.9L);
      break;
    case LayerDataTemplate::kClayApi:
      // Default 0 here, where the other templates use 0.9: this template's comment text tells the
      // user that zero selects the default ratio of 0.9.
      AddFloat(table, {"tres/tmax (**)"}, "", 0);
      break;
    case LayerDataTemplate::kSandApi:
      AddFloat(table, {"t residual"}, "", 0.9L);
      break;
  }
  AddFloat(table, {"Ultimate Unit", "Side Friction,"}, "F/L^2");
  AddFloat(table, {"Ultimate Unit", "Tip Resistance,"}, "F/L^2");
  AddFloat(table, {"Dummy"});
  // Columns are hidden only after all ten exist, since GetColumn checks the index against the
  // column count.
  for (int column : UnusedLayerDataColumns(kind)) table.GetColumn(column)->SetVisible(false);

  switch (kind) {
    case LayerDataTemplate::kClay:
    case LayerDataTemplate::kSand:
      table.SetComments(kLayerComments);
      break;
    case LayerDataTemplate::kClayApi:
      table.SetComments(std::string(kLayerComments) +
                        "\r(*) Enter zero to use Default (Z peak = 0.01 D)"
                        "\r(**) Enter zero to use Default (tres/tmax = 0.9)");
      break;
    case LayerDataTemplate::kSandApi:
      table.SetComments(std::string(kLayerComments) + "\r(*) Enter zero to use Default (Z peak = 0.01 D)");
      break;
  }
}

}  // namespace

const std::vector<std::string>& SoilTypeNames() {
  // Built once, on first call, from the captions of kSoilMethods in table order; later calls
  // return the same vector. C++ makes the one-time initialization of a function-local static
  // thread-safe.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> captions;
    for (const SoilMethod& method : kSoilMethods) captions.emplace_back(method.caption);
    return captions;
  }();
  return names;
}

std::vector<int> UnusedLayerDataColumns(LayerDataTemplate layerData) {
  std::vector<int> unused;
  for (int property = 0; property < layer_record::kSlotCount; ++property) {
    bool used = false;
    for (const SoilMethod& method : kSoilMethods)
      used = used || (method.layerData == layerData && method.recordSlots[property] == layer_record::kValue);
    // Slots and columns differ in order: slot 2 is the friction angle (column 3) and slot 3 is e50
    // (column 2). Each unused slot is therefore turned into its column through kColumnOf.
    if (!used) unused.push_back(layer_data::kColumnOf[property]);
  }
  std::sort(unused.begin(), unused.end());
  // The dummy column is appended after sorting; at position 9 it is the highest column, so the
  // list stays ascending. Example: if a template's only unused slot were the blow count, the
  // result would be {4, 9}.
  unused.push_back(layer_data::kDummy);
  return unused;
}

// The tables, created in the order of their identifiers among the chart-bearing tables.
// Destroyed in reverse order: the tables holding sub-tables go first, the registers last.
struct TProjectTables::TOwned {
  TTableRegisters registers;
  std::unique_ptr<TGridTableChart> D2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> tblDataClay2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> tblDataSand2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblTZDepth2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblTZCurves2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblQwcurve2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblSettlement2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblTZFactors2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> TblAE2 = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> tblDataClayAPI = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTableChart> tblDataSandAPI = std::make_unique<TGridTableChart>(registers);
  std::unique_ptr<TGridTable> TblTipMove = std::make_unique<TGridTable>(registers);
  std::unique_ptr<TGridTable> TblTopload = std::make_unique<TGridTable>(registers);

  // Resets the two tables whose columns open sub-tables before the implicit member destruction
  // runs. That destruction then removes the remaining tables in reverse declaration order and the
  // registers, declared first, last, so every table still has its register while it leaves it.
  ~TOwned() {
    // Sub-tables first (they leave the register with their rows), then the rest.
    D2.reset();
    TblTZDepth2.reset();
  }
};

// Delegating lets TOwned and its tables exist before the const public pointers are initialized
// from it.
TProjectTables::TProjectTables() : TProjectTables(std::make_unique<TOwned>()) {}

// The public pointers are declared before fOwned and so are set from `owned` before it
// is moved into fOwned.
TProjectTables::TProjectTables(std::unique_ptr<TOwned> owned)
    : D2(owned->D2.get()),
      tblDataClay2(owned->tblDataClay2.get()),
      tblDataSand2(owned->tblDataSand2.get()),
      TblTZDepth2(owned->TblTZDepth2.get()),
      TblTZCurves2(owned->TblTZCurves2.get()),
      TblQwcurve2(owned->TblQwcurve2.get()),
      TblSettlement2(owned->TblSettlement2.get()),
      TblTZFactors2(owned->TblTZFactors2.get()),
      TblAE2(owned->TblAE2.get()),
      tblDataClayAPI(owned->tblDataClayAPI.get()),
      tblDataSandAPI(owned->tblDataSandAPI.get()),
      TblTipMove(owned->TblTipMove.get()),
      TblTopload(owned->TblTopload.get()),
      fOwned(std::move(owned)),
      fTables{
          D2,     tblDataClay2,   tblDataSand2,   TblTZDepth2, TblTZCurves2, TblQwcurve2, TblSettlement2, TblTZFactors2,
          TblAE2, tblDataClayAPI, tblDataSandAPI, TblTipMove,  TblTopload} {
  // Identifiers follow the header's numbering. "Soil Layers" allows 1 to 30 rows, and each layer
  // data template has exactly 2 rows, because its minimum and maximum are both 2.
  Configure(*D2, {0, "Soil Layers", 1, 30, ""});
  Configure(*tblDataClay2, {1, "Clay Layer Data", 2, 2, kLayerTopLeft});
  Configure(*tblDataSand2, {2, "Sand Layer Data", 2, 2, kLayerTopLeft});
  Configure(*TblTZDepth2, {3, "Depths for User-Defined t-z Curves", 2, 100, ""});
  Configure(*TblTZCurves2, {4, "t-z curve", 2, 100, ""});
  Configure(*TblQwcurve2, {5, "Tip Load vs. Tip Movement", 2, 50, ""});
  Configure(*TblSettlement2, {6, "Soil Settlement Profile", 2, 100, ""});
  Configure(*TblTZFactors2, {7, "Modification Factors on t-z Curves", 2, 50, ""});
  Configure(*TblAE2, {8, "Axial Stiffness (AE) of Pile Sections", 2, 50, ""});
  Configure(*tblDataClayAPI, {9, "Clay Layer Data", 2, 2, kLayerTopLeft});
  Configure(*tblDataSandAPI, {10, "Sand Layer Data", 2, 2, kLayerTopLeft});
  Configure(*TblTipMove, {179, "Tip Movements", 2, 100, ""});
  // Identifier 10 also belongs to tblDataSandAPI, but this is a plain table. The header places
  // plain and chart-bearing identifiers in separate registers, so SetIdentifier finds no other
  // table to swap with.
  Configure(*TblTopload, {10, "Pile-Head Loads", 1, 50, ""});

  // "Soil Layers": the soil type chooses the layer data template of its method. The items
  // are in place before the table column is added, so its template list has one entry per
  // item.
  auto* soilType = D2->AddColumn<TEnumColumn>();
  soilType->Heading() = {"Soil Type" + std::string(58, ' ')};
  soilType->SetNames(SoilTypeNames());
  AddFloat(*D2, {"Bottom of Layer"}, "L");
  // Indexed by the value of each method's LayerDataTemplate, so this array must list the templates
  // in the enumerators' order.
  TGridTableChart* const layerData[kLayerDataTemplateCount] = {tblDataClay2, tblDataSand2, tblDataClayAPI,
                                                               tblDataSandAPI};
  std::vector<int> templates;
  // One template identifier per method, in the order of kSoilMethods, which is also the order of
  // SoilTypeNames. Item n of the soil type therefore opens a copy of method n's template.
  for (const SoilMethod& method : kSoilMethods)
    templates.push_back(layerData[static_cast<int>(method.layerData)]->Identifier());
  // Each row's sub-table follows the item in column 0: ColumnCellChanged updates a row's layer
  // data when its soil type changes.
  AddTableColumn(*D2, {"Layer Data"}, templates);

  BuildLayerData(*tblDataClay2, LayerDataTemplate::kClay);
  BuildLayerData(*tblDataSand2, LayerDataTemplate::kSand);
  BuildLayerData(*tblDataClayAPI, LayerDataTemplate::kClayApi);
  BuildLayerData(*tblDataSandAPI, LayerDataTemplate::kSandApi);

  AddFloat(*TblTZDepth2, {"Depth below ground surface, "}, "L");
  // The first column is a float, so SyncTemplates keeps a single template entry, and every depth
  // row opens a copy of "t-z curve".
  AddTableColumn(*TblTZDepth2, {"t-z Data  (click each button for data entry)  "}, {TblTZCurves2->Identifier()});

  AddFloat(*TblTZCurves2, {"Load Transfer (t),"}, "F/L^2");
  AddFloat(*TblTZCurves2, {"Pile Movement (z),"}, "L");
  ShowChart(*TblTZCurves2, false);

  AddFloat(*TblQwcurve2, {"Total Tip Load (Q),"}, "F");
  AddFloat(*TblQwcurve2, {"Tip Movement (w),"}, "L");
  ShowChart(*TblQwcurve2, false);

  AddFloat(*TblSettlement2, {"Depth,"}, "L");
  AddFloat(*TblSettlement2, {"Settlement,"}, "L");
  // Here the Y axis holds the depth (column 0) and is inverted.
  ShowChart(*TblSettlement2, true);

  AddFloat(*TblTZFactors2, {"Depth"}, "L");
  // Both multipliers default to 1.
  AddFloat(*TblTZFactors2, {"t-Multiplier"}, "", 1);
  AddFloat(*TblTZFactors2, {"z-Multiplier"}, "", 1);
  ShowChart(*TblTZFactors2, true);

  AddFloat(*TblAE2, {"Depth (from pile top)"}, "L");
  AddFloat(*TblAE2, {"Axial Stiffness  AE,"}, "F");
  ShowChart(*TblAE2, true);

  AddFloat(*TblTipMove, {"Tip Movement, "}, "L");
  TblTipMove->SetComments("Values should be entered in increasing\rorder of magnitude\r");

  AddFloat(*TblTopload, {"Axial Load at Pile Head"}, "F");
  TblTopload->SetComments("Enter a positive number for Compression Load \rEnter a negative number for Uplift Load \r");
}

TProjectTables::~TProjectTables() = default;

TTableRegisters& TProjectTables::Registers() const noexcept { return fOwned->registers; }

namespace {
// Returns the sub-table object in a table column's cell. It gives nullptr when the column or row
// does not exist or the cell's object is not a TGridTable; the row is checked against that
// column's own row count.
TGridTable* SubTable(const TGridTable& table, int column, int row) {
  if (!table.CellExists(column, row)) return nullptr;
  return dynamic_cast<TGridTable*>(table.GetColumn(column)->GetObjValue(row));
}
}  // namespace

TGridTable* TProjectTables::LayerData(int row) const { return SubTable(*D2, soil_layers::kLayerData, row); }

// Column 1 of "Depths for User-Defined t-z Curves" is its t-z data table column.
TGridTable* TProjectTables::TZCurve(int row) const { return SubTable(*TblTZDepth2, 1, row); }

}  // namespace vorten
