// The soil methods' table (soil_type.h) against what is derived from it: the drop-down of
// "Soil Layers", the layer-data table each method's layers get and the columns it shows,
// the layer records of the project file, the range message and the plots' layer lines.
// The test walks the rows and checks these facts against each other, so it holds for any
// row that is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "base/Errors.h"
#include "engine/include/vorten/soil_type.h"
#include "plots/PlotModel.h"
#include "tables/ProjectTables.h"
#include "tests/support/ProjectTestSupport.h"

namespace vorten::test {
namespace {

bool Shown(const TGridTable& table, layer_record::Property property) {
  return table.GetColumn(layer_data::kColumnOf[property])->Visible();
}

TEST_F(ProjectTest, EverySoilMethodGetsWhatItsRowSays) {
  // The drop-down items are the captions, in the order of the codes 1, 2, ...
  ASSERT_GT(kSoilTypeCount, 0);
  const auto* soilType = dynamic_cast<const TEnumColumn*>(Tables().D2->GetColumn(soil_layers::kSoilType));
  ASSERT_NE(soilType, nullptr);
  ASSERT_EQ(soilType->Names().size(), static_cast<std::size_t>(kSoilTypeCount));
  EXPECT_FALSE(isSoilType(0));
  EXPECT_FALSE(isSoilType(kSoilTypeCount + 1));
  EXPECT_FALSE(isClay(kSoilTypeCount + 1) || isSand(kSoilTypeCount + 1));

  // Which properties some clay method uses, and some sand method.
  bool clayUses[layer_record::kSlotCount] = {}, sandUses[layer_record::kSlotCount] = {};
  for (const SoilMethod& method : kSoilMethods)
    for (int p = 0; p < layer_record::kSlotCount; ++p)
      (method.clay ? clayUses : sandUses)[p] |= usesProperty(method.code, layer_record::Property(p));

  for (int code = 1; code <= kSoilTypeCount; ++code) {
    SCOPED_TRACE("soil type " + std::to_string(code));
    const SoilMethod& method = soilMethod(code);
    ASSERT_EQ(method.code, code);
    EXPECT_EQ(soilType->Names()[static_cast<std::size_t>(code - 1)], method.caption);
    EXPECT_EQ(SoilTypeNames()[static_cast<std::size_t>(code - 1)], method.caption);
    EXPECT_NE(isClay(code), isSand(code));
    EXPECT_EQ(isClay(code), method.clay);

    // A layer of the method gets a copy of its template, named after its kind, showing
    // every property the method uses and hiding the ones only the other kind uses.
    TProgramData data(Tables());  // a new project: one layer
    Tables().D2->SetIntValue(soil_layers::kSoilType, 0, code);
    TGridTable* layer = Tables().LayerData(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Caption(), method.clay ? "Clay Layer Data" : "Sand Layer Data");
    EXPECT_FALSE(layer->GetColumn(layer_data::kDummy)->Visible());
    for (int p = 0; p < layer_record::kSlotCount; ++p) {
      const auto property = layer_record::Property(p);
      SCOPED_TRACE(layer_record::kPropertyNames[p]);
      if (usesProperty(code, property)) {
        EXPECT_TRUE(Shown(*layer, property));
      }
      const bool otherKindOnly = method.clay ? sandUses[p] && !clayUses[p] : clayUses[p] && !sandUses[p];
      if (otherKindOnly) {
        EXPECT_FALSE(Shown(*layer, property));
      }
    }

    // What the table shows is saved and read back; what it hides comes back as 0.
    std::vector<bool> shown;
    for (int p = 0; p < layer_record::kSlotCount; ++p) {
      shown.push_back(Shown(*layer, layer_record::Property(p)));
      for (int row = 0; row < 2; ++row) layer->SetFloatValue(layer_data::kColumnOf[p], row, 10 * row + p + 1);
    }
    const std::string deck = ProjectDeckText(data);
    const TProjectReadResult read = ReadText(deck);
    ASSERT_TRUE(read.Ok()) << read.Message;
    ASSERT_EQ(Tables().D2->GetIntValue(soil_layers::kSoilType, 0), code);
    for (int p = 0; p < layer_record::kSlotCount; ++p)
      for (int row = 0; row < 2; ++row)
        EXPECT_EQ(Tables().LayerData(0)->GetFloatValue(layer_data::kColumnOf[p], row),
                  shown[static_cast<std::size_t>(p)] ? 10 * row + p + 1 : 0)
            << layer_record::kPropertyNames[p] << " row " << row;

    // The plots name the layer's kind and fill it accordingly.
    TGraphPlot plot;
    plot.SetLineCount(1);
    plot.SetCount(1);
    TPlotProjectData project;
    project.Layers = {{code, 120}};
    BuildSoilLayerLines(plot, project);
    ASSERT_EQ(plot.LayerLineCount(), 1);
    EXPECT_EQ(plot.LayerLines(0).LineName(), method.clay ? "LAYER 1 CLAY " : "LAYER 1 SAND ");
    EXPECT_EQ(plot.LayerLines(0).Points(0).x, method.clay ? kLayerFillClay : kLayerFillSand);
  }

  // A soil type past the last method is refused, with the range of the codes.
  const std::string range = "the soil type must be 1 to " + std::to_string(kSoilTypeCount) + ".";
  const TProgramData data(Tables());
  Tables().D2->SetIntValue(soil_layers::kSoilType, 0, kSoilTypeCount + 1);
  try {
    ProjectDeckText(data);
    ADD_FAILURE() << "a soil type past the last method was written";
  } catch (const EVortenError& e) {
    EXPECT_EQ(std::string(e.what()), "Soil layer 1 has no layer data: " + range);
  }
}

}  // namespace
}  // namespace vorten::test
