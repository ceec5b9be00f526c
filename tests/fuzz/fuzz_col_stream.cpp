// Fuzz target: a table's column definition (`Col` stream) read from arbitrary bytes, into
// a plain table and into a chart-bearing table. Checked besides the absence of crashes,
// leaks and exceptions other than the program's own:
// - a failed read reports one of the reading messages (all begin with "Error");
// - a definition that was read writes back to bytes that read again into an equal table
//   and write the very same bytes again;
// - rows can then be set, inserted, deleted, typed into and converted to other units, every
//   column keeps the table's row count, and every cell shows a display text; a column rule
//   that refuses (a top-depth column before a non-float column, an entry that cannot be
//   stored) leaves the rows as they were;
// - the chart contents and the copy text can be worked out for whatever was read.
// Template entries may name the table itself (its identifier is set to 0), so a table
// column may hold copies of the table that holds it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "tables/ChartModel.h"
#include "tables/Table.h"
#include "tables/TableImport.h"

namespace {

using namespace vorten;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckRows(const TGridTable& table) {
  for (int col = 0; col < table.ColCount(); ++col) {
    Check(table.GetColumn(col)->Count() == table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) table.GetStringValue(col, row);
    for (int line = 0; line < table.GetColumn(col)->GetDisplayHeadingCount(); ++line)
      table.GetColumn(col)->GetDisplayHeadings(line);
  }
}

// Row changes that may be refused by a column rule; the row count must then stay.
template <class F>
void RowChange(TGridTable& table, F&& change) {
  const int before = table.RowCount();
  try {
    change();
  } catch (const EVortenError&) {
    Check(table.RowCount() == before);
  }
  CheckRows(table);
}

// Typed entries into every cell; an entry the column refuses leaves the rows alone.
void EnterValues(TGridTable& table, unsigned choice) {
  static const char* const kEntries[] = {"2", "1", "2.5", "-3", "1e12", "abc", "0", "3"};
  for (int col = 0; col < table.ColCount(); ++col) {
    for (int row = 0; row < table.RowCount(); ++row) {
      const char* entry = kEntries[(choice + 3 * static_cast<unsigned>(col + row)) % 8];
      try {
        table.GetData(col, row)->SetValue(entry);
      } catch (const EVortenError&) {
      }
      Check(table.GetData(col, row)->Row() == row);
    }
  }
  CheckRows(table);
}

void Exercise(TGridTable& table, unsigned choice) {
  RowChange(table, [&] { table.SetRowCount(static_cast<int>(choice % 4)); });
  EnterValues(table, choice);
  RowChange(table, [&] { table.AddRowGroup(); });
  RowChange(table, [&] { table.InsertRowGroup(0); });
  EnterValues(table, choice >> 2);
  if (table.RowCount() > 1) RowChange(table, [&] { table.DeleteRowGroup(1); });
  table.SetUnits(kUnitsSI);
  table.SetUnits(kUnitsEnglish);
  CheckRows(table);
  CopyRowsToText(table);
  if (auto* chart = dynamic_cast<TGridTableChart*>(&table)) ComputeChart(*chart);
  table.SetRowCount(0);
  CheckRows(table);
}

template <class Table>
void ReadAndWrite(std::string_view bytes, unsigned choice) {
  Table table;
  table.SetIdentifier(0);
  try {
    table.ReadCol(bytes);
  } catch (const EVortenError& e) {
    Check(std::string_view(e.what()).starts_with("Error"));
    return;
  }
  std::string written;
  table.WriteCol(written);

  {
    // Gone again before the rows change: a position entry names whatever table stands at
    // its place in the register.
    Table again;
    again.ReadCol(written);  // must not fail
    Check(again.ColCount() == table.ColCount());
    std::string rewritten;
    again.WriteCol(rewritten);
    Check(rewritten == written);
  }

  Exercise(table, choice);
  std::string afterRows;
  table.WriteCol(afterRows);
  Check(afterRows == written);  // row changes leave the definition alone
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const unsigned choice = size > 0 ? data[size - 1] : 0;
  ReadAndWrite<TGridTable>(bytes, choice);
  ReadAndWrite<TGridTableChart>(bytes, choice);
  return 0;
}
