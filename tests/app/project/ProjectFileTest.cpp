// The project file: number formats, reading the three generations, failures, writing,
// the example projects and saved-and-read-back projects.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "base/Errors.h"
#include "base/WordReader.h"
#include "engine/include/vorten/engine.h"
#include "tables/ProjectTables.h"
#include "tests/support/FifoWatch.h"
#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RowName.h"

namespace fs = std::filesystem;

namespace vorten::test {
namespace {

using namespace layer_data;

// ---------------------------------------------------------------------------------------
// Number formats and file kinds

struct Exponent23Case {
  // A value and its exact 23-character text.
  long double Value;
  const char* Text;
};

class Exponent23Test : public ::testing::TestWithParam<Exponent23Case> {};

// FormatExponent23 writes a fixed width of 23 characters. In order: a sign (a space for positive),
// one digit, a point, 14 decimals, E, the exponent's sign and a four-digit exponent, so
// 1+1+1+14+1+1+4 = 23. The rounding is applied before the exponent is chosen: 999.9999999999999
// becomes 1.00000000000000E+0003, not 9.99...E+0002.
TEST_P(Exponent23Test, IsTwentyThreeCharactersWide) {
  const std::string text = FormatExponent23(GetParam().Value);
  EXPECT_EQ(text, GetParam().Text);
  EXPECT_EQ(text.size(), 23u);
}

INSTANTIATE_TEST_SUITE_P(Formats, Exponent23Test,
                         ::testing::Values(Exponent23Case{240, " 2.40000000000000E+0002"},
                                           Exponent23Case{0, " 0.00000000000000E+0000"},
                                           Exponent23Case{-1.5L, "-1.50000000000000E+0000"},
                                           Exponent23Case{0.00001L, " 1.00000000000000E-0005"},
                                           Exponent23Case{1.0L / 3, " 3.33333333333333E-0001"},
                                           Exponent23Case{2.0L / 3, " 6.66666666666667E-0001"},
                                           Exponent23Case{999.9999999999999L, " 1.00000000000000E+0003"},
                                           Exponent23Case{123456789012345678.0L, " 1.23456789012346E+0017"},
                                           Exponent23Case{-2.5e-300L, "-2.50000000000000E-0300"},
                                           Exponent23Case{1e1000L, " 1.00000000000000E+1000"}));

// ProjectFileKind looks only at the last extension, ignoring its case. It gives 1 for .vt4d, 2 for
// .vt3d, 3 for .vtd and 0 for anything else. A bare "vt4d" with no stem is 0, and so is a deck
// name followed by ".bak".
TEST(ProjectFileKind, ByExtensionWhateverTheCase) {
  EXPECT_EQ(ProjectFileKind("/p/pile.vt4d"), 1);
  EXPECT_EQ(ProjectFileKind("PILE.VT4D"), 1);
  EXPECT_EQ(ProjectFileKind("a.b/pile.Vt3D"), 2);
  EXPECT_EQ(ProjectFileKind("pile.vtd"), 3);
  EXPECT_EQ(ProjectFileKind("pile.vt4o"), 0);
  EXPECT_EQ(ProjectFileKind("pile"), 0);
  EXPECT_EQ(ProjectFileKind("vt4d"), 0);
  EXPECT_EQ(ProjectFileKind("pile.vt4d.bak"), 0);
}

// ---------------------------------------------------------------------------------------
// Reading the three generations

void ExpectRow(const TGridTable& table, int row, const std::vector<long double>& values) {
  // An ASSERT failure here returns from this helper only; the calling test goes on. Only as many
  // columns are compared as values are given, each one exactly.
  ASSERT_LT(row, table.RowCount()) << table.Caption();
  for (std::size_t col = 0; col < values.size(); ++col)
    EXPECT_EQ(table.GetFloatValue(static_cast<int>(col), row), values[col])
        << table.Caption() << " " << table.IDPath() << " row " << row << " column " << col;
}

// A current-generation deck in S.I. units. It uses user t-z curves and a generated Q-w curve, and
// has one layer of each of the six soil types with two records each. The tip movements are used as
// loads, and settlement, t-z factors and Q-w factors are all switched on.
TEST_F(ProjectTest, ReadsTheCurrentGenerationWithEightAndNineValueLayerRecords) {
  const TProjectReadResult read = ReadFixture("current_generation.vt4d");
  ASSERT_TRUE(read.Ok()) << read.Message;
  const TProgramData& d = *read.Data;
  EXPECT_EQ(d.Title, "Current generation: user t-z curves, generated Q-w curve, all six soil types");
  EXPECT_EQ(d.FileName, DataFile("current_generation.vt4d"));
  EXPECT_EQ(d.NINC, 40);
  EXPECT_EQ(d.LSO, 1);
  // Unit code 2 is S.I., which is why every table is checked for kUnitsSI.
  EXPECT_EQ(d.fUnits, 2);
  EXPECT_EQ(d.METHODTZ, 2);
  EXPECT_EQ(d.METHODQW, 1);
  EXPECT_TRUE(d.UserTz);
  EXPECT_FALSE(d.UserQw);
  EXPECT_EQ(d.METHOD, 2);
  EXPECT_TRUE(d.CircPile);

  const TProjectTables& t = Tables();
  for (const TGridTable* table : t.Tables()) EXPECT_EQ(table->Units(), kUnitsSI) << table->Caption();
  ASSERT_EQ(t.TblTZDepth2->RowCount(), 2);
  ExpectRow(*t.TblTZDepth2, 1, {4.5L});
  ASSERT_EQ(t.TZCurve(0)->RowCount(), 3);
  ExpectRow(*t.TZCurve(0), 2, {20, 0.02L});
  ASSERT_EQ(t.TZCurve(1)->RowCount(), 2);
  ExpectRow(*t.TZCurve(1), 1, {30, 0.01L});

  // Soil type n sits in row n-1, and its bottom is at n.
  ASSERT_EQ(t.D2->RowCount(), 6);
  // Every hidden column of a layer reads as 0; the blow count of a clay and the e50 of a
  // sand are read over; a sand API layer's residual ratio comes from its placeholder.
  const std::vector<std::vector<long double>> layers = {{18, 40, 0.01L, 0, 0, 0, 0, 30, 900},
                                                        {18.5L, 45, 0.012L, 0, 0, 0, 0, 32, 950},
                                                        {19, 0, 0, 33, 15, 0, 0, 25, 3000},
                                                        {19, 0, 0, 34, 16, 0, 0, 26, 3100},
                                                        {18, 60, 0.007L, 0, 0, 0, 0, 35, 1000},
                                                        {18, 65, 0.007L, 0, 0, 0, 0, 36, 1000},
                                                        {19.5L, 0, 0, 35, 20, 0, 0, 40, 4000},
                                                        {19.5L, 0, 0, 36, 22, 0, 0, 41, 4100},
                                                        {17, 50, 0.02L, 0, 0, 0.05L, 0.85L, 40, 1200},
                                                        {17, 55, 0.02L, 0, 0, 0.06L, 0.8L, 42, 1300},
                                                        {20, 0, 0, 36, 25, 0.04L, 0, 60, 8000},
                                                        {20, 0, 0, 37, 26, 0.045L, 0, 62, 8200}};
  // Odd soil types use the clay layout and even ones the sand layout, including types 5 and 6.
  const char* captions[] = {"Clay Layer Data", "Sand Layer Data", "Clay Layer Data",
                            "Sand Layer Data", "Clay Layer Data", "Sand Layer Data"};
  for (int layer = 0; layer < 6; ++layer) {
    EXPECT_EQ(t.D2->GetIntValue(0, layer), layer + 1);
    EXPECT_EQ(t.D2->GetFloatValue(1, layer), layer + 1);
    const TGridTable* data = t.LayerData(layer);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Caption(), captions[layer]);
    EXPECT_EQ(data->ID(), layer + 1);
    ASSERT_EQ(data->RowCount(), 2);
    ExpectRow(*data, 0, layers[static_cast<std::size_t>(2 * layer)]);
    ExpectRow(*data, 1, layers[static_cast<std::size_t>(2 * layer + 1)]);
  }
  // The residual-ratio column of the type-5 layer carries its own heading, marked "(**)".
  EXPECT_EQ(t.LayerData(4)->GetColumn(kResidualRatio)->Heading()[0], "tres/tmax (**)");

