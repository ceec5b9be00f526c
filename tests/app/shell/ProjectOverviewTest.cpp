// The Project Overview in the main window: it opens with every project and fills the work
// area, lists the checks of the results with links that open what they concern (from the
// keyboard too), shows the project again after a unit switch, an edit and a run, and stays
// open when the other child windows close. Its look is kept in test-output/overview.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "app/commands/ProjectSummary.h"
#include "app/shell/ProjectOverview.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

class ProjectOverviewTest : public ShellTest {
protected:
  /// The main window shown with an example and its reference results (and report).
  TMainForm& StartWithResults(const std::string& example) {
    const std::filesystem::path deck = Example(example);
    const std::string stem = deck.stem().string();
    Copy(Golden(stem + ".vt4p"), stem + ".vt4p");
    Copy(Golden(stem + ".vt4o"), stem + ".vt4o");
    TMainForm& main = Start(deck.string());
    main.resize(1100, 800);
    main.show();
    QApplication::setActiveWindow(&main);
    Settle();
    return main;
  }
  /// The overview's page as plain text.
  QString PageText() { return form->Overview()->Text()->toPlainText(); }
};

TEST_F(ProjectOverviewTest, OpensWithEveryProjectAndFillsTheWorkArea) {
  TMainForm& main = Start();
  main.resize(1000, 700);
  main.show();
  Settle();
  TProjectOverview* overview = main.Overview();
  ASSERT_NE(overview, nullptr) << "a new project at the start";
  EXPECT_TRUE(overview->isVisible());
  EXPECT_EQ(main.MdiArea()->activeSubWindow(), overview);
  EXPECT_EQ(overview->geometry(), QRect(QPoint(0, 0), main.MdiArea()->viewport()->size()));
  EXPECT_TRUE(PageText().contains("No results: run the analysis")) << PageText().toStdString();

  // The work area grows: the overview with it, until the user places it.
  main.resize(1200, 800);
  Settle();
  EXPECT_EQ(overview->size(), main.MdiArea()->viewport()->size());
  overview->setGeometry(20, 20, 400, 300);
  main.resize(1000, 700);
  Settle();
  EXPECT_EQ(overview->geometry(), QRect(20, 20, 400, 300));
  EXPECT_TRUE(overview->Placed());

  // Closed by the user, it comes back from the Window menu, and with every project.
  overview->close();
  Settle();
  EXPECT_EQ(main.Overview(), nullptr);
  Trigger("mOverview");
  ASSERT_NE(main.Overview(), nullptr);
  EXPECT_EQ(Action("mOverview")->shortcut(), QKeySequence("Ctrl+Shift+O"));
  main.Overview()->close();
  Settle();
  Trigger("mNew");
  ASSERT_NE(main.Overview(), nullptr) << "New";
  main.Overview()->close();
  Settle();
  main.Commands().OpenFile(Example("02-driven-pile-sand-si.vt4d").string(), 1);
  ASSERT_NE(main.Overview(), nullptr) << "Open";
  EXPECT_TRUE(PageText().contains("Driven Pile in Sand (Mosher)")) << "the soil layers with their methods";
}

TEST_F(ProjectOverviewTest, ListsEveryCheckAndALinkOpensWhatItConcerns) {
  // Example 03 raises two checks: the Q-w curve extrapolated, the t-z curves read beyond.
  TMainForm& main = StartWithResults("03-drilled-shaft-english.vt4d");
  const TResultReview& review = main.Commands().Review();
  ASSERT_TRUE(review.Read) << review.Error;
  ASSERT_EQ(review.Checks.size(), 2u);
  const QString page = PageText();
  EXPECT_TRUE(page.contains("2 checks were raised"));
  for (const TResultCheck& check : review.Checks)
    EXPECT_TRUE(page.contains(QString::fromStdString(check.Text))) << check.Text;
  EXPECT_TRUE(page.contains("Open the Q-w curve"));
  EXPECT_TRUE(page.contains("Open the t-z curves"));
  EXPECT_TRUE(page.contains("Davisson offset limit"));
  EXPECT_TRUE(page.contains("880458 lb at a head movement of 0.6232 in"));
  EXPECT_TRUE(page.contains("Load-settlement records"));
  for (const TResultCheck& check : review.Checks)
    EXPECT_TRUE(main.Overview()->Html().contains("href=\"" + TopicLink(check.Topic) + "\"")) << check.Text;

  // The links open the plot or table concerned, through the commands that show them.
  TPlotCatalogue& plots = main.Workspace().Plots;
  main.FollowOverviewLink(TopicLink(TCheckTopic::TzCurves));
  EXPECT_TRUE(plots.pltTZcurves.FormExists());
  main.FollowOverviewLink(TopicLink(TCheckTopic::LoadSettlement));
  EXPECT_TRUE(plots.pltAxial.FormExists());
  main.FollowOverviewLink(TopicLink(TCheckTopic::SoilLayers));
  EXPECT_TRUE(main.Workspace().Tables.D2->FormVisible());
  main.FollowOverviewLink(TopicLink(TCheckTopic::HeadLoads));
  EXPECT_TRUE(main.Workspace().Tables.TblTopload->FormVisible());
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();

  // One whose command the project does not offer says so (example 03 gives head loads).
  main.FollowOverviewLink(CommandLink("mTipMove"));
  EXPECT_EQ(ui.messages, QStringList{"\"Enter Tip Movements\" is not available for this project."});
}

