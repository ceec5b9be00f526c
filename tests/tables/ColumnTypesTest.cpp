// Tests of the column types: row rules, text entry and its messages, display texts and
// headings, widths, unit changes, sub-tables of table columns and control descriptions.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "tables/ColumnTypes.h"
#include "tables/Table.h"
#include "tests/support/ErrorMessage.h"
#include "tests/tables/FakeTableWindow.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// ---------------------------------------------------------------------------------------
// Float columns

TEST(FloatColumnTest, NewRowTakesDefaultAndEntriesShowWithEightDigits) {
  // The default applies to rows created after it is set. Entries are expressions evaluated before
  // they are stored. Display uses eight digits after the point with trailing zeros dropped, so
  // 0.1+0.2 reads 0.3 and 1/3 reads 0.33333333.
  TGridTable table;
  auto* col = table.AddColumn<TFloatColumn>();
  col->SetDefault(1.0L);
  table.SetRowCount(1);
  EXPECT_EQ(table.GetStringValue(0, 0), "1");
  table.SetStringValue(0, 0, "0.1+0.2");
  EXPECT_EQ(table.GetStringValue(0, 0), "0.3");
  table.SetStringValue(0, 0, "1/3");
  EXPECT_EQ(table.GetStringValue(0, 0), "0.33333333");
}

TEST(FloatColumnTest, FailedEntryLeavesTheCellUnchanged) {
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(1);
  table.SetFloatValue(0, 0, 2.5L);
  try {
    table.SetStringValue(0, 0, "abc");
    // Reaching this line means the bad text was accepted without an error.
    FAIL() << "no error";
  } catch (const EAssignError& e) {
    // rfind from position 0 matches only at the start, so this checks the message prefix and
    // allows any detail after it.
    EXPECT_EQ(std::string(e.what()).rfind("Entry could not be evaluated:", 0), 0u) << e.what();
  }
  // The value set before the failed entry must survive it.
  EXPECT_EQ(table.GetFloatValue(0, 0), 2.5L);
}

// Layer tops in column 0 (top depth), bottoms in column 1.
class TopDepthTest : public testing::Test {
protected:
  // Column 0 is flagged as top depth, so each row's top is tied to the previous row's bottom in
  // column 1. The callback is installed after SetRowCount, so only the edits each test makes are
  // recorded.
  void SetUp() override {
    top = table.AddColumn<TFloatColumn>();
    top->SetTopDepth(true);
    bottom = table.AddColumn<TFloatColumn>();
    table.SetRowCount(3);
    table.OnCellChange = [this](int col, int row) { changes.emplace_back(col, row); };
  }
  // Reads one column from top to bottom so that whole columns can be compared at once.
  std::vector<long double> Column(int col) const {
    std::vector<long double> values;
    for (int row = 0; row < table.RowCount(); ++row) values.push_back(table.GetFloatValue(col, row));
    return values;
  }
  TGridTable table;
  TFloatColumn* top = nullptr;
  TFloatColumn* bottom = nullptr;
  // (column, row) pairs in the order OnCellChange reported them.
  std::vector<std::pair<int, int>> changes;
};

TEST_F(TopDepthTest, SettingABottomMovesTheNextLayersTop) {
  table.SetFloatValue(1, 0, 10);
  table.SetFloatValue(1, 1, 20);
  table.SetFloatValue(1, 2, 30);
  // Row 0's top stays 0 because no layer precedes it; rows 1 and 2 take the bottoms 10 and 20 of
  // rows 0 and 1.
  EXPECT_EQ(Column(0), (std::vector<long double>{0, 10, 20}));
  EXPECT_EQ(Column(1), (std::vector<long double>{10, 20, 30}));
  // The neighbour's change is reported before the cell's own.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 0}, {0, 2}, {1, 1}, {1, 2}};
  // Setting (1,0) logs the linked top (0,1) and then itself, and (1,1) likewise logs (0,2) first.
  // The last bottom (1,2) has no next layer, so it logs only itself, giving five entries.
  EXPECT_EQ(changes, expected);
}

TEST_F(TopDepthTest, InsertingSettingAndDeletingKeepsTheLayersContiguous) {
  // Builds the layers 0-10, 10-20 and 20-30 before the insert.
  for (int row = 0; row < 3; ++row) table.SetFloatValue(1, row, 10.0L * (row + 1));
  table.InsertRowGroup(1);  // a new layer starts and ends where the previous one ends
  // The inserted row 1 takes row 0's bottom as both its top and its bottom, a zero-thick layer at
  // 10, and the old rows shift down.
  EXPECT_EQ(Column(0), (std::vector<long double>{0, 10, 10, 20}));
  EXPECT_EQ(Column(1), (std::vector<long double>{10, 10, 20, 30}));

  // Clears the log so only the effects of the top edit below are checked.
  changes.clear();
  table.SetFloatValue(0, 1, 12);  // the previous layer's bottom follows this top
  EXPECT_EQ(Column(1)[0], 12);
  // The linked bottom (1,0) is reported before the edited top (0,1), the same neighbour-first
  // order as when a bottom is set.
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));
  table.SetFloatValue(1, 1, 18);  // the next layer's top follows this bottom
  EXPECT_EQ(Column(0), (std::vector<long double>{0, 12, 18, 20}));

  // Before the delete the layers are 0-12, 12-18, 18-20 and 20-30. Removing row 1 pulls the next
  // layer's top from 18 down to row 0's bottom of 12, giving 0-12, 12-20 and 20-30.
  table.DeleteRowGroup(1);
  EXPECT_EQ(Column(0), (std::vector<long double>{0, 12, 20}));
  EXPECT_EQ(Column(1), (std::vector<long double>{12, 20, 30}));
}

