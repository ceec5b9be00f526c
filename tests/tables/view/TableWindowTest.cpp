// Tests of the table window: the entry check on leaving a cell, the rows shown, the row
// commands, the controls over cells, undo and redo, leaving the window.
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "tables/ProjectTables.h"
#include "tests/tables/view/TableWindowFixture.h"

namespace vorten::test {
namespace {

// The box for "abc" in row 1 of Tip Movements. The column's units string "L" shows as "(in)", and
// the row is counted from 1.
const QString kBadEntry = QStringLiteral(
    "In \"Tip Movements\", row 1, column \"Tip Movement, (in)\":\n"
    "Entry could not be evaluated:\ninvalid character(s) in expression");

/// A one-column plain table like "Tip Movements".
struct TipMovements {
  // A one-column float table allowing 2 to 100 rows, with two rows by default.
  TipMovements(int rows = 2) {
    table.SetCaption("Tip Movements");
    table.SetMinRows(2);
    table.SetMaxRows(100);
    auto* column = table.AddColumn<TFloatColumn>();
    column->Heading() = {"Tip Movement, "};
    column->SetUnitsString("L");
    table.SetRowCount(rows);
  }
  TGridTable table;
};

TEST_F(TableWindowTest, ABadEntryKeepsTheCursorAndTheWindowUntilItIsCorrected) {
  TipMovements tip;
  TTableForm* form = Open(tip.table);
  ASSERT_NE(form, nullptr);
  // The host's title is the caption followed by a space.
  EXPECT_EQ(WindowOf(tip.table)->Host()->windowTitle(), QStringLiteral("Tip Movements "));
  QLineEdit* editor = Type(*form, QStringLiteral("abc"));
  // Down tries to leave the bad cell. The move is refused with one box, and the cursor and the
  // typed text stay.
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(ui.messages, QStringList{kBadEntry});
  EXPECT_EQ(form->Grid()->currentIndex().row(), 0);
  EXPECT_EQ(editor->text(), QStringLiteral("abc"));
  Settle();

  // Closing runs the same check, so the window stays open and the box is shown a second time.
  EXPECT_FALSE(WindowOf(tip.table)->Host()->close());
  EXPECT_TRUE(tip.table.FormVisible());
  EXPECT_EQ(ui.messages, (QStringList{kBadEntry, kBadEntry}));
  Settle();

  // The expression is evaluated, so 6 is stored and shown, and the cursor moves to row 1.
  editor = Type(*form, QStringLiteral("2*3"));
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(form->Grid()->currentIndex().row(), 1);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 6);
  EXPECT_EQ(Cell(*form, 0, 0), QStringLiteral("6"));
  EXPECT_TRUE(tip.table.Changed());