TEST_F(ProjectOverviewTest, ALinkIsReachedWithTabAndFollowedWithEnter) {
  TMainForm& main = StartWithResults("03-drilled-shaft-english.vt4d");
  QTextBrowser* text = main.Overview()->Text();
  text->setFocus();
  // The first link of the page is the first check's: the Q-w curve, extrapolated.
  ASSERT_EQ(main.Commands().Review().Checks.front().Topic, TCheckTopic::QwCurve);
  QTest::keyClick(text, Qt::Key_Tab);
  EXPECT_EQ(text->textCursor().selectedText(), "Open the Q-w curve");
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_TRUE(main.Workspace().Plots.PltQW.FormExists());
}

TEST_F(ProjectOverviewTest, ShowsTheProjectAgainAfterAUnitSwitchAnEditAndARun) {
  TMainForm& main = StartWithResults("01-driven-pile-clay-english.vt4d");
  EXPECT_TRUE(PageText().contains("480 in"));
  EXPECT_FALSE(PageText().contains("run the analysis again"));

  Trigger("mSI");
  Settle();
  EXPECT_TRUE(PageText().contains("S.I. (kN, m) units"));
  EXPECT_TRUE(PageText().contains("12.192 m")) << "the pile length converted";
  EXPECT_TRUE(PageText().contains("before the units were switched: run the analysis again"));
  Trigger("mEnglish");

  TPileProperties pile = main.Commands().PileProperties();
  pile.Length = 360;
  main.Commands().StorePileProperties(pile);
  main.CheckSpeedButtons();
  EXPECT_TRUE(PageText().contains("360 in"));
  EXPECT_TRUE(PageText().contains("The project was changed after these results were computed"));

  // The run: the plot window comes back with the new results, the overview stays and shows
  // them too.
  Trigger("mAxial");
  ASSERT_TRUE(main.Workspace().Plots.pltAxial.FormExists());
  Trigger("CompRun");
  Settle();
  EXPECT_TRUE(main.Workspace().Plots.pltAxial.FormExists());
  ASSERT_NE(main.Overview(), nullptr);
  EXPECT_FALSE(PageText().contains("run the analysis again")) << PageText().toStdString();
  EXPECT_TRUE(PageText().contains("Pile-tip coordinate"));
  EXPECT_TRUE(PageText().contains("360 in"));
}

TEST_F(ProjectOverviewTest, LooksReadableWithItsProfileBesideTheText) {
  // Every example's overview is kept as a picture to be looked at.
  for (const char* example :
       {"01-driven-pile-clay-english.vt4d", "02-driven-pile-sand-si.vt4d", "03-drilled-shaft-english.vt4d",
        "04-offshore-pile-api-si.vt4d", "05-user-curves-english.vt4d", "06-user-tz-downdrag-english.vt4d"}) {
    SCOPED_TRACE(example);
    TMainForm& main = StartWithResults(example);
    TProjectOverview* overview = main.Overview();
    ASSERT_NE(overview, nullptr);
    EXPECT_GT(overview->Profile()->width(), 100);
    EXPECT_GT(overview->Text()->width(), overview->Profile()->width());
    // The page is whole: no line of its tables is wider than the text's width.
    EXPECT_LE(overview->Text()->document()->idealWidth(), overview->Text()->viewport()->width() + 1);
    const std::filesystem::path pictures = std::filesystem::path(VORTEN_BINARY_DIR) / "test-output" / "overview";
    std::filesystem::create_directories(pictures);
    EXPECT_TRUE(main.grab().save(Q(pictures / (std::filesystem::path(example).stem().string() + ".png"))));
  }
}

}  // namespace
}  // namespace vorten::test
