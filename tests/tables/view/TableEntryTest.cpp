// Tests of data entry in the table windows as a user meets it from the keyboard: what Ctrl+V
// does with a block, the keys of a drop-down column, the current cell the window opens on
// and its frame, the table's changed state, and where a window opens, goes and comes back.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <functional>

#include "tables/ProjectTables.h"
#include "tests/tables/view/TableWindowFixture.h"

namespace vorten::test {
namespace {

// Puts the text on the system clipboard and sends Ctrl+V to the widget that has the keyboard
// focus. If no widget has focus, the keys go to the form's grid instead, so a paste reaches an
// open editor or a drop-down just as a user's would. Settle then lets queued work finish before
// the test reads the table.
void Paste(TTableForm& form, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target ? target : form.Grid(), Qt::Key_V, Qt::ControlModifier);
  Settle();
}

// The catalogue's tables, in an area with the keyboard's focus.
class TableEntryTest : public TableWindowTest {
protected:
  void SetUp() override {
    TableWindowTest::SetUp();
    // QApplication::focusWidget, which every test here sends keys to, stays null until a window is
    // active. The area is made active once the base fixture has shown it.
    QApplication::setActiveWindow(&area);
  }
  /// Rows (t, z) of the t-z curve of the first depth of the user's curves.
  TGridTable& TzCurve(int rows) {
    // Sizes the depth table to two rows before reading curve 0 from TZCurve.
    tables.TblTZDepth2->SetRowCount(2);
    TGridTable& curve = *tables.TZCurve(0);
    curve.SetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
      // Row r gets t = 10(r+1) and z = 0.1(r+1). With 20 rows, row index 3 holds t = 40, which the
      // first test expects to survive under a three-row block.
      curve.SetFloatValue(0, r, 10 * (r + 1));
      curve.SetFloatValue(1, r, 0.1L * (r + 1));
    }
    return curve;
  }
  // Lists the text of every visible column, row by row, so two calls can compare a whole table
  // before and after a refused paste or an undo.
  static std::vector<std::string> Values(const TGridTable& table) {
    std::vector<std::string> values;
    for (int r = 0; r < table.RowCount(); ++r)
      for (int k = 0; k < table.VisibleColCount(); ++k) values.push_back(table.VisibleColumn(k)->GetStringValue(r));
    return values;
  }
  // A fresh catalogue for each test, with tables such as D2 and TblTipMove reached by name.
  TProjectTables tables;
};

TEST_F(TableEntryTest, ABlockTooWideForTheCurveIsRefusedWholeAndTheCurveKeepsEveryRow) {
  TGridTable& curve = TzCurve(20);
  const std::vector<std::string> before = Values(curve);
  TTableForm* form = Open(curve);
  ASSERT_NE(form, nullptr);
  // Depth, t and z copied from a spreadsheet, with its headings.
  Paste(*form, QStringLiteral("Depth\tt\tz\n0\t0\t0\n10\t1.5\t0.1\n20\t2.0\t0.3\n"));
  // Only one box is recorded. startsWith checks the table name, the row and the first column of
  // the refusal and leaves the rest of the text unchecked.
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(
      ui.messages[0].startsWith(QStringLiteral("The block was not pasted: in \"t-z curve 1\", row 1 would "
                                               "take 3 values from column \"Load Transfer (t),")))
      << ui.messages[0].toStdString();
  // A refused block leaves the values as they were, the table unchanged, and no step on the undo
  // stack.
  EXPECT_EQ(Values(curve), before);
  EXPECT_FALSE(curve.Changed());
  EXPECT_EQ(form->UndoStack()->count(), 0);

  // The same block without the depths goes in as one step, the headings left out.
  Paste(*form, QStringLiteral("t\tz\n0\t0\n1.5\t0.1\n2.0\t0.3\n"));
  // The count is still one, so the second paste raised no box.
  EXPECT_EQ(ui.messages.size(), 1);
  // GetStringValue takes (column, row). The heading row "t z" is dropped, so the three data rows
  // land in rows 0 to 2 and the value 1.5 sits in row 1.
  EXPECT_EQ(curve.GetStringValue(0, 1), "1.5");
  EXPECT_EQ(curve.GetStringValue(1, 2), "0.3");
  EXPECT_EQ(curve.GetStringValue(0, 3), "40") << "the rows below the block stay";
  // The whole block is one undo step, and undoing it restores all 20 rows.
  EXPECT_EQ(form->UndoStack()->count(), 1);
  form->Undo();
  EXPECT_EQ(Values(curve), before);
}

