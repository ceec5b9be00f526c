// Tests of the plot window offscreen: legend and curve entries, the plot menu and its
// access keys, the three dialogs and the axis ranges driven as a user drives them, zooming
// with the mouse and the keyboard, dragging the legend, the legend's samples and selected
// entry, the names of the distributions, the picture's defaults, and the look of the
// window (grabbed into test-output/plot-form).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>

#include "PlotViewTestSupport.h"
#include "base/view/DataEdit.h"
#include "plots/view/ActiveLinesDialog.h"
#include "plots/view/GraphCaptionDialog.h"
#include "plots/view/LineNamesDialog.h"
#include "plots/view/PlotForm.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

namespace vorten {
namespace {

using test::FillPlot;

// Answers the next modal dialog of type Dialog once it shows; a dialog of another type is
// rejected, so a test never hangs.
template <class Dialog>
void WhenShown(std::function<void(Dialog&)> answer) {
  // With a zero delay the answer is queued on the event loop. It runs once the dialog's own exec
  // loop is spinning and the dialog is the active modal widget. A direct call here would run
  // before the dialog exists.
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<Dialog*>(modal)) {
      answer(*dialog);
    } else if (auto* other = qobject_cast<QDialog*>(modal)) {
      ADD_FAILURE() << "another dialog: " << other->windowTitle().toStdString();
      // Rejecting an unexpected dialog ends its exec loop, so the call under test returns and the
      // test carries on.
      other->reject();
    } else {
      // No modal widget was active when the queued answer ran, so the test fails with nothing to
      // close.
      ADD_FAILURE() << "no dialog";
    }
  });
}

// Sends a press and a release straight to the widget with sendEvent, so the widget needs neither
// focus nor an active window. The text argument carries the character for keys such as plus that a
// widget may read from the event.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  // A press or a move reports the button as held; a release reports none held, as Qt does once the
  // last button is let go.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  // The global position is mapped from the widget point, so a handler that reads either position
  // gets the same place.
  QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Legend row texts in row order.
QStringList LegendTexts(const TPlotForm& form) {
  QStringList texts;
  for (int row = 0; row < form.Legend()->count(); ++row) texts << form.Legend()->item(row)->text();
  return texts;
}

// Texts of the form's curve menu entries, in menu order.
QStringList CurveEntries(const TPlotForm& form) {
  QStringList texts;
  for (QAction* action : form.CurveActions()) texts << action->text();
  return texts;
}

// findChild searches recursively, so entries inside submenus are found by object name too; returns
// null when no entry has that name.
QAction* MenuAction(const TPlotForm& form, const char* name) {
  return form.PlotMenu()->findChild<QAction*>(QString::fromLatin1(name));
}

// A window of 800 by 600 over a plot of `curves` curves named "c1", "c2", ...
class PlotFormTest : public testing::Test {
protected:
  // Each curve gets 10 points. ApplyActiveLimit runs before the form is built because the form
  // lists only active curves: with 25 curves the first test expects 20.
  void Open(int curves) {
    FillPlot(plot, curves, 10);
    for (int i = 0; i < curves; ++i) plot.Lines(i).SetLineName("c" + std::to_string(i + 1));
    plot.ApplyActiveLimit();
    form = std::make_unique<TPlotForm>(plot, *ComputeLogicBounds(plot));
    form->resize(800, 600);
    form->show();
    // Lets the show and the resize finish their layout before a test measures anything.
    QApplication::processEvents();
  }

  // Maps fractions of the graph area to a canvas pixel, truncating towards zero. Example: for a
  // graph area with left 60 and width 500, fx 0.2 gives 60 + 100 = 160.
  QPoint GraphPoint(double fx, double fy) const {
    const TPixelRect& ga = form->DrawWindow().GraphArea;
    return QPoint(ga.Left + static_cast<int>(fx * ga.Width()), ga.Top + static_cast<int>(fy * ga.Height()));
  }

  TGraphPlot plot;
  // Declared after plot, so the form, which holds the plot by reference, is destroyed first.
  std::unique_ptr<TPlotForm> form;
  // Collects the messages and dialog titles reported during a test and supplies the names queued
  // in saveNames to save dialogs.
  test::RecordingUi ui;
};