  ASSERT_EQ(t.TblAE2->RowCount(), 2);
  ExpectRow(*t.TblAE2, 1, {6, 2000000});
  EXPECT_EQ(d.Tolerance, 1e-5L);
  EXPECT_EQ(d.PLength, 6);
  EXPECT_EQ(d.HeadCoord, 0);  // four values: no head coordinate
  EXPECT_EQ(d.OD, 0.5L);
  EXPECT_EQ(d.Tiparea, 0.2L);
  ASSERT_EQ(t.TblTipMove->RowCount(), 3);
  ExpectRow(*t.TblTipMove, 2, {0.02L});
  EXPECT_EQ(d.Nloadmethod, 1);
  EXPECT_EQ(d.Ntipmove, 1);
  EXPECT_EQ(d.Ntopload, 0);
  EXPECT_EQ(t.TblTopload->RowCount(), 1);  // grown to its minimum
  ASSERT_EQ(t.TblSettlement2->RowCount(), 2);
  ExpectRow(*t.TblSettlement2, 0, {0, 0.01L});
  EXPECT_EQ(d.downdrag, 1);
  EXPECT_EQ(d.ModTZ, 1);
  ASSERT_EQ(t.TblTZFactors2->RowCount(), 2);
  ExpectRow(*t.TblTZFactors2, 1, {6, 1.1L, 1.2L});
  EXPECT_EQ(d.ModQw, 1);
  EXPECT_EQ(d.QFactor, 1.1L);
  EXPECT_EQ(d.wFactor, 0.9L);
  EXPECT_EQ(t.TblQwcurve2->RowCount(), 2);  // not in the file: its minimum
  // Reading ends by clearing every table's changed flag, even though the reader filled the tables.
  for (const TGridTable* table : t.Tables()) EXPECT_FALSE(table->Changed()) << table->Caption();
}

// A previous-generation deck holds six values per layer record. The reader spreads them over the
// nine columns, with zeros in the columns a six-value record does not have. It loads by head loads
// (Nloadmethod 2), so Ntopload is set and Ntipmove is not.
TEST_F(ProjectTest, ReadsThePreviousGenerationWithSixValueLayerRecords) {
  const TProjectReadResult read = ReadFixture("previous_generation.vt3d");
  ASSERT_TRUE(read.Ok()) << read.Message;
  const TProgramData& d = *read.Data;
  EXPECT_EQ(d.METHOD, 2);
  EXPECT_TRUE(d.CircPile);
  EXPECT_FALSE(d.UserTz);
  EXPECT_FALSE(d.UserQw);
  ASSERT_EQ(Tables().D2->RowCount(), 2);
  ExpectRow(*Tables().LayerData(0), 1, {0.02L, 8, 0.008L, 0, 0, 0, 0, 6, 0});
  ExpectRow(*Tables().LayerData(1), 0, {0.03L, 0, 0, 32, 12, 0, 0, 8, 400});
  EXPECT_EQ(d.HeadCoord, 24);
  EXPECT_EQ(d.OD, 18);
  EXPECT_EQ(d.Nloadmethod, 2);
  EXPECT_EQ(d.Ntipmove, 0);
  EXPECT_EQ(d.Ntopload, 1);
  ExpectRow(*Tables().TblTopload, 1, {-20000});
  EXPECT_EQ(d.downdrag, 0);
  EXPECT_EQ(d.ModTZ, 1);
  ExpectRow(*Tables().TblTZFactors2, 1, {720, 1, 1.2L});
  EXPECT_EQ(d.ModQw, 0);
}

// Six-value layer records of every soil type: clays (1, 3, 5) carry the shear strength and
// e50, sands (2, 4, 6) the friction angle and the blow count; everything else is 0, also
// the residual ratio that a new clay or sand row starts with.
TEST_F(ProjectTest, ReadsOlderLayerRecordsOfEverySoilType) {
  // Builds a previous-generation deck by hand. It has a title, the line "20 0 1" and a method line
  // of 2. Then come six layer lines, "n n n-1 n", giving layer number, type, top and bottom. Each
  // of the twelve records carries base+1 to base+6.
  std::string deck = "Older layers\n20 0 1\n2\n6\n";
  for (int type = 1; type <= 6; ++type)
    deck += std::to_string(type) + " " + std::to_string(type) + " " + std::to_string(type - 1) + " " +
            std::to_string(type) + "\n";
  for (int type = 1; type <= 6; ++type)
    for (int location = 0; location < 2; ++location) {
      // For example, type 3 at location 1 has base 310, so its record reads 311 312 313 314 315
      // 316.
      const int base = 100 * type + 10 * location;
      for (int value = 1; value <= 6; ++value) deck += std::to_string(base + value) + (value < 6 ? " " : "\n");
    }
  // The tail holds two axial-stiffness points, a five-value pile record and five zero counts and
  // switches, so the deck ends where a valid deck does.
  deck += "2\n1E8 0\n1E8 600\n0.0001 600 0 18 254.47\n 0\n 0\n 0\n 0\n 0\n";
  const TProjectReadResult read = ReadText(Crlf(deck), kProjectFilePrevious);
  ASSERT_TRUE(read.Ok()) << read.Message;
  ASSERT_EQ(Tables().D2->RowCount(), 6);
  for (int type = 1; type <= 6; ++type) {
    const TGridTable& data = *Tables().LayerData(type - 1);
    EXPECT_EQ(Tables().D2->GetIntValue(0, type - 1), type);
    // For a clay, values 1, 2, 4, 5 and 6 land in columns 0, 1, 2, 7 and 8, and value 3 is
    // dropped. For a sand, values 1, 3, 4, 5 and 6 land in columns 0, 3, 4, 7 and 8, and value 2
    // is dropped. For example, type 2 at location 1 reads {211, 0, 0, 213, 214, 0, 0, 215, 216}.
    const bool clay = type % 2 == 1;
    for (int location = 0; location < 2; ++location) {
      const long double b = 100 * type + 10 * location;
      if (clay)
        ExpectRow(data, location, {b + 1, b + 2, b + 4, 0, 0, 0, 0, b + 5, b + 6});
      else
        ExpectRow(data, location, {b + 1, 0, 0, b + 3, b + 4, 0, 0, b + 5, b + 6});
    }
  }
}

// The oldest generation has user t-z and Q-w curves, so METHOD is 1. It has no circular pile and
// no modification factors, so ModTZ and ModQw stay 0.
TEST_F(ProjectTest, ReadsTheOldestGenerationWithoutModificationFactors) {
  const TProjectReadResult read = ReadFixture("oldest_generation.vtd");
  ASSERT_TRUE(read.Ok()) << read.Message;
  const TProgramData& d = *read.Data;
  EXPECT_EQ(d.METHOD, 1);
  EXPECT_FALSE(d.CircPile);
  EXPECT_TRUE(d.UserTz);
  EXPECT_TRUE(d.UserQw);
  ASSERT_EQ(Tables().TblTZDepth2->RowCount(), 2);
  ExpectRow(*Tables().TZCurve(1), 2, {8, 0.1L});
  ASSERT_EQ(Tables().TblQwcurve2->RowCount(), 3);  // after the axial stiffness in this generation
  ExpectRow(*Tables().TblQwcurve2, 1, {20000, 0.2L});
  ExpectRow(*Tables().TblAE2, 1, {480, 4.2e8L});
  EXPECT_EQ(d.Tiparea, 153.94L);
  EXPECT_EQ(d.Nloadmethod, 1);
  EXPECT_EQ(d.downdrag, 1);
  EXPECT_EQ(d.ModTZ, 0);
  EXPECT_EQ(d.ModQw, 0);
  EXPECT_EQ(Tables().D2->RowCount(), 1);  // not in the file: its minimum
}

// An older project saved again is a current-generation deck, exactly as written by hand.
class ConvertedFixtureTest : public ProjectTest,
                             public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// A deck of an older generation is read, then saved through Save to a new name. The bytes must
// match the hand-written current-generation deck stored for that fixture.
TEST_P(ConvertedFixtureTest, SavesAsTheCurrentGeneration) {
  TempDir dir;
  TProjectReadResult read = ReadFixture(GetParam().first);
  ASSERT_TRUE(read.Ok()) << read.Message;
  read.Data->FileName = dir / "converted.vt4d";
  read.Data->Save();
  EXPECT_EQ(ReadFile(dir / "converted.vt4d"), ReadFile(DataFile(GetParam().second)));
}

INSTANTIATE_TEST_SUITE_P(Generations, ConvertedFixtureTest,
                         ::testing::Values(std::make_pair("previous_generation.vt3d",
                                                          "previous_generation_converted.vt4d"),
                                           std::make_pair("oldest_generation.vtd", "oldest_generation_converted.vt4d")),
                         [](const auto& row) { return RowName(row.index, row.param.first); });

// ---------------------------------------------------------------------------------------
// Read failures

const std::string kBaseDeck =
    "Base deck\n"
    "20 0 1\n"
    "1 1 \n"
    "2\n"
    "1 1 0.0  2.40000000000000E+0002\n"
    "2 2  2.40000000000000E+0002  6.00000000000000E+0002\n"
    "0.0208 5 0.0  0.01 0 0.0  0.0  4.5 0\n"
    "0.0208 7 0.0  0.01 0 0.0  0.0  6 0\n"
    "0.0243 0.0  30 0 10 0.0  0.0  8 0\n"
    "0.0243 0.0  32 0 14 0.0  0.0  10 0\n"
    "2\n"
    "7.97E8 0\n"
    "7.97E8 480\n"
    "0.0001 480 0 18 254.47\n"
    " 0\n"
    " 0\n"
    " 0\n"
    " 0\n"
    " 0\n";

// Replaces only the first match. It throws when the text is missing, so a case whose edit did not
// apply fails instead of silently testing the base deck.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t pos = text.find(from);
  if (pos == std::string::npos) throw std::runtime_error("not in the deck: " + from);
  return text.replace(pos, from.size(), to);
}

