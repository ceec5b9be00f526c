// Tests of the plot windows as the plot model opens and closes them, inside a
// multiple-document area as in the main window: the legend's place when another window
// was active in between, and the plots of a project opened after another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <filesystem>
#include <limits>

#include "PlotViewTestSupport.h"
#include "app/commands/ProjectCommands.h"
#include "plots/view/PlotForm.h"
#include "plots/view/PlotViews.h"
#include "tests/support/Files.h"

namespace vorten {
namespace {

class PlotViewsTest : public testing::Test {
protected:
  void SetUp() override {
    area.resize(900, 700);
    area.show();
    RegisterPlotWindows(&area);
    test::LoadResults(plots);
  }
  void TearDown() override {
    plots.CloseAllWindows();
    UnregisterPlotWindows();
  }
  TPlotForm* Form(QMdiSubWindow* sub) { return qobject_cast<TPlotForm*>(sub->widget()); }

  QMdiArea area;
  TPlotCatalogue plots;
};

TEST_F(PlotViewsTest, ShowOpensOneMaximisedWindowPerPlot) {
  plots.pltLoad.Show();
  ASSERT_TRUE(plots.pltLoad.FormExists());
  ASSERT_EQ(area.subWindowList().size(), 1);
  QMdiSubWindow* sub = area.subWindowList().front();
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_EQ(sub->windowTitle(), "Load Distribution");
  EXPECT_EQ(area.activeSubWindow(), sub);
  plots.pltLoad.Show();  // the same window again
  EXPECT_EQ(area.subWindowList().size(), 1);
  plots.pltAxial.Show();
  EXPECT_EQ(area.subWindowList().size(), 2);
}

TEST_F(PlotViewsTest, ClosingTheWindowTellsThePlot) {
  plots.pltTZcurves.Show();
  QMdiSubWindow* sub = area.subWindowList().front();
  sub->close();
  EXPECT_FALSE(plots.pltTZcurves.FormExists());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  plots.pltTZcurves.Show();  // a new window, with the plot's current settings
  EXPECT_TRUE(plots.pltTZcurves.FormExists());
  EXPECT_EQ(area.subWindowList().size(), 1);
}

TEST_F(PlotViewsTest, ThePlotClosesItsWindow) {
  plots.pltDisp.Show();
  plots.PltQW.Show();
  plots.CloseAllWindows();  // as before an analysis run
  EXPECT_FALSE(plots.pltDisp.FormExists());
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(PlotViewsTest, PlotWithoutARangeOpensNoWindow) {
  plots.PltQW.Data(0, 0).x = std::numeric_limits<long double>::infinity();
  plots.PltQW.Show();
  EXPECT_FALSE(plots.PltQW.FormExists());
  EXPECT_TRUE(area.subWindowList().isEmpty());
  UnregisterPlotWindows();
  plots.pltLoad.Show();
  EXPECT_FALSE(plots.pltLoad.FormExists());
}

TEST_F(PlotViewsTest, WindowsGoWithTheirArea) {
  plots.pltLoad.Show();
  {
    QMdiArea other;
    RegisterPlotWindows(&other);
    plots.pltAxial.Show();
    EXPECT_EQ(other.subWindowList().size(), 1);
  }
  // The area and its windows are gone: the plot knows, and nothing opens into it.
  EXPECT_FALSE(plots.pltAxial.FormExists());
  plots.pltAxial.Show();
  EXPECT_FALSE(plots.pltAxial.FormExists());
  EXPECT_TRUE(plots.pltLoad.FormExists());
}

// The legend's corner as a fraction of the drawing surface.
QPointF LegendPlace(const TPlotForm& form) {
  return QPointF(static_cast<double>(form.Legend()->x()) / form.Canvas()->width(),
                 static_cast<double>(form.Legend()->y()) / form.Canvas()->height());
}

bool Docked(const TPlotForm& form) {
  const TPixelRect& ga = form.DrawWindow().GraphArea;
  const QRect legend = form.Legend()->geometry();
  return legend.x() + legend.width() == ga.Right && legend.y() + legend.height() == ga.Bottom;
}

// Another window is made active and then the plot's again, as when the user opens the
// elevation view and comes back: the multiple-document area restores the maximised plot
// window to its normal size meanwhile and maximises it again.
void VisitAnotherWindow(QMdiArea& area, QMdiSubWindow* plotWindow) {
  auto* other = area.addSubWindow(new QWidget);
  other->setAttribute(Qt::WA_DeleteOnClose);
  other->resize(320, 400);
  other->show();
  area.setActiveSubWindow(other);
  QApplication::processEvents();
  area.setActiveSubWindow(plotWindow);
  plotWindow->showMaximized();
  QApplication::processEvents();
  other->close();
  QApplication::processEvents();
}

TEST_F(PlotViewsTest, LegendKeepsItsPlaceWhileAnotherWindowIsActive) {
  plots.pltLoad.Show();
  QApplication::processEvents();
  QMdiSubWindow* sub = area.subWindowList().front();
  TPlotForm* form = Form(sub);
  ASSERT_TRUE(Docked(*form));

  VisitAnotherWindow(area, sub);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_TRUE(Docked(*form)) << "legend at " << form->Legend()->x() << ", " << form->Legend()->y();

  // Dragged by the user to the upper left part, it stays at that place of the window.
  QWidget* viewport = form->Legend()->viewport();
  const QPoint grab(4, 4);
  const QPoint target(form->Canvas()->width() / 10, form->Canvas()->height() / 8);
  const auto mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  };
  mouse(QEvent::MouseButtonPress, grab);
  mouse(QEvent::MouseMove, grab + target - form->Legend()->pos());
  mouse(QEvent::MouseButtonRelease, grab + target - form->Legend()->pos());
  ASSERT_EQ(form->Legend()->pos(), target);
  const QPointF place = LegendPlace(*form);

  VisitAnotherWindow(area, sub);
  EXPECT_NEAR(LegendPlace(*form).x(), place.x(), 2.0 / form->Canvas()->width());
  EXPECT_NEAR(LegendPlace(*form).y(), place.y(), 2.0 / form->Canvas()->height());
  // A printout or picture takes the same place.
  ASSERT_TRUE(form->View().LegendPlace.has_value());
  EXPECT_NEAR(form->View().LegendPlace->x(), place.x(), 2.0 / form->Canvas()->width());
}

// Views of the commands that close the plot windows as the main window does.
class ClosingViews : public TNoViews {
public:
  explicit ClosingViews(TPlotCatalogue*& plots) : fPlots(plots) {}
  bool CloseAllWindows() override {
    if (fPlots) fPlots->CloseAllWindows();
    return true;
  }

private:
  TPlotCatalogue*& fPlots;
};

class SilentQuestions : public IUserQuestions {
public:
  TAnswer AskSaveChanges() override { return TAnswer::No; }
  std::string ChooseProjectToOpen(const std::string&) override { return {}; }
  std::string ChooseSaveName(const std::string&, const std::string&) override { return {}; }
  void Inform(const std::string& text) override { ADD_FAILURE() << text; }
};

TEST(PlotViewsProjectTest, OpenAndNewLeaveNoTitleOrCurveNameOfTheLastProject) {
  // Two projects with their results beside them.
  const test::TempDir temp;
  for (const char* name : {"01-driven-pile-clay-english", "02-driven-pile-sand-si"}) {
    std::filesystem::copy_file(test::ExampleDeck(std::string(name) + ".vt4d"), temp / (std::string(name) + ".vt4d"));
    std::filesystem::copy_file(
        std::filesystem::path(VORTEN_TEST_DATA) / "engine" / "golden" / (std::string(name) + ".vt4p"),
        temp / (std::string(name) + ".vt4p"));
  }
  TPlotCatalogue* shown = nullptr;
  ClosingViews views(shown);
  SilentQuestions questions;
  TProjectCommands commands(questions, views);
  shown = &commands.Workspace().Plots;
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  RegisterPlotWindows(&area);
  TGraphPlot& load = commands.Workspace().Plots.pltLoad;

  commands.OpenFile((temp / "01-driven-pile-clay-english.vt4d").string(), 1);
  load.Show();
  auto* form = qobject_cast<TPlotForm*>(area.subWindowList().front()->widget());
  ASSERT_NE(form, nullptr);
  const int untitledTop = form->DrawWindow().GraphArea.Top;
  form->ApplyGraphTitle("Pile A, clay", true);
  form->ApplyLineNames({"first movement"});
  ASSERT_EQ(load.UserCaption, "Pile A, clay");

  // The next project's load plot has no title and none of those names.
  commands.OpenFile((temp / "02-driven-pile-sand-si.vt4d").string(), 1);
  EXPECT_EQ(load.UserCaption, "");
  EXPECT_FALSE(load.UserCaptionOnTop);
  ASSERT_GT(load.LineCount(), 0);
  EXPECT_NE(load.Lines(0).LineName(), "first movement");
  load.Show();
  form = qobject_cast<TPlotForm*>(area.subWindowList().front()->widget());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->DrawWindow().GraphArea.Top, untitledTop);

  // So does a new project.
  form->ApplyGraphTitle("Pile B", false);
  commands.New();
  EXPECT_EQ(load.UserCaption, "");
  EXPECT_EQ(load.LineCount(), 0);
  UnregisterPlotWindows();
}

}  // namespace
}  // namespace vorten
