// Tests of the grid table: registers and identifiers, reference lists, rows and row
// groups, copies, captions, visible columns and the window through its interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "tables/Table.h"
#include "tests/support/ErrorMessage.h"
#include "tests/tables/FakeTableWindow.h"

namespace vorten {
namespace {

// ---------------------------------------------------------------------------------------
// Registers and identifiers

TEST(TableRegisterTest, NewTablesTakeTheCounterAndLeaveTheRegisterWhenDestroyed) {
  // Each family keeps its own register; NextIdentifier is the number the next new table will take.
  TTableRegister& reg = TTableRegister::Of(TTableFamily::Plain);
  const int next = reg.NextIdentifier();
  const int count = reg.Count();
  // a and b are created in turn, so they take next and next+1 and are appended after the existing
  // tables, putting b at position count+1.
  auto a = std::make_unique<TGridTable>();
  TGridTable b;
  EXPECT_EQ(a->Identifier(), next);
  EXPECT_EQ(b.Identifier(), next + 1);
  EXPECT_EQ(reg.Count(), count + 2);
  EXPECT_EQ(reg.PositionOf(&b), count + 1);
  // Destroying a removes it from the register and b moves down one place, so register positions
  // change as tables come and go.
  a.reset();
  EXPECT_EQ(reg.Count(), count + 1);
  EXPECT_EQ(reg.PositionOf(&b), count);
}

TEST(TableRegisterTest, FamiliesHaveSeparateRegisters) {
  TGridTable plain;
  TGridTableChart chart;
  EXPECT_EQ(plain.Family(), TTableFamily::Plain);
  EXPECT_EQ(chart.Family(), TTableFamily::Chart);
  // A table is looked up only in its own family's register; asking the other family gives -1.
  EXPECT_EQ(TTableRegister::Of(TTableFamily::Plain).PositionOf(&chart), -1);
  EXPECT_EQ(TTableRegister::Of(TTableFamily::Chart).PositionOf(&plain), -1);
  // The same identifier may live in both registers.
  plain.SetIdentifier(4321);
  chart.SetIdentifier(4321);
  EXPECT_EQ(plain.Identifier(), 4321);
  EXPECT_EQ(chart.Identifier(), 4321);
}

TEST(TableRegisterTest, TakingAnIdentifierSwapsItWithItsHolder) {
  TGridTable a, b;
  b.SetIdentifier(5005);
  const int formerA = a.Identifier();
  // Asking for an identifier that b holds swaps them: b receives a's former identifier, keeping
  // every identifier in the family unique.
  a.SetIdentifier(5005);
  EXPECT_EQ(a.Identifier(), 5005);
  EXPECT_EQ(b.Identifier(), formerA);
  a.SetIdentifier(-3);  // ignored
  EXPECT_EQ(a.Identifier(), 5005);
}

// Entry 0 stores an identifier, entry 1 a register position, entry 2 position -1, and entry 3 an
// identifier no table holds; the last two resolve to null and entry 3 reports index -1.
TEST(TableListTest, IdentifierEntriesSurviveDestructionPositionEntriesShift) {
  auto first = std::make_unique<TGridTable>();
  TGridTable second, third;
  third.SetIdentifier(7007);
  TGridTableList list;
  list.AddByIdent(7007);
  list.Add(&third);
  list.Add(-1);
  list.AddByIdent(987654);  // no such table
  EXPECT_EQ(list.GetElements(0), &third);
  EXPECT_EQ(list.GetElements(1), &third);
  EXPECT_EQ(list.GetElements(2), nullptr);
  EXPECT_EQ(list.GetTableIndex(3), -1);
  EXPECT_EQ(list.GetElements(3), nullptr);
  // Destroying first shifts the register positions, so entry 1's stored position now names another
  // table, while entry 0 finds third again by its identifier.
  first.reset();
  EXPECT_EQ(list.GetElements(0), &third) << "an identifier entry still finds its table";
  EXPECT_NE(list.GetElements(1), &third) << "a position entry now names another place";
  // SetElements stores a position entry, as the ByIdentifier check shows.
  list.SetElements(1, &second);
  EXPECT_EQ(list.GetElements(1), &second);
  EXPECT_FALSE(list.Entry(1).ByIdentifier);
  // One insert and one delete leave four entries, so Delete(4) is past the end and raises
  // EListError.
  list.InsertByIdent(0, 7007);
  list.Delete(1);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_THROW(list.Delete(4), EListError);
}

// ---------------------------------------------------------------------------------------
// Rows

class RowsTest : public testing::Test {
protected:
  // OnMajorChange counts structural changes, which the row tests compare against.
  void SetUp() override {
    table.AddColumn<TFloatColumn>();
    table.AddColumn<TStringColumn>();
    table.OnMajorChange = [this] { ++majors; };
  }
  // Each row's own index goes into both columns, so Values shows which original rows remain and
  // where new rows appeared.
  void Fill() {
    for (int row = 0; row < table.RowCount(); ++row) {
      table.SetFloatValue(0, row, row);
      table.SetStringValue(1, row, std::to_string(row));
    }
  }
  std::vector<long double> Values() const {
    std::vector<long double> values;
    for (int row = 0; row < table.RowCount(); ++row) values.push_back(table.GetFloatValue(0, row));
    return values;
  }
  TGridTable table;
  int majors = 0;
};

// Cutting keeps the first rows in every column; a negative count is taken as zero.
TEST_F(RowsTest, SettingTheRowCountCutsFromTheEndAndNegativeIsZero) {
  table.SetRowCount(5);
  Fill();
  table.SetRowCount(3);
  EXPECT_EQ(Values(), (std::vector<long double>{0, 1, 2}));
  EXPECT_EQ(table.GetColumn(1)->Count(), 3);
  EXPECT_EQ(table.GetStringValue(1, 2), "2");
  table.SetRowCount(-1);
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.GetColumn(0)->Count(), 0);
  EXPECT_EQ(majors, 0) << "setting the row count is no structural change";
}

// With groups of two and rows 0 to 5, row 3 lies in the group of rows 2 and 3, so both are
// deleted. Inserting at row 3 of the four left puts two zero rows before that group's start,
// giving 0,1,0,0,4,5. Delete, insert and add are the three major changes.
TEST_F(RowsTest, RowGroupsAreInsertedAndDeletedWhole) {
  table.SetRowGroup(2);
  table.SetRowCount(6);
  Fill();
  table.DeleteRowGroup(3);
  EXPECT_EQ(Values(), (std::vector<long double>{0, 1, 4, 5}));
  table.InsertRowGroup(3);
  EXPECT_EQ(Values(), (std::vector<long double>{0, 1, 0, 0, 4, 5}));
  table.AddRowGroup();
  EXPECT_EQ(table.RowCount(), 8);
  EXPECT_EQ(table.GetColumn(1)->Count(), 8);
  EXPECT_EQ(majors, 3);
  // Setting the row count gives exactly that count, also when it is no whole group.
  for (int count : {5, 7}) {
    table.SetRowCount(count);
    EXPECT_EQ(table.RowCount(), count);
    EXPECT_EQ(table.GetColumn(0)->Count(), count);
    EXPECT_EQ(table.GetColumn(1)->Count(), count);
  }
  // A row group below 1 is stored as 1.
  table.SetRowGroup(0);
  EXPECT_EQ(table.RowGroup(), 1);
}

// With two rows and groups of one, rows 2 and 3 name no group to delete, and inserting is refused
// past row 2. Inserting at the row count (2) appends. CellExists takes column then row, so (2,0)
// fails because there are only two columns.
TEST_F(RowsTest, RowsOutsideTheTableAreRefused) {
  table.SetRowCount(2);
  EXPECT_THROW(table.DeleteRowGroup(2), EListError);
  EXPECT_THROW(table.InsertRowGroup(3), EListError);
  table.InsertRowGroup(2);  // at the end
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_TRUE(table.CellExists(1, 2));
  EXPECT_FALSE(table.CellExists(2, 0));
  EXPECT_FALSE(table.CellExists(0, 3));
}

// Outside loading a value below 1 throws and leaves the minimum at 1; while loading it is silently
// taken as 1.
TEST(MinRowsTest, ZeroOrLessFailsOutsideLoadingAndBecomesOneWhileLoading) {
  TGridTable table;
  EXPECT_EQ(MessageOf([&] { table.SetMinRows(0); }), "Value must be greater than 0");
  EXPECT_EQ(table.MinRows(), 1);
  table.SetLoading(true);
  table.SetMinRows(-5);
  EXPECT_EQ(table.MinRows(), 1);
  table.SetLoading(false);
  table.SetMinRows(3);
  EXPECT_EQ(table.MinRows(), 3);
}

// ---------------------------------------------------------------------------------------
// Columns

TEST(TableColumnsTest, VisibleColumnsAndHeadingRows) {
  // b is hidden, so visible indexes skip it: c is visible column 1. HeadingRows is 2, the deepest
  // visible heading, because b's three rows are not counted. IndexOf counts hidden columns too, so
  // c is at 2.
  TGridTable table;
  auto* a = table.AddColumn<TFloatColumn>();
  auto* b = table.AddColumn<TFloatColumn>();
  auto* c = table.AddColumn<TIntColumn>();
  a->Heading() = {"one"};
  b->Heading() = {"one", "two", "three"};
  c->Heading() = {"one", "two"};
  b->SetVisible(false);
  EXPECT_EQ(table.VisibleColCount(), 2);
  EXPECT_EQ(table.VisibleColumn(1), c);
  EXPECT_EQ(table.VisibleIndexOf(b), -1);
  EXPECT_EQ(table.VisibleIndexOf(c), 1);
  EXPECT_EQ(table.HeadingRows(), 2);
  EXPECT_EQ(MessageOf([&] { table.VisibleColumn(2); }), "Index out of bounds");
  EXPECT_EQ(MessageOf([&] { table.VisibleColumn(-1); }), "Index out of bounds");
  EXPECT_EQ(table.IndexOf(c), 2);
}

// Insert, replace and delete are each one major change, giving 3.
TEST(TableColumnsTest, InsertReplaceAndDeleteColumns) {
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(2);
  int majors = 0;
  table.OnMajorChange = [&] { ++majors; };
  // An inserted column gets as many rows as the table has, 2 here.
  auto* inserted = table.InsertColumn(0, TColumnKind::String);
  EXPECT_EQ(table.GetColumn(0), inserted);
  EXPECT_EQ(inserted->Count(), 2) << "a new column gets the table's rows";
  inserted->Heading() = {"Name"};
  inserted->SetVisible(false);
  inserted->SetSameGroup(true);
  // Replacing a column changes its kind but carries over the heading, visibility, SameGroup and
  // row count.
  auto* replaced = table.ReplaceColumn(0, TColumnKind::Int);
  EXPECT_EQ(replaced->Kind(), TColumnKind::Int);
  EXPECT_EQ(replaced->Heading(), (std::vector<std::string>{"Name"}));
  EXPECT_FALSE(replaced->Visible());
  EXPECT_TRUE(replaced->SameGroup());
  EXPECT_EQ(replaced->Count(), 2);
  table.DeleteColumn(0);
  EXPECT_EQ(table.ColCount(), 1);
  EXPECT_EQ(majors, 3);
  // An unknown class code and a column class of the chart family are both refused, and neither
  // adds a column.
  EXPECT_EQ(MessageOf([&] { table.AddColumn(9); }), "Error Column Class not defined");
  EXPECT_THROW(table.AddColumn(ColumnClassOf(TColumnKind::Float, TTableFamily::Chart)), EVortenError);
  EXPECT_EQ(table.ColCount(), 1);
}

// In both families codes 0 to 4 name Enum, Int, Float, Table and String in that order; a class
// from the other family has no code, and codes outside 0 to 4 give no class.
TEST(TableColumnsTest, ColumnTypeRegistriesAreKeptPerFamily) {
  const auto& plain = TColumnTypeRegistry::Of(TTableFamily::Plain);
  const auto& chart = TColumnTypeRegistry::Of(TTableFamily::Chart);
  const TColumnKind kinds[] = {TColumnKind::Enum, TColumnKind::Int, TColumnKind::Float, TColumnKind::Table,
                               TColumnKind::String};
  for (int code = 0; code < 5; ++code) {
    EXPECT_EQ(plain.CodeOf(ColumnClassOf(kinds[code], TTableFamily::Plain)), code);
    EXPECT_EQ(chart.CodeOf(ColumnClassOf(kinds[code], TTableFamily::Chart)), code);
    EXPECT_EQ(plain.CodeOf(ColumnClassOf(kinds[code], TTableFamily::Chart)), -1);
    EXPECT_EQ(chart.ClassOf(code)->Family, TTableFamily::Chart);
  }
  EXPECT_EQ(plain.ClassOf(5), nullptr);
  EXPECT_EQ(plain.ClassOf(-1), nullptr);
  EXPECT_EQ(plain.CodeOf(nullptr), -1);
}

// ---------------------------------------------------------------------------------------
// Copies and captions

TEST(CreateCopyTest, CopyOfATemplateAsRowTwo) {
  // The copy takes its units from the owner, not from the source.
  TGridTable owner;
  owner.SetUnits(kUnitsSI);
  TGridTable source;
  source.SetCaption("Clay Layer Data");
  source.SetComments("Enter data");
  source.SetTopLeft("Location, 1=Top, 2=Bottom");
  source.SetHelpPicture("picture bytes");
  source.SetMinRows(2);
  source.SetMaxRows(2);
  source.SetRowGroup(2);
  auto* col = source.AddColumn<TFloatColumn>();
  col->Heading() = {"Weight,"};
  col->SetDefault(4);
  col->SetVisible(false);

  // The copy gets a new identifier, its caption plus the ID path " 2", MinRows 2 rows filled with
  // the column default 4, and a row group of 1 although the source's is 2.
  auto copy = TGridTable::CreateCopy(&owner, 2, source);
  EXPECT_EQ(copy->WindowCaption(), "Clay Layer Data  2");
  EXPECT_EQ(copy->RowCount(), 2);
  EXPECT_EQ(copy->Comments(), "Enter data");
  EXPECT_EQ(copy->TopLeft(), "Location, 1=Top, 2=Bottom");
  EXPECT_EQ(copy->HelpPicture(), "picture bytes");
  EXPECT_EQ(copy->MaxRows(), 2);
  EXPECT_EQ(copy->RowGroup(), 1);
  EXPECT_EQ(copy->Units(), kUnitsSI);
  EXPECT_NE(copy->Identifier(), source.Identifier());
  EXPECT_EQ(copy->Family(), TTableFamily::Plain);
  ASSERT_EQ(copy->ColCount(), 1);
  EXPECT_FALSE(copy->GetColumn(0)->Visible());
  EXPECT_EQ(copy->GetFloatValue(0, 1), 4);
}

// IDPath builds from the outermost owned table inward, each table adding a space and its ID; the
// top table adds nothing, and an owned table with ID 0 also adds nothing. WindowCaption is the
// caption, a space, then the path.
TEST(CaptionTest, IDPathOfNestedTables) {
  TGridTable top;
  top.SetCaption("Soil Layers");
  EXPECT_EQ(top.IDPath(), "");
  EXPECT_EQ(top.WindowCaption(), "Soil Layers ");
  TGridTable sub(&top);
  sub.SetCaption("Clay Layer Data");
  sub.SetID(2);
  TGridTable subsub(&sub);
  subsub.SetCaption("t-z curve");
  subsub.SetID(3);
  EXPECT_EQ(sub.IDPath(), " 2");
  EXPECT_EQ(subsub.IDPath(), " 2 3");
  EXPECT_EQ(subsub.WindowCaption(), "t-z curve  2 3");
  TGridTable zero(&top);  // a table owned by a table, ID 0
  EXPECT_EQ(zero.IDPath(), "");
}

TEST(ChangedTest, FlagIsSetAndResetThroughChanged) {
  TGridTable table;
  EXPECT_FALSE(table.Changed());
  table.SetChanged(true);
  EXPECT_TRUE(table.Changed());
  table.SetChanged(false);
  EXPECT_FALSE(table.Changed());
}

// ---------------------------------------------------------------------------------------
// Window

TEST(TableWindowTest, WithoutAFactoryShowCreatesNoWindow) {
  // With no window factory, Show and ShowModal create nothing, so rows are not raised to MinRows 3
  // and the width is 0; Hide, Update and Updater must still run without a window.
  SetTableWindowFactory(nullptr);
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.SetMinRows(3);
  table.Show();
  table.ShowModal();
  EXPECT_FALSE(table.FormVisible());
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.FormWidth(), 0);
  table.Hide();
  table.Update();
  table.Updater();
}