TEST_F(PlotFormTest, TwentyOfTwentyFiveCurvesTakePartAtFirst) {
  Open(25);
  // Of 25 curves only 20 take part after ApplyActiveLimit, each with one legend entry and one menu
  // entry. Legend texts end in " *", while menu entries show the bare name.
  EXPECT_EQ(form->Legend()->count(), 20);
  EXPECT_EQ(form->CurveActions().size(), 20u);
  EXPECT_EQ(LegendTexts(*form).front(), "c1 *");
  EXPECT_EQ(form->windowTitle(), QString());  // the plot has no caption
  // Opening the form alone records no change.
  EXPECT_FALSE(plot.AnyChange);

  // Activating the rest appends their entries after the existing ones.
  WhenShown<TActiveLinesDialog>([](TActiveLinesDialog& dialog) {
    // SetAll(true) marks all 25 curves active, and accepting applies them.
    dialog.SetAll(true);
    dialog.accept();
  });
  form->EditActiveCurves();
  EXPECT_EQ(form->Legend()->count(), 25);
  EXPECT_EQ(CurveEntries(*form).back(), "c25");
  // The new last entry's data is 24, the index of plot line c25, so the action maps back to its
  // curve.
  EXPECT_EQ(form->CurveActions().back()->data().toInt(), 24);
  EXPECT_TRUE(plot.AnyChange);
}

TEST_F(PlotFormTest, EmptyCurveNameIsRefusedAndTheOldNameComesBack) {
  TLineNamesDialog dialog({"first", "second"});
  dialog.List()->setCurrentRow(1);
  EXPECT_EQ(dialog.Edit()->text(), "second");
  // The current name is shown in pure blue.
  EXPECT_EQ(dialog.Edit()->palette().color(QPalette::Text), QColor(0, 0, 255));
  dialog.Edit()->setText("");
  // Return commits the edit. An empty name is refused with a message, and the edit is refilled
  // with the old name, so Names stays unchanged.
  Key(dialog.Edit(), Qt::Key_Return);
  EXPECT_EQ(ui.messages, QStringList{"The line must have a name!"});
  EXPECT_EQ(dialog.Edit()->text(), "second");
  EXPECT_EQ(dialog.Names(), (QStringList{"first", "second"}));
}

TEST_F(PlotFormTest, RenamingPastAnInactiveCurveChangesThatCurvesEntry) {
  Open(3);
  // Only c2 and c3 are active. In the legend c3 is row 1, but the names dialog lists all curves,
  // so there it is row 2.
  form->ApplyActiveStates({false, true, true});
  ASSERT_EQ(LegendTexts(*form), (QStringList{"c2 *", "c3 *"}));
  // Cleared so the check below sees only the rename.
  plot.AnyChange = false;

  WhenShown<TLineNamesDialog>([](TLineNamesDialog& dialog) {
    ASSERT_EQ(dialog.Names(), (QStringList{"c1", "c2", "c3"}));
    dialog.List()->setCurrentRow(2);
    dialog.Edit()->setText("tip moves 0.2 in");
    Key(dialog.Edit(), Qt::Key_Return);
    // The OK button is found by its caption, which includes its access-key ampersand.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "&OK") button->click();
  });
  form->EditLegend();
  EXPECT_EQ(plot.Lines(2).LineName(), "tip moves 0.2 in");
  EXPECT_EQ(LegendTexts(*form), (QStringList{"c2 *", "tip moves 0.2 in *"}));
  EXPECT_EQ(CurveEntries(*form), (QStringList{"c2", "tip moves 0.2 in"}));
  EXPECT_TRUE(plot.AnyChange);

  // Cancel changes nothing.
  plot.AnyChange = false;
  WhenShown<TLineNamesDialog>([](TLineNamesDialog& dialog) {
    dialog.Edit()->setText("never");
    Key(dialog.Edit(), Qt::Key_Return);
    // A name committed with Return is still dropped when the dialog is rejected.
    dialog.reject();
  });
  form->EditLegend();
  EXPECT_EQ(plot.Lines(0).LineName(), "c1");
  EXPECT_FALSE(plot.AnyChange);
}

TEST_F(PlotFormTest, DeactivatingEveryCurveEmptiesLegendAndMenu) {
  Open(4);
  WhenShown<TActiveLinesDialog>([](TActiveLinesDialog& dialog) {
    // Each row of the active-curves list shows yes or no, a colon and the curve's name.
    EXPECT_EQ(dialog.List()->item(0)->text(), " yes :    c1");
    dialog.SetAll(false);
    EXPECT_EQ(dialog.List()->item(3)->text(), " no  :    c4");
    dialog.accept();
  });
  form->EditActiveCurves();
  EXPECT_EQ(form->Legend()->count(), 0);
  EXPECT_TRUE(form->CurveActions().empty());
  // With no entries the legend is hidden.
  EXPECT_FALSE(form->Legend()->isVisible());
  // No curve is drawn: no curve colour anywhere in the window.
  const QImage image = form->Canvas()->grab().toImage();
  // Not one pixel of the canvas grab has the colour PlotColors[1].
  EXPECT_EQ(test::CountColour(image, PlotColors[1]), 0);
}