  // With the entry corrected, the close succeeds and removes the sub-window without a third box.
  EXPECT_TRUE(WindowOf(tip.table)->Host()->close());
  Settle();
  EXPECT_FALSE(tip.table.FormVisible());
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_EQ(ui.messages.size(), 2);
}

TEST_F(TableWindowTest, AClickOnAnotherCellIsRefusedWhileTheEntryIsBad) {
  TipMovements tip(3);
  TTableForm* form = Open(tip.table);
  // "1/" cannot be evaluated, so it is held as a bad entry.
  Type(*form, QStringLiteral("1/"));
  TTableGrid* grid = form->Grid();
  const QRect cell = grid->visualRect(form->Model()->index(2, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  // The click on row 2 is refused, and the cursor stays on row 0.
  EXPECT_EQ(grid->currentIndex().row(), 0);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(
      ui.messages[0].startsWith(QStringLiteral("In \"Tip Movements\", row 1, column \"Tip Movement, (in)\":\n"
                                               "Entry could not be evaluated:")))
      << ui.messages[0].toStdString();
}

TEST_F(TableWindowTest, AModalWindowRunsItsChecksAndReturnsWhenClosed) {
  TipMovements tip;
  bool modal = false, refused = false;
  // ShowModal runs its own loop. A zero-delay timer runs inside that loop once the window is up,
  // so the test can act while ShowModal has not yet returned.
  QTimer::singleShot(0, [&] {
    TTableWindow* window = WindowOf(tip.table);
    ASSERT_NE(window, nullptr);
    modal = tip.table.IsModal() && window->Host()->isModal();
    Type(*window->Form(), QStringLiteral("abc"));
    // Escape goes through the entry check, and "abc" keeps the window open.
    QTest::keyClick(window->Host(), Qt::Key_Escape);  // closes through the check: refused
    refused = tip.table.FormVisible();
    // A second timer corrects the entry on a later turn and closes the window, which lets
    // ShowModal return.
    QTimer::singleShot(0, [&] {
      TTableWindow* w = WindowOf(tip.table);
      Type(*w->Form(), QStringLiteral("7"));
      w->Host()->close();
    });
  });
  tip.table.ShowModal();  // returns once the window has closed
  EXPECT_TRUE(modal);
  EXPECT_TRUE(refused);
  EXPECT_FALSE(tip.table.FormVisible());
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 7);
  // Only the Escape attempt raised a box. The close with 7 passed the check.
  EXPECT_EQ(ui.messages, QStringList{kBadEntry});
}

TEST_F(TableWindowTest, ATableWithAFormParentIsShownInsideIt) {
  QWidget panel;
  panel.resize(800, 600);
  TipMovements tip;
  tip.table.SetFormParent(&panel);
  TTableForm* form = Open(tip.table);
  ASSERT_NE(form, nullptr);
  // A form parent takes the place of a sub-window: the form sits at the panel's origin and the
  // area gets no child.
  EXPECT_EQ(form->parentWidget(), &panel);
  EXPECT_EQ(form->pos(), QPoint(0, 0));
  EXPECT_TRUE(area.subWindowList().isEmpty());
  tip.table.Hide();
  Settle();
  // Hiding removes the form from the panel once Settle has run the deferred deletes.
  EXPECT_TRUE(panel.findChildren<TTableForm*>().isEmpty());
}

TEST_F(TableWindowTest, ATableMayOutliveTheAreaOfItsWindow) {
  TipMovements tip;
  {
    QMdiArea shortLived;
    // Registering this area replaces the fixture's area, so once it is destroyed no area is
    // registered.
    RegisterTableWindows(&shortLived);
    tip.table.Show();
    Settle();
    ASSERT_TRUE(tip.table.FormVisible());
  }
  // Hide must cope with window widgets that were destroyed along with the area.
  tip.table.Hide();  // the window's widgets went with the area
  EXPECT_FALSE(tip.table.FormVisible());
  // With no area registered, Show opens nothing.
  tip.table.Show();  // no area any more: no window
  EXPECT_FALSE(tip.table.FormVisible());
}

TEST_F(TableWindowTest, AHelpPictureIsShownUnderTheCommentsAndTheWindowMakesRoomForIt) {
  TipMovements tip;
  tip.table.SetComments("Values should be entered in increasing\rorder of magnitude\r");
  TTableForm* form = Open(tip.table);
  // Each carriage return in the comments becomes a newline, and the trailing one is dropped.
  EXPECT_EQ(form->CommentsLabel()->text(),
            QStringLiteral("Values should be entered in increasing\norder of magnitude"));
  auto* image = form->findChild<QLabel*>(QStringLiteral("imgHelp"));
  ASSERT_NE(image, nullptr);
  // The picture label is hidden until a picture is set.
  EXPECT_FALSE(image->isVisibleTo(form));
  const int height = WindowOf(tip.table)->Height();

  // Encodes a 40 x 30 PNG in memory, so the picture's bytes can be handed to the table.
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  tip.table.SetHelpPicture(bytes.toStdString());
  EXPECT_TRUE(image->isVisibleTo(form));
  EXPECT_EQ(image->pixmap().size(), QSize(40, 30));
  // The window grows by at least the picture's 30-pixel height.
  EXPECT_GE(WindowOf(tip.table)->Height(), height + 30);
  EXPECT_GT(image->geometry().top(), form->CommentsLabel()->geometry().bottom());
}

TEST_F(TableWindowTest, EnterGoesDownThenToTheTopOfTheNextColumnThenBackToTheFirst) {
  TGridTable table;
  table.SetMinRows(2);
  table.SetMaxRows(2);
  table.AddColumn<TFloatColumn>()->Heading() = {"A"};
  table.AddColumn<TFloatColumn>()->Heading() = {"B"};
  TTableForm* form = Open(table);
  // Each Return moves to (row, column). With two rows and two columns it visits (1,0), (0,1),
  // (1,1) and then wraps back to (0,0).
  const std::vector<std::pair<int, int>> expected = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto& [row, column] : expected) {
    QTest::keyClick(form->Grid()->CurrentEditor(), Qt::Key_Return);
    EXPECT_EQ(form->Grid()->currentIndex().row(), row);
    EXPECT_EQ(form->Grid()->currentIndex().column(), column);
  }
}

TEST_F(TableWindowTest, ANewWindowShowsTenOfTwentyFiveRowsWithAScrollBar) {
  TipMovements tip(25);
  TTableForm* form = Open(tip.table);
  EXPECT_EQ(form->RowsVisible(), 10);
  TTableGrid* grid = form->Grid();
  EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
  // The viewport is exactly ten row heights, with no partial row showing.
  EXPECT_EQ(grid->viewport()->height(), 10 * grid->rowHeight(0)) << "whole rows only";
  // The vertical scroll bar counts rows: 25 rows minus the 10 shown gives a maximum of 15.
  EXPECT_EQ(grid->verticalScrollBar()->maximum(), 15);
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

TEST_F(TableWindowTest, AddOnFourRowsShownShowsFiveAndUndoTakesTheRowAway) {
  TipMovements tip(4);
  TTableForm* form = Open(tip.table);
  EXPECT_EQ(form->RowsVisible(), 4);
  const int height = WindowOf(tip.table)->Height();
  form->AddButton()->click();
  EXPECT_EQ(tip.table.RowCount(), 5);
  EXPECT_EQ(form->RowsVisible(), 5);
  EXPECT_FALSE(form->Grid()->verticalScrollBar()->isVisible());
  // The window grows by exactly one row height, so five rows show without a scroll bar.
  EXPECT_EQ(WindowOf(tip.table)->Height(), height + form->Grid()->rowHeight(0)) << "the window grows by a row";
  EXPECT_EQ(form->Grid()->currentIndex().row(), 4) << "the cursor goes to the new row";

  form->Undo();
  EXPECT_EQ(tip.table.RowCount(), 4);
  form->Redo();
  EXPECT_EQ(tip.table.RowCount(), 5);
}

TEST_F(TableWindowTest, RowCommandsFollowTheRowLimits) {
  TGridTable table;
  table.SetMinRows(2);
  table.SetMaxRows(3);
  table.AddColumn<TFloatColumn>()->Heading() = {"Depth"};
  TTableForm* form = Open(table);
  // The table opens at its MinRows of 2, so Delete is disabled.
  EXPECT_FALSE(form->DeleteButton()->isEnabled()) << "at MinRows";
  EXPECT_TRUE(form->AddButton()->isEnabled());
  EXPECT_TRUE(form->InsertButton()->isEnabled());

  // Insert brings the table to MaxRows 3, which disables Add and Insert.
  form->InsertButton()->click();
  EXPECT_EQ(table.RowCount(), 3);
  EXPECT_FALSE(form->AddButton()->isEnabled()) << "at MaxRows";
  EXPECT_FALSE(form->InsertButton()->isEnabled());
  EXPECT_TRUE(form->DeleteButton()->isEnabled());

  form->DeleteButton()->click();
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_FALSE(form->DeleteButton()->isEnabled());

  TGridTable fixed;
  fixed.SetMinRows(2);
  fixed.SetMaxRows(2);
  fixed.AddColumn<TFloatColumn>()->Heading() = {"Top"};
  TTableForm* fixedForm = Open(fixed);
  // When MinRows equals MaxRows, the row buttons are hidden, not just disabled.
  EXPECT_FALSE(fixedForm->AddButton()->isVisibleTo(fixedForm));
  EXPECT_FALSE(fixedForm->InsertButton()->isVisibleTo(fixedForm));
  EXPECT_FALSE(fixedForm->DeleteButton()->isVisibleTo(fixedForm));
}

TEST_F(TableWindowTest, DeleteAndInsertAtTheCursorAreUndone) {
  TipMovements tip(3);
  for (int r = 0; r < 3; ++r) tip.table.SetFloatValue(0, r, r + 1);
  TTableForm* form = Open(tip.table);
  form->Grid()->PlaceCursor(form->Model()->index(1, 0));
  // Deleting row 1 of 1, 2, 3 leaves 1, 3.
  form->DeleteRow();
  EXPECT_EQ(tip.table.RowCount(), 2);
  EXPECT_EQ(tip.table.GetFloatValue(0, 1), 3);
  // The inserted row goes in above the 3, which moves to row 2.
  form->InsertRow();
  EXPECT_EQ(tip.table.RowCount(), 3);
  EXPECT_EQ(tip.table.GetFloatValue(0, 2), 3);
  // Two undos, insert then delete, bring back 1, 2, 3 in order.
  form->Undo();
  form->Undo();
  ASSERT_EQ(tip.table.RowCount(), 3);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 1);
  EXPECT_EQ(tip.table.GetFloatValue(0, 1), 2);
  EXPECT_EQ(tip.table.GetFloatValue(0, 2), 3);
}

TEST_F(TableWindowTest, CtrlZUndoesTheTypingFirstThenTheStoredEntry) {
  TipMovements tip;
  TTableForm* form = Open(tip.table);
  QLineEdit* editor = form->Grid()->CurrentEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("5"));
  QTest::keyClick(editor, Qt::Key_Down);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 5);

  editor = form->Grid()->CurrentEditor();
  // With no typing in the editor, Ctrl+Z undoes the stored 5 back to 0, and Ctrl+Y redoes it.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 0);
  QTest::keyClick(form->Grid()->CurrentEditor(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 5);

  // While the editor has typing of its own, Ctrl+Z takes that back instead.
  editor = form->Grid()->CurrentEditor();
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("7"));
  // The uncommitted 7 is taken back in the editor, and the stored value stays 5.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(tip.table.GetFloatValue(0, 0), 5);
  EXPECT_NE(editor->text(), QStringLiteral("7"));
}