TEST_F(TableEntryTest, ANumberPastedIntoTheSoilTypeMustNameOneOfTheTypesAndTheLayerKeepsItsData) {
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  // A weight is put into the layer's data table before the paste, so the test can show that a
  // refused soil type does not replace or clear that table.
  tables.LayerData(0)->SetFloatValue(layer_data::kUnitWeight, 0, 120);
  form->MoveCursorTo(soil_layers::kSoilType, 0);
  form->FocusCurrentCell();
  // Paste sends Ctrl+V to the focus widget, so the drop-down must hold the focus for the paste to
  // go through its check.
  ASSERT_TRUE(qobject_cast<QComboBox*>(QApplication::focusWidget()));

  Paste(*form, QStringLiteral("7"));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0],
            QStringLiteral("The block was not pasted: in \"Soil Layers\", row 1, column \"Soil Type\":\nEntry must be "
                           "one of the 6 items of the list: a number from 1 to 6 or the item's name."));
  // The stored value is one-based and still 1, the type the row had.
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 1);
  ASSERT_NE(tables.LayerData(0), nullptr);
  EXPECT_EQ(tables.LayerData(0)->GetFloatValue(layer_data::kUnitWeight, 0), 120);
  EXPECT_FALSE(layers.Changed());

  // A name with a trailing newline is accepted as the list item of that name.
  Paste(*form, QStringLiteral("Driven Pile in Sand (API)\n"));
  EXPECT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(layers.GetIntValue(soil_layers::kSoilType, 0), 6);
  // The combo's index is zero-based, so stored type 6 shows as index 5.
  EXPECT_EQ(qobject_cast<QComboBox*>(form->ControlAt(0, 0))->currentIndex(), 5);
  EXPECT_EQ(tables.LayerData(0)->GetFloatValue(layer_data::kUnitWeight, 0), 120) << "kept, as a choice keeps it";
}

