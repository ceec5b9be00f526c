// VORTEN table views: pasting a block of numbers at the grid cursor of a table window.
#include "tables/view/BlockPaste.h"

#include <vector>

#include "base/NumberFormat.h"
#include "tables/Table.h"
#include "tables/TableImport.h"

namespace vorten {

bool IsNumberBlock(std::string_view text) {
  std::vector<long double> numbers;
  int linesWithNumbers = 0;
  for (std::string_view line : SplitTextLines(text)) {
    const int count = ParseNumberLine(line, numbers);
    if (count >= 2) return true;
    if (count == 1 && ++linesWithNumbers >= 2) return true;
  }
  return false;
}

int PasteBlockAt(TGridTable& table, int row, int visibleColumn, std::string_view text) {
  const int columns = table.VisibleColCount();
  if (row < 0 || visibleColumn < 0 || visibleColumn >= columns) return 0;
  std::vector<long double> numbers;
  int filled = 0;
  for (std::string_view line : SplitTextLines(text)) {
    const int count = ParseNumberLine(line, numbers);
    if (count == 0) continue;
    const int target = row + filled;
    while (target >= table.RowCount()) {
      if (table.MaxRows() > 0 && table.RowCount() >= table.MaxRows()) return filled;
      const int before = table.RowCount();
      table.AddRowGroup();
      if (table.RowCount() <= before) return filled;
    }
    table.SetChanged(true);
    for (int k = 0; k < count && visibleColumn + k < columns; ++k)
      table.VisibleColumn(visibleColumn + k)
          ->SetStringValue(target, FormatGeneral(numbers[static_cast<std::size_t>(k)], kImportDigits));
    ++filled;
  }
  return filled;
}

}  // namespace vorten
