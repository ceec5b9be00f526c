// Fuzz target: reading arbitrary bytes as a project file. The first byte chooses the kind
// (".vt4d", ".vt3d" or ".vtd"); the rest is the file. Checked besides the absence of
// crashes, leaks and exceptions other than the reader's own:
// - the reader always yields a project, and every table of the catalogue holds between
//   its minimum and its maximum rows; every layer has its two-row data table;
// - a project read whole saves without an error, its deck reads back whole, and saving
//   that again gives the same deck.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "tables/ProjectTables.h"

namespace {

using namespace vorten;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckTables(const TProjectTables& tables) {
  for (const TGridTable* table : tables.Tables())
    Check(table->RowCount() >= table->MinRows() && table->RowCount() <= table->MaxRows());
  for (int row = 0; row < tables.D2->RowCount(); ++row) {
    const std::int32_t type = tables.D2->GetIntValue(soil_layers::kSoilType, row);
    Check(type >= 1 && type <= kSoilTypeCount);
    Check(tables.LayerData(row) != nullptr && tables.LayerData(row)->RowCount() == 2);
  }
  for (int row = 0; row < tables.TblTZDepth2->RowCount(); ++row)
    Check(tables.TZCurve(row) != nullptr && tables.TZCurve(row)->RowCount() <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 3 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  TProjectTables tables;
  TProjectReadResult read = TProgramData::CreateFromText(tables, text, "FUZZ.vt4d", kind);
  Check(read.Data != nullptr);
  CheckTables(tables);
  if (!read.Ok()) return 0;

  const std::string deck = ProjectDeckText(*read.Data);
  const std::string title = read.Data->Title;
  read.Data.reset();
  TProjectReadResult again = TProgramData::CreateFromText(tables, deck, "FUZZ.vt4d", kProjectFileCurrent);
  Check(again.Ok());
  CheckTables(tables);
  // A title that begins with a byte-order mark loses it, as any file's first line does.
  if (!title.starts_with("\xEF\xBB\xBF")) Check(ProjectDeckText(*again.Data) == deck);
  return 0;
}