// The check runs when rows are made. A top-depth column whose next column is not a float column
// makes both SetRowCount and AddRowGroup fail with this exact text.
TEST(TopDepthFailureTest, TopDepthBeforeANonFloatColumnRefusesNewRowsAndKeepsTheTable) {
  TGridTable table;
  table.AddColumn<TFloatColumn>()->SetTopDepth(true);
  table.AddColumn<TIntColumn>();
  table.AddColumn<TStringColumn>();
  const std::string message = "If column if a topdepth then the next column must be a float column";
  EXPECT_EQ(MessageOf([&] { table.SetRowCount(2); }), message);
  EXPECT_EQ(MessageOf([&] { table.AddRowGroup(); }), message);
  EXPECT_EQ(table.RowCount(), 0);
  // Count is per column, so this shows that the failed calls left no rows in any column.
  for (int col = 0; col < table.ColCount(); ++col) EXPECT_EQ(table.GetColumn(col)->Count(), 0);
  // The last column may have the flag: it has no next column.
  TGridTable other;
  other.AddColumn<TIntColumn>();
  other.AddColumn<TFloatColumn>()->SetTopDepth(true);
  other.SetRowCount(2);
  EXPECT_EQ(other.RowCount(), 2);
}

TEST(FloatColumnTest, SameGroupSetsTheWholeRowGroup) {
  // With a row group of 2, rows 2 and 3 form one group. Setting row 3 of a same-group column
  // writes both rows and reports row 2 before row 3, while row 1 in the other group keeps 0.
  TGridTable table;
  table.SetRowGroup(2);
  table.AddColumn<TFloatColumn>()->SetSameGroup(true);
  table.SetRowCount(4);
  std::vector<int> changedRows;
  table.OnCellChange = [&](int, int row) { changedRows.push_back(row); };
  table.SetFloatValue(0, 3, 7);
  EXPECT_EQ(table.GetFloatValue(0, 2), 7);
  EXPECT_EQ(table.GetFloatValue(0, 3), 7);
  EXPECT_EQ(table.GetFloatValue(0, 1), 0);
  EXPECT_EQ(changedRows, (std::vector<int>{2, 3}));
}

TEST(FloatColumnTest, UnitChangeConvertsByTheUnitTextAndBack) {
  TGridTable table;
  auto* pressure = table.AddColumn<TFloatColumn>();
  pressure->SetUnitsString("F/L^2");
  table.AddColumn<TFloatColumn>();  // a pure number
  table.SetRowCount(2);
  table.SetFloatValue(0, 0, 100);
  table.SetFloatValue(0, 1, -3);
  table.SetFloatValue(1, 0, 100);
  int changes = 0, majors = 0;
  table.OnCellChange = [&](int, int) { ++changes; };
  table.OnMajorChange = [&] { ++majors; };

  // Changing the unit system converts only the column that has a unit text: column 0 (F/L^2) is
  // divided by the factor below, and column 1 keeps 100. The test expects four cell changes for
  // the two-by-two table and one major change.
  table.SetUnits(kUnitsSI);
  // The factor is built only from the constants shown. 100 converts to 100 / factor, and -3
  // converts the same way with its sign kept.
  const long double factor = 224.8089237L / (39.37007874L * 39.37007874L);
  EXPECT_NEAR(static_cast<double>(table.GetFloatValue(0, 0)), static_cast<double>(100 / factor), 1e-9);
  EXPECT_NEAR(static_cast<double>(table.GetFloatValue(0, 1)), static_cast<double>(-3 / factor), 1e-10);
  EXPECT_EQ(table.GetFloatValue(1, 0), 100);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(majors, 1);
  EXPECT_EQ(table.Units(), kUnitsSI);

  table.SetUnits(kUnitsSI);  // same system: nothing
  EXPECT_EQ(majors, 1);
  // Converting back to English units returns 100 within the tolerance, so the round trip adds only
  // rounding error.
  table.SetUnits(kUnitsEnglish);
  EXPECT_NEAR(static_cast<double>(table.GetFloatValue(0, 0)), 100.0, 1e-9);
}