TEST_F(PlotFormTest, ActiveCurveDialogFlipsSelectedEntries) {
  // Three curves: a active, b inactive, c active.
  TActiveLinesDialog dialog({"a", "b", "c"}, {true, false, true});
  dialog.List()->clearSelection();
  dialog.List()->item(1)->setSelected(true);
  dialog.List()->item(2)->setSelected(true);
  // Flipping acts only on the selected rows, so b becomes active and c inactive while a stays as
  // it was.
  dialog.FlipSelected();
  EXPECT_EQ(dialog.States(), (std::vector<bool>{true, true, false}));
  dialog.List()->clearSelection();
  dialog.List()->item(0)->setSelected(true);
  // Space in the list flips the selected rows as well.
  Key(dialog.List(), Qt::Key_Space);
  EXPECT_EQ(dialog.States(), (std::vector<bool>{false, true, false}));
}

TEST_F(PlotFormTest, ClosingTheTitleDialogByItsCloseBoxStillAppliesIt) {
  Open(2);
  // The graph top before a title is added, to measure the room the title takes.
  const int top = form->DrawWindow().GraphArea.Top;
  WhenShown<TGraphCaptionDialog>([](TGraphCaptionDialog& dialog) {
    EXPECT_TRUE(dialog.BottomButton()->isChecked());
    dialog.Edit()->setText("Pile A, case 2");
    dialog.TopButton()->setChecked(true);
    // close() rather than accept(): the test expects the title to be applied all the same.
    dialog.close();
  });
  form->EditGraphTitle();
  EXPECT_EQ(plot.UserCaption, "Pile A, case 2");
  EXPECT_TRUE(plot.UserCaptionOnTop);
  EXPECT_TRUE(plot.AnyChange);
  // 11 / 8 is integer division and gives 1, so the graph area is expected 12 pixels lower.
  EXPECT_EQ(form->DrawWindow().GraphArea.Top, top + 11 / 8 + 11);
  // An empty title gives its room back.
  form->ApplyGraphTitle(QString(), true);
  EXPECT_EQ(form->DrawWindow().GraphArea.Top, top);
}