// Keeps the deck up to and including the first occurrence of end, which makes the read run out
// just after it.
std::string UpTo(const std::string& text, const std::string& end) {
  return text.substr(0, text.find(end) + end.size());
}

// One malformed deck: a name for the test, a function that builds the text, the exact message
// expected, and checks on what the failed read kept.
struct FailureCase {
  const char* Name;
  std::function<std::string()> Deck;
  std::string Message;
  std::function<void(const TProgramData&, const TProjectTables&)> Kept;
};

const std::string kIncomplete = kIncompleteFileMessage;

// Counts the columns shown; the template test below uses it to tell the clay layout from the
// others.
int VisibleCount(const TGridTable& table) {
  int count = 0;
  for (int col = 0; col < table.ColCount(); ++col) count += table.GetColumn(col)->Visible() ? 1 : 0;
  return count;
}

const FailureCase kFailures[] = {
    {"ends in the soil layers", [] { return UpTo(kBaseDeck, "0.0208 5 0.0  0.01 0 0.0  0.0  4.5 0\n"); }, kIncomplete,
     [](const TProgramData& d, const TProjectTables& t) {
       // The deck stops after the first layer record. The layer lines and that first row were
       // read; the second row, the axial stiffness and the pile record keep their new-project
       // values.
       EXPECT_EQ(d.Title, "Base deck");
       EXPECT_EQ(d.NINC, 20);
       ASSERT_EQ(t.D2->RowCount(), 2);
       EXPECT_EQ(t.D2->GetIntValue(0, 1), 2);
       EXPECT_EQ(t.D2->GetFloatValue(1, 1), 600);
       EXPECT_EQ(t.LayerData(0)->GetFloatValue(kShearStrength, 0), 5);  // read
       EXPECT_EQ(t.LayerData(0)->GetFloatValue(kShearStrength, 1), 0);  // not read
       EXPECT_EQ(t.LayerData(1)->Caption(), "Sand Layer Data");
       EXPECT_EQ(t.TblAE2->RowCount(), 2);
       EXPECT_EQ(t.TblAE2->GetFloatValue(1, 1), 0);
       EXPECT_EQ(d.Tolerance, 0.00001L);  // new-project values
       EXPECT_EQ(d.PLength, 0);
     }},
    {"text where a real belongs", [] { return Replaced(kBaseDeck, "0.0208 5 0.0  0.01", "0.0208 5 0.0  x"); },
     "Error on Line 7 Item 4\rA floating point number was expected but not found.",
     [](const TProgramData&, const TProjectTables& t) {
       EXPECT_EQ(t.LayerData(0)->GetFloatValue(kShearStrength, 0), 5);
     }},
    {"fraction where a count belongs", [] { return Replaced(kBaseDeck, "1 1 \n2\n", "1 1 \n2.5\n"); },
     "Error on Line 4 Item 1\rAn integer was expected but not found.",
     [](const TProgramData& d, const TProjectTables& t) {
       // The method line "1 1" was read, giving METHOD 2 as for two generated curves. The count
       // 2.5 fails, so the layers table keeps its minimum of one row.
       EXPECT_EQ(d.METHOD, 2);
       EXPECT_EQ(t.D2->RowCount(), 1);
     }},
    {"more soil layers than the table holds", [] { return Replaced(kBaseDeck, "1 1 \n2\n", "1 1 \n31\n"); },
     kIncomplete, [](const TProgramData&, const TProjectTables& t) { EXPECT_EQ(t.D2->RowCount(), 1); }},
    {"a huge count of axial stiffness points",
     [] { return Replaced(kBaseDeck, "\n2\n7.97E8", "\n2000000000\n7.97E8"); }, kIncomplete,
     [](const TProgramData&, const TProjectTables& t) {
       // A count of two billion is refused before any table is grown. The stiffness table keeps
       // its two rows, and the two layers read before it remain.
       EXPECT_EQ(t.TblAE2->RowCount(), 2);
       EXPECT_EQ(t.D2->RowCount(), 2);
     }},
    {"more tip movements than the table holds", [] { return Replaced(kBaseDeck, "254.47\n 0\n", "254.47\n101\n"); },
     kIncomplete,
     [](const TProgramData& d, const TProjectTables& t) {
       // The pile record was read, so the tolerance is 0.0001. The count of 101 is refused, so
       // neither load switch is set and the tip-movement table keeps its minimum of 2 rows.
       EXPECT_EQ(d.Tolerance, 0.0001L);
       EXPECT_EQ(d.Ntipmove, 0);
       EXPECT_EQ(d.Nloadmethod, 0);
       EXPECT_EQ(t.TblTipMove->RowCount(), 2);
     }},
    {"more t-z curve points than a curve holds",
     [] { return Replaced(kBaseDeck, "1 1 \n2\n", "2 1 \n1\n1 0 101\n2\n"); }, kIncomplete,
     [](const TProgramData& d, const TProjectTables& t) {
       // The method line "2 1" sets the user t-z switch before the curve with 101 points is
       // refused, so the switch stays set while the curve keeps its minimum rows.
       EXPECT_TRUE(d.UserTz);
       EXPECT_EQ(t.TblTZDepth2->RowCount(), 2);  // one row read, grown to its minimum
       EXPECT_EQ(t.TZCurve(0)->RowCount(), 2);
     }},
    {"soil type 7", [] { return Replaced(kBaseDeck, "2 2  2.4", "2 7  2.4"); }, kIncomplete,
     [](const TProgramData&, const TProjectTables& t) {
       // The second layer line names type 7 and is refused. The first line, with its bottom of
       // 240, is kept. The second row keeps the default type 1, so its layer data is a clay table.
       ASSERT_EQ(t.D2->RowCount(), 2);
       EXPECT_EQ(t.D2->GetIntValue(0, 0), 1);
       EXPECT_EQ(t.D2->GetIntValue(0, 1), 1);
       EXPECT_EQ(t.D2->GetFloatValue(1, 0), 240);
       EXPECT_EQ(t.LayerData(1)->Caption(), "Clay Layer Data");
     }},
    {"soil type 0", [] { return Replaced(kBaseDeck, "1 1 0.0", "1 0 0.0"); }, kIncomplete,
     [](const TProgramData&, const TProjectTables& t) { EXPECT_EQ(t.D2->GetFloatValue(1, 0), 0); }},
    {"an empty file", [] { return std::string(); }, kIncomplete,
     [](const TProgramData& d, const TProjectTables&) {
       // An empty file keeps the new project's title of "" and its NINC of 50.
       EXPECT_EQ(d.Title, "");
       EXPECT_EQ(d.NINC, 50);
     }},
    {"ends before the Q-w factors", [] { return UpTo(kBaseDeck, "254.47\n 0\n 0\n 0\n 0\n"); }, kIncomplete,
     [](const TProgramData& d, const TProjectTables&) {
       // The deck stops before the Q-w switch. The t-z switch (0) and the pile's diameter (18)
       // were already read and are kept.
       EXPECT_EQ(d.ModTZ, 0);
       EXPECT_EQ(d.OD, 18);
     }},
};