// A unit text adds its name in parentheses, plus two trailing spaces, to the last heading line.
// The name follows the current unit system, and a column without units shows its heading as set.
TEST(FloatColumnTest, HeadingShowsTheUnitInItsLastLine) {
  TGridTable table;
  auto* depth = table.AddColumn<TFloatColumn>();
  depth->Heading() = {"Depth (starting", "from pile top)"};
  depth->SetUnitsString("L");
  auto* weight = table.AddColumn<TFloatColumn>();
  weight->Heading() = {"Effective Unit ", "Weight,"};
  weight->SetUnitsString("F/L^3");
  auto* plain = table.AddColumn<TFloatColumn>();
  plain->Heading() = {"e50"};

  EXPECT_EQ(depth->GetDisplayHeadingCount(), 2);
  EXPECT_EQ(depth->GetDisplayHeadings(0), "Depth (starting");
  EXPECT_EQ(depth->GetDisplayHeadings(1), "from pile top) (in)  ");
  EXPECT_EQ(weight->GetDisplayHeadings(1), "Weight, (lbs/in^3)  ");
  EXPECT_EQ(plain->GetDisplayHeadings(0), "e50");
  // Asking for a line past the heading's last one gives an empty string, not an error.
  EXPECT_EQ(plain->GetDisplayHeadings(1), "");
  table.SetUnits(kUnitsSI);
  EXPECT_EQ(depth->GetDisplayHeadings(1), "from pile top) (m)  ");
  EXPECT_EQ(weight->GetDisplayHeadings(1), "Weight, (kN/m^3)  ");
}

// ---------------------------------------------------------------------------------------
// Enumerated and integer columns: text entry

struct EntryCase {
  // Text typed into the cell.
  const char* text;
  std::optional<std::int32_t> value;  // nullopt: the entry fails with message
  // Expected exception text; empty when the entry should succeed.
  const char* message;
};
// Lets gtest print a case as its quoted text in failure output.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Runs a text entry into a cell that holds 5 and checks the value or the message.
void CheckEntry(TGridTable& table, const EntryCase& c) {
  // The cell is set to 5 first, so a failed entry can be told apart from one that stored a value.
  table.SetIntValue(0, 0, 5);
  std::string message;
  try {
    table.SetStringValue(0, 0, c.text);
  } catch (const EAssignError& e) {
    message = e.what();
  }
  if (c.value) {
    EXPECT_EQ(message, "");
    EXPECT_EQ(table.GetIntValue(0, 0), *c.value);
  } else {
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(table.GetIntValue(0, 0), 5) << "a failed entry leaves the cell unchanged";
  }
}

class EnumEntryTest : public testing::TestWithParam<EntryCase> {};

// Enumerated columns accept any whole-number result of the expression, even past the item count,
// and refuse fractions.
TEST_P(EnumEntryTest, EntersAWholeNumberOrFails) {
  TGridTable table;
  auto* col = table.AddColumn<TEnumColumn>();
  col->SetNames({"One", "Two"});
  table.SetRowCount(1);
  CheckEntry(table, GetParam());
}

// 1e10 and -2147483649 are whole numbers but lie outside the 32-bit integer range (the latter is
// one below its least value). They get the same message as a fraction.
INSTANTIATE_TEST_SUITE_P(Cases, EnumEntryTest,
                         testing::Values(EntryCase{"2", 2, ""},
                                         EntryCase{"3", 3, ""},  // not compared with the number of items
                                         EntryCase{"2*2", 4, ""}, EntryCase{"-7", -7, ""},
                                         EntryCase{"2.5", std::nullopt, "Value must be an integer."},
                                         EntryCase{"1e10", std::nullopt, "Value must be an integer."},
                                         EntryCase{"-2147483649", std::nullopt, "Value must be an integer."}),
                         [](const auto& row) { return RowName(row.index, row.param.text); });

class IntEntryWindowOpenTest : public testing::TestWithParam<EntryCase> {};

// With the window shown, entries are checked: the result must lie within the column's Minimum and
// Maximum and be close enough to a whole number.
TEST_P(IntEntryWindowOpenTest, ChecksWholeNumbersAndLimits) {
  FakeWindowFactory windows;
  TGridTable table;
  auto* col = table.AddColumn<TIntColumn>();
  col->SetMinimum(1);
  col->SetMaximum(10);
  // Show opens a window through the fake factory created above. The assertion stops the test if no
  // window is visible, since these cases expect the checks made while one is.
  table.Show();
  ASSERT_TRUE(table.FormVisible());
  CheckEntry(table, GetParam());
}

// 3.00000000001 is close enough to 3 to be taken as 3, while 3.0000001 is not. The bounds are
// inclusive: 10 passes, and 0 and 11 fail.
INSTANTIATE_TEST_SUITE_P(Cases, IntEntryWindowOpenTest,
                         testing::Values(EntryCase{"3", 3, ""}, EntryCase{"3.00000000001", 3, ""},
                                         EntryCase{"10", 10, ""},
                                         EntryCase{"11", std::nullopt, "Entry must be between 1 and 10."},
                                         EntryCase{"0", std::nullopt, "Entry must be between 1 and 10."},
                                         EntryCase{"2.5", std::nullopt, "Entry must be an integer."},
                                         EntryCase{"-2.5", std::nullopt, "Entry must be an integer."},
                                         EntryCase{"3.0000001", std::nullopt, "Entry must be an integer."}),
                         [](const auto& row) { return RowName(row.index, row.param.text); });

class IntEntryWindowClosedTest : public testing::TestWithParam<EntryCase> {};

// Without a window, the same column stores the entry without limit or integer checks and rounds
// halves to the even neighbour.
TEST_P(IntEntryWindowClosedTest, RoundsHalvesToEvenWithoutChecks) {
  TGridTable table;
  auto* col = table.AddColumn<TIntColumn>();
  col->SetMinimum(1);
  col->SetMaximum(10);
  table.SetRowCount(1);
  CheckEntry(table, GetParam());
}