TEST_F(PlotFormTest, ZoomWithTheMouse) {
  Open(3);
  QWidget* canvas = form->Canvas();
  // The whole range, against which each zoom is measured.
  const TFloatRect full = form->MaxLogicBounds();
  // Releasing at the same x as the press leaves the range as it was.
  Mouse(canvas, QEvent::MouseButtonPress, GraphPoint(0.2, 0.2), Qt::LeftButton);
  // Press and release share x and differ only in y, so no zoom is made.
  Mouse(canvas, QEvent::MouseButtonRelease, GraphPoint(0.2, 0.7), Qt::LeftButton);
  EXPECT_EQ(form->LogicBounds(), full);
  // A rectangle narrower than a twentieth of the range in x: exactly a twentieth.
  Mouse(canvas, QEvent::MouseButtonPress, GraphPoint(0.5, 0.2), Qt::LeftButton);
  Mouse(canvas, QEvent::MouseMove, GraphPoint(0.51, 0.6), Qt::LeftButton);
  Mouse(canvas, QEvent::MouseButtonRelease, GraphPoint(0.51, 0.6), Qt::LeftButton);
  const TFloatRect zoomed = form->LogicBounds();
  EXPECT_NEAR(zoomed.Right - zoomed.Left, (full.Right - full.Left) / 20, 1e-9);
  EXPECT_NEAR(zoomed.Bottom - zoomed.Top, 0.4 * (full.Bottom - full.Top), 0.02 * (full.Bottom - full.Top));
  // Right clicks double the view until it is the whole range.
  double width = zoomed.Right - zoomed.Left;
  // Starting from a twentieth, doubling gives 1/10, 1/5, 2/5 and 4/5. The fifth click would give
  // 8/5 and is capped at the whole range, and the sixth stays there.
  for (int k = 0; k < 6; ++k) {
    Mouse(canvas, QEvent::MouseButtonPress, GraphPoint(0.5, 0.5), Qt::RightButton);
    const double next = form->LogicBounds().Right - form->LogicBounds().Left;
    EXPECT_NEAR(next, std::min(2 * width, full.Right - full.Left), 1e-9);
    width = next;
  }
  EXPECT_EQ(form->LogicBounds(), full);
  // Clicks outside the graph do nothing; the read-out follows the mouse.
  Mouse(canvas, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
  Mouse(canvas, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::LeftButton);
  EXPECT_EQ(form->LogicBounds(), full);
  Mouse(canvas, QEvent::MouseMove, QPoint(form->DrawWindow().GraphArea.Left, form->DrawWindow().GraphArea.Top),
        Qt::NoButton);
  // The read-out for the graph area's top-left pixel is shown in the window title and is expected
  // to read 0 for both axes with this data.
  EXPECT_EQ(form->windowTitle(), " X: 0 Y: 0");
}

TEST_F(PlotFormTest, KeyboardZoomsPansAndTogglesCurves) {
  Open(3);
  QWidget* canvas = form->Canvas();
  const TFloatRect full = form->MaxLogicBounds();
  // Plus, sent with its text "+", halves the x span.
  Key(canvas, Qt::Key_Plus, Qt::NoModifier, "+");
  EXPECT_DOUBLE_EQ(form->LogicBounds().Right - form->LogicBounds().Left, (full.Right - full.Left) / 2);
  const double left = form->LogicBounds().Left;
  Key(canvas, Qt::Key_Right);
  EXPECT_GT(form->LogicBounds().Left, left);
  // Twenty more pans would go past the data; the view stops with its right edge on the whole
  // range's right edge.
  for (int k = 0; k < 20; ++k) Key(canvas, Qt::Key_Right);
  EXPECT_DOUBLE_EQ(form->LogicBounds().Right, full.Right);  // never beyond the whole range
  Key(canvas, Qt::Key_Home);
  EXPECT_EQ(form->LogicBounds(), full);

  // Space in the legend hides the current entry's curve.
  form->Legend()->setCurrentRow(1);
  // Space toggles the visibility of the legend's current curve. The " *" drops from its text,
  // which marks a visible curve, and its menu entry is unchecked.
  Key(form->Legend(), Qt::Key_Space);
  EXPECT_FALSE(plot.Lines(1).Visible);
  EXPECT_EQ(LegendTexts(*form)[1], "c2");
  EXPECT_FALSE(form->CurveActions()[1]->isChecked());
  EXPECT_TRUE(plot.AnyChange);
  // Triggering the checkable menu entry toggles the curve back on.
  form->CurveActions()[1]->trigger();  // the menu entry shows it again
  EXPECT_TRUE(plot.Lines(1).Visible);

  // Ctrl+Z opens the plot menu.
  Key(canvas, Qt::Key_Z, Qt::ControlModifier);
  // Ctrl+Z makes the plot menu the menu bar's active action. Closing it keeps the open menu out of
  // the steps that follow.
  EXPECT_EQ(form->MenuBar()->activeAction(), form->PlotMenu()->menuAction());
  form->PlotMenu()->close();

  // Ctrl+C copies the plot as a picture.
  QApplication::clipboard()->clear();
  Key(canvas, Qt::Key_C, Qt::ControlModifier);
  // The clipboard image is in device pixels: the canvas size times its device pixel ratio.
  EXPECT_EQ(QApplication::clipboard()->image().size(), canvas->size() * canvas->devicePixelRatio());
}

TEST_F(PlotFormTest, LegendIsDraggedButStaysInTheWindow) {
  Open(3);
  QWidget* viewport = form->Legend()->viewport();
  const QPoint grab(5, 5);
  Mouse(viewport, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, grab + QPoint(5000, -40), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, grab + QPoint(5000, -40), Qt::LeftButton);
  // A drag far past the right edge is clamped so the legend meets the canvas's right edge.
  // geometry().right() is one pixel short of that edge, hence the + 1.
  EXPECT_EQ(form->Legend()->geometry().right() + 1, form->Canvas()->width());
  Mouse(viewport, QEvent::MouseButtonPress, grab, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, grab + QPoint(-5000, -5000), Qt::LeftButton);
  // Checked before the release, so clamping already happens during the move.
  EXPECT_EQ(form->Legend()->pos(), QPoint(0, 0));
  Mouse(viewport, QEvent::MouseButtonRelease, grab, Qt::LeftButton);
  // A resize keeps it where it was put.
  form->resize(900, 700);
  QApplication::processEvents();
  // After a resize the dragged position holds; the legend is not docked again.
  EXPECT_EQ(form->Legend()->pos(), QPoint(0, 0));
}

TEST_F(PlotFormTest, DoubleFontSizeEnlargesTextsAndDocksTheLegend) {
  Open(3);
  // Moved away from its place first, so the check below shows that the font change docks it again.
  form->Legend()->move(0, 0);
  const int height = form->Legend()->height();
  QAction* twice = nullptr;
  for (QAction* action : MenuAction(*form, "FontSize")->menu()->actions())
    if (action->text() == "2 * Default") twice = action;
  ASSERT_TRUE(twice);
  twice->trigger();
  // SizeFont becomes 20 and the legend font 22 points. The taller legend is docked in the graph
  // area's bottom-right corner, its right and bottom edges on GraphArea.Right and
  // GraphArea.Bottom.
  EXPECT_EQ(plot.SizeFont, 20);
  EXPECT_EQ(form->Legend()->font().pointSize(), 22);
  EXPECT_GT(form->Legend()->height(), height);
  const TPixelRect& ga = form->DrawWindow().GraphArea;
  EXPECT_EQ(form->Legend()->x() + form->Legend()->width(), ga.Right);
  EXPECT_EQ(form->Legend()->y() + form->Legend()->height(), ga.Bottom);
  EXPECT_TRUE(plot.AnyChange);
}

TEST_F(PlotFormTest, PlotMenuShowsTheSettings) {
  Open(3);
  plot.Markers = 5;
  // Emitting aboutToShow refreshes the entries' visibility and checks from the plot's current
  // fields without opening the menu.
  emit form->PlotMenu()->aboutToShow();
  EXPECT_FALSE(MenuAction(*form, "PlotSoilLayer")->isVisible());  // no layer lines
  EXPECT_FALSE(MenuAction(*form, "ShowWallGeometry")->isVisible());
  EXPECT_TRUE(MenuAction(*form, "PlotLegend")->isChecked());
  QMenu* markers = MenuAction(*form, "PlotMarkers")->menu();
  emit markers->aboutToShow();
  // Only the marker entry whose data equals plot.Markers, 5 here, is checked.
  for (QAction* action : markers->actions()) EXPECT_EQ(action->isChecked(), action->data().toInt() == 5);
  plot.Markers = 4;  // no entry of its own: none checked
  emit markers->aboutToShow();
  for (QAction* action : markers->actions()) EXPECT_FALSE(action->isChecked());

  // One layer line and one layer make the soil-layer entry visible. ShowFontWidth false hides both
  // the font-size and the line-width entries.
  plot.SetLayerLineCount(1);
  plot.SetLayerCount(1);
  plot.ShowFontWidth = false;
  emit form->PlotMenu()->aboutToShow();
  EXPECT_TRUE(MenuAction(*form, "PlotSoilLayer")->isVisible());
  EXPECT_FALSE(MenuAction(*form, "FontSize")->isVisible());
  EXPECT_FALSE(MenuAction(*form, "LineWidth")->isVisible());
  for (const char* name : {"PlotPrint", "PlotPage", "PlotSave"}) EXPECT_TRUE(MenuAction(*form, name)->isEnabled());

  MenuAction(*form, "PlotLegend")->trigger();
  EXPECT_FALSE(plot.ShowLegend);
  // Triggering the entry toggles ShowLegend off and hides the legend.
  EXPECT_FALSE(form->Legend()->isVisible());
}

TEST_F(PlotFormTest, ShowCapacitiesIsOfferedOnAPlotThatCarriesThemAndIsOffByDefault) {
  Open(1);
  emit form->PlotMenu()->aboutToShow();
  QAction* capacities = MenuAction(*form, "PlotCapacities");
  ASSERT_NE(capacities, nullptr);
  EXPECT_FALSE(capacities->isVisible()) << "a plot without capacities";

  plot.Capacities.HasLine = true;
  // HasLine with a Slope of 1 is expected to make the entry visible; it starts unchecked because
  // ShowCapacities is off.
  plot.Capacities.Slope = 1;
  emit form->PlotMenu()->aboutToShow();
  EXPECT_TRUE(capacities->isVisible());
  EXPECT_EQ(capacities->text(), "Show Capaci&ties");
  EXPECT_FALSE(capacities->isChecked());
  plot.AnyChange = false;
  capacities->trigger();
  EXPECT_TRUE(plot.ShowCapacities);
  EXPECT_TRUE(plot.AnyChange);
  emit form->PlotMenu()->aboutToShow();
  EXPECT_TRUE(capacities->isChecked());
}

TEST_F(PlotFormTest, SavingAPictureAsksForAFileThenForItsAttributes) {
  Open(3);
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  // Cancelled file dialog: nothing else is asked.
  form->SaveToDisk();
  EXPECT_EQ(ui.dialogs, QStringList{"Save To Disk"});
  // An extension that is no picture is refused.
  ui.saveNames.push_back(test::Path(folder / "plot.jpg"));
  // A .jpg is not taken as a picture type: one message, and no attributes dialog.
  form->SaveToDisk();
  ASSERT_EQ(ui.messages.size(), 1);
  // A bitmap of 3 by 2 inches at 50 per inch in 256 colours.
  ui.saveNames.push_back(test::Path(folder / "plot.bmp"));
  WhenShown<QDialog>([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("deHeight")->setText("2");
    // The width field takes 1+2 as 3. At 50 pixels per inch, 3 by 2 inches gives 150 by 100
    // pixels.
    dialog.findChild<QLineEdit*>("deWidth")->setText("1+2");
    dialog.findChild<QLineEdit*>("dePPI")->setText("50");
    dialog.findChild<QRadioButton*>("rb256")->setChecked(true);
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  });
  form->SaveToDisk();
  QImage image(test::Path(folder / "plot.bmp"));
  EXPECT_EQ(image.size(), QSize(150, 100));
  // Still only the message from the .jpg: the bitmap is saved without a message.
  EXPECT_EQ(ui.messages.size(), 1);
}

// The access key of a caption ('\0' when it has none).
QChar AccessKey(const QString& caption) {
  // Finds the first single ampersand. A doubled && is a literal ampersand and is skipped together
  // with its partner, and a trailing & has no next character within the loop bound. Examples:
  // "Show &Legend" gives L, "Q&&W" gives none. The key is upper-cased, so keys that differ only in
  // case collide.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return QChar();
}

TEST_F(PlotFormTest, EveryPlotMenuEntryHasAnAccessKeyOfItsOwn) {
  Open(2);
  plot.Lines(1).SetLineName("Q&W");
  // A curve name with an ampersand checks that menu entries show it literally.
  form->ApplyLineNames({"c1", "Q&W"});
  // The entries whose keys were fixed, and the spelling of the marker choices.
  const std::map<std::string, QString> fixed = {
      {"PlotSave", "&Save To Disk..."},      {"PlotLegend", "Show &Legend"}, {"ActiveGraphs", "&Active Curves"},
      {"PlotSoilLayer", "Show Soil La&yer"}, {"LineWidth", "Line Wi&dth"},   {"PlotPage", "Pa&ge Setup"}};
  for (const auto& [name, caption] : fixed) {
    QAction* action = MenuAction(*form, name.c_str());
    ASSERT_NE(action, nullptr) << name;
    EXPECT_EQ(action->text(), caption) << name;
  }
  EXPECT_EQ(MenuAction(*form, "Mark3")->text(), "Every &3 Increments");
  EXPECT_EQ(MenuAction(*form, "Mark10")->text(), "Every &10 Increments");

  // No two entries of one menu answer the same key; every command has one.
  const auto check = [](QMenu* menu, bool everyEntry) {
    std::map<QChar, QString> taken;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QChar key = AccessKey(action->text());
      if (key.isNull()) {
        EXPECT_FALSE(everyEntry) << action->text().toStdString() << " has no access key";
        continue;
      }
      // emplace keeps the first holder of a key, so a repeat reports both captions.
      const auto [at, added] = taken.emplace(key, action->text());
      EXPECT_TRUE(added) << action->text().toStdString() << " and " << at->second.toStdString() << " share "
                         << QString(key).toStdString();
    }
  };
  QStringList commands;
  // Commands are the non-separator entries with no data; curve entries carry their curve index in
  // data and are left out.
  for (QAction* action : form->PlotMenu()->actions())
    if (!action->isSeparator() && action->data().isNull()) commands << action->text();
  EXPECT_GE(commands.size(), 17) << commands.join(", ").toStdString();
  // The command captions are copied into a temporary menu so that check sees them without the
  // curve entries.
  QMenu commandsOnly;
  for (QAction* action : form->PlotMenu()->actions())
    if (!action->isSeparator() && action->data().isNull()) commandsOnly.addAction(action->text());
  check(&commandsOnly, true);
  check(MenuAction(*form, "PlotMarkers")->menu(), true);
  // A curve entry shows its name as it is and takes no key from it.
  ASSERT_EQ(form->CurveActions().size(), 2u);
  // Q&W is shown doubled as Q&&W, so Qt displays the ampersand and makes no access key from it.
  EXPECT_EQ(form->CurveActions()[1]->text(), "Q&&W");
  EXPECT_TRUE(AccessKey(form->CurveActions()[1]->text()).isNull());
  // On the whole plot menu curve entries may lack a key, but no key may repeat.
  check(form->PlotMenu(), false);
}