TEST_F(TableWindowTest, ABlockOfNumbersPastesAtTheCursorAndAddsRows) {
  TGridTableChart table;
  table.SetMinRows(2);
  table.SetMaxRows(4);
  table.AddColumn<TFloatColumn>()->Heading() = {"Depth,"};
  table.AddColumn<TFloatColumn>()->Heading() = {"Settlement,"};
  table.SetRowCount(2);
  TTableForm* form = Open(table);
  // The cursor is on row 1, so the three-row block needs rows 1 to 3. Two rows are added, up to
  // MaxRows 4.
  form->Grid()->PlaceCursor(form->Model()->index(1, 0));
  QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4\n5\t6\n"));
  QTest::keyClick(form->Grid()->CurrentEditor(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(table.RowCount(), 4) << "rows added as the block needs them";
  // GetStringValue takes (column, row). The block's first value lands in row 1 and its last in
  // column 1 of row 3.
  EXPECT_EQ(table.GetStringValue(0, 1), "1");
  EXPECT_EQ(table.GetStringValue(1, 3), "6");
  EXPECT_EQ(form->UndoStack()->count(), 1) << "one step";
  form->Undo();
  EXPECT_EQ(table.RowCount(), 2);
  // One undo removes the added rows and restores the overwritten 0.
  EXPECT_EQ(table.GetStringValue(0, 1), "0");

  // One number alone goes into the cell's text as typed.
  QGuiApplication::clipboard()->setText(QStringLiteral("42"));
  QLineEdit* editor = form->Grid()->CurrentEditor();
  editor->clear();
  // A single value goes into the editor as text. It adds no rows and is not checked as a block.
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), QStringLiteral("42"));
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_TRUE(ui.messages.isEmpty());
}