// 11 passes despite the maximum of 10. 2.5 goes to 2 and 3.5 to 4 (the even neighbours), -2.5 goes
// to -2, and -0.4 goes to 0.
INSTANTIATE_TEST_SUITE_P(Cases, IntEntryWindowClosedTest,
                         testing::Values(EntryCase{"11", 11, ""}, EntryCase{"2.5", 2, ""}, EntryCase{"3.5", 4, ""},
                                         EntryCase{"-2.5", -2, ""}, EntryCase{"-0.4", 0, ""}),
                         [](const auto& row) { return RowName(row.index, row.param.text); });

// Even without checks, a result too big for an int raises EMathError rather than EAssignError, and
// the cell keeps its initial 0.
TEST(IntColumnTest, AValueBeyondTheIntegerRangeIsAMathErrorWhenTheWindowIsClosed) {
  TGridTable table;
  table.AddColumn<TIntColumn>();
  table.SetRowCount(1);
  EXPECT_THROW(table.SetStringValue(0, 0, "1e12"), EMathError);
  EXPECT_EQ(table.GetIntValue(0, 0), 0);
}

TEST(IntColumnTest, NewRowsTakeTheDefault) {
  TGridTable table;
  // New rows take the integer default, and it reads back as text.
  table.AddColumn<TIntColumn>()->SetDefault(-4);
  table.SetRowCount(2);
  EXPECT_EQ(table.GetStringValue(0, 1), "-4");
}

// Without a default, a new enumerated cell holds 1, the first item, and its text is that number
// rather than the name. Setting the value it already holds reports no change.
TEST(EnumColumnTest, NewRowsTakeItemOneAndAnUnchangedValueFiresNothing) {
  TGridTable table;
  table.AddColumn<TEnumColumn>()->SetNames({"A", "B"});
  table.SetRowCount(2);
  EXPECT_EQ(table.GetIntValue(0, 1), 1);
  EXPECT_EQ(table.GetStringValue(0, 1), "1");
  int changes = 0;
  table.OnCellChange = [&](int, int) { ++changes; };
  table.SetIntValue(0, 1, 1);
  EXPECT_EQ(changes, 0);
  table.SetIntValue(0, 1, 2);
  EXPECT_EQ(changes, 1);
}

// ---------------------------------------------------------------------------------------
// Base behaviour of every column

TEST(ColumnTest, ValuesOfAnotherKindAreDataOfWrongType) {
  TGridTable table;
  table.AddColumn<TEnumColumn>();
  table.AddColumn<TIntColumn>();
  table.AddColumn<TFloatColumn>();
  table.AddColumn<TTableColumn>();
  table.AddColumn<TStringColumn>();
  table.SetRowCount(1);
  // Each call uses a typed accessor on a column of another kind. Every one, whether a getter or a
  // setter, must throw EInvalidCast with the same message.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"float of enum", [&] { table.GetFloatValue(0, 0); }},
      {"float of int", [&] { table.SetFloatValue(1, 0, 1); }},
      {"int of float", [&] { table.GetIntValue(2, 0); }},
      {"int of table", [&] { table.SetIntValue(3, 0, 1); }},
      {"sub-table of string", [&] { table.GetDataValue(4, 0); }},
      {"sub-table of float", [&] { table.GetData(2, 0)->Data(); }},
      {"object of int", [&] { table.GetColumn(1)->GetObjValue(0); }},
  };
  for (const auto& [name, call] : calls) {
    // Names the failing call in gtest output.
    SCOPED_TRACE(name);
    EXPECT_THROW(call(), EInvalidCast);
    EXPECT_EQ(MessageOf(call), "Data of wrong type");
  }
  // Text of a table column: empty, and an entry is ignored.
  EXPECT_EQ(table.GetStringValue(3, 0), "");
  EXPECT_NO_THROW(table.SetStringValue(3, 0, "2"));
}

// The table has two rows and one column. A row past the last, a row below 0 and a column past the
// last all raise EListError.
TEST(ColumnTest, RowsOutsideTheColumnAreListErrors) {
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(2);
  EXPECT_THROW(table.GetFloatValue(0, 2), EListError);
  EXPECT_THROW(table.SetStringValue(0, -1, "1"), EListError);
  EXPECT_THROW(table.GetColumn(1), EListError);
}

TEST(ColumnTest, CellHandleFollowsItsRowWhenRowsAreInsertedAndDeletedAround) {
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.AddColumn<TStringColumn>();
  table.SetRowCount(3);
  // The handle is bound to a cell, not to a fixed row number. SetValue evaluates text, so 2*21
  // stores 42.
  TData* handle = table.GetData(0, 1);
  handle->SetValue("2*21");
  table.GetData(1, 1)->SetValue("text");
  // Inserting a row at 0 shifts the handle's row 1 to row 2.
  table.InsertRowGroup(0);
  EXPECT_EQ(handle->Row(), 2);
  EXPECT_EQ(handle->Float(), 42);
  // Deleting row 3, the last row, leaves the handle alone; deleting row 0 brings it back to row 1.
  table.DeleteRowGroup(3);
  table.DeleteRowGroup(0);
  EXPECT_EQ(handle->Row(), 1);
  EXPECT_EQ(handle->Value(), "42");
  // BaseCol returns the column the handle belongs to. The string cell at row 1 still holds its
  // text after the same moves.
  EXPECT_EQ(handle->BaseCol(), table.GetColumn(0));
  EXPECT_EQ(table.GetData(1, 1)->Value(), "text");
}

