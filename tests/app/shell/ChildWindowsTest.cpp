// The main window's child windows: where they open and stay (inside the work area, at their
// own size beside a maximised one, through Cascade), that Save As and a run open again the
// windows that were open, where they were, and the default size with its whole tool bar.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "app/shell/DataWindow.h"
#include "plots/view/PlotForm.h"
#include "tables/ProjectTables.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableViews.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

// Tests that need the main window on screen, so that child windows have a real work area to be
// placed in, moved inside and measured against.
class ChildWindowsTest : public ShellTest {
protected:
  // Gives the main window a fixed 1200 by 850 size before showing it, so every test measures
  // against the same work area. It waits until the window is active so that a child window can
  // become the one Active() returns.
  TMainForm& StartShown(const std::string& argument = {}) {
    TMainForm& main = Start(argument);
    main.resize(1200, 850);
    main.show();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    return main;
  }
  // Returns null when no child window is active; the callers dereference it without checking.
  QMdiSubWindow* Active() { return form->MdiArea()->activeSubWindow(); }
  /// The open child windows but the overview: caption and geometry, back to front.
  std::vector<std::pair<QString, QRect>> Windows() {
    // Back-to-front order makes the comparison of two lists also check which window lies in front
    // of which, not only each window's caption and geometry.
    std::vector<std::pair<QString, QRect>> windows;
    for (QMdiSubWindow* child : form->MdiArea()->subWindowList(QMdiArea::StackingOrder))
      if (child->isVisible() && child != form->Overview())
        windows.emplace_back(child->windowTitle(), child->geometry());
    return windows;
  }
  /// Opens the soil layers, a plot and the pile properties, each moved somewhere of its own.
  void OpenAndMove() {
    // Each window gets a point of its own, so a window that came back at its default place would
    // not match the list taken before.
    const std::vector<std::pair<const char*, QPoint>> opened = {
        {"mSoilLayers", {30, 260}}, {"mAxial", {420, 40}}, {"mPileProp", {10, 20}}};
    // Each command opens its window as the active one, so Active() is the window just opened; the
    // Settle before the move lets that activation happen first.
    for (const auto& [command, at] : opened) {
      Trigger(command);
      Settle();
      Active()->move(at);
    }
    // Lets the last move be processed before a test reads any geometry.
    Settle();
  }
};

TEST_F(ChildWindowsTest, SaveAsAndARunOpenAgainTheWindowsThatWereOpenWhereTheyWere) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  // The reference results next to the deck open the project with results, which is what gives
  // mAxial a plot to show.
  Copy(Golden("01-driven-pile-clay-english.vt4p"), "01-driven-pile-clay-english.vt4p");
  TMainForm& main = StartShown(deck.string());
  OpenAndMove();
  const auto before = Windows();
  // The three windows from OpenAndMove; the overview is left out by Windows().
  ASSERT_EQ(before.size(), 3u);
  // The pile properties window was moved last and is in front; it must still be the active one
  // after Save As and after the run.
  const QString front = Active()->windowTitle();

  // The file name the Save As dialog is answered with.
  ui.saveNames.push_back(Q(folder / "renamed.vt4d"));
  Trigger("mSaveAs");
  Settle();
  EXPECT_EQ(main.Project().FileName, (folder / "renamed.vt4d").string());
  EXPECT_EQ(Windows(), before) << "after Save As";
  EXPECT_EQ(Active()->windowTitle(), front);

  // The plot window of the results before the run.
  QPointer<TPlotForm> plotBefore;
  for (QMdiSubWindow* child : main.MdiArea()->subWindowList())
    if (auto* plot = qobject_cast<TPlotForm*>(child->widget())) plotBefore = plot;
  ASSERT_FALSE(plotBefore.isNull());

  Trigger("CompRun");
  Settle();
  EXPECT_EQ(Windows(), before) << "after the run";
  EXPECT_EQ(Active()->windowTitle(), front);
  // The plot window was built again from the run's results.
  EXPECT_TRUE(plotBefore.isNull());
  int plots = 0;
  // Counts every plot form, so a second plot window added beside the rebuilt one fails the count
  // below.
  for (QMdiSubWindow* child : main.MdiArea()->subWindowList())
    if (auto* plot = qobject_cast<TPlotForm*>(child->widget())) {
      EXPECT_EQ(&plot->Plot(), &main.Workspace().Plots.pltAxial);
      ++plots;
    }
  EXPECT_EQ(plots, 1);
  main.hide();
}