// A table whose columns are all hidden, or that has none, opens no window at all.
TEST(TableWindowTest, ATableWithOnlyHiddenColumnsOpensNoWindow) {
  FakeWindowFactory windows;
  TGridTable table;
  table.AddColumn<TFloatColumn>()->SetVisible(false);
  table.Show();
  EXPECT_FALSE(table.FormVisible());
  EXPECT_EQ(windows.log.created, 0);
  TGridTable empty;
  empty.Show();
  EXPECT_EQ(windows.log.created, 0);
}

// Two Shows create one window. Opening raises the rows to MinRows 2, and the title is the caption
// plus the empty ID path.
TEST(TableWindowTest, ShowCreatesOneWindowRaisesRowsAndRoutesNotifications) {
  FakeWindowFactory windows;
  TGridTable table;
  table.SetCaption("Tip Movements");
  table.SetMinRows(2);
  table.AddColumn<TFloatColumn>();
  std::vector<std::string> programSeen;
  table.OnCellChange = [&](int, int) { programSeen.push_back("cell"); };
  table.Show();
  table.Show();
  ASSERT_TRUE(table.FormVisible());
  EXPECT_EQ(windows.log.created, 1);
  EXPECT_EQ(windows.log.kinds[0], TTableWindowKind::Child);
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_FALSE(table.IsModal());
  EXPECT_EQ(table.FormWidth(), 640);
  auto* window = static_cast<FakeTableWindow*>(table.Form());
  EXPECT_EQ(window->title, "Tip Movements ");

  // While the window is open the notifications are the window's.
  table.SetFloatValue(0, 1, 3);
  table.AddRowGroup();
  EXPECT_EQ(windows.log.cellChanges, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(windows.log.majorChanges, 1);
  EXPECT_TRUE(programSeen.empty());
  // Setting the ID retitles the open window at once.
  table.SetID(4);
  EXPECT_EQ(window->title, "Tip Movements  4");
  // Updater asks the open window to close rather than destroying it.
  table.Updater();
  EXPECT_EQ(windows.log.closeRequests, 1);

  // The window closes itself: it gets itself back and the notifications are cut.
  std::unique_ptr<ITableWindow> closed = table.WindowClosed();
  EXPECT_EQ(closed.get(), window);
  EXPECT_FALSE(table.FormVisible());
  EXPECT_FALSE(table.OnCellChange);
  EXPECT_FALSE(table.OnMajorChange);
  closed.reset();
  EXPECT_EQ(windows.log.destroyed, 1);
}

TEST(TableWindowTest, EmbeddedModalUpdateAndHide) {
  FakeWindowFactory windows;
  TGridTable embedded;
  embedded.AddColumn<TFloatColumn>();
  int panel = 0;
  // With a form parent set, ShowModal opens an embedded window, which is not modal.
  embedded.SetFormParent(&panel);
  embedded.ShowModal();
  EXPECT_EQ(windows.log.kinds.back(), TTableWindowKind::Embedded);
  EXPECT_FALSE(embedded.IsModal());

  TGridTable modal;
  modal.AddColumn<TFloatColumn>();
  modal.ShowModal();
  EXPECT_EQ(windows.log.kinds.back(), TTableWindowKind::Modal);
  EXPECT_TRUE(modal.IsModal());

  // created counts the embedded, the modal and the rebuilt window, 3; Hide then destroys the
  // rebuilt one.
  modal.Update();  // rebuilt: the old window goes, a new one comes
  EXPECT_EQ(windows.log.destroyed, 1);
  EXPECT_EQ(windows.log.created, 3);
  EXPECT_TRUE(modal.FormVisible());
  modal.Hide();
  EXPECT_FALSE(modal.FormVisible());
  EXPECT_EQ(windows.log.destroyed, 2);
}

// A column added while the window is open gets one control per row, 3 here, under the table's
// control parent. Entering row 2's control moves the cursor to that column (index 1) and row; Hide
// removes the controls and the parent.
TEST(TableWindowTest, ColumnsAddedWhileTheWindowIsOpenGetControls) {
  FakeWindowFactory windows;
  TGridTable table;
  table.AddColumn<TFloatColumn>();
  table.SetRowCount(3);
  table.Show();
  auto* e = table.AddColumn<TEnumColumn>();
  EXPECT_EQ(e->ControlCount(), 3);
  EXPECT_EQ(e->ControlsParent(), table.ColControlParent());
  e->ControlEntered(2);
  EXPECT_EQ(windows.log.cursorMoves, (std::vector<std::pair<int, int>>{{1, 2}}));
  table.Hide();
  EXPECT_EQ(e->ControlCount(), 0);
  EXPECT_EQ(table.ColControlParent(), nullptr);
}

TEST(TableWindowTest, DestroyingATableDestroysItsWindow) {
  FakeWindowFactory windows;
  {
    TGridTable table;
    table.AddColumn<TFloatColumn>();
    table.Show();
  }
  // Leaving the scope destroys the table, and with it the window it still held.
  EXPECT_EQ(windows.log.destroyed, 1);
}

}  // namespace
}  // namespace vorten
