// Tests of the definition stream: the value encoding, the `Col` layout written and read
// byte for byte, the older forms still read, and damaged streams.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "tables/ColStream.h"
#include "tables/Table.h"
#include "tests/support/ErrorMessage.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// Bytes from hex pairs and quoted text: Hex(R"(06 03 "abc")").
std::string Hex(std::string_view layout) {
  // Turns a readable layout into bytes. Each pair of hex digits becomes one byte, quoted text is
  // copied as it stands, and anything else, such as spaces and line breaks, is skipped. Hex digits
  // must come in pairs, and quoted text runs to the next quote, so it cannot itself contain one.
  std::string out;
  for (std::size_t i = 0; i < layout.size();) {
    const char c = layout[i];
    if (c == '"') {
      const std::size_t end = layout.find('"', i + 1);
      out.append(layout.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::stoi(std::string(layout.substr(i, 2)), nullptr, 16));
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}

// Renders bytes as upper-case hex pairs separated by single spaces, for example "\x06\x03" becomes
// "06 03". Tests compare these strings so that a mismatch prints readable bytes.
std::string HexOf(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Value encoding

struct WriteCase {
  const char* name;
  // Gets the writer to emit the bytes of one case. Each case calls the writer methods it needs,
  // and `bytes` holds the exact output expected.
  std::function<void(TStreamWriter&)> write;
  std::string bytes;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class StreamWriteTest : public testing::TestWithParam<WriteCase> {};

TEST_P(StreamWriteTest, WritesTheExpectedBytes) {
  std::string out;
  // The writer appends to `out`, which starts empty here, so the whole output is what the case
  // wrote.
  TStreamWriter writer(out);
  GetParam().write(writer);
  EXPECT_EQ(HexOf(out), HexOf(GetParam().bytes));
}

// The integer cases sit on each side of a change in width: 127 and 128, -128 and -129, 32767 and
// 32768. Text that fits the code page is written short, while other characters go wide and an
// astral one takes two units. Empty text uses the same form as wide text, a byte that is not UTF-8
// is written as it stands, and 256 characters need the longer length form.
INSTANTIATE_TEST_SUITE_P(
    Values, StreamWriteTest,
    testing::Values(
        WriteCase{"int 0", [](auto& w) { w.WriteInteger(0); }, Hex("02 00")},
        WriteCase{"int -128", [](auto& w) { w.WriteInteger(-128); }, Hex("02 80")},
        WriteCase{"int 127", [](auto& w) { w.WriteInteger(127); }, Hex("02 7F")},
        WriteCase{"int 128", [](auto& w) { w.WriteInteger(128); }, Hex("03 80 00")},
        WriteCase{"int -129", [](auto& w) { w.WriteInteger(-129); }, Hex("03 7F FF")},
        WriteCase{"int 32767", [](auto& w) { w.WriteInteger(32767); }, Hex("03 FF 7F")},
        WriteCase{"int 32768", [](auto& w) { w.WriteInteger(32768); }, Hex("04 00 80 00 00")},
        WriteCase{"int min", [](auto& w) { w.WriteInteger(INT32_MIN); }, Hex("04 00 00 00 80")},
        WriteCase{"extended 1", [](auto& w) { w.WriteFloat(1.0L); }, Hex("05 00 00 00 00 00 00 00 80 FF 3F")},
        WriteCase{"extended -2", [](auto& w) { w.WriteFloat(-2.0L); }, Hex("05 00 00 00 00 00 00 00 80 00 C0")},
        WriteCase{"booleans",
                  [](auto& w) {
                    w.WriteBoolean(false);
                    w.WriteBoolean(true);
                  },
                  Hex("08 09")},
        WriteCase{"list",
                  [](auto& w) {
                    w.WriteListBegin();
                    w.WriteListEnd();
                  },
                  Hex("01 00")},
        WriteCase{"empty text", [](auto& w) { w.WriteString(""); }, Hex("12 00 00 00 00")},
        WriteCase{"ascii", [](auto& w) { w.WriteString("abc"); }, Hex(R"(06 03 "abc")")},
        WriteCase{"latin", [](auto& w) { w.WriteString("\xC3\xA9"); }, Hex("06 01 E9")},
        WriteCase{"euro", [](auto& w) { w.WriteString("\xE2\x82\xAC"); }, Hex("06 01 80")},
        WriteCase{"greek", [](auto& w) { w.WriteString("\xCE\xA9"); }, Hex("12 01 00 00 00 A9 03")},
        WriteCase{"astral", [](auto& w) { w.WriteString("\xF0\x9F\x98\x80"); }, Hex("12 02 00 00 00 3D D8 00 DE")},
        WriteCase{"not utf8", [](auto& w) { w.WriteString("\xFF"); }, Hex("06 01 FF")},
        WriteCase{"long", [](auto& w) { w.WriteString(std::string(256, 'x')); },
                  Hex("0C 00 01 00 00") + std::string(256, 'x')}),
    [](const auto& row) { return RowName(row.index, row.param.name); });

TEST(StreamReadTest, ReadsEveryIntegerKind) {
  // One integer of each width in a row. The reader must consume exactly each value's bytes, so the
  // last value still reads as 5 and the stream ends there.
  const std::string bytes = Hex("02 80 03 00 80 04 FF FF FF 7F 02 05");
  TStreamReader r(bytes);
  EXPECT_EQ(r.ReadInteger(), -128);
  EXPECT_EQ(r.ReadInteger(), -32768);
  EXPECT_EQ(r.ReadInteger(), INT32_MAX);
  EXPECT_EQ(r.ReadInteger(), 5);
  EXPECT_TRUE(r.AtEnd());
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StreamReadTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(StreamReadTextTest, ReadsEveryStringKindAsUtf8) {
  TStreamReader r(GetParam().bytes);
  EXPECT_EQ(r.ReadString(), GetParam().text);
  EXPECT_TRUE(r.AtEnd());
}

// Every string form is returned as UTF-8. Code-page bytes are converted, an unpaired surrogate
// becomes the replacement character U+FFFD, and a byte that is not valid UTF-8 in the UTF-8 form
// is read as a code-page character.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamReadTextTest,
                         testing::Values(TextCase{"short", Hex(R"(06 02 "ab")"), "ab"},
                                         TextCase{"short 1252", Hex("06 02 E9 80"), "\xC3\xA9\xE2\x82\xAC"},
                                         TextCase{"long", Hex(R"(0C 02 00 00 00 "ab")"), "ab"},
                                         TextCase{"wide", Hex("12 02 00 00 00 41 00 A9 03"), "A\xCE\xA9"},
                                         TextCase{"wide pair", Hex("12 02 00 00 00 3D D8 00 DE"), "\xF0\x9F\x98\x80"},
                                         TextCase{"wide unpaired", Hex("12 02 00 00 00 00 D8 41 00"),
                                                  "\xEF\xBF\xBD"
                                                  "A"},
                                         TextCase{"wide empty", Hex("12 00 00 00 00"), ""},
                                         TextCase{"utf8", Hex("14 02 00 00 00 C3 A9"), "\xC3\xA9"},
                                         TextCase{"utf8 invalid", Hex("14 01 00 00 00 E9"), "\xC3\xA9"}),
                         [](const auto& row) { return RowName(row.index, row.param.name); });

struct BadCase {
  const char* name;
  std::string bytes;
  // Selects which reader method the switch below calls.
  int kind;  // 0 integer, 1 string, 2 extended, 3 boolean, 4 list begin
  const char* message;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class StreamReadBadTest : public testing::TestWithParam<BadCase> {};

TEST_P(StreamReadBadTest, FailsWithoutReadingPastTheEnd) {
  const BadCase& c = GetParam();
  TStreamReader r(c.bytes);
  // Truncated or oversized data must fail with "Stream read error", and a value of the wrong kind
  // or an unusable one with "Invalid property value".
  const std::string message = MessageOf([&] {
    switch (c.kind) {
      case 0:
        r.ReadInteger();
        break;
      case 1:
        r.ReadString();
        break;
      case 2:
        r.ReadFloat();
        break;
      case 3:
        r.ReadBoolean();
        break;
      default:
        r.ReadListBegin();
        break;
    }
  });
  EXPECT_EQ(message, c.message);
}

// Declared lengths far beyond the remaining bytes, and a wide text with an odd byte count, count
// as read errors. Infinity, NaN, unnormal and pseudo-denormal extended values are rejected as
// invalid values.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamReadBadTest,
    testing::Values(BadCase{"empty", "", 0, "Stream read error"},
                    BadCase{"int cut", Hex("04 01 02"), 0, "Stream read error"},
                    BadCase{"int of string", Hex("06 00"), 0, "Invalid property value"},
                    BadCase{"short text cut", Hex(R"(06 05 "ab")"), 1, "Stream read error"},
                    BadCase{"long text huge", Hex("0C FF FF FF FF 41"), 1, "Stream read error"},
                    BadCase{"wide text huge", Hex("12 FF FF FF FF 41 00"), 1, "Stream read error"},
                    BadCase{"wide text odd", Hex("12 01 00 00 00 41"), 1, "Stream read error"},
                    BadCase{"text of int", Hex("02 00"), 1, "Invalid property value"},
                    BadCase{"extended cut", Hex("05 00 00 00"), 2, "Stream read error"},
                    BadCase{"infinity", Hex("05 00 00 00 00 00 00 00 80 FF 7F"), 2, "Invalid property value"},
                    BadCase{"nan", Hex("05 00 00 00 00 00 00 00 C0 FF FF"), 2, "Invalid property value"},
                    BadCase{"unnormal", Hex("05 00 00 00 00 00 00 00 40 FF 3F"), 2, "Invalid property value"},
                    BadCase{"pseudo-denormal", Hex("05 00 00 00 00 00 00 00 80 00 00"), 2, "Invalid property value"},
                    BadCase{"extended of int", Hex("02 01"), 2, "Invalid property value"},
                    BadCase{"boolean of int", Hex("02 01"), 3, "Invalid property value"},
                    BadCase{"list of end", Hex("00"), 4, "Invalid property value"}),
    [](const auto& row) { return RowName(row.index, row.param.name); });

TEST(StreamReadTest, ZeroAndDenormalExtendedValuesAreNumbers) {
  // A negative zero and the smallest denormal must both read as numbers, and the sign of the zero
  // must be kept.
  const std::string bytes = Hex("05 00 00 00 00 00 00 00 00 00 80 05 01 00 00 00 00 00 00 00 00 00");
  TStreamReader r(bytes);
  const long double zero = r.ReadFloat();
  EXPECT_EQ(zero, 0);
  EXPECT_TRUE(std::signbit(zero));
  const long double tiny = r.ReadFloat();
  EXPECT_EQ(tiny, std::numeric_limits<long double>::denorm_min());
}

// ---------------------------------------------------------------------------------------
// The Col layout

// Columns of every kind: enumerated, float, table, integer (hidden, same group), string.
const std::string kColumnsLayout = Hex(R"(
  02 05
  02 00  01 06 09 "Soil Type" 00 09 08  01 06 04 "Clay" 06 04 "Sand" 00
  02 02  01 06 0F "Bottom of Layer" 00 09 08
         08 06 0C "FLOATCOLUMN2" 06 01 "L" 05 00 00 00 00 00 00 00 C0 FF 3F
  02 03  01 06 0A "Layer Data" 00 09 08  06 0B "FLEXCOLUMN2" 01 02 01 02 FF 00
  02 01  01 00 08 09  02 03 03 38 FF 04 A0 86 01 00
  02 04  01 12 00 00 00 00 00 09 08  12 00 00 00 00 05 00 00 00 00 00 00 00 80 FF 3F
)");
// A chart table writes these settings after its columns. They differ from the defaults only in
// VisibleChart and XColumn 1.
const std::string kChartSettings = Hex("09 08 02 01 02 00 02 00 02 00");

// Builds the five columns that kColumnsLayout holds, in the same order, so writing them must
// reproduce those bytes exactly.
void BuildColumns(TGridTable& table) {
  auto* e = table.AddColumn<TEnumColumn>();
  e->Heading() = {"Soil Type"};
  e->SetNames({"Clay", "Sand"});
  auto* f = table.AddColumn<TFloatColumn>();
  f->Heading() = {"Bottom of Layer"};
  f->SetUnitsString("L");
  f->SetDefault(1.5L);
  auto* t = table.AddColumn<TTableColumn>();
  t->Heading() = {"Layer Data"};
  t->Templates().Clear();
  t->Templates().AddByIdent(1);
  t->Templates().AddByIdent(-1);
  auto* i = table.AddColumn<TIntColumn>();
  i->SetVisible(false);
  i->SetSameGroup(true);
  i->SetDefault(3);
  i->SetMinimum(-200);
  i->SetMaximum(100000);
  auto* s = table.AddColumn<TStringColumn>();
  s->Heading() = {""};
}

TEST(ColLayoutTest, WritesEveryColumnKindByteForByte) {
  TGridTable plain;
  BuildColumns(plain);
  std::string out = "prefix";
  // WriteCol appends, so the "prefix" must survive in front of the layout.
  plain.WriteCol(out);
  EXPECT_EQ(HexOf(out), HexOf("prefix" + kColumnsLayout)) << "WriteCol appends";

  TGridTableChart chart;
  BuildColumns(chart);
  chart.VisibleChart = true;
  chart.XColumn = 1;
  std::string chartOut;
  chart.WriteCol(chartOut);
  EXPECT_EQ(HexOf(chartOut), HexOf(kColumnsLayout + kChartSettings));
}

TEST(ColLayoutTest, ReadsBackEverySettingAndWritesTheSameBytes) {
  TGridTable table;
  int majors = 0;
  // ReadCol must announce one major change for the whole read, not one per column.
  table.OnMajorChange = [&] { ++majors; };
  table.ReadCol(kColumnsLayout);
  EXPECT_EQ(majors, 1);
  ASSERT_EQ(table.ColCount(), 5);
  auto* e = dynamic_cast<TEnumColumn*>(table.GetColumn(0));
  auto* f = dynamic_cast<TFloatColumn*>(table.GetColumn(1));
  auto* t = dynamic_cast<TTableColumn*>(table.GetColumn(2));
  auto* i = dynamic_cast<TIntColumn*>(table.GetColumn(3));
  auto* s = dynamic_cast<TStringColumn*>(table.GetColumn(4));
  ASSERT_TRUE(e && f && t && i && s);
  EXPECT_EQ(e->Names(), (std::vector<std::string>{"Clay", "Sand"}));
  EXPECT_EQ(f->UnitsString(), "L");
  EXPECT_EQ(f->Default(), 1.5L);
  EXPECT_FALSE(f->TopDepth());
  ASSERT_EQ(t->Templates().Count(), 2);
  EXPECT_TRUE(t->Templates().Entry(0).ByIdentifier);
  EXPECT_EQ(t->Templates().Entry(0).value, 1);
  EXPECT_FALSE(i->Visible());
  EXPECT_TRUE(i->SameGroup());
  EXPECT_EQ(i->Minimum(), -200);
  EXPECT_EQ(i->Maximum(), 100000);
  EXPECT_EQ(s->Heading(), (std::vector<std::string>{""}));
  EXPECT_EQ(s->MinWidth(), 1.0L);
  // Writing back what was read must give the original bytes, which also covers settings that are
  // not checked one by one above.
  std::string out;
  table.WriteCol(out);
  EXPECT_EQ(HexOf(out), HexOf(kColumnsLayout));

  TGridTableChart chart;
  chart.ReadCol(kColumnsLayout + kChartSettings);
  EXPECT_TRUE(chart.VisibleChart);
  EXPECT_FALSE(chart.RowsOption);
  EXPECT_EQ(chart.XColumn, 1);
  EXPECT_EQ(chart.GetColumn(0)->Family(), TTableFamily::Chart);
  std::string chartOut;
  chart.WriteCol(chartOut);
  EXPECT_EQ(HexOf(chartOut), HexOf(kColumnsLayout + kChartSettings));
}

// Headings and names outside the code page must survive a write and a read unchanged.
TEST(ColLayoutTest, TextsOutsideTheCodePageRoundTrip) {
  TGridTable table;
  auto* e = table.AddColumn<TEnumColumn>();
  e->Heading() = {"\xCE\xA9 (Ohm)", "Caf\xC3\xA9"};
  e->SetNames({"\xE2\x82\xAC", "\xF0\x9F\x98\x80"});
  std::string out;
  table.WriteCol(out);
  TGridTable copy;
  copy.ReadCol(out);
  EXPECT_EQ(copy.GetColumn(0)->Heading(), e->Heading());
  EXPECT_EQ(static_cast<TEnumColumn*>(copy.GetColumn(0))->Names(), e->Names());
}

// The older float form has no stored default, so the default reads as 0 and the column is marked
// as a top-depth column. Writing it back uses the current form with the "FLOATCOLUMN2" marker and
// the default 0.
TEST(ColLayoutTest, OlderFloatFormReadsWithDefaultZeroAndIsWrittenInTheCurrentForm) {
  // Wider integer kinds and the 4-byte-length and UTF-8 strings are read too.
  const std::string legacy = Hex(R"(03 01 00  04 02 00 00 00  01 0C 06 00 00 00 "Depth," 00 09 08
                                    09 14 01 00 00 00 "L")");
  TGridTable table;
  table.ReadCol(legacy);
  auto* f = dynamic_cast<TFloatColumn*>(table.GetColumn(0));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->TopDepth());
  EXPECT_EQ(f->UnitsString(), "L");
  EXPECT_EQ(f->Default(), 0);
  std::string out;
  table.WriteCol(out);
  EXPECT_EQ(HexOf(out), HexOf(Hex(R"(02 01 02 02 01 06 06 "Depth," 00 09 08
      09 06 0C "FLOATCOLUMN2" 06 01 "L" 05 00 00 00 00 00 00 00 00 00 00)")));
}

// The older table-column form stores a single number, here 7. With no enumerated column before it,
// that number becomes one position entry.
TEST(ColLayoutTest, OlderTableColumnFormBuildsTheTemplateList) {
  const std::string tableColumn = Hex(R"(02 03 01 00 09 08 06 03 "OLD" 02 07)");
  {
    TGridTable table;  // no enumerated first column: one position entry
    table.ReadCol(Hex("02 01") + tableColumn);
    const auto& templates = static_cast<TTableColumn*>(table.GetColumn(0))->Templates();
    ASSERT_EQ(templates.Count(), 1);
    EXPECT_FALSE(templates.Entry(0).ByIdentifier);
    EXPECT_EQ(templates.Entry(0).value, 7);
  }
  const std::string enumColumn = Hex(R"(02 00 01 00 09 08 01 06 01 "a" 06 01 "b" 06 01 "c" 00)");
  // After an enumerated column of three names there is one entry per name. A hardwired button
  // gives position 7 for each entry, and otherwise the entries are identifiers 1 to 3.
  for (bool hardwired : {false, true}) {
    SCOPED_TRACE(hardwired);
    TGridTable table;
    table.SetHardwiredButton(hardwired);
    table.ReadCol(Hex("02 02") + enumColumn + tableColumn);
    const auto& templates = static_cast<TTableColumn*>(table.GetColumn(1))->Templates();
    ASSERT_EQ(templates.Count(), 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(templates.Entry(k).ByIdentifier, !hardwired);
      EXPECT_EQ(templates.Entry(k).value, hardwired ? 7 : k + 1);
    }
  }
}

TEST(ColLayoutTest, PositionEntriesAreWrittenAsTheirTablesIdentifiers) {
  // A template added by pointer is written as the identifier of its table, so the bytes carry 300
  // and not a position in a list.
  TGridTable target;
  target.SetIdentifier(300);
  TGridTable table;
  auto* t = table.AddColumn<TTableColumn>();
  t->Templates().Clear();
  t->Templates().Add(&target);
  std::string out;
  table.WriteCol(out);
  EXPECT_EQ(HexOf(out), HexOf(Hex(R"(02 01 02 03 01 00 09 08 06 0B "FLEXCOLUMN2" 01 03 2C 01 00)")));
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  bool chart;
  const char* message;
  // Number of columns the table keeps after the failed read, that is, the columns read before the
  // error.
  int columnsLeft;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class ColDamagedTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(ColDamagedTest, FailsWithItsMessage) {
  const DamagedCase& c = GetParam();
  std::unique_ptr<TGridTable> table = c.chart ? std::make_unique<TGridTableChart>() : std::make_unique<TGridTable>();
  EXPECT_EQ(MessageOf([&] { table->ReadCol(c.bytes); }), c.message);
  EXPECT_EQ(table->ColCount(), c.columnsLeft);
}

// A complete float column that the damaged cases use as the part that reads correctly.
const std::string kFloatColumn = Hex(R"(02 02 01 00 09 08 08 06 0C "FLOATCOLUMN2" 12 00 00 00 00
                                        05 00 00 00 00 00 00 00 80 FF 3F)");

// Errors inside a column name its index. Columns read before the error stay in the table. A chart
// table whose columns all read but whose settings are missing or cut fails with "Error reading
// graphic parameters" and keeps those columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColDamagedTest,
    testing::Values(DamagedCase{"empty", "", false, "Error reading column count", 0},
                    DamagedCase{"count is text", Hex(R"(06 01 "5")"), false, "Error reading column count", 0},
                    DamagedCase{"code 7", Hex("02 01 02 07"), false,
                                "Error occured when creating column 0: Error Column Class not defined", 0},
                    DamagedCase{"code 7 second", Hex("02 02") + kFloatColumn + Hex("02 07"), false,
                                "Error occured when creating column 1: Error Column Class not defined", 1},
                    DamagedCase{"cut in column 1", Hex("02 02") + kFloatColumn + Hex("02 02 01"), false,
                                "Error occured when creating column 1: Stream read error", 1},
                    DamagedCase{"missing column", Hex("02 02") + kFloatColumn, false,
                                "Error occured when creating column 1: Stream read error", 1},
                    DamagedCase{"visible is int", Hex("02 01 02 02 01 00 02 01"), false,
                                "Error occured when creating column 0: Invalid property value", 0},
                    DamagedCase{"nan default", Hex(R"(02 01 02 02 01 00 09 08 08 06 0C "FLOATCOLUMN2" 12 00 00 00 00
                                         05 00 00 00 00 00 00 00 C0 FF 7F)"),
                                false, "Error occured when creating column 0: Invalid property value", 0},
                    DamagedCase{"no chart settings", Hex("02 01") + kFloatColumn, true,
                                "Error reading graphic parameters", 1},
                    DamagedCase{"chart settings cut", Hex("02 01") + kFloatColumn + Hex("09 08 02 01 02"), true,
                                "Error reading graphic parameters", 1}),
    [](const auto& row) { return RowName(row.index, row.param.name); });

TEST(ColDamagedTest, EveryTruncationFailsWithAReadMessage) {
  for (bool chart : {false, true}) {
    const std::string full = chart ? kColumnsLayout + kChartSettings : kColumnsLayout;
    // Every prefix shorter than the full stream, the empty one included, must fail. rfind with
    // position 0 checks that the message starts with "Error".
    for (std::size_t length = 0; length < full.size(); ++length) {
      SCOPED_TRACE(testing::Message() << (chart ? "chart " : "plain ") << length);
      std::unique_ptr<TGridTable> table = chart ? std::make_unique<TGridTableChart>() : std::make_unique<TGridTable>();
      const std::string message = MessageOf([&] { table->ReadCol(full.substr(0, length)); });
      EXPECT_EQ(message.rfind("Error", 0), 0u) << message;
    }
  }
}

}  // namespace
}  // namespace vorten