TEST(ColumnTest, MinimumWidthsFromHeadingsAndPixelsPerInch) {
  TGridTable table;
  auto* e = table.AddColumn<TEnumColumn>();
  auto* i = table.AddColumn<TIntColumn>();
  auto* f = table.AddColumn<TFloatColumn>();
  auto* t = table.AddColumn<TTableColumn>();
  auto* s = table.AddColumn<TStringColumn>();
  for (TColumn* c : std::vector<TColumn*>{e, i, f, t, s}) c->Heading() = {"N"};
  // Each character is 7 pixels wide, so a one-letter heading plus two spaces needs 21 pixels, less
  // than every column's least width.
  const TTextWidth sevenPerChar = [](const std::string& text) { return 7 * static_cast<int>(text.size()); };
  // At 96 pixels per inch the least widths are 1.5 inches for enum (144), half an inch for int and
  // float (48), two inches for table (192) and one inch for string (96).
  EXPECT_EQ(e->GetMinWidth(96, sevenPerChar), 144);
  EXPECT_EQ(i->GetMinWidth(96, sevenPerChar), 48);
  EXPECT_EQ(f->GetMinWidth(96, sevenPerChar), 48);
  EXPECT_EQ(t->GetMinWidth(96, sevenPerChar), 192);
  EXPECT_EQ(s->GetMinWidth(96, sevenPerChar), 96);
  // SetMinWidth takes inches: 2.5 times 96 gives 240.
  s->SetMinWidth(2.5L);
  EXPECT_EQ(s->GetMinWidth(96, sevenPerChar), 240);
  EXPECT_EQ(e->GetMinWidth(97, sevenPerChar), 145);  // floor(3P/2)
  // A heading wider than the least width wins; two spaces are counted after each line.
  i->Heading() = {"Undrained Shear", "Strength"};
  // The longer line is 15 characters plus two spaces, so 7 * 17 = 119 beats the least width of 48.
  EXPECT_EQ(i->GetMinWidth(96, sevenPerChar), 7 * 17);
  f->Heading() = {"Depth,"};
  f->SetUnitsString("L");
  // The display heading "Depth, (in)" already ends in two spaces, and two more are counted: 15
  // characters, or 105 pixels, against a least width of 10 at 20 pixels per inch.
  EXPECT_EQ(f->GetMinWidth(20, sevenPerChar), 7 * static_cast<int>(std::string("Depth, (in)    ").size()));
}

TEST(ColumnTest, CloneCopiesSettingsButNotValues) {
  TGridTable source;
  auto* e = source.AddColumn<TEnumColumn>();
  e->SetNames({"A", "B"});
  e->SetSameGroup(true);
  auto* i = source.AddColumn<TIntColumn>();
  i->SetDefault(3);
  i->SetMinimum(1);
  i->SetMaximum(9);
  i->SetVisible(false);
  auto* f = source.AddColumn<TFloatColumn>();
  f->Heading() = {"Depth,"};
  f->SetUnitsString("L");
  f->SetDefault(2.5L);
  f->SetTopDepth(false);
  auto* s = source.AddColumn<TStringColumn>();
  s->SetDefault("x");
  s->SetMinWidth(1.5L);
  source.SetRowCount(1);
  // The value 99 lets the Count check below show that rows and values do not follow the clone.
  source.SetFloatValue(2, 0, 99);

  TGridTable target;
  // Clone takes the new owner table. The clones are checked by casting back to each concrete
  // column type.
  auto ce = e->Clone(&target);
  auto ci = i->Clone(&target);
  auto cf = f->Clone(&target);
  auto cs = s->Clone(&target);
  EXPECT_EQ(static_cast<TEnumColumn&>(*ce).Names(), e->Names());
  // SameGroup, set on the source, comes back false on the clone.
  EXPECT_FALSE(ce->SameGroup());
  EXPECT_EQ(static_cast<TIntColumn&>(*ci).Default(), 3);
  EXPECT_EQ(static_cast<TIntColumn&>(*ci).Minimum(), 1);
  EXPECT_EQ(static_cast<TIntColumn&>(*ci).Maximum(), 9);
  EXPECT_FALSE(ci->Visible());
  EXPECT_EQ(cf->Heading(), f->Heading());
  EXPECT_EQ(static_cast<TFloatColumn&>(*cf).UnitsString(), "L");
  EXPECT_EQ(static_cast<TFloatColumn&>(*cf).Default(), 2.5L);
  EXPECT_EQ(static_cast<TStringColumn&>(*cs).Default(), "x");
  EXPECT_EQ(static_cast<TStringColumn&>(*cs).MinWidth(), 1.5L);
  // The clone starts with no rows even though the source has one, and it belongs to the target
  // table.
  EXPECT_EQ(cf->Count(), 0);
  EXPECT_EQ(cf->Owner(), &target);
}

