// VORTEN tables: the catalogue of the project's tables.
//
// TProjectTables creates and owns the thirteen tables that hold a project's lists and
// curves: eleven chart-bearing tables and two plain tables, with their identifiers,
// captions, row limits, columns, headings, units, defaults, chart settings, comments and
// hidden columns. Two of them hold a table column whose rows open sub-tables copied from
// template tables of the catalogue:
//
//   D2 "Soil Layers"            soil type, layer bottom, layer data (the template of each
//                               soil method's row in soil_type.h: tblDataClay2,
//                               tblDataSand2, tblDataClayAPI or tblDataSandAPI)
//   TblTZDepth2                 depth, t-z curve (template TblTZCurves2)
//
// The desktop program's main window holds one catalogue for its whole run; the project
// data model and the project file reach the tables through its members.
//
// Each catalogue owns its table registers (Registers()): its tables and their sub-tables
// are listed there only, so the fixed identifiers it gives its tables (0 to 10 among the
// chart-bearing tables, 179 and 10 among the plain ones) and the templates found by them
// stay its own while other catalogues live in the same process. Catalogues on different
// threads share nothing; one catalogue is used by one thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/include/vorten/soil_type.h"
#include "tables/Table.h"

namespace vorten {

/// Column positions of "Soil Layers" (D2).
namespace soil_layers {
inline constexpr int kSoilType = 0;   ///< enumerated: soil type code 1 to kSoilTypeCount
inline constexpr int kBottom = 1;     ///< float "L": depth of the layer bottom
inline constexpr int kLayerData = 2;  ///< table: the layer's two-row data table
}  // namespace soil_layers

/// Column positions of the layer data tables (tblDataClay2, tblDataSand2, tblDataClayAPI,
/// tblDataSandAPI and the layers' copies of them). Row 0 is the layer top, row 1 its bottom.
namespace layer_data {
inline constexpr int kUnitWeight = 0;     ///< effective unit weight, "F/L^3"
inline constexpr int kShearStrength = 1;  ///< undrained shear strength, "F/L^2"
inline constexpr int kE50 = 2;            ///< e50
inline constexpr int kFrictionAngle = 3;  ///< friction angle, degrees
inline constexpr int kBlowCount = 4;      ///< blow count (optional)
inline constexpr int kZPeak = 5;          ///< movement at peak side friction, "L"
inline constexpr int kResidualRatio = 6;  ///< residual to peak side friction
inline constexpr int kUnitSide = 7;       ///< ultimate unit side friction, "F/L^2"
inline constexpr int kUnitTip = 8;        ///< ultimate unit tip resistance, "F/L^2"
inline constexpr int kDummy = 9;          ///< never shown
inline constexpr int kColumnCount = 10;

/// The column that holds each property of the deck's layer record (layer_record.h).
inline constexpr int kColumnOf[layer_record::kSlotCount] = {
    kUnitWeight, kShearStrength, kFrictionAngle, kE50, kBlowCount, kZPeak, kResidualRatio, kUnitSide, kUnitTip};
}  // namespace layer_data

/// Item texts of the soil types in "Soil Layers": the methods' captions (soil_type.h), in
/// the order of their codes.
const std::vector<std::string>& SoilTypeNames();

/// The columns of a layer-data template that no method of that template uses: hidden in
/// the template and in the layers' copies of it (the dummy column is hidden as well).
std::vector<int> UnusedLayerDataColumns(LayerDataTemplate layerData);

class TProjectTables {
public:
  TProjectTables();
  ~TProjectTables();
  TProjectTables(const TProjectTables&) = delete;
  TProjectTables& operator=(const TProjectTables&) = delete;

  // Chart-bearing tables (identifier in the chart register)
  TGridTableChart* const D2;              ///< 0 "Soil Layers"
  TGridTableChart* const tblDataClay2;    ///< 1 "Clay Layer Data" (template)
  TGridTableChart* const tblDataSand2;    ///< 2 "Sand Layer Data" (template)
  TGridTableChart* const TblTZDepth2;     ///< 3 "Depths for User-Defined t-z Curves"
  TGridTableChart* const TblTZCurves2;    ///< 4 "t-z curve" (template)
  TGridTableChart* const TblQwcurve2;     ///< 5 "Tip Load vs. Tip Movement"
  TGridTableChart* const TblSettlement2;  ///< 6 "Soil Settlement Profile"
  TGridTableChart* const TblTZFactors2;   ///< 7 "Modification Factors on t-z Curves"
  TGridTableChart* const TblAE2;          ///< 8 "Axial Stiffness (AE) of Pile Sections"
  TGridTableChart* const tblDataClayAPI;  ///< 9 "Clay Layer Data" (template, API)
  TGridTableChart* const tblDataSandAPI;  ///< 10 "Sand Layer Data" (template, API)
  // Plain tables (identifier in the plain register)
  TGridTable* const TblTipMove;  ///< 179 "Tip Movements"
  TGridTable* const TblTopload;  ///< 10 "Pile-Head Loads"

  /// Every grid table and chart-bearing grid table of the catalogue, in the order above.
  const std::vector<TGridTable*>& Tables() const noexcept { return fTables; }

  /// The registers of the catalogue's tables and their sub-tables.
  TTableRegisters& Registers() const noexcept;

  /// Data table of layer row (0-based) of "Soil Layers", nullptr when the row holds none.
  TGridTable* LayerData(int row) const;
  /// t-z curve table of row (0-based) of "Depths for User-Defined t-z Curves".
  TGridTable* TZCurve(int row) const;

private:
  struct TOwned;
  explicit TProjectTables(std::unique_ptr<TOwned> owned);
  std::unique_ptr<TOwned> fOwned;
  std::vector<TGridTable*> fTables;
};

}  // namespace vorten