TEST_F(PlotFormTest, AxisRangesShowExactlyTheNumbersTyped) {
  Open(3);
  QAction* ranges = MenuAction(*form, "AxisRanges");
  ASSERT_NE(ranges, nullptr);
  const TFloatRect full = form->MaxLogicBounds();
  // A range that ends past the data is taken as typed, too.
  WhenShown<QDialog>([](QDialog& dialog) {
    const std::map<const char*, const char*> entries = {
        {"deXMin", "1.5"}, {"deXMax", "4.25"}, {"deYMin", "-2"}, {"deYMax", "30"}};
    for (const auto& [name, text] : entries) {
      auto* field = dialog.findChild<QLineEdit*>(name);
      ASSERT_NE(field, nullptr) << name;
      field->setText(text);
    }
    // Return in the last field must accept the dialog.
    QTest::keyClick(dialog.findChild<QLineEdit*>("deYMax"), Qt::Key_Return);
    if (dialog.isVisible()) {
      ADD_FAILURE() << "Enter left the dialog open";
      dialog.reject();
    }
  });
  ranges->trigger();
  // The bounds are exactly the numbers typed, even where the range ends past the data.
  EXPECT_EQ(form->LogicBounds(), (TFloatRect{1.5, -2, 4.25, 30}));
  EXPECT_EQ(form->View().Bounds, (TFloatRect{1.5, -2, 4.25, 30}));  // prints and pictures
  EXPECT_TRUE(ui.messages.isEmpty());

  // A minimum that is not below its maximum is refused and the range stays.
  WhenShown<QDialog>([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("deXMin")->setText("5");
    dialog.findChild<QLineEdit*>("deXMax")->setText("5");
    QTest::keyClick(dialog.findChild<QLineEdit*>("deXMax"), Qt::Key_Return);
    // An equal minimum and maximum is refused: the dialog stays open, the message is recorded, and
    // reject keeps the earlier range.
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
  });
  ranges->trigger();
  EXPECT_EQ(ui.messages, QStringList{"The minimum of the x axis must be below its maximum."});
  EXPECT_EQ(form->LogicBounds(), (TFloatRect{1.5, -2, 4.25, 30}));

  MenuAction(*form, "WholeRange")->trigger();
  EXPECT_EQ(form->LogicBounds(), full);
}