/// Opens a drop-down's list from the keyboard (F4), moves in it with a key and chooses.
void ChooseFromList(QComboBox* combo, Qt::Key key) {
  // F4 opens the list, so the following keys act on the list view instead of on the combo.
  QTest::keyClick(combo, Qt::Key_F4);
  ASSERT_TRUE(combo->view()->isVisible());
  QTest::keyClick(combo->view(), key);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  Settle();
  // The offscreen platform leaves the closed list the active window: the keyboard goes back
  // to the drop-down, as a desktop gives it back.
  if (QApplication::activeWindow() != combo->window()) {
    // The keyboard goes back to the drop-down, as a desktop would give it back.
    QApplication::setActiveWindow(combo->window());
    combo->setFocus(Qt::PopupFocusReason);
  }
}

// The catalogue's tables: one catalogue at a time (fixed identifiers).
class ProjectTableWindowTest : public TableWindowTest {
protected:
  // Shared by every test of this fixture, with a fresh catalogue for each test.
  TProjectTables tables;
};

TEST_F(ProjectTableWindowTest, ASoilTypeChoiceReplacesTheLayerTableKeepingWeightAndUltimateValues) {
  using namespace layer_data;
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  // Soil Layers opens with one row, whose type 1 has a clay layer table.
  ASSERT_EQ(layers.RowCount(), 1);
  TGridTable* clay = tables.LayerData(0);
  ASSERT_NE(clay, nullptr);
  // Fills two rows of the clay table. Unit weight, side and tip values should carry over to the
  // new type, while shear strength belongs to clay.
  for (int r = 0; r < 2; ++r) {
    clay->SetFloatValue(kUnitWeight, r, 120 + r);
    clay->SetFloatValue(kShearStrength, r, 1000);
    clay->SetFloatValue(kUnitSide, r, 5 + r);
    clay->SetFloatValue(kUnitTip, r, 90 + r);
  }
  auto* combo = qobject_cast<QComboBox*>(form->ControlAt(0, 0));
  auto* button = qobject_cast<QPushButton*>(form->ControlAt(2, 0));
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(combo->currentText(), QStringLiteral("Driven Pile in Clay (Coyle & Reese)"));
  EXPECT_EQ(button->text(), QStringLiteral("1: Clay Layer Data"));

  // End picks the last item of the list, type 6.
  ChooseFromList(combo, Qt::Key_End);  // the last item: "Driven Pile in Sand (API)"
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 6);
  // LayerData(0) now returns a different table, the sand one, with the carried values.
  TGridTable* sand = tables.LayerData(0);
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(sand->Caption(), "Sand Layer Data");
  EXPECT_TRUE(sand->GetColumn(kFrictionAngle)->Visible());
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(sand->GetFloatValue(kUnitWeight, r), 120 + r);
    EXPECT_EQ(sand->GetFloatValue(kUnitSide, r), 5 + r);
    EXPECT_EQ(sand->GetFloatValue(kUnitTip, r), 90 + r);
  }
  // The row's button is rebuilt with the new table's caption.
  EXPECT_EQ(qobject_cast<QPushButton*>(form->ControlAt(2, 0))->text(), QStringLiteral("1: Sand Layer Data"));
  EXPECT_TRUE(layers.Changed());

  // One undo brings back type 1, the clay table with its shear strength, and the combo's first
  // item.
  form->Undo();
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 1);
  EXPECT_EQ(tables.LayerData(0)->Caption(), "Clay Layer Data");
  EXPECT_EQ(tables.LayerData(0)->GetFloatValue(kShearStrength, 1), 1000);
  EXPECT_EQ(qobject_cast<QComboBox*>(form->ControlAt(0, 0))->currentIndex(), 0);
}

