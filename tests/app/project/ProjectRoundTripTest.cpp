// Projects saved and read back: the example projects byte for byte and through the
// engine, and generated projects that use every switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "base/NumberFormat.h"
#include "engine/include/vorten/engine.h"
#include "tables/ProjectTables.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RowName.h"

namespace fs = std::filesystem;

namespace vorten::test {
namespace {

// Collects the .vt4d file names in the examples folder and sorts them, because directory order is
// unspecified and the sort keeps the parameter order and the test names the same on every run.
std::vector<std::string> ExampleDecks() {
  std::vector<std::string> decks;
  for (const auto& entry : fs::directory_iterator(fs::path(VORTEN_SOURCE_DIR) / "examples"))
    if (entry.path().extension() == ".vt4d") decks.push_back(entry.path().filename().string());
  std::sort(decks.begin(), decks.end());
  return decks;
}

// Adds a deck file name as the parameter to the ProjectTest fixture, which supplies Tables(),
// TempDir and ReadFile.
class ExampleDeckTest : public ProjectTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExampleDeckTest, OpensSavesBackUnchangedAndRuns) {
  const fs::path original = fs::path(VORTEN_SOURCE_DIR) / "examples" / GetParam();
  // A failed read stops this case and prints the reader's message, since the later steps need
  // read.Data.
  TProjectReadResult read = TProgramData::CreateFromFile(Tables(), original.string(), kProjectFileCurrent);
  ASSERT_TRUE(read.Ok()) << read.Message;
  TempDir dir;
  const std::string saved = dir / GetParam();
  // Pointing FileName into the temporary folder makes Save write a copy rather than overwrite the
  // example; comparing the two files then requires the writer to reproduce every byte.
  read.Data->FileName = saved;
  read.Data->Save();
  EXPECT_EQ(ReadFile(saved), ReadFile(original));

  // The copy just saved, not the example, goes to the engine, so a run that succeeds also confirms
  // that the written deck is one the engine accepts; every output path lies in the temporary
  // folder.
  engine::RunControl control;
  control.version = "2021.4.2";
  control.deckPath = saved;
  control.reportPath = dir / "run.vt4o";
  control.plotPath = dir / "run.vt4p";
  control.notesPath = dir / "run.vt4r";
  EXPECT_EQ(engine::runAnalysis(control), 0);
  EXPECT_FALSE(ReadFile(dir / "run.vt4p").empty());
}

// Names each case from its index and deck name through RowName.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleDeckTest, ::testing::ValuesIn(ExampleDecks()),
                         [](const auto& row) { return RowName(row.index, row.param); });

// Catches an examples folder that is missing or nearly empty, which the parameterised suite alone
// would not report, since it would simply have fewer or no cases.
TEST(ExampleDecks, AreThere) { EXPECT_GE(ExampleDecks().size(), 6u); }

// ---------------------------------------------------------------------------------------
// Generated projects

/// Random projects with values as a user types them (at most eight significant digits).
class TProjectGenerator {
public:
  // Seeding the generator makes each seed give the same project on every run, so a failing seed
  // can be reproduced.
  explicit TProjectGenerator(unsigned seed) : fRandom(seed) {}