TEST_F(TableEntryTest, ArrowsMoveBetweenRowsOfADropDownColumnAndOnlyTheOpenListChooses) {
  TGridTable& layers = *tables.D2;
  // Three rows, so Down and PageDown can reach the last row and stop there.
  layers.SetRowCount(3);
  TTableForm* form = Open(layers);
  form->MoveCursorTo(soil_layers::kSoilType, 0);
  form->FocusCurrentCell();
  // Reads the soil type of every row, so each step can check that no key changed one.
  const auto types = [&] {
    std::vector<int> t;
    for (int r = 0; r < layers.RowCount(); ++r) t.push_back(layers.GetIntValue(soil_layers::kSoilType, r));
    return t;
  };
  // ControlAt takes (column, row). The combo over column 0 of row 0 holds the focus.
  ASSERT_EQ(QApplication::focusWidget(), form->ControlAt(0, 0));

  // Each key, and the cell (row, column) it leads to; the control there takes the keyboard.
  const struct {
    Qt::Key key;
    int row, column;
  } moves[] = {{Qt::Key_Down, 1, 0},   {Qt::Key_Down, 2, 0}, {Qt::Key_Down, 2, 0}, {Qt::Key_Up, 1, 0},
               {Qt::Key_End, 1, 2},    {Qt::Key_Home, 1, 0}, {Qt::Key_S, 1, 0},    {Qt::Key_PageDown, 2, 0},
               {Qt::Key_PageUp, 0, 0}, {Qt::Key_Down, 1, 0}};
  // Each key goes to whatever took the focus at the previous step. A Down on row 2 keeps the
  // cursor on row 2, End and Home move to columns 2 and 0, and the letter S moves nothing.
  for (const auto& move : moves) {
    QTest::keyClick(QApplication::focusWidget(), move.key);
    // The key's name labels each failure, so a failed step shows which key caused it.
    const QString key = QKeySequence(move.key).toString();
    EXPECT_EQ(form->Grid()->currentIndex(), form->Model()->index(move.row, move.column)) << key.toStdString();
    EXPECT_EQ(QApplication::focusWidget(), form->ControlAt(move.column, move.row)) << key.toStdString();
    EXPECT_EQ(types(), (std::vector<int>{1, 1, 1})) << "no key changes a soil type: " << key.toStdString();
  }
  EXPECT_FALSE(layers.Changed());

  // The list opens with Alt+Down, F4 or Space; Escape closes it without a choice.
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  ASSERT_NE(combo, nullptr);
  // Each of the three opening keys must show the list. Escape on the list view closes it, and
  // Settle lets it hide before the next key.
  for (const QKeyCombination opens :
       {Qt::ALT | Qt::Key_Down, QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::Key_Space)}) {
    QTest::keyClick(combo, opens.key(), opens.keyboardModifiers());
    EXPECT_TRUE(combo->view()->isVisible()) << QKeySequence(opens).toString().toStdString();
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(combo->view()->isVisible());
  }
  EXPECT_EQ(types(), (std::vector<int>{1, 1, 1}));
  // Only a choice made in the open list (F4, Down, Return) writes a type. Row 1 goes from 1 to 2
  // and the table becomes changed.
  QTest::keyClick(combo, Qt::Key_F4);
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(types(), (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(layers.Changed());
}

TEST_F(TableEntryTest, TheCurrentCellShowsItsFrameOverADropDownAndOverText) {
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  TTableGrid* grid = form->Grid();
  // The frame colour is the Active highlight, and it is checked in the last step too, while the
  // grid's window is inactive.
  const QColor frame = grid->palette().color(QPalette::Active, QPalette::Highlight);
  // Grabs the viewport and tests the pixel one step inside the cell's left edge at its vertical
  // middle, and one step inside its top edge at its horizontal middle. Both must be the frame
  // colour.
  const auto framed = [&](int row, int column) {
    const QRect cell = grid->visualRect(form->Model()->index(row, column));
    const QImage picture = grid->viewport()->grab().toImage();
    // The middle of the cell's left and top edges.
    return picture.pixelColor(cell.left() + 1, cell.center().y()) == frame &&
           picture.pixelColor(cell.center().x(), cell.top() + 1) == frame;
  };
  form->MoveCursorTo(soil_layers::kSoilType, 0);
  form->FocusCurrentCell();
  // The frame must show around the drop-down's cell even though a widget covers that cell.
  EXPECT_TRUE(framed(0, 0)) << "the drop-down's cell";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_TRUE(framed(0, 1)) << "a text cell";
  // Moving right takes the frame off the old cell.
  EXPECT_FALSE(framed(0, 0));
  // Also while another window has the keyboard.
  QWidget other;
  other.show();
  // Another window takes the activation, and the frame must still be drawn in the same colour.
  QApplication::setActiveWindow(&other);
  Settle();
  EXPECT_TRUE(framed(0, 1));
}

TEST_F(TableEntryTest, SoilLayersOpensOnTheFirstBottomAndTypingStartsTheEntry) {
  TGridTable& layers = *tables.D2;
  TTableForm* form = Open(layers);
  // Column 0 holds the drop-down, so Soil Layers opens on column 1 of row 0 with its editor open
  // and focused.
  EXPECT_EQ(form->Grid()->currentIndex(), form->Model()->index(0, 1)) << "the first column that takes typing";
  QLineEdit* editor = form->Grid()->CurrentEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), editor);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("120"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Typing replaces the shown text instead of adding to it, so "120" stores 120.
  EXPECT_EQ(layers.GetFloatValue(soil_layers::kBottom, 0), 120) << "typed over the 0 it showed";

  TGridTable& tip = *tables.TblTipMove;
  TTableForm* tipForm = Open(tip);
  // Tip Movements has no control column, so it opens on column 0.
  EXPECT_EQ(tipForm->Grid()->currentIndex(), tipForm->Model()->index(0, 0));
  EXPECT_EQ(QApplication::focusWidget(), tipForm->Grid()->CurrentEditor());
}

TEST_F(TableEntryTest, MovingTheCursorOrLeavingAnUnchangedCellLeavesTheTableUnchanged) {
  TGridTable& layers = *tables.D2;
  layers.SetRowCount(2);
  // Row 0's bottom is 6, so later typing "2*3" evaluates to the value the cell already has.
  layers.SetFloatValue(soil_layers::kBottom, 0, 6);
  TTableForm* form = Open(layers);
  // With two rows, these keys only move the cursor around and back, and the Returns move it on.
  // None of them may mark the table changed.
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left,
                      Qt::Key_Return, Qt::Key_Return})
    QTest::keyClick(QApplication::focusWidget(), key);
  EXPECT_FALSE(layers.Changed()) << "only moved";

  form->MoveCursorTo(soil_layers::kBottom, 0);
  form->FocusCurrentCell();
  // The expression evaluates to the stored 6, so leaving the cell stores nothing and adds no undo
  // step.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2*3"));  // the value it has
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_FALSE(layers.Changed()) << "the same value";
  EXPECT_EQ(form->UndoStack()->count(), 0);
  // After Down the cursor is on row 1. Typing 7 there and leaving with Up does store a value.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_TRUE(layers.Changed());
}

