// Tests of the plot windows as the plot model opens and closes them, inside a
// multiple-document area as in the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <limits>

#include "PlotViewTestSupport.h"
#include "plots/view/PlotForm.h"
#include "plots/view/PlotViews.h"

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

}  // namespace
}  // namespace vorten
