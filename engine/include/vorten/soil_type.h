// VORTEN engine header: the soil methods of the input deck's layers, shared by the engine, the tables,
// the project file, the plots and the views.
//
// Each layer names, by its soil type code, the method by which the t-z and Q-w curves of
// the layer are generated. kSoilMethods holds one row per method, in the order of the
// codes (1, 2, ...): everything the program knows of a method apart from its curves
// (engine/src/curves.cpp) is in its row, and everything else is derived from the rows:
//
//   code        the deck's soil type; the rows are numbered 1 to kSoilTypeCount
//   reportName  the report's 24-character name in its layer list
//   caption     the item of the soil type in the drop-down of "Soil Layers"
//   clay        a clay method (else a sand): the layer lines of the plots and the hatching
//               and label of the elevation view
//   recordSlots what each value of the layer's property records holds (layer_record.h):
//               the project writes and reads the records by them, and a property is one
//               the method uses when its slot is kValue
//   layerData   the layer-data template that a layer of the method copies its table from;
//               a column of a template is shown when a method of that template uses it
//
// Adding a method is one row here plus its curves (see CONTRIBUTING.md).
#pragma once

#include "engine/include/vorten/layer_record.h"

namespace vorten {

/// The codes of the methods, for the curve code that treats each method on its own.
enum SoilType : int {
  kDrivenPileInClay = 1,
  kDrivenPileInSand = 2,
  kDrilledShaftInClay = 3,
  kDrilledShaftInSand = 4,
  kDrivenPileInClayApi = 5,
  kDrivenPileInSandApi = 6,
};

/// The layer-data templates of the project's tables (tables/ProjectTables.h): the clay and
/// sand tables, and the clay and sand tables with the z peak and residual-ratio columns.
enum class LayerDataTemplate : unsigned char { kClay, kSand, kClayApi, kSandApi };
inline constexpr int kLayerDataTemplateCount = 4;

/// One soil method (see the banner).
struct SoilMethod {
  int code;
  const char* reportName;
  const char* caption;
  bool clay;
  layer_record::Slot recordSlots[layer_record::kSlotCount];
  LayerDataTemplate layerData;
};

namespace soil_method_rows {
using namespace layer_record;  // the slot kinds, for the rows below

inline constexpr SoilMethod kRows[] = {
    {kDrivenPileInClay,
     "  Driven Pile in Clay   ",
     "Driven Pile in Clay (Coyle & Reese)",
     true,
     {kValue, kValue, kPlaceholder, kValue, kSkipped, kPlaceholder, kPlaceholder, kValue, kValue},
     LayerDataTemplate::kClay},
    {kDrivenPileInSand,
     "  Driven Pile in Sand   ",
     "Driven Pile in Sand (Mosher)",
     false,
     {kValue, kPlaceholder, kValue, kSkipped, kValue, kPlaceholder, kPlaceholder, kValue, kValue},
     LayerDataTemplate::kSand},
    {kDrilledShaftInClay,
     " Drilled Shaft in Clay  ",
     "Drilled Shaft in Clay (Reese & O'Neill)",
     true,
     {kValue, kValue, kPlaceholder, kValue, kSkipped, kPlaceholder, kPlaceholder, kValue, kValue},
     LayerDataTemplate::kClay},
    {kDrilledShaftInSand,
     " Drilled Shaft in Sand  ",
     "Drilled Shaft in Sand (Reese & O'Neill)",
     false,
     {kValue, kPlaceholder, kValue, kSkipped, kValue, kPlaceholder, kPlaceholder, kValue, kValue},
     LayerDataTemplate::kSand},
    {kDrivenPileInClayApi,
     "Driven Pile in Clay, API",
     "Driven Pile in Clay (API)",
     true,
     {kValue, kValue, kPlaceholder, kValue, kSkipped, kValue, kValue, kValue, kValue},
     LayerDataTemplate::kClayApi},
    {kDrivenPileInSandApi,
     "Driven Pile in Sand, API",
     "Driven Pile in Sand (API)",
     false,
     {kValue, kPlaceholder, kValue, kSkipped, kValue, kValue, kKeptPlaceholder, kValue, kValue},
     LayerDataTemplate::kSandApi},
};

}  // namespace soil_method_rows

/// The methods, in the order of their codes.
inline constexpr const auto& kSoilMethods = soil_method_rows::kRows;

/// The number of methods; the codes run from 1 to it.
inline constexpr int kSoilTypeCount = static_cast<int>(sizeof kSoilMethods / sizeof kSoilMethods[0]);

/// Width of the report's field for a method's name.
inline constexpr int kSoilReportNameWidth = 24;

namespace soil_method_rows {
constexpr int length(const char* text) {
  int n = 0;
  while (text[n] != '\0') ++n;
  return n;
}
constexpr bool wellFormed() {
  for (int i = 0; i < kSoilTypeCount; ++i) {
    const SoilMethod& m = kRows[i];
    if (m.code != i + 1 || length(m.reportName) != kSoilReportNameWidth || length(m.caption) == 0 ||
        static_cast<int>(m.layerData) >= kLayerDataTemplateCount)
      return false;
  }
  return true;
}
static_assert(wellFormed(), "the methods are numbered 1, 2, ... and each report name fills its field");
}  // namespace soil_method_rows

constexpr bool isSoilType(int type) { return type >= 1 && type <= kSoilTypeCount; }

/// The row of a method; type must be a soil type (isSoilType).
constexpr const SoilMethod& soilMethod(int type) { return kSoilMethods[type - 1]; }

constexpr bool isClay(int type) { return isSoilType(type) && soilMethod(type).clay; }
constexpr bool isSand(int type) { return isSoilType(type) && !soilMethod(type).clay; }

/// The method's layers use the property: its records carry the property's value.
constexpr bool usesProperty(int type, layer_record::Property property) {
  return isSoilType(type) && soilMethod(type).recordSlots[property] == layer_record::kValue;
}

/// The API methods: their layers give the movement at peak side friction (z peak), so the
/// report lists the z peak and tres/tmax profiles when a layer follows one of them.
constexpr bool isApi(int type) { return usesProperty(type, layer_record::kZPeak); }

}  // namespace vorten