class ReadFailureTest : public ProjectTest, public ::testing::WithParamInterface<int> {};

// Every failure runs the same end as a successful read. The tables are grown to their minimum rows
// and their changed flags are cleared, including the one set just before the read. The clear hook
// is the last call made.
TEST_P(ReadFailureTest, ReportsAndKeepsWhatWasRead) {
  const FailureCase& c = kFailures[GetParam()];
  std::vector<std::string> calls;
  TProgramDataHooks hooks;
  hooks.ClearDataChanged = [&] { calls.push_back("clear"); };
  Tables().TblAE2->SetChanged(true);
  const TProjectReadResult read =
      TProgramData::CreateFromText(Tables(), Crlf(c.Deck()), "broken.vt4d", kProjectFileCurrent, hooks);
  // A failed read still returns its data, holding everything read up to the error.
  ASSERT_NE(read.Data, nullptr);
  EXPECT_FALSE(read.Ok());
  EXPECT_EQ(read.Message, c.Message);
  EXPECT_EQ(read.Data->FileName, "broken.vt4d");
  c.Kept(*read.Data, Tables());
  // The common end runs after a failure too.
  for (const TGridTable* table : Tables().Tables()) {
    EXPECT_GE(table->RowCount(), table->MinRows()) << table->Caption();
    EXPECT_FALSE(table->Changed()) << table->Caption();
  }
  EXPECT_EQ(calls.back(), "clear");
}