TEST(ColumnTest, EnumHelpersForwardOnlyToEnumeratedColumns) {
  TGridTable table;
  auto* e = table.AddColumn<TEnumColumn>();
  auto* f = table.AddColumn<TFloatColumn>();
  int namesChanges = 0;
  // Two adds, one rename and one delete fire OnNamesChange four times, once per call.
  e->OnNamesChange = [&] { ++namesChanges; };
  e->AddEnumStr("A");
  e->AddEnumStr("B");
  e->SetEnumStr(1, "C");
  EXPECT_EQ(e->GetEnumCount(), 2);
  EXPECT_EQ(e->GetEnumStr(1), "C");
  e->DelEnumStr(0);
  // Deleting index 0 shifts C down to index 0.
  EXPECT_EQ(e->GetEnumStr(0), "C");
  EXPECT_EQ(namesChanges, 4);
  // On a non-enumerated column the helpers do nothing: the add is ignored, the count stays 0, and
  // any name reads as empty.
  f->AddEnumStr("x");
  EXPECT_EQ(f->GetEnumCount(), 0);
  EXPECT_EQ(f->GetEnumStr(0), "");
}

// ---------------------------------------------------------------------------------------
// Table columns

// "Soil Layers"-like table: item 1 uses the clay template, item 2 the sand template.
class TableColumnTest : public testing::Test {
protected:
  void SetUp() override {
    // Both templates get the same two float columns and a minimum of two rows, and differ only in
    // caption. The layers table's third column picks one of them by the first column's item.
    const std::pair<TGridTable*, const char*> templates[] = {{&clay, "Clay Layer Data"}, {&sand, "Sand Layer Data"}};
    for (auto [t, caption] : templates) {
      t->SetCaption(caption);
      t->SetMinRows(2);
      t->AddColumn<TFloatColumn>()->Heading() = {"Weight,"};
      t->AddColumn<TFloatColumn>()->Heading() = {"Strength,"};
    }
    layers.SetCaption("Soil Layers");
    types = layers.AddColumn<TEnumColumn>();
    types->SetNames({"Clay", "Sand"});
    layers.AddColumn<TFloatColumn>();
    data = layers.AddColumn<TTableColumn>();
    // Templates are cleared first so the list holds exactly the two added by identifier, in item
    // order: item 1 clay, item 2 sand.
    data->Templates().Clear();
    data->Templates().AddByIdent(clay.Identifier());
    data->Templates().AddByIdent(sand.Identifier());
  }
  TGridTable clay, sand, layers;
  TEnumColumn* types = nullptr;
  TTableColumn* data = nullptr;
};

TEST_F(TableColumnTest, NewRowsHoldCopiesOfTheChosenTemplateNumberedByRow) {
  layers.SetRowCount(3);
  for (int row = 0; row < 3; ++row) {
    // Every row starts at item 1, so each holds its own copy of the clay template, never the
    // template object. Each copy is numbered from 1 and owned by the layers table.
    TGridTable* sub = layers.GetDataValue(2, row);
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub, &clay);
    EXPECT_EQ(sub->Caption(), "Clay Layer Data");
    EXPECT_EQ(sub->ID(), row + 1);
    // The copy starts with the template's minimum of two rows.
    EXPECT_EQ(sub->RowCount(), 2);
    EXPECT_EQ(sub->Owner(), &layers);
    // The button caption is the row's ID, a colon and space, and the sub-table caption.
    EXPECT_EQ(data->ButtonCaption(row), std::to_string(row + 1) + ": Clay Layer Data");
  }
  // The window caption is the caption, two spaces and the ID.
  EXPECT_EQ(layers.GetDataValue(2, 1)->WindowCaption(), "Clay Layer Data  2");
}

TEST_F(TableColumnTest, ChoosingAnotherItemReplacesTheSubTableWithAFreshCopy) {
  layers.SetRowCount(3);
  // The old pointer is used only to set a value before the swap; the new table is fetched again
  // afterwards.
  TGridTable* before = layers.GetDataValue(2, 1);
  before->SetFloatValue(0, 0, 120);
  // Choosing item 2 replaces row 1's sub-table with a new sand copy that keeps the row's ID of 2.
  layers.SetIntValue(0, 1, 2);
  TGridTable* after = layers.GetDataValue(2, 1);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Caption(), "Sand Layer Data");
  EXPECT_EQ(after->ID(), 2);
  EXPECT_EQ(after->GetFloatValue(0, 0), 0) << "plain tables do not carry values over";
  EXPECT_EQ(data->ButtonCaption(1), "2: Sand Layer Data");
  // Typed text goes the same way.
  layers.SetStringValue(0, 1, "1");
  EXPECT_EQ(layers.GetDataValue(2, 1)->Caption(), "Clay Layer Data");
  // An item without a template leaves the row without a sub-table.
  layers.SetIntValue(0, 2, 3);
  // Item 3 has no template slot, so the row is left with no table.
  EXPECT_EQ(layers.GetDataValue(2, 2), nullptr);
  EXPECT_EQ(data->ButtonCaption(2), "3: ");
}

TEST_F(TableColumnTest, RowsAreRenumberedAfterInsertAndDelete) {
  layers.SetRowCount(2);
  TGridTable* first = layers.GetDataValue(2, 0);
  TGridTable* second = layers.GetDataValue(2, 1);
  // Inserting at 0 moves both existing sub-tables down and renumbers them 2 and 3; the new row
  // gets ID 1.
  layers.InsertRowGroup(0);
  EXPECT_EQ(first->ID(), 2);
  EXPECT_EQ(second->ID(), 3);
  EXPECT_EQ(layers.GetDataValue(2, 0)->ID(), 1);
  // Deleting row 0 renumbers the remaining sub-tables back to 1 and 2.
  layers.DeleteRowGroup(0);
  EXPECT_EQ(first->ID(), 1);
  EXPECT_EQ(second->ID(), 2);
}