TEST_F(ProjectTableWindowTest, ALayerButtonOpensTheLayerTableTitledWithItsRow) {
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  form->AddRow();
  ASSERT_EQ(layers.RowCount(), 2);
  auto* button = qobject_cast<QPushButton*>(form->ControlAt(2, 1));
  ASSERT_NE(button, nullptr);
  // The button's label counts rows from 1, so row index 1 reads "2:".
  EXPECT_EQ(button->text(), QStringLiteral("2: Clay Layer Data"));
  button->click();
  Settle();
  TGridTable* layer = tables.LayerData(1);
  ASSERT_TRUE(layer->FormVisible());
  // The layer window's title is the caption, two spaces, and the row number.
  EXPECT_EQ(WindowOf(*layer)->Host()->windowTitle(), QStringLiteral("Clay Layer Data  2"));
  EXPECT_EQ(form->Grid()->currentIndex().row(), 1) << "the cursor follows the button";
  TTableForm* layerForm = FormOf(*layer);
  EXPECT_EQ(layerForm->Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Effective Unit \nWeight, (lbs/in^3)  "));
  EXPECT_EQ(layerForm->CommentsLabel()->text(),
            QStringLiteral("Enter data for the top and the bottom of each layer. \n"
                           "Linear interpretation will be used for any depth between the top and the bottom."));

  // Deleting the row takes its layer table and the layer's window with it.
  form->Grid()->PlaceCursor(form->Model()->index(1, 1));
  // Deleting row 1 closes the layer window of that row. Only Soil Layers' window is left.
  form->DeleteRow();
  Settle();
  EXPECT_EQ(layers.RowCount(), 1);
  EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(ProjectTableWindowTest, TheKeyboardReachesTheCellsTheControlsAndTheRowCommands) {
  // Activation is needed so that setFocus gives the focus to the grid's editor.
  QApplication::setActiveWindow(&area);
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  form->Grid()->PlaceCursor(form->Model()->index(0, 1));
  form->Grid()->setFocus();
  Settle();
  QLineEdit* editor = form->Grid()->CurrentEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), editor);

  QTest::keyClicks(editor, QStringLiteral("12*10"));
  // Right at the end of the text commits 12*10 = 120 and moves on to the button in column 2.
  QTest::keyClick(editor, Qt::Key_Right);  // at the end of the text: the next cell, a button
  EXPECT_EQ(layers.GetFloatValue(soil_layers::kBottom, 0), 120);
  EXPECT_EQ(QApplication::focusWidget(), form->ControlAt(2, 0));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // back into the text cell
  EXPECT_EQ(form->Grid()->currentIndex().column(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);  // on into the drop-down
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  // Down in the open list picks type 2 from type 1.
  ChooseFromList(combo, Qt::Key_Down);  // the next soil type
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 2);
  QTest::keyClick(combo, Qt::Key_Right);
  editor = form->Grid()->CurrentEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), editor);

  // Tab leaves the grid for the row commands, and Space on Add adds a row.
  QTest::keyClick(editor, Qt::Key_Tab);  // out of the grid to the row commands
  EXPECT_EQ(QApplication::focusWidget(), form->AddButton());
  QTest::keyClick(form->AddButton(), Qt::Key_Space);
  EXPECT_EQ(layers.RowCount(), 2);
  // Each row command also has an Alt shortcut.
  EXPECT_EQ(form->AddButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
  EXPECT_EQ(form->InsertButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_I));
  EXPECT_EQ(form->DeleteButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
}