// One test for each entry of kFailures, named from the entry's name by RowName.
INSTANTIATE_TEST_SUITE_P(Decks, ReadFailureTest, ::testing::Range(0, static_cast<int>(std::size(kFailures))),
                         [](const auto& row) {
                           return RowName(static_cast<std::size_t>(row.param), kFailures[row.param].Name);
                         });

// A missing file gives a "Cannot open file" message, together with a new project: the title "New
// Pile" and one layer row.
TEST_F(ProjectTest, AMissingFileIsReportedWithANewProject) {
  TempDir dir;
  const TProjectReadResult read = TProgramData::CreateFromFile(Tables(), dir / "none.vt4d", 1);
  ASSERT_NE(read.Data, nullptr);
  EXPECT_NE(read.Message.find("Cannot open file"), std::string::npos) << read.Message;
  EXPECT_EQ(read.Data->Title, "New Pile");
  EXPECT_EQ(Tables().D2->RowCount(), 1);
}

// ---------------------------------------------------------------------------------------
// The title line: at most the title's field width is kept

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// A first line of some megabytes keeps the beginning of the title, and the deck after it
// reads as it does under a short title.
TEST_F(ProjectTest, AHugeFirstLineKeepsTheTitlesWidthAndTheRestOfTheDeck) {
  TempDir dir;
  const std::string line = Repeated("0123456789 title ", 200'000);  // 3.4 MB
  const std::string kept = line.substr(0, kTitleLength);
  WriteFile(dir / "long.vt4d", Crlf(Replaced(kBaseDeck, "Base deck", line)));
  TProjectReadResult read = TProgramData::CreateFromFile(Tables(), dir / "long.vt4d", kProjectFileCurrent);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_TRUE(read.TitleCut);
  EXPECT_EQ(read.Data->Title, kept);
  const std::string deck = ProjectDeckText(*read.Data);
  read.Data.reset();

  const TProjectReadResult shortTitle = ReadText(Crlf(Replaced(kBaseDeck, "Base deck", kept)));
  ASSERT_TRUE(shortTitle.Ok()) << shortTitle.Message;
  EXPECT_FALSE(shortTitle.TitleCut);
  EXPECT_EQ(deck, ProjectDeckText(*shortTitle.Data));
  EXPECT_EQ(shortTitle.Data->NINC, 20);
  EXPECT_EQ(Tables().D2->RowCount(), 2);
}

// Characters are counted as the title window counts them, never bytes, and none is split.
TEST_F(ProjectTest, TheTitleIsCutAtEightyCharactersNotBytes) {
  struct Case {
    const char* name;
    std::string line;
    std::string title;
    bool cut;
  };
  const std::string a79(79, 'a');
  const std::vector<Case> cases = {
      {"exactly the width", std::string(80, 'a'), std::string(80, 'a'), false},
      {"one more", std::string(81, 'a'), std::string(80, 'a'), true},
      {"eighty two-byte characters", Repeated("\u00e9", 80), Repeated("\u00e9", 80), false},
      {"two-byte characters", Repeated("\u00e9", 100), Repeated("\u00e9", 80), true},
      {"three-byte characters at the edge", a79 + "\u20ac\u20ac", a79 + "\u20ac", true},
      {"a character beyond the BMP counts two", a79 + "\U0001F600b", a79, true},
      {"Windows-1252 is decoded before counting", std::string(100, '\xE9'), Repeated("\u00e9", 80), true},
  };
  // NINC must still read as 20 in every case, which shows that the cut leaves the next line where
  // it was.
  for (const Case& c : cases) {
    const TProjectReadResult read = ReadText(Crlf(Replaced(kBaseDeck, "Base deck", c.line)));
    ASSERT_TRUE(read.Ok()) << c.name << ": " << read.Message;
    EXPECT_EQ(read.Data->Title, c.title) << c.name;
    EXPECT_EQ(read.TitleCut, c.cut) << c.name;
    EXPECT_EQ(read.Data->NINC, 20) << c.name;
  }
}

// ---------------------------------------------------------------------------------------
// Switches and counts that the reader interprets

TEST_F(ProjectTest, SwitchesAboveOneCountAsOneAndBelowZeroAsZero) {
  std::string deck = Replaced(kBaseDeck, "254.47\n 0\n 0\n 0\n 0\n 0\n",
                              "254.47\n 0\n 0\n 0\n 2\n2\n0 0.9 1\n480 1 1.1\n 3\n1.2 0.8\n");
  TProjectReadResult read = ReadText(Crlf(deck));
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->ModTZ, 1);
  EXPECT_EQ(read.Data->ModQw, 1);
  ExpectRow(*Tables().TblTZFactors2, 1, {480, 1, 1.1L});
  EXPECT_EQ(read.Data->QFactor, 1.2L);
  EXPECT_EQ(read.Data->wFactor, 0.8L);
  read.Data.reset();

  // Switches of -1 and -2 are stored as 0, and no factors are read after them.
  deck = Replaced(kBaseDeck, "254.47\n 0\n 0\n 0\n 0\n 0\n", "254.47\n 0\n 0\n 0\n -1\n -2\n");
  read = ReadText(Crlf(deck));
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->ModTZ, 0);
  EXPECT_EQ(read.Data->ModQw, 0);
}