// WCAG contrast of two colours.
double Contrast(QRgb a, QRgb b) {
  // Each channel is linearised from sRGB and weighted into relative luminance. The ratio of
  // (lighter + 0.05) to (darker + 0.05) is then taken: black on white gives 1.05 / 0.05 = 21, and
  // two equal colours give 1.
  const auto luminance = [](QRgb c) {
    const auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(PlotFormTest, SelectedLegendEntryIsReadable) {
  Open(3);
  form->Legend()->setCurrentRow(1);
  ASSERT_TRUE(form->Legend()->item(1)->isSelected());
  // Checked both without and with focus on the legend, since a selected row may be drawn
  // differently in each case.
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused ? "legend has the focus" : "another part has the focus");
    if (focused) form->Legend()->setFocus();
    QApplication::processEvents();
    const QImage image = form->Legend()->viewport()->grab().toImage();
    const QRect row = form->Legend()->visualItemRect(form->Legend()->item(1));
    // The text's half of the row, inside any focus frame: its commonest colour is the
    // background, and the text stands out from it as text must.
    const QRect text = row.adjusted(row.width() / 2 - 8, 3, -3, -3);
    // Pixel colours are counted with alpha masked off; the commonest is taken as the background.
    std::map<QRgb, int> counts;
    for (int y = text.top(); y <= text.bottom(); ++y)
      for (int x = row.left() + 3; x <= text.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    int readable = 0;
    for (const auto& [colour, count] : counts)
      if (Contrast(colour, background) >= 4.5) readable += count;
    EXPECT_GE(readable, 8) << "background " << std::hex << background;
  }
}

TEST_F(PlotFormTest, LegendShowsEachCurvesLineSample) {
  Open(3);
  QApplication::processEvents();
  const QImage image = form->Legend()->viewport()->grab().toImage();
  // A quarter of an inch in logical pixels, with 2 pixels allowed for rounding below.
  const int quarterInch = form->logicalDpiX() / 4;
  for (int row = 0; row < 3; ++row) {
    const QRect r = form->Legend()->visualItemRect(form->Legend()->item(row)).intersected(image.rect());
    const QRgb colour = PlotColor(row);
    // A run of the curve's colour at least a quarter of an inch long on one pixel row.
    int longest = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      int run = 0;
      for (int x = r.left(); x <= r.right(); ++x) {
        // run counts consecutive pixels of exactly the curve's colour along one pixel row and
        // resets on any other colour; longest keeps the best run over all rows.
        run = (image.pixel(x, y) & 0xFFFFFF) == colour ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    EXPECT_GE(longest, quarterInch - 2) << "entry " << row;
  }
  // A hidden curve shows no line: it is not drawn.
  form->ToggleLineVisible(2);
  QApplication::processEvents();
  const QImage hidden = form->Legend()->viewport()->grab().toImage();
  const QRect r = form->Legend()->visualItemRect(form->Legend()->item(2));
  // Only the left half of the row is searched for the hidden curve's colour.
  EXPECT_EQ(test::CountColour(hidden.copy(r.adjusted(0, 0, -r.width() / 2, 0)), PlotColor(2)), 0);
}

// The expected curve names for one data file read with a given Units value; File is looked up
// under the test data's plots folder.
struct DistributionNames {
  const char* File;
  int Units;
  std::vector<const char*> Load;  ///< the load distributions, by their head loads
  std::vector<const char*> Disp;  ///< the displacement distributions, by their tip movements
};

TEST(PlotFormNamesTest, DistributionsAreNamedByHeadLoadAndTipMovement) {
  const DistributionNames cases[] = {
      {"clay-english.vt4p",
       1,
       {"Head 0.472 kips", "Head 4.72 kips", "Head 50.0 kips", "Head 147 kips", "Head 193.3 kips", "Head 192.9 kips",
        "Head 190 kips", "Head 198 kips", "Head 205 kips"},
       {"Tip 0.000100 in", "Tip 0.00100 in", "Tip 0.0100 in", "Tip 0.0300 in", "Tip 0.0700 in", "Tip 0.100 in",
        "Tip 0.200 in", "Tip 0.500 in", "Tip 5.00 in"}},
      {"sand-si.vt4p",
       2,
       {"Head 274 kN", "Head 467 kN", "Head 594 kN", "Head 741 kN", "Head 931 kN", "Head 1066 kN", "Head 1223 kN",
        "Head 2036 kN"},
       {"Tip 0.100 mm", "Tip 0.500 mm", "Tip 1.00 mm", "Tip 2.00 mm", "Tip 5.00 mm", "Tip 10.0 mm", "Tip 20.0 mm",
        "Tip 50.0 mm"}},
  };
  for (const DistributionNames& c : cases) {
    SCOPED_TRACE(c.File);
    TPlotCatalogue plots;
    TPlotProjectData project;
    project.Units = c.Units;
    // The file is read from VORTEN_TEST_DATA/plots with the project's Units set beforehand.
    ASSERT_TRUE(ReadPlotData(std::string(VORTEN_TEST_DATA) + "/plots/" + c.File, false, plots, project).Ok);
    // The down-drag plot is expected to carry the same names as the displacement plot.
    for (const auto& [shown, expected] : {std::pair{&plots.pltLoad, &c.Load}, std::pair{&plots.pltDisp, &c.Disp},
                                          std::pair{&plots.pltDispDown, &c.Disp}}) {
      SCOPED_TRACE(shown->Caption);
      TPlotForm form(*shown, *ComputeLogicBounds(*shown));
      QStringList legend, names;
      for (const char* name : *expected) {
        legend << QString::fromLatin1(name) + " *";
        names << QString::fromLatin1(name);
      }
      EXPECT_EQ(LegendTexts(form), legend);
      EXPECT_EQ(CurveEntries(form), names);
    }
  }
}

TEST_F(PlotFormTest, PicturesDefaultToThreeHundredPixelsPerInchButBitmaps) {
  Open(3);
  const test::TempDir temp;
  struct Case {
    const char* File;
    QString Resolution;
    const char* Colours;
  };
  const Case cases[] = {{"plot.png", "300", "rbTrue"},
                        {"plot.svg", "300", "rbTrue"},
                        {"plot.pdf", "300", "rbTrue"},
                        {"plot.bmp", QString::number(form->logicalDpiX()), "rb16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    ui.saveNames.push_back(test::Path(temp / c.File));
    bool asked = false;
    WhenShown<QDialog>([&](QDialog& dialog) {
      asked = true;
      EXPECT_EQ(dialog.findChild<QLineEdit*>("dePPI")->text(), c.Resolution);
      EXPECT_TRUE(dialog.findChild<QRadioButton*>(c.Colours)->isChecked());
      // Return in a field accepts the dialog with its defaults.
      QTest::keyClick(dialog.findChild<QLineEdit*>("deHeight"), Qt::Key_Return);  // Enter is OK
      if (dialog.isVisible()) {
        ADD_FAILURE() << "Enter left the dialog open";
        dialog.reject();
      }
    });
    form->SaveToDisk();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(std::filesystem::exists(temp / c.File));
  }
  // A default PNG: 6 by 4 inches at 300 pixels per inch.
  const QImage png(test::Path(temp / "plot.png"));
  // 6 by 4 inches at 300 per inch gives 1800 by 1200. Dots per metre times 0.0254 converts the
  // resolution stored in the file back to per inch.
  EXPECT_EQ(png.size(), QSize(1800, 1200));
  EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 300, 0.5);
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(PlotFormLookTest, WindowOfRealResults) {
  // The load distribution of the clay example with its soil layers, as a user sees it;
  // the grab is kept for a look.
  TPlotCatalogue plots;
  test::LoadResults(plots);
  // The soil layers are drawn as well.
  plots.pltLoad.ShowLayers = true;
  TPlotForm form(plots.pltLoad, *ComputeLogicBounds(plots.pltLoad));
  form.resize(1000, 700);
  form.show();
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  // Saved under the plot-form output folder for a person to look at; the checks below cover only
  // colour, title and legend.
  image.save(test::Path(test::OutputFolder("plot-form") / "load-distribution.png"));
  // More than 100 pixels near PlotColors[1] show that curves were drawn.
  EXPECT_GT(test::CountNear(image, PlotColors[1]), 100);
  EXPECT_EQ(form.windowTitle(), "Load Distribution");
  // Every line of the load plot has a legend entry.
  EXPECT_EQ(form.Legend()->count(), plots.pltLoad.LineCount());
}

}  // namespace
}  // namespace vorten