TEST_F(ProjectTableWindowTest, AResizedWindowSnapsToWholeColumnsKeepingTheEdgeOppositeTheDragged) {
  TGridTable& layer = *tables.tblDataClayAPI;
  TTableForm* form = Open(layer);
  QMdiSubWindow* window = WindowOf(layer)->SubWindow();
  const QRect full = window->geometry();
  const int columns = form->Model()->columnCount();
  ASSERT_EQ(form->ColumnsVisible(), columns);

  // The right edge dragged to the middle of the grid.
  window->setGeometry(QRect(full.topLeft(), QSize(full.width() * 3 / 5, full.height())));
  // The right edge is at 3/5 of the full width, and after this the window must snap.
  Settle();
  EXPECT_LT(form->ColumnsVisible(), columns);
  // The left edge, opposite the dragged one, stays where it was.
  EXPECT_EQ(window->geometry().left(), full.left());
  int shown = 0;
  // The scroll bar counts columns, so its value is the first visible column. The widths from there
  // on, summed over the visible count, must fill the viewport exactly.
  const int first = form->Grid()->horizontalScrollBar()->value();
  for (int k = first; k < first + form->ColumnsVisible(); ++k) shown += form->Grid()->columnWidth(k);
  EXPECT_EQ(form->Grid()->viewport()->width(), shown) << "whole columns only";
  EXPECT_TRUE(form->Grid()->horizontalScrollBar()->isVisible());

  // The left edge dragged back out: the right edge stays where it is.
  const QRect narrow = window->geometry();
  // Moving the left edge out by the full width while keeping the bottom-right corner drags only
  // the left edge. All columns return, and the right edge holds.
  window->setGeometry(QRect(QPoint(narrow.left() - full.width(), narrow.top()), narrow.bottomRight()));
  Settle();
  EXPECT_EQ(window->geometry().right(), narrow.right());
  EXPECT_EQ(form->ColumnsVisible(), columns);
}