// Both load lists are present and both are read. Head loads win: Nloadmethod is 2, with Ntopload
// set and Ntipmove not, and the tip movements 0.1 and 0.2 stay in their table. The settlement
// count of -4 reads no rows and leaves downdrag at 0.
TEST_F(ProjectTest, HeadLoadsWinOverTipMovementsAndNegativeCountsGiveNoRows) {
  std::string deck = Replaced(kBaseDeck, "254.47\n 0\n 0\n 0\n", "254.47\n2\n0.1\n0.2\n1\n5000\n-4\n");
  TProjectReadResult read = ReadText(Crlf(deck));
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->Nloadmethod, 2);
  EXPECT_EQ(read.Data->Ntipmove, 0);
  EXPECT_EQ(read.Data->Ntopload, 1);
  EXPECT_EQ(read.Data->downdrag, 0);
  EXPECT_EQ(Tables().TblTipMove->RowCount(), 2);
  ExpectRow(*Tables().TblTipMove, 1, {0.2L});
  EXPECT_EQ(Tables().TblSettlement2->RowCount(), 2);  // no rows read, grown to its minimum
  EXPECT_EQ(Tables().TblSettlement2->GetFloatValue(0, 1), 0);
}

// A pile record with five values is tolerance, length, head coordinate, diameter and tip area.
// With four values the head coordinate is left out and read as 0. For example, "0.0001 480 18
// 254.47" gives an OD of 18 and a tip area of 254.47.
TEST_F(ProjectTest, AFiveValuePileRecordCarriesTheHeadCoordinate) {
  TProjectReadResult read = ReadText(Crlf(Replaced(kBaseDeck, "0.0001 480 0 18", "0.0001 480 36 18")));
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->HeadCoord, 36);
  EXPECT_EQ(read.Data->OD, 18);
  read.Data.reset();
  read = ReadText(Crlf(Replaced(kBaseDeck, "0.0001 480 0 18", "0.0001 480 18")));
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->HeadCoord, 0);
  EXPECT_EQ(read.Data->OD, 18);
  EXPECT_EQ(read.Data->Tiparea, 254.47L);
}

// ---------------------------------------------------------------------------------------
// Writing

TEST_F(ProjectTest, SaveWritesTheDeckAndAnEmptyCompanionFile) {
  TempDir dir;
  WriteFile(dir / "pile.gwi", "left over");
  std::vector<std::string> calls;
  TProgramDataHooks hooks;
  hooks.ClearDataChanged = [&] { calls.push_back("clear"); };
  TProgramData data(Tables(), hooks);
  // The constructor has already called the clear hook once, so the call made by Save is the only
  // one left after this.
  calls.clear();
  data.FileName = dir / "pile.vt4d";
  // Name1 and Date1 are not written to the deck, so they read back empty.
  data.Name1 = "designer";
  data.Date1 = "today";
  Tables().TblAE2->SetChanged(true);
  data.Save();
  EXPECT_EQ(data.GRLfilename, dir / "pile.gwi");
  EXPECT_EQ(ReadFile(dir / "pile.gwi"), "");
  EXPECT_EQ(calls, std::vector<std::string>{"clear"});
  EXPECT_FALSE(Tables().TblAE2->Changed());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);  // no temporary left

  // A new project as a deck: one clay layer of default values, two AE points of zeros.
  EXPECT_EQ(ReadFile(dir / "pile.vt4d"), Crlf("New Pile\n"
                                              "50 0 1\n"
                                              "1 1 \n"
                                              "1\n"
                                              "1 1 0.0  0.00000000000000E+0000\n"
                                              "0 0 0.0  0 0 0.0  0.0  0 0\n"
                                              "0 0 0.0  0 0 0.0  0.0  0 0\n"
                                              "2\n"
                                              "0 0\n"
                                              "0 0\n"
                                              "1E-5 0 0 0 0\n"
                                              " 0\n"
                                              " 0\n"
                                              " 0\n"
                                              " 0\n"
                                              " 0\n"));
  const TProjectReadResult read = TProgramData::CreateFromFile(Tables(), dir / "pile.vt4d", 1);
  ASSERT_TRUE(read.Ok()) << read.Message;
  EXPECT_EQ(read.Data->Name1, "");
  EXPECT_EQ(read.Data->Date1, "");
}