TEST_F(ChildWindowsTest, CascadeKeepsEveryWindowsSizeAndTheWindowsInsideTheArea) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  Copy(Golden("01-driven-pile-clay-english.vt4p"), "01-driven-pile-clay-english.vt4p");
  TMainForm& main = StartShown(deck.string());
  OpenAndMove();
  // Keyed by caption, which works because the three windows' captions differ.
  std::map<QString, QSize> sizes;
  for (QMdiSubWindow* child : main.MdiArea()->subWindowList()) sizes[child->windowTitle()] = child->size();
  Trigger("mCascade");
  Settle();
  // The viewport rectangle in its own coordinates, the same coordinates the child geometries use.
  const QRect area(QPoint(0, 0), main.MdiArea()->viewport()->size());
  QList<QPoint> corners;
  for (QMdiSubWindow* child : main.MdiArea()->subWindowList(QMdiArea::StackingOrder)) {
    EXPECT_EQ(child->size(), sizes[child->windowTitle()]) << child->windowTitle().toStdString();
    // A window put back at the origin is accepted even when it does not fit the area.
    EXPECT_TRUE(area.contains(child->geometry()) || child->pos() == QPoint(0, 0)) << child->windowTitle().toStdString();
    corners << child->pos();
  }
  // Each window further to the front must lie further right than the one behind it, unless Cascade
  // started again at the origin.
  for (qsizetype i = 1; i < corners.size(); ++i)
    EXPECT_TRUE(corners[i].x() > corners[i - 1].x() || corners[i] == QPoint(0, 0)) << "each further down and right";
  main.hide();
}

TEST_F(ChildWindowsTest, ADataWindowOpensAtItsOwnSizeWhileAnotherWindowIsMaximised) {
  TMainForm& main = StartShown();
  // A maximised overview is what a new data window could otherwise take on.
  main.Overview()->showMaximized();
  Settle();
  for (const char* command : {"mEditor", "mTitle"}) {
    SCOPED_TRACE(command);
    Trigger(command);
    Settle();
    QMdiSubWindow* window = Active();
    ASSERT_NE(qobject_cast<TDataWindow*>(window), nullptr);
    EXPECT_FALSE(window->isMaximized());
    // For a data window the minimum size is its fixed size; the look test checks that minimum and
    // maximum are equal.
    EXPECT_EQ(window->size(), window->minimumSize()) << "its fixed size";
    // Qt joins a maximised child's caption to the top-level caption in brackets, so no "[" means
    // no child window is maximised.
    EXPECT_FALSE(main.windowHandle()->title().contains("[")) << main.windowHandle()->title().toStdString();
  }
  main.hide();
}

TEST_F(ChildWindowsTest, AChildWindowPartlyOutsideTheAreaIsMovedIn) {
  TMainForm& main = StartShown();
  // The area takes ownership of the new widget through its subwindow.
  auto* child = main.MdiArea()->addSubWindow(new QWidget);
  child->resize(300, 200);
  // With a width of 300, placing the window 100 pixels from the right edge leaves 200 pixels
  // outside, and it also sticks 50 pixels out at the top.
  child->move(main.MdiArea()->viewport()->width() - 100, -50);
  child->show();
  Settle();
  EXPECT_TRUE(QRect(QPoint(0, 0), main.MdiArea()->viewport()->size()).contains(child->geometry()))
      << child->geometry().x() << "," << child->geometry().y();
  main.hide();
}

TEST_F(ChildWindowsTest, TheFirstSizeShowsTheWidestTableWholeAndEveryToolButton) {
  TMainForm& main = Start();
  main.show();
  Settle();
  TProjectTables& tables = main.Workspace().Tables;
  const int widest = WidestTableWindow(tables.Tables());
  // The main window's width minus the viewport's width: the frame and docks around the work area,
  // to be added to a table window's width.
  const int chrome = main.width() - main.MdiArea()->viewport()->width();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The first size is capped by the screen's available width, so on a narrow screen only that
  // width is expected.
  EXPECT_GE(main.width(), std::min(widest + chrome, screen.width())) << "as wide as the screen lets it";

  // The widest table, an API clay layer's, whole in a work area as wide as worked out.
  main.resize(widest + chrome, main.height());
  Settle();
  // Column kSoilType of row 0 is set to 5, which makes LayerData(0) the layer table this check is
  // about.
  tables.D2->SetRowCount(1);
  tables.D2->SetIntValue(soil_layers::kSoilType, 0, 5);
  tables.LayerData(0)->Show();
  Settle();
  QMdiSubWindow* layer = Active();
  ASSERT_NE(qobject_cast<TTableForm*>(layer->widget()), nullptr);
  EXPECT_EQ(layer->width(), widest);
  // No horizontal scroll bar means that every column fits the window's width.
  EXPECT_FALSE(qobject_cast<TTableForm*>(layer->widget())->Grid()->horizontalScrollBar()->isVisible())
      << "all its columns in a " << main.width() << " wide window";
  EXPECT_TRUE(QRect(QPoint(0, 0), main.MdiArea()->viewport()->size()).contains(layer->geometry()));

  // Every tool button shows, also in a narrow window.
  for (const int width : {main.width(), 640}) {
    main.resize(width, main.height());
    Settle();
    QToolBar* tools = main.findChild<QToolBar*>("ToolBar");
    // Separators have no button, so they are skipped.
    for (QAction* action : tools->actions())
      if (!action->isSeparator()) {
        EXPECT_TRUE(tools->widgetForAction(action)->isVisible()) << width << " " << action->toolTip().toStdString();
      }
  }
  main.hide();
}

}  // namespace
}  // namespace vorten::test