TEST_F(ProjectTableWindowTest, AUnitSwitchRelabelsAnOpenWindow) {
  TTableForm* form = Open(*tables.D2);
  EXPECT_EQ(form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Bottom of Layer (in)  "));
  // Switching units relabels the header of the open window without reopening it.
  tables.D2->SetUnits(kUnitsSI);
  EXPECT_EQ(form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Bottom of Layer (m)  "));
}

TEST_F(TableWindowTest, LeavingAWindowWithABadEntryBringsItBackOnceEvenWhenTheOtherIsBadToo) {
  TipMovements a, b;
  a.table.SetCaption("A");
  b.table.SetCaption("B");
  TTableForm* formA = Open(a.table);
  TTableForm* formB = Open(b.table);
  QMdiSubWindow* hostA = WindowOf(a.table)->SubWindow();
  QMdiSubWindow* hostB = WindowOf(b.table)->SubWindow();
  // A is activated first, so both entries below are put in while A holds the activation.
  area.setActiveSubWindow(hostA);
  Settle();
  // Both hold a bad entry (B's was put there while B was in the background).
  Type(*formB, QStringLiteral("xyz"));
  Type(*formA, QStringLiteral("abc"));

  // Activating B is refused because A holds a bad entry. A comes back, and its box uses A's
  // caption.
  area.setActiveSubWindow(hostB);
  Settle();
  EXPECT_EQ(area.activeSubWindow(), hostA) << "A comes back";
  ASSERT_FALSE(ui.messages.isEmpty());
  EXPECT_EQ(ui.messages.last(),
            QString(kBadEntry).replace(QStringLiteral("\"Tip Movements\""), QStringLiteral("\"A\"")));
  const qsizetype shown = ui.messages.size();
  // More rounds of events add no box, so A's bad entry and B's do not pull the activation back and
  // forth.
  for (int i = 0; i < 5; ++i) Settle();
  EXPECT_EQ(ui.messages.size(), shown) << "no focus bouncing between the two windows";
  EXPECT_EQ(area.activeSubWindow(), hostA);
  // A's bad text is kept for correction.
  EXPECT_EQ(formA->Grid()->CurrentEditor()->text(), QStringLiteral("abc"));
}

}  // namespace
}  // namespace vorten::test