// ProjectDeckText is taken before the switches are updated, yet the deck follows UserTz, UserQw
// and Nloadmethod directly. The soil layers and the tip movement are left out. The head load
// -3000, the settlement rows and both factor blocks are written, each introduced by its switch.
TEST_F(ProjectTest, SavedDeckFollowsTheSwitches) {
  TProgramData data(Tables());
  data.UserTz = true;
  data.UserQw = true;
  data.Nloadmethod = 2;
  Tables().TblTipMove->SetFloatValue(0, 0, 0.5L);  // a list that is not in use
  Tables().TblTopload->SetFloatValue(0, 0, -3000);
  data.downdrag = 1;
  data.ModTZ = 1;
  data.ModQw = 1;
  data.QFactor = 0.75L;
  Tables().D2->SetRowCount(3);  // soil layers are not in use either
  const std::string deck = ProjectDeckText(data);
  data.UpdateLoadSwitches();  // as Save does before it writes the deck
  data.UpdateMethodCodes();
  EXPECT_EQ(data.METHOD, 1);
  EXPECT_EQ(data.Ntipmove, 0);
  EXPECT_EQ(data.Ntopload, 1);
  EXPECT_EQ(deck, Crlf("New Pile\n"
                       "50 0 1\n"
                       "2 2 \n"
                       "2\n"
                       "1 0 2\n0 0\n0 0\n"
                       "2 0 2\n0 0\n0 0\n"
                       "2\n0 0\n0 0\n"
                       "2\n0 0\n0 0\n"
                       "1E-5 0 0 0 0\n"
                       " 0\n"
                       "1\n-3000\n"
                       "2\n0 0\n0 0\n"
                       " 1\n2\n0 1 1\n0 1 1\n"
                       " 1\n0.75 1\n"));
}

// Each layer line repeats the bottom of the layer above as its top; the first top is "0.0". Values
// are written in the order the type lays them out. Types 1 and 5 write columns 0, 1 and then 2,
// while type 4 writes 0, 3, 2 and 4. Columns the type hides are written as "0.0".
TEST_F(ProjectTest, LayerRecordsRepeatTheBottomAboveAndPutEachTypesValuesInPlace) {
  TProgramData data(Tables());
  TGridTable& layers = *Tables().D2;
  layers.SetRowCount(3);
  const int types[] = {1, 4, 5};
  for (int row = 0; row < 3; ++row) {
    layers.SetIntValue(0, row, types[row]);
    layers.SetFloatValue(1, row, (row + 1) / 3.0L);
    TGridTable& t = *Tables().LayerData(row);
    for (int col = 0; col < kColumnCount; ++col) {
      t.SetFloatValue(col, 0, 10 * row + col + 0.5L);
      t.SetFloatValue(col, 1, -(10 * row + col + 0.25L));
    }
    t.SetRowCount(3);  // the writer puts every layer table back to its two rows
  }
  // Bottoms of 1/3, 2/3 and 1 come out in the 23-character exponent format, while the layer values
  // use the short format.
  const std::string deck = ProjectDeckText(data);
  const std::string expected =
      "3\n"
      "1 1 0.0  3.33333333333333E-0001\n"
      "2 4  3.33333333333333E-0001  6.66666666666667E-0001\n"
      "3 5  6.66666666666667E-0001  1.00000000000000E+0000\n"
      "0.5 1.5 0.0  2.5 4.5 0.0  0.0  7.5 8.5\n"
      "-0.25 -1.25 0.0  -2.25 -4.25 0.0  0.0  -7.25 -8.25\n"
      "10.5 0.0  13.5 12.5 14.5 0.0  0.0  17.5 18.5\n"
      "-10.25 0.0  -13.25 -12.25 -14.25 0.0  0.0  -17.25 -18.25\n"
      "20.5 21.5 0.0  22.5 24.5 25.5 26.5 27.5 28.5\n"
      "-20.25 -21.25 0.0  -22.25 -24.25 -25.25 -26.25 -27.25 -28.25\n"
      "2\n";
  EXPECT_NE(deck.find(Crlf(expected)), std::string::npos) << deck;
  for (int row = 0; row < 3; ++row) {
    // After writing, each layer table is back to its two rows and carries its row number as ID.
    EXPECT_EQ(Tables().LayerData(row)->RowCount(), 2);
    EXPECT_EQ(Tables().LayerData(row)->ID(), row + 1);
  }

  // Types 2, 3 and 6: the friction angle before e50, the shear strength, the z peak alone.
  const int others[] = {2, 3, 6};
  for (int row = 0; row < 3; ++row) {
    layers.SetIntValue(0, row, others[row]);
    for (int col = 0; col < kColumnCount; ++col) Tables().LayerData(row)->SetFloatValue(col, 0, col);
  }
  // Each column is set to its own index, so the line for type 6, "0 0.0  3 2 4 5 0.0  7 8", shows
  // column 5 (the z peak) written and column 6 hidden.
  const std::string other = ProjectDeckText(data);
  for (const char* line : {"0 0.0  3 2 4 0.0  0.0  7 8\n", "0 1 0.0  2 4 0.0  0.0  7 8\n", "0 0.0  3 2 4 5 0.0  7 8\n"})
    EXPECT_NE(other.find(Crlf(line)), std::string::npos) << line << other;
}

