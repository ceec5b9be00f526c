// Tests of reading rows from text (files and clipboard) and copying rows as text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tables/Table.h"
#include "tables/TableImport.h"
#include "tests/tables/FakeTableWindow.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// One ParseNumberLine case: the text of the line, the decimal separator to read it with, and the
// numbers expected back.
struct LineCase {
  const char* line;
  char decimalSeparator;
  std::vector<long double> numbers;
};
// gtest calls this to print a failing parameter, so the report shows the line in quotes instead of
// the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ParseNumberLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ParseNumberLineTest, ReadsTheNumbersOfALine) {
  // The vector starts with a 99 that no expected list holds, so the check proves ParseNumberLine
  // replaces the contents instead of appending to them.
  std::vector<long double> numbers = {99};
  const int count = ParseNumberLine(GetParam().line, numbers, GetParam().decimalSeparator);
  // The returned count must match what was stored; the 17-number case below shows it is capped at
  // fifteen.
  EXPECT_EQ(count, static_cast<int>(numbers.size()));
  EXPECT_EQ(numbers, GetParam().numbers);
}

// The cases show reading stops at the first unreadable token ("1,2,x,4" gives 1 and 2), that ";"
// only separates under the decimal comma ("1,5;2" gives 1.5 and 2), that a comma standing alone
// after a space ends the line ("1 , 2" gives only 1), and that only fifteen numbers are kept.
INSTANTIATE_TEST_SUITE_P(Lines, ParseNumberLineTest,
                         testing::Values(LineCase{"0 0", '.', {0, 0}}, LineCase{"1.5,0.1", '.', {1.5L, 0.1L}},
                                         LineCase{"2;0.3", '.', {}},  // ";" is no separator: one unreadable token
                                         LineCase{" \t 1\t2  3 ", '.', {1, 2, 3}}, LineCase{"1,2,x,4", '.', {1, 2}},
                                         LineCase{"t z", '.', {}}, LineCase{"", '.', {}}, LineCase{"7\r", '.', {7}},
                                         LineCase{"-1e3, +.5", '.', {-1000, 0.5L}}, LineCase{"1 , 2", '.', {1}},
                                         LineCase{"1,5;2", ',', {1.5L, 2}}, LineCase{"1.5;2", ',', {}},
                                         LineCase{"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17",
                                                  '.',
                                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}),
                         [](const auto& row) { return RowName(row.index, row.param.line); });

// These are the same separators the cases above rely on: ";" splits values only when "," is the
// decimal mark.
TEST(ListSeparatorTest, SemicolonOnlyWithTheDecimalComma) {
  EXPECT_EQ(ListSeparatorFor('.'), ',');
  EXPECT_EQ(ListSeparatorFor(','), ';');
}

// A two-column chart-bearing table like "t-z curve".
class ImportTest : public testing::Test {
protected:
  // The rows are bounded by MinRows 2 and MaxRows 100; the tests below show imports and pastes
  // using MaxRows as their cap.
  void SetUp() override {
    table.SetMaxRows(100);
    table.SetMinRows(2);
    table.AddColumn<TFloatColumn>()->Heading() = {"Load Transfer (t),"};
    table.AddColumn<TFloatColumn>()->Heading() = {"Pile Movement (z),"};
  }
  // Each row is rendered as "col0 col1" through GetStringValue, so the expectations compare the
  // text the table shows, not raw long doubles.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < table.RowCount(); ++r)
      rows.push_back(table.GetStringValue(0, r) + " " + table.GetStringValue(1, r));
    return rows;
  }
  TGridTableChart table;
};

// "t z" and "2;0.3" yield no two numbers and are skipped; "0 0" and "1.5,0.1" match the two
// columns and fill rows 0 and 1, and rows 2 to 4 of the five are deleted.
TEST_F(ImportTest, FileLinesWithTheRightCountFillRowsAndTheRestIsDeleted) {
  table.SetRowCount(5);
  const int filled = ImportRowsFromText(table, "t z\r\n0 0\r\n1.5,0.1\r\n2;0.3\r\n");
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0 0", "1.5 0.1"}));
  EXPECT_TRUE(table.Changed());
}