TEST_F(TableEntryTest, ClosingALayerTableBringsBackSoilLayersNotTheFirstWindow) {
  // Tip Movements is opened first, so "the first window of the area" and the window that opened
  // the layer table are two different windows.
  Open(*tables.TblTipMove);  // the first window of the area
  TTableForm* layersForm = Open(*tables.D2);
  QMdiSubWindow* layersWindow = WindowOf(*tables.D2)->SubWindow();
  // The button in column 2 of row 0 opens that row's layer table and activates its window.
  qobject_cast<QPushButton*>(layersForm->ControlAt(2, 0))->click();
  Settle();
  TGridTable& layer = *tables.LayerData(0);
  ASSERT_TRUE(layer.FormVisible());
  ASSERT_EQ(area.activeSubWindow(), WindowOf(layer)->SubWindow());
  WindowOf(layer)->SubWindow()->close();
  Settle();
  EXPECT_FALSE(layer.FormVisible());
  // After the close, the active window must be the window that opened the layer table, not Tip
  // Movements.
  EXPECT_EQ(area.activeSubWindow(), layersWindow);
  EXPECT_EQ(QApplication::focusWidget() && layersWindow->isAncestorOf(QApplication::focusWidget()), true);
}

TEST_F(TableEntryTest, AWindowKeepsItsRowsAfterUndoOfADeleteAndWhileItsEdgeIsDragged) {
  TGridTable& tip = *tables.TblTipMove;
  tip.SetRowCount(4);
  TTableForm* form = Open(tip);
  ASSERT_EQ(form->RowsVisible(), 4);
  // Deleting a row and undoing it must leave the window at this height.
  const int height = WindowOf(tip)->Height();
  form->Grid()->PlaceCursor(form->Model()->index(1, 0));
  form->DeleteRow();
  form->Undo();
  Settle();
  EXPECT_EQ(tip.RowCount(), 4);
  EXPECT_EQ(form->RowsVisible(), 4);
  EXPECT_FALSE(form->Grid()->verticalScrollBar()->isVisible());
  EXPECT_EQ(WindowOf(tip)->Height(), height);

  // The right edge of a wide layer table dragged in steps, as the mouse does it: each step
  // keeps the height the window had when the drag began.
  TGridTable& layer = *tables.tblDataClayAPI;
  TTableForm* layerForm = Open(layer);
  QMdiSubWindow* window = WindowOf(layer)->SubWindow();
  const QRect start = window->geometry();
  const int rows = layerForm->RowsVisible();
  // Each step narrows the window by a tenth of its starting width and keeps its starting height. A
  // 1000-pixel width goes 900, 800 and down to 400, and the rows shown and the absent vertical
  // scroll bar must hold at every step.
  for (int step = 1; step <= 6; ++step) {
    window->setGeometry(QRect(start.topLeft(), QSize(start.width() - step * start.width() / 10, start.height())));
    Settle();
    EXPECT_EQ(layerForm->RowsVisible(), rows) << "step " << step;
    EXPECT_FALSE(layerForm->Grid()->verticalScrollBar()->isVisible()) << "step " << step;
  }
  // At 40% of its width the wide table no longer shows all its columns.
  EXPECT_LT(layerForm->ColumnsVisible(), layerForm->Model()->columnCount());
}

// An area smaller than the widest tables, as a main window on a small screen gives.
class SmallAreaTest : public TableEntryTest {
protected:
  void SetUp() override {
    TableEntryTest::SetUp();
    // 700 x 450 is smaller than the widest layer table.
    area.resize(700, 450);
    Settle();
  }
  bool Inside(const QMdiSubWindow* window) const {
    // Sub-window geometry is in viewport coordinates, so the viewport's own rectangle at the
    // origin must hold the whole frame.
    return QRect(QPoint(0, 0), area.viewport()->size()).contains(window->geometry());
  }
};