TEST_F(TableColumnTest, ChangesAndUnitsReachTheSubTables) {
  layers.SetRowCount(2);
  EXPECT_FALSE(layers.Changed());
  // A changed sub-table makes the parent report changed. Clearing the parent clears the sub-tables
  // too, and a unit change reaches them.
  layers.GetDataValue(2, 1)->SetChanged(true);
  EXPECT_TRUE(layers.Changed());
  layers.SetChanged(false);
  EXPECT_FALSE(layers.Changed());
  EXPECT_FALSE(layers.GetDataValue(2, 1)->Changed());
  layers.SetUnits(kUnitsSI);
  EXPECT_EQ(layers.GetDataValue(2, 0)->Units(), kUnitsSI);
}

TEST_F(TableColumnTest, TemplatesFollowTheItemsOfTheEnumeratedFirstColumn) {
  EXPECT_EQ(data->Templates().Count(), 2);
  // Adding an item adds a template slot with no table, shown by index -1. Clearing the items
  // empties the templates.
  types->AddEnumStr("Rock");
  EXPECT_EQ(data->Templates().Count(), 3);
  EXPECT_EQ(data->Templates().GetTableIndex(2), -1);
  types->ClearEnumStr();
  EXPECT_EQ(data->Templates().Count(), 0);
}

TEST_F(TableColumnTest, ATemplateThatContainsItselfDoesNotCopyWithoutEnd) {
  // The clay template gets a table column at index 2 whose only template is clay itself.
  auto* nested = clay.AddColumn<TTableColumn>();
  nested->Templates().Clear();
  nested->Templates().Add(&clay);
  layers.SetRowCount(1);
  TGridTable* sub = layers.GetDataValue(2, 0);
  ASSERT_NE(sub, nullptr);
  // The copy in the layers row does not copy the nested template again: its own table cell is
  // empty.
  EXPECT_EQ(sub->GetDataValue(2, 0), nullptr);
  // The template itself copies once into its own rows, then stops.
  clay.SetRowCount(1);
  ASSERT_NE(clay.GetDataValue(2, 0), nullptr);
  // The nested copy inside clay's own row has an empty table cell, so copying stops after one
  // level.
  EXPECT_EQ(clay.GetDataValue(2, 0)->GetDataValue(2, 0), nullptr);
}

TEST_F(TableColumnTest, RowsWithOtherObjectsUseTheRowObjectEvents) {
  struct Note : TObject {};
  std::vector<std::string> calls;
  // With no tables in the template slots, creating a row asks OnInitRow for an object. It passes
  // the column, the row and the item number, here 2, 0 and 1.
  layers.OnInitRow = [&](int col, int row, int n, std::unique_ptr<TObject>& object) {
    calls.push_back("init " + std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(n));
    object = std::make_unique<Note>();
  };
  layers.OnGetButtonCaption = [&](int, int, TObject*, std::string& caption) { caption = "note"; };
  layers.OnGetChanged = [&](int, int, TObject*, bool& changed) { changed = true; };
  data->Templates().Clear();  // no templates: every row asks for its object
  // Two slots without tables, one per item.
  data->Templates().SetCount(2);
  layers.SetRowCount(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"init 2 0 1"}));
  EXPECT_NE(dynamic_cast<Note*>(data->GetObjValue(0)), nullptr);
  // The row holds a plain object, so asking for it as a sub-table is a wrong-type error, while
  // GetObjValue returns the object.
  EXPECT_THROW(layers.GetDataValue(2, 0), EInvalidCast);
  // The caption still starts with the row number; the text after it comes from OnGetButtonCaption.
  EXPECT_EQ(data->ButtonCaption(0), "1: note");
  // Changed asks OnGetChanged, which answers true here.
  EXPECT_TRUE(layers.Changed());
}

// ---------------------------------------------------------------------------------------
// Control descriptions