// Soil type 7 has no layer data, so Save throws EVortenError before the deck is replaced. The
// companion file was already made. The clear hook is not called, the stiffness table stays marked
// as changed, and no extra file remains.
TEST_F(ProjectTest, AFailedSaveKeepsThePreviousDeck) {
  TempDir dir;
  const std::string deckPath = dir / "pile.vt4d";
  WriteFile(deckPath, "previous deck");
  std::vector<std::string> calls;
  TProgramDataHooks hooks;
  hooks.ClearDataChanged = [&] { calls.push_back("clear"); };
  TProgramData data(Tables(), hooks);
  calls.clear();
  data.FileName = deckPath;
  Tables().D2->SetIntValue(0, 0, 7);  // a soil type without layer data
  Tables().TblAE2->SetChanged(true);
  try {
    data.Save();
    FAIL() << "saved a layer without its data";
  } catch (const EVortenError& e) {
    EXPECT_EQ(std::string(e.what()), "Soil layer 1 has no layer data: the soil type must be 1 to 6.");
  }
  EXPECT_EQ(ReadFile(deckPath), "previous deck");
  EXPECT_TRUE(fs::exists(dir / "pile.gwi"));  // the companion file is made all the same
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Tables().TblAE2->Changed());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// When the deck's path is a folder, Save throws EInOutError and leaves only the folder and the
// companion file. A path into a missing folder throws the same error.
TEST_F(ProjectTest, AWriteFailureLeavesNoTemporaryFile) {
  TempDir dir;
  fs::create_directory(dir / "pile.vt4d");  // a folder where the deck should go
  TProgramData data(Tables());
  data.FileName = dir / "pile.vt4d";
  EXPECT_THROW(data.Save(), EInOutError);
  EXPECT_TRUE(fs::is_directory(dir / "pile.vt4d"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pile.gwi", "pile.vt4d"}));

  data.FileName = dir / "no folder/pile.vt4d";
  EXPECT_THROW(data.Save(), EInOutError);
}

// Saving through a symbolic link rewrites the file it points to. The link stays a link, and the
// target's 0640 permissions are kept.
TEST_F(ProjectTest, SavingKeepsTheFilesPermissionsAndFollowsALink) {
  TempDir dir;
  const std::string target = dir / "target.vt4d";
  WriteFile(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  fs::create_symlink(target, dir / "link.vt4d");
  TProgramData data(Tables());
  data.FileName = dir / "link.vt4d";
  data.Save();
  EXPECT_TRUE(fs::is_symlink(dir / "link.vt4d"));
  EXPECT_EQ(ReadFile(target).substr(0, 10), "New Pile\r\n");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The companion file goes through the writer of the deck. A pipe that nobody reads gives
// the write error at once (never a wait), after the deck was written; the pipe stays.
TEST_F(ProjectTest, ACompanionPipeThatNobodyReadsFailsTheSaveAtOnce) {
  // The case is run once with the pipe named pile.gwi and once behind a link of that name.
  // FifoWatch is started before the save and finished after it, so Blocked tells whether the save
  // waited. The folder then holds the deck and the pipe, plus the link in the second case.
  for (const bool throughLink : {false, true}) {
    TempDir dir;
    const fs::path pipe = dir / (throughLink ? "pipe" : "pile.gwi");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    if (throughLink) fs::create_symlink(pipe, dir / "pile.gwi");
    TProgramData data(Tables());
    data.FileName = dir / "pile.vt4d";
    Tables().TblAE2->SetChanged(true);
    FifoWatch watch(pipe);
    try {
      data.Save();
      ADD_FAILURE() << "saved into a pipe that nobody reads (link: " << throughLink << ")";
    } catch (const EInOutError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Cannot write file \"", 0), 0u) << e.what();
    }
    watch.Done();
    EXPECT_FALSE(watch.Blocked()) << "the save waited for a reader of the pipe (link: " << throughLink << ")";
    EXPECT_EQ(ReadFile(dir / "pile.vt4d").substr(0, 10), "New Pile\r\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe))) << throughLink;
    EXPECT_EQ(fs::is_symlink(dir / "pile.gwi"), throughLink);
    EXPECT_TRUE(Tables().TblAE2->Changed()) << "a failed save leaves the project changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), throughLink ? 3 : 2);
  }
}

// A pipe that is read, and a device, are written into (nothing, the file being empty) and
// stay what they are; a link to a file replaces that file, so a second name of the old
// file keeps the old contents.
TEST_F(ProjectTest, ACompanionPipeOrDeviceIsWrittenIntoAndALinkedFileReplaced) {
  TempDir dir;
  TProgramData data(Tables());
  data.FileName = dir / "pile.vt4d";

  ASSERT_EQ(::mkfifo((dir / "pile.gwi").c_str(), 0600), 0);
  // The reader is opened non-blocking, so the open does not wait and the save finds a reader on
  // the pipe.
  const int reader = ::open((dir / "pile.gwi").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  data.Save();
  char byte = 0;
  // 0 bytes means the writer wrote nothing and closed the pipe.
  EXPECT_EQ(::read(reader, &byte, 1), 0);
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(dir / "pile.gwi"));

  fs::remove(dir / "pile.gwi");
  WriteFile(dir / "notes.txt", "kept elsewhere");
  // The hard link gives the old file a second name. It keeps "kept elsewhere" after the file
  // behind the symbolic link is replaced by an empty one.
  fs::create_hard_link(dir / "notes.txt", dir / "copy.txt");
  fs::create_symlink(dir / "notes.txt", dir / "pile.gwi");
  data.Save();
  EXPECT_TRUE(fs::is_symlink(dir / "pile.gwi"));
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "");
  EXPECT_EQ(ReadFile(dir / "copy.txt"), "kept elsewhere");

  fs::remove(dir / "pile.gwi");
  // A character device can be made only by root. The case is skipped when that is not possible.
  if (::geteuid() != 0 || ::mknod((dir / "pile.gwi").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "no device node can be made here (the device case needs root)";
  data.Save();
  EXPECT_TRUE(fs::is_character_file(dir / "pile.gwi"));
}

// Writing gives each layer table its row number; the template tables keep their
// identifiers, so new layers still get the right templates afterwards.
TEST_F(ProjectTest, SavingLeavesTheTemplatesInPlace) {
  // Writing ten layers of types 1 to 6 in turn, and five t-z depths, gives the layer tables their
  // row numbers. The template tables keep their own identifiers. A new eleventh layer then gets
  // the clay template, with 5 visible columns. Changing its type to 6 gives it the heading "Z peak
  // (*)".
  TProgramData data(Tables());
  Tables().D2->SetRowCount(10);
  for (int row = 0; row < 10; ++row) Tables().D2->SetIntValue(0, row, row % 6 + 1);
  data.UserTz = true;
  Tables().TblTZDepth2->SetRowCount(5);
  ProjectDeckText(data);
  const std::vector<std::pair<TGridTable*, int>> identifiers = {
      {Tables().tblDataClay2, 1},   {Tables().tblDataSand2, 2}, {Tables().TblTZDepth2, 3},
      {Tables().TblTZCurves2, 4},   {Tables().TblAE2, 8},       {Tables().tblDataClayAPI, 9},
      {Tables().tblDataSandAPI, 10}};
  for (const auto& [table, identifier] : identifiers) EXPECT_EQ(table->Identifier(), identifier) << table->Caption();
  Tables().D2->SetRowCount(11);
  EXPECT_EQ(VisibleCount(*Tables().LayerData(10)), 5);
  EXPECT_EQ(Tables().LayerData(10)->Caption(), "Clay Layer Data");
  Tables().D2->SetIntValue(0, 10, 6);
  EXPECT_EQ(Tables().LayerData(10)->GetColumn(kZPeak)->Heading()[0], "Z peak (*)");
  EXPECT_EQ(Tables().LayerData(3)->ID(), 4);
}

}  // namespace
}  // namespace vorten::test