TEST_F(SmallAreaTest, AWideTableOpensInsideTheAreaWithAScrollBarBesideTheWindowThatOpenedIt) {
  tables.D2->SetRowCount(1);
  // Type 5 opens the widest layer table from the row's button.
  tables.D2->SetIntValue(soil_layers::kSoilType, 0, 5);  // "Driven Pile in Clay (API)": the widest layer table
  TTableForm* layersForm = Open(*tables.D2);
  QMdiSubWindow* layersWindow = WindowOf(*tables.D2)->SubWindow();
  EXPECT_TRUE(Inside(layersWindow));
  qobject_cast<QPushButton*>(layersForm->ControlAt(2, 0))->click();
  Settle();
  TGridTable& layer = *tables.LayerData(0);
  ASSERT_TRUE(layer.FormVisible());
  QMdiSubWindow* window = WindowOf(layer)->SubWindow();
  EXPECT_TRUE(Inside(window)) << "inside 700 x 450";
  // The window fits the area by showing fewer columns behind a horizontal scroll bar.
  EXPECT_TRUE(FormOf(layer)->Grid()->horizontalScrollBar()->isVisible()) << "fewer columns, with a scroll bar";
  const QRect by = layersWindow->geometry();
  const int room = area.viewport()->width();
  // Where the window can go depends on room. If it fits right of Soil Layers or left of it, it
  // must not overlap it. Otherwise it must sit lower than Soil Layers' top. For a room of 700,
  // Soil Layers spanning 0 to 299 and a 450-wide window: 300 + 450 > 700 and 0 < 450, so the
  // second branch applies.
  if (by.right() + 1 + window->width() <= room || by.left() >= window->width())
    EXPECT_FALSE(window->geometry().intersects(by)) << "beside Soil Layers";
  else
    EXPECT_GT(window->geometry().top(), by.top()) << "over it, below its title";
}

TEST_F(SmallAreaTest, AWindowThatGrowsWithNewRowsStaysInsideTheArea) {
  // A window at the bottom of the area, growing by the rows a paste or Add Row brings.
  const struct {
    const char* what;
    std::function<void(TTableForm&)> grow;
  } cases[] = {
      {"a pasted block",
       [](TTableForm& form) {
         QString block;
         // Twenty rows of "r<TAB>r*0.01", more than the curve's two rows, so the paste adds rows.
         for (int r = 0; r < 20; ++r) block += QStringLiteral("%1\t%2\n").arg(r).arg(r * 0.01);
         Paste(form, block);
       }},
      {"Add Row", [](TTableForm& form) { form.AddButton()->click(); }},
  };
  // Taller than the fixture's 450, so the curve's window with its chart fits at its bottom with
  // room to grow.
  area.resize(700, 650);  // the curve's window with its chart fits, with room for more rows
  Settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case resets the curve to two rows and reopens it, so each starts from the same window.
    TGridTable& curve = TzCurve(2);
    TTableForm* form = Open(curve);
    ASSERT_NE(form, nullptr);
    QMdiSubWindow* window = WindowOf(curve)->SubWindow();
    // Puts the window's bottom edge on the viewport's bottom, so any growth has to move the window
    // up to stay inside.
    window->move(0, area.viewport()->height() - window->height());
    Settle();
    const int before = window->height();
    c.grow(*form);
    Settle();
    EXPECT_GT(window->height(), before) << "more rows shown";
    EXPECT_TRUE(Inside(window)) << window->geometry().y() << "+" << window->height();
    // Closes the window, so the next case opens it afresh.
    curve.Hide();
    Settle();
  }
}

TEST_F(TableEntryTest, ATableOpensAtItsOwnSizeWhileAnotherChildIsMaximised) {
  // A plain child, maximised and active, stands in the way of the table window.
  auto* big = area.addSubWindow(new QWidget);
  big->setWindowTitle(QStringLiteral("Plot"));
  big->showMaximized();
  area.setActiveSubWindow(big);
  Settle();
  TTableForm* form = Open(*tables.TblTipMove);
  QMdiSubWindow* window = WindowOf(*tables.TblTipMove)->SubWindow();
  // The new table window opens at its own size hint, not maximised, and it becomes active with its
  // current editor focused.
  EXPECT_FALSE(window->isMaximized());
  EXPECT_EQ(window->size(), window->sizeHint());
  EXPECT_EQ(area.activeSubWindow(), window);
  EXPECT_EQ(QApplication::focusWidget(), form->Grid()->CurrentEditor());
}

}  // namespace
}  // namespace vorten::test