  // Both bounds are inclusive.
  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(fRandom); }
  // Each of the 100 draws is equally likely, so Chance(30) is true for draws 1 to 30.
  bool Chance(int percent) { return Int(1, 100) <= percent; }

  // Builds the number as typed text and parses it, so the value is exactly what the parser gives
  // for that text; the leading digit is 1 to 9, so every digit counts as significant. Example:
  // three digits drawn as 4, 0, 7 with exponent -2 give "407E-2", which is 4.07. One draw in ten
  // returns 0.
  long double Value(bool allowNegative = true) {
    if (Chance(10)) return 0;
    std::string text = allowNegative && Chance(30) ? "-" : "";
    const int digits = Int(1, 8);
    text += std::to_string(Int(1, 9));
    for (int i = 1; i < digits; ++i) text += std::to_string(Int(0, 9));
    text += "E" + std::to_string(Int(-9, 9));
    long double value = 0;
    // EXPECT rather than ASSERT because the function returns a value; a parse failure is recorded,
    // and whatever value then holds is returned.
    EXPECT_TRUE(TryParseFloat(text, value)) << text;
    return value;
  }

  // Titles are 0 to 80 characters long and drawn from a set that includes quotes, commas and other
  // punctuation, so the writer's handling of such text is tested; one in five also ends in
  // non-ASCII UTF-8.
  std::string Title() {
    static const std::string characters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-+=()/&'\"#";
    std::string title;
    const int length = Int(0, 80);
    for (int i = 0; i < length; ++i)
      title += characters[static_cast<std::size_t>(Int(0, static_cast<int>(characters.size()) - 1))];
    if (Chance(20)) title += "\xC3\xA9t\xC3\xA9";  // UTF-8 text
    return title;
  }

  /// Rows for a table: mostly a few, now and then the most it holds.
  int Rows(const TGridTable& table) {
    // Example: with MinRows 2 and MaxRows 4, this usually gives 2 to 4 rows, and in 5 of 100 draws
    // it gives 4.
    return Chance(5) ? table.MaxRows() : Int(table.MinRows(), std::min(table.MaxRows(), table.MinRows() + 5));
  }

  // Only visible Float columns get random values; integer and hidden columns keep whatever the
  // table holds after SetRowCount.
  void FillVisible(TGridTable& table, int rows) {
    table.SetRowCount(rows);
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < table.ColCount(); ++col) {
        const TColumn* column = table.GetColumn(col);
        if (column->Visible() && column->Kind() == TColumnKind::Float) table.SetFloatValue(col, row, Value());
      }
  }

  // Each switch is drawn over its full range, so across the seeds the decks carry different sets
  // of tables.
  void Fill(TProgramData& d) {
    TProjectTables& t = d.Tables();
    d.SetUnits(Int(1, 2));
    d.Title = Title();
    // Name1 is set only so the test can show that the reader leaves it empty.
    d.Name1 = "not saved";
    d.NINC = Int(1, 200);
    d.LSO = Int(0, 1);
    d.PLength = Value(false);
    d.HeadCoord = Value();
    d.OD = Value(false);
    d.Tiparea = Value(false);
    d.Tolerance = Value(false);
    d.QFactor = Value();
    d.wFactor = Value();
    d.UserTz = Chance(50);
    d.UserQw = Chance(50);
    d.Nloadmethod = Int(0, 2);
    d.downdrag = Int(0, 1);
    d.ModTZ = Int(0, 1);
    d.ModQw = Int(0, 1);

    FillVisible(*t.TblTZDepth2, Rows(*t.TblTZDepth2));
    // Each depth row has its own curve table, so the curves are filled only after the depth
    // table's row count is fixed.
    for (int row = 0; row < t.TblTZDepth2->RowCount(); ++row) FillVisible(*t.TZCurve(row), Rows(*t.TZCurve(row)));
    FillVisible(*t.D2, Rows(*t.D2));
    for (int row = 0; row < t.D2->RowCount(); ++row) {
      // Each layer gets a soil type and two rows of values, the two locations that the
      // hidden-value check loops over.
      t.D2->SetIntValue(soil_layers::kSoilType, row, Int(1, kSoilTypeCount));
      FillVisible(*t.LayerData(row), 2);
    }
    // The casts give the initializer list a single element type, TGridTable*.
    for (TGridTable* table :
         {static_cast<TGridTable*>(t.TblQwcurve2), static_cast<TGridTable*>(t.TblAE2), t.TblTipMove, t.TblTopload,
          static_cast<TGridTable*>(t.TblSettlement2), static_cast<TGridTable*>(t.TblTZFactors2)})
      FillVisible(*table, Rows(*table));
  }

private:
  std::mt19937 fRandom;
};