TEST(EnumControlsTest, AllocatesDropDownsOverRowsAndTakesChoices) {
  TGridTable table;
  auto* col = table.AddColumn<TEnumColumn>();
  col->SetNames({"A", "B", "C"});
  table.SetRowCount(3);
  // Row 2 holds item 3; rows 0 and 1 keep the default item 1.
  table.SetIntValue(0, 2, 3);
  int parent = 0, other = 0;
  EXPECT_EQ(MessageOf([&] { col->AllocateControls(nullptr, 0, 1); }), "null parent");
  // Controls cover the given count of rows from the top row, so rows 1 and 2 get one drop-down
  // each. ItemIndex is zero-based, so item 1 shows as 0 and item 3 as 2.
  col->AllocateControls(&parent, 1, 2);
  ASSERT_EQ(col->ControlCount(), 2);
  EXPECT_TRUE(col->GetControlsAllocated());
  const TColumnControl& c0 = col->GetControl(0);
  EXPECT_EQ(c0.Kind, TControlKind::DropDown);
  EXPECT_EQ(c0.Row, 1);
  EXPECT_EQ(c0.ItemIndex, 0);
  EXPECT_EQ(c0.Items, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(c0.DropDownCount, 11);
  EXPECT_TRUE(c0.Hidden);
  EXPECT_EQ(col->GetControl(1).ItemIndex, 2);
  // While controls exist, allocating them to another parent fails with this text.
  EXPECT_EQ(MessageOf([&] { col->AllocateControls(&other, 0, 1); }),
            "Error attempt to change parent with controls already allocated");

  std::vector<std::pair<int, int>> changes;
  table.OnCellChange = [&](int c, int r) { changes.emplace_back(c, r); };
  // ComboChanged takes the control index and a zero-based item index: picking index 1 in control 0
  // stores item 2 in row 1 and reports one change.
  col->ComboChanged(0, 1);
  EXPECT_EQ(table.GetIntValue(0, 1), 2);
  EXPECT_EQ(col->GetControl(0).ItemIndex, 1);
  col->ComboChanged(0, 1);  // same item: no change
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}}));
  table.SetIntValue(0, 2, 1);  // a value set elsewhere shows in its drop-down
  EXPECT_EQ(col->GetControl(1).ItemIndex, 0);

  std::vector<int> entered;
  col->OnEnterControl = [&](TColumn*, int row) { entered.push_back(row); };
  // ControlEntered maps control 1 to its row, 2, before calling OnEnterControl.
  col->ControlEntered(1);
  EXPECT_EQ(entered, (std::vector<int>{2}));

  col->AllocateControls(&parent, 0, 1);  // the same parent: keeps exactly one
  EXPECT_EQ(col->ControlCount(), 1);
  // ReleaseControls drops all controls, and after that a different parent is accepted.
  col->ReleaseControls();
  EXPECT_FALSE(col->GetControlsAllocated());
  EXPECT_EQ(col->ControlCount(), 0);
  col->AllocateControls(&other, 0, 1);  // a new parent after release is fine
  EXPECT_EQ(col->ControlsParent(), &other);
}

TEST_F(TableColumnTest, ButtonsAreCheckedCaptionedAndOpenTheRowsSubTable) {
  FakeWindowFactory windows;
  layers.SetRowCount(3);
  int parent = 0, other = 0;
  // The checks run in order: the parent, then a top row within 0 to RowCount - 1, then a count of
  // at least 1 that ends within the rows, so a top row of 1 with a count of 3 overruns the three
  // rows.
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(nullptr, 0, 1); }), "null parent");
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(&parent, 3, 1); }), "ATopRow 3");
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(&parent, -1, 1); }), "ATopRow -1");
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(&parent, 1, 0); }), "ACount 0");
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(&parent, 1, 3); }), "ACount 3");
  // Buttons for rows 1 and 2, captioned as ButtonCaption gives.
  data->AllocateControls(&parent, 1, 2);
  ASSERT_EQ(data->ControlCount(), 2);
  EXPECT_EQ(data->GetControl(0).Kind, TControlKind::Button);
  EXPECT_EQ(data->GetControl(0).Caption, "2: Clay Layer Data");
  EXPECT_EQ(data->GetControl(1).Row, 2);
  EXPECT_EQ(MessageOf([&] { data->AllocateControls(&other, 1, 1); }),
            "Attempt to change parent with controls already allocated");

  layers.SetIntValue(0, 1, 2);  // the button's caption follows the new sub-table
  EXPECT_EQ(data->GetControl(0).Caption, "2: Sand Layer Data");

  // Button 0 belongs to row 1, so clicking it shows row 1's sub-table, now the sand copy, in a
  // child window, the only window logged.
  data->ButtonClicked(0);
  TGridTable* sub = layers.GetDataValue(2, 1);
  EXPECT_TRUE(sub->FormVisible());
  ASSERT_EQ(windows.log.kinds.size(), 1u);
  EXPECT_EQ(windows.log.kinds[0], TTableWindowKind::Child);
  EXPECT_TRUE(windows.log.cursorMoves.empty()) << "plain tables do not move the cursor";
}

TEST_F(TableColumnTest, ButtonsOfAModalWindowOpenModalSubTableWindows) {
  FakeWindowFactory windows;
  layers.SetRowCount(2);
  // Showing the table modally logs the first window and gives both the enumerated and the table
  // column controls for their two rows.
  layers.ShowModal();
  ASSERT_TRUE(layers.IsModal());
  ASSERT_EQ(data->ControlCount(), 2) << "the window's rows get buttons when it attaches";
  ASSERT_EQ(types->ControlCount(), 2);
  // A button of a modal table opens its sub-table as a modal window, the second one logged.
  data->ButtonClicked(1);
  ASSERT_EQ(windows.log.kinds.size(), 2u);
  EXPECT_EQ(windows.log.kinds[1], TTableWindowKind::Modal);
  EXPECT_TRUE(layers.GetDataValue(2, 1)->FormVisible());
  // Hiding the table closes the sub-table windows too.
  layers.Hide();
  EXPECT_FALSE(layers.GetDataValue(2, 1)->FormVisible());
  // Two windows are destroyed, the table's and the sub-table's, and the column's controls are
  // released along with them.
  EXPECT_EQ(windows.log.destroyed, 2);
  EXPECT_EQ(data->ControlCount(), 0);
}

}  // namespace
}  // namespace vorten