// Starting from one row, the three matching lines grow the table to three rows.
TEST_F(ImportTest, RowsAreAddedWhenTheFileHasMoreLines) {
  table.SetRowCount(1);
  EXPECT_EQ(ImportRowsFromText(table, "1 2\n3 4\n5 6"), 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 2", "3 4", "5 6"}));
}

// The header "x" is skipped; the long value comes back rounded to fifteen significant digits,
// while 1e-30 survives because it has only one.
TEST_F(ImportTest, ValuesAreEnteredWithFifteenDigits) {
  table.SetRowCount(1);
  ImportRowsFromText(table, "x\n0.1234567890123456789 1e-30\n");
  EXPECT_EQ(table.GetFloatValue(0, 0), 0.123456789012346L);
  EXPECT_EQ(table.GetFloatValue(1, 0), 1e-30L);
}

// The row count stays at 2, so Changed must come from the overwritten values themselves; it is
// reset in between to show that pasting sets it too.
TEST_F(ImportTest, RowsOverwrittenInPlaceMarkTheTableChanged) {
  table.SetRowCount(2);
  EXPECT_EQ(ImportRowsFromText(table, "1 2\r\n3 4\r\n"), 2);
  EXPECT_EQ(table.RowCount(), 2) << "no row was added or deleted";
  EXPECT_TRUE(table.Changed());
  table.SetChanged(false);
  EXPECT_EQ(PasteRowsFromText(table, std::string("5 6\r\n7 8\r\n")), "2 row(s) were copied from the Clipboard");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"5 6", "7 8"}));
  EXPECT_TRUE(table.Changed());
}

// Empty text returns 0 and touches nothing, Changed included; a single line fills one row whether
// or not it ends in CR LF, and the table shrinks to that one row although MinRows is 2.
TEST_F(ImportTest, AOneLineFileImportsItsLine) {
  table.SetRowCount(3);
  EXPECT_EQ(ImportRowsFromText(table, ""), 0);
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_FALSE(table.Changed());
  EXPECT_EQ(ImportRowsFromText(table, "1 2\r\n"), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 2"}));
  EXPECT_EQ(ImportRowsFromText(table, "3 4"), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"3 4"}));
}

// "a" and "b" hold no numbers and "1 2 3" has three where two are wanted, so nothing matches and
// the table keeps its three rows.
TEST_F(ImportTest, NoMatchingLineLeavesTheTable) {
  table.SetRowCount(3);
  EXPECT_EQ(ImportRowsFromText(table, "a\nb\n1 2 3\n"), 0);
  EXPECT_EQ(table.RowCount(), 3);
}

// Only visible columns count: "1 2" matches the two visible ones, "1 2 3" does not, and the hidden
// column keeps its default 9.
TEST_F(ImportTest, HiddenColumnsAreNotFilled) {
  auto* hidden = table.AddColumn<TFloatColumn>();
  hidden->SetVisible(false);
  hidden->SetDefault(9);
  table.SetRowCount(1);
  EXPECT_EQ(ImportRowsFromText(table, "h\n1 2\n1 2 3\n"), 1);
  EXPECT_EQ(table.GetStringValue(2, 0), "9");
}

// The window is opened so the integer range check applies; "n" is skipped, "1" enters row 0, and
// "7" raises the column's EAssignError. Row 0 keeps its 1 afterwards, so rows already filled are
// not rolled back.
TEST_F(ImportTest, AnEntryErrorStopsTheImportWithTheColumnsMessage) {
  FakeWindowFactory windows;
  TGridTable counts;
  auto* col = counts.AddColumn<TIntColumn>();
  col->SetMinimum(0);
  col->SetMaximum(5);
  counts.Show();  // the window is open: the integer checks apply
  try {
    ImportRowsFromText(counts, "n\n1\n7\n");
    FAIL() << "no error";
  } catch (const EAssignError& e) {
    EXPECT_STREQ(e.what(), "Entry must be between 0 and 5.");
  }
  EXPECT_EQ(counts.GetIntValue(0, 0), 1);
}