/// The values of a project that a deck carries, as text for a readable comparison.
struct TSnapshot {
  // Entries take the form "name = value".
  std::vector<std::string> Fields;
  std::vector<std::string> Cells;  ///< "<table> <row> <column> = <value>"
  // Defaulted equality compares both vectors, element by element.
  bool operator==(const TSnapshot&) const = default;
};

// Writes a header line with the row count and units, then one line per cell. Table-kind columns
// are skipped, and hidden columns are skipped when visibleOnly is set. Floats use 21 significant
// digits, so any change in a long double value shows up.
void Snapshot(const TGridTable& table, const std::string& name, bool visibleOnly, std::vector<std::string>& cells) {
  cells.push_back(name + " rows = " + std::to_string(table.RowCount()) + " units " + std::to_string(table.Units()));
  for (int row = 0; row < table.RowCount(); ++row)
    for (int col = 0; col < table.ColCount(); ++col) {
      const TColumn* column = table.GetColumn(col);
      if (column->Kind() == TColumnKind::Table || (visibleOnly && !column->Visible())) continue;
      const std::string value = column->Kind() == TColumnKind::Float ? FormatGeneral(table.GetFloatValue(col, row), 21)
                                                                     : std::to_string(table.GetIntValue(col, row));
      cells.push_back(name + " " + std::to_string(row) + " " + std::to_string(col) + " = " + value);
    }
}

/// Everything the deck holds: the lists in use and the fields (the unused lists are
/// left out; a reader gives them their minimum rows).
TSnapshot Take(TProgramData& d) {
  TSnapshot s;
  // Both the saved and the read project pass through these two updates before the fields are read,
  // so both snapshots record the values as they stand after them.
  d.UpdateLoadSwitches();
  d.UpdateMethodCodes();
  const TProjectTables& t = d.Tables();
  auto field = [&](const char* name, const std::string& value) {
    s.Fields.push_back(std::string(name) + " = " + value);
  };
  auto real = [](long double v) { return FormatGeneral(v, 21); };
  field("fUnits", std::to_string(d.fUnits));
  field("Title", d.Title);
  field("NINC", std::to_string(d.NINC));
  field("LSO", std::to_string(d.LSO));
  field("PLength", real(d.PLength));
  field("HeadCoord", real(d.HeadCoord));
  field("OD", real(d.OD));
  field("Tiparea", real(d.Tiparea));
  field("Tolerance", real(d.Tolerance));
  field("UserTz", std::to_string(d.UserTz));
  field("UserQw", std::to_string(d.UserQw));
  field("METHODTZ", std::to_string(d.METHODTZ));
  field("METHODQW", std::to_string(d.METHODQW));
  field("METHOD", std::to_string(d.METHOD));
  field("Nloadmethod", std::to_string(d.Nloadmethod));
  field("Ntipmove", std::to_string(d.Ntipmove));
  field("Ntopload", std::to_string(d.Ntopload));
  field("downdrag", std::to_string(d.downdrag));
  field("ModTZ", std::to_string(d.ModTZ));
  field("ModQw", std::to_string(d.ModQw));
  // The factors count only when ModQw is 1; otherwise the test expects the reader to set both to
  // 1.
  if (d.ModQw == 1) {
    field("QFactor", real(d.QFactor));
    field("wFactor", real(d.wFactor));
  }
  if (d.UserTz) {
    Snapshot(*t.TblTZDepth2, "TblTZDepth2", false, s.Cells);
    for (int row = 0; row < t.TblTZDepth2->RowCount(); ++row)
      Snapshot(*t.TZCurve(row), "t-z curve " + std::to_string(row), false, s.Cells);
  }
  if (d.UserQw) Snapshot(*t.TblQwcurve2, "TblQwcurve2", false, s.Cells);
  // Layers are compared on visible columns only, because the reader sets hidden ones itself;
  // caption and ID are recorded for each layer.
  if (d.METHOD == 2) {
    Snapshot(*t.D2, "D2", false, s.Cells);
    for (int row = 0; row < t.D2->RowCount(); ++row) {
      const TGridTable& data = *t.LayerData(row);
      s.Cells.push_back("layer " + std::to_string(row) + " " + data.Caption() + " " + std::to_string(data.ID()));
      Snapshot(data, "layer " + std::to_string(row), true, s.Cells);
    }
  }
  // TblAE2 is compared in every case, whatever the switches.
  Snapshot(*t.TblAE2, "TblAE2", false, s.Cells);
  if (d.Nloadmethod == 1) Snapshot(*t.TblTipMove, "TblTipMove", false, s.Cells);
  if (d.Nloadmethod == 2) Snapshot(*t.TblTopload, "TblTopload", false, s.Cells);
  if (d.downdrag == 1) Snapshot(*t.TblSettlement2, "TblSettlement2", false, s.Cells);
  if (d.ModTZ == 1) Snapshot(*t.TblTZFactors2, "TblTZFactors2", false, s.Cells);
  return s;
}