// A paste replaces all five rows with the three pasted ones. With MaxRows 50, sixty "k,2k" lines
// stop at 50 rows, and the last row holds 2*49 = 98.
TEST_F(ImportTest, PastingCountsRowsAndKeepsToMaxRows) {
  table.SetRowCount(5);
  EXPECT_EQ(PasteRowsFromText(table, std::string("1 1\r\n2 2\r\n3 3\r\n")), "3 row(s) were copied from the Clipboard");
  EXPECT_EQ(table.RowCount(), 3);

  table.SetMaxRows(50);
  std::string sixty;
  for (int k = 0; k < 60; ++k) sixty += std::to_string(k) + "," + std::to_string(2 * k) + "\r\n";
  EXPECT_EQ(PasteRowsFromText(table, sixty), "50 row(s) were copied from the Clipboard");
  EXPECT_EQ(table.RowCount(), 50);
  EXPECT_EQ(table.GetStringValue(1, 49), "98");
}

// A missing clipboard text and an empty one give the same message; text without a matching line,
// or with only line ends, gives another. In each case the two rows stay.
TEST_F(ImportTest, PastingNothingUsable) {
  table.SetRowCount(2);
  EXPECT_EQ(PasteRowsFromText(table, std::nullopt), "There is no text available on the Clipboard");
  EXPECT_EQ(PasteRowsFromText(table, std::string()), "There is no text available on the Clipboard");
  EXPECT_EQ(PasteRowsFromText(table, std::string("a b\r\n")), "No data was copied from the Clipboard");
  EXPECT_EQ(PasteRowsFromText(table, std::string("\r\n\n")), "No data was copied from the Clipboard");
  EXPECT_EQ(table.RowCount(), 2);
}

// "\r", "\n" and "\r\n" each end one line, CR LF counting once, and a final line with no end still
// becomes a row: four rows from four lines.
TEST_F(ImportTest, PastingTakesLinesEndedByCarriageReturnOrLineFeedAndALastLineWithoutEnd) {
  table.SetRowCount(2);
  EXPECT_EQ(PasteRowsFromText(table, std::string("1 2\r3 4\n5 6\r\n7 8")), "4 row(s) were copied from the Clipboard");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 2", "3 4", "5 6", "7 8"}));
  // Text copied on Linux: line feeds only.
  EXPECT_EQ(PasteRowsFromText(table, std::string("0 0\n10 0.5\n")), "2 row(s) were copied from the Clipboard");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0 0", "10 0.5"}));
}

// "\r\r\n" gives two empty lines because the lone CR ends one and the CR LF ends the next; a
// trailing line end adds no further empty line, but an empty line in the middle ("a\n\nb") is
// kept.
TEST(SplitTextLinesTest, EveryLineEndCutsAndTheLastLineCounts) {
  using Lines = std::vector<std::string_view>;
  EXPECT_EQ(SplitTextLines(""), Lines{});
  EXPECT_EQ(SplitTextLines("a"), Lines{"a"});
  EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitTextLines("a\n\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitTextLines("\r\r\n"), (Lines{"", ""}));
}

// Row 0 keeps its 0 defaults, so the first line is "0,0".
TEST(CopyRowsTest, VisibleColumnsJoinedByTheListSeparatorEachRowEndedByCrLf) {
  TGridTableChart settlement;
  settlement.AddColumn<TFloatColumn>()->Heading() = {"Depth,"};
  settlement.AddColumn<TFloatColumn>()->Heading() = {"Settlement,"};
  settlement.SetRowCount(2);
  settlement.SetFloatValue(0, 1, 10);
  settlement.SetFloatValue(1, 1, 0.5L);
  EXPECT_EQ(CopyRowsToText(settlement), "0,0\r\n10,0.5\r\n");
  // Passing the decimal comma switches the list separator to ";", as ListSeparatorFor gives.
  EXPECT_EQ(CopyRowsToText(settlement, ','), "0;0\r\n10;0.5\r\n");
  // The copy holds what the window shows, so it pastes back into the same table.
  settlement.AddColumn<TFloatColumn>()->SetVisible(false);
  settlement.SetFloatValue(2, 0, 7);
  EXPECT_EQ(CopyRowsToText(settlement), "0,0\r\n10,0.5\r\n");
  settlement.GetColumn(0)->SetVisible(false);
  EXPECT_EQ(CopyRowsToText(settlement), "0\r\n0.5\r\n");
  TGridTable empty;
  // A table with no rows copies to an empty string, with no CR LF.
  EXPECT_EQ(CopyRowsToText(empty), "");
}

}  // namespace
}  // namespace vorten