class GeneratedProjectTest : public ProjectTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(GeneratedProjectTest, SavedAndReadBackHoldsTheSameValues) {
  TempDir dir;
  std::string deck;
  TSnapshot before;
  {
    TProgramData data(Tables());
    TProjectGenerator(GetParam()).Fill(data);
    data.FileName = dir / "generated.vt4d";
    data.Save();
    // The snapshot is taken after Save, so both snapshots follow a save.
    before = Take(data);
    deck = ReadFile(data.FileName);
  }
  TProjectReadResult read = TProgramData::CreateFromFile(Tables(), dir / "generated.vt4d", kProjectFileCurrent);
  ASSERT_TRUE(read.Ok()) << read.Message << "\n" << deck;
  TProgramData& data = *read.Data;
  EXPECT_EQ(data.Name1, "");
  const TSnapshot after = Take(data);
  EXPECT_EQ(after.Fields, before.Fields) << deck;
  EXPECT_EQ(after.Cells, before.Cells) << deck;
  if (data.ModQw == 0) {
    EXPECT_EQ(data.QFactor, 1.0L);
    EXPECT_EQ(data.wFactor, 1.0L);
  }
  // The hidden layer values are the reader's: 0 for every value the soil type does not use.
  if (data.METHOD == 2) {
    // Reads through Tables(), the same fixture tables that CreateFromFile was given.
    for (int row = 0; row < Tables().D2->RowCount(); ++row)
      for (int location = 0; location < 2; ++location)
        for (int col = 0; col < layer_data::kColumnCount; ++col) {
          if (Tables().LayerData(row)->GetColumn(col)->Visible()) continue;
          EXPECT_EQ(Tables().LayerData(row)->GetFloatValue(col, location), 0) << row << " " << col;
        }
  }
  // The tables the deck does not carry hold their minimum rows.
  const TProjectTables& t = Tables();
  // Each table is paired with whether this deck carries it; the last five are never carried.
  const std::vector<std::pair<const TGridTable*, bool>> inDeck = {{t.D2, data.METHOD == 2},
                                                                  {t.TblTZDepth2, data.UserTz},
                                                                  {t.TblQwcurve2, data.UserQw},
                                                                  {t.TblTipMove, data.Nloadmethod == 1},
                                                                  {t.TblTopload, data.Nloadmethod == 2},
                                                                  {t.TblSettlement2, data.downdrag == 1},
                                                                  {t.TblTZFactors2, data.ModTZ == 1},
                                                                  {t.tblDataClay2, false},
                                                                  {t.tblDataSand2, false},
                                                                  {t.TblTZCurves2, false},
                                                                  {t.tblDataClayAPI, false},
                                                                  {t.tblDataSandAPI, false}};
  for (const auto& [table, carried] : inDeck) {
    if (carried) continue;
    EXPECT_EQ(table->RowCount(), table->MinRows()) << table->Caption();
  }
  // Saving again gives the same deck.
  data.FileName = dir / "again.vt4d";
  data.Save();
  EXPECT_EQ(ReadFile(dir / "again.vt4d"), deck);
}

// Range excludes its end, so this runs seeds 1 through 40.
INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedProjectTest, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace vorten::test
