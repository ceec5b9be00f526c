// What the Project Overview and the calculation package say: the completion message's
// count of checks, the capacities as the load-settlement plot marks them, the files a
// package may not be written over, the input tables a project
// lists, and the summary of an example with and without results.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/ProjectCommands.h"
#include "app/commands/ProjectSummary.h"
#include "engine/include/vorten/unit_system.h"
#include "plots/PlotModel.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

// Answers every question the project commands can ask, with no user present. It declines to save
// changes, returns an empty path when asked to choose a project or a save name, and keeps each
// Inform text in messages, in the order given.
class TQuiet : public IUserQuestions {
public:
  TAnswer AskSaveChanges() override { return TAnswer::No; }
  std::string ChooseProjectToOpen(const std::string&) override { return {}; }
  std::string ChooseSaveName(const std::string&, const std::string&) override { return {}; }
  void Inform(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// Builds a review that counts as read and holds the given number of checks. Every check has the
// same topic and text, because the message under test depends only on how many there are.
TResultReview ReviewWith(std::size_t checks) {
  TResultReview review;
  review.Read = true;
  for (std::size_t i = 0; i < checks; ++i) review.Checks.push_back({TCheckTopic::QwCurve, "A check."});
  return review;
}

// A review built by ReviewWith is marked as read, so the count of its checks alone picks the
// wording. Zero checks add nothing to the completion message. One check takes the singular
// sentence ("1 check was raised") and two take the plural ("2 checks were raised"). The extra
// sentence is joined to kRunCompletedMessage by a single newline.
TEST(ProjectSummaryTest, TheCompletionMessageSaysHowManyChecksWereRaised) {
  const std::string completed = kRunCompletedMessage;
  EXPECT_EQ(RunCompletedMessage(ReviewWith(0)), completed) << "no second line";
  EXPECT_EQ(RunCompletedMessage(ReviewWith(1)), completed + "\n1 check was raised: see the Project Overview.");
  EXPECT_EQ(RunCompletedMessage(ReviewWith(2)), completed + "\n2 checks were raised: see the Project Overview.");
  // A review left as constructed, which ReviewWith never returns, also gives the bare message; the
  // stream text calls it results that could not be reviewed.
  EXPECT_EQ(RunCompletedMessage(TResultReview{}), completed) << "results that could not be reviewed";
}

// MarkCapacities converts the review's capacities into the plot's units. In English units, forces
// go from pounds to kips, so a per-pound slope is multiplied by 1000 and a load in pounds is
// divided by 1000. In S.I. units, kN pass through unchanged. A later call replaces the marks the
// plot already holds.
TEST(ProjectSummaryTest, CapacitiesAreMarkedInTheUnitsOfTheLoadSettlementPlot) {
  TGraphPlot plot;
  TResultReview review = ReviewWith(0);
  review.Units = kUnitsEnglish;
  review.Capacities.Elastic = 6e-7L;  // in/lb
  review.Capacities.Offset = 0.3L;    // in
  // The first member says whether that capacity was reached. Only a reached capacity gets a mark,
  // as the single Davisson mark below shows.
  review.Capacities.Davisson = {true, 194050, 0.41687L, 0};
  review.Capacities.TenPercentDiameter = {false, 0, 0, 5.0777L};
  MarkCapacities(plot, review);
  // The plot shows kips: the line's slope is per kip, the mark at the load in kips.
  EXPECT_TRUE(plot.Capacities.HasLine);
  // 6e-7 in/lb × 1000 lb/kip = 6e-4 in/kip.
  EXPECT_NEAR(static_cast<double>(plot.Capacities.Slope), 6e-4, 1e-12);
  EXPECT_EQ(plot.Capacities.Offset, 0.3L);
  ASSERT_EQ(plot.Capacities.Marks.size(), 1u) << "10% of the diameter was not reached";
  // 194050 lb / 1000 = 194.05 kips, and the label rounds it to one decimal: 194.1.
  EXPECT_EQ(plot.Capacities.Marks[0].Label, "Davisson: 194.1 kips");
  EXPECT_NEAR(static_cast<double>(plot.Capacities.Marks[0].At.x), 194.05, 1e-9);
  EXPECT_EQ(plot.Capacities.Marks[0].At.y, 0.41687L);

  // The same plot is marked again. The check for exactly two marks below shows that the Davisson
  // mark from the English pass was replaced rather than added to.
  review.Units = kUnitsSI;
  review.Capacities.Elastic = 1e-6L;  // m/kN
  review.Capacities.Offset = 0.006L;
  review.Capacities.Davisson = {true, 1234.6L, 0.01L, 0};
  review.Capacities.TenPercentDiameter = {true, 1500, 0.05L, 0};
  MarkCapacities(plot, review);
  // The plot is already in kN, so the m/kN slope is used unchanged.
  EXPECT_EQ(plot.Capacities.Slope, 1e-6L);
  ASSERT_EQ(plot.Capacities.Marks.size(), 2u);
  // 1234.6 kN is labelled with no decimal, rounded to 1235.
  EXPECT_EQ(plot.Capacities.Marks[0].Label, "Davisson: 1235 kN");
  EXPECT_EQ(plot.Capacities.Marks[1].Label, "10% D: 1500 kN");
  EXPECT_EQ(plot.Capacities.Marks[1].At.x, 1500);

  MarkCapacities(plot, TResultReview{});  // no results reviewed: nothing to mark
  EXPECT_TRUE(plot.Capacities.Empty());
}

// PackagePathRefusal returns an empty string when a package may go to the path, and a non-empty
// reason when it may not. Refused paths include: every other extension of the deck's stem,
// whatever its case; names.dat and names.lock beside the deck; another deck of an older generation
// in the same folder; and a path that reaches P1.vt4p through "..".
TEST(ProjectSummaryTest, APackageIsNeverWrittenOverAFileOfTheProject) {
  const std::string deck = "/work/piles/P1.vt4d";
  for (const char* refused :
       {"/work/piles/P1.vt4o", "/work/piles/P1.vt4p", "/work/piles/P1.VT4R", "/work/piles/names.dat",
        "/work/piles/names.lock", "/work/piles/P1.vt4g", "/work/piles/P1.gwi", "/work/piles/P1.vt4d",
        "/work/piles/other.vt3d", "/work/piles/../piles/P1.vt4p"})
    EXPECT_FALSE(PackagePathRefusal(deck, refused).empty()) << refused;
  // A PDF beside the deck, a PDF whose name only starts with the stem, and P1.vt4o in another
  // folder are all allowed.
  for (const char* taken : {"/work/piles/P1.pdf", "/work/other/P1.vt4o", "/work/piles/P1 package.pdf"})
    EXPECT_EQ(PackagePathRefusal(deck, taken), "") << taken;
}

// Opens an example project from a temporary folder. The commands member is declared after
// questions and views, so both already exist when it takes them by reference.
class ProjectSummaryOfExample : public testing::Test {
protected:
  TempDir dir;
  TQuiet questions;
  TNoViews views;
  TProjectCommands commands{questions, views};

  // Copies the example deck into the temporary folder. When results are asked for, it also copies
  // the golden results file with the deck's stem and a .vt4p extension beside it. The deck is then
  // opened through the commands, the way the application would open it.
  fs::path Open(const std::string& name, bool results) {
    const fs::path deck = dir / name;
    fs::copy_file(ExampleDeck(name), deck, fs::copy_options::overwrite_existing);
    if (results) {
      const fs::path golden = fs::path(VORTEN_TEST_DATA) / "engine" / "golden";
      fs::copy_file(golden / (deck.stem().string() + ".vt4p"), dir / (deck.stem().string() + ".vt4p"),
                    fs::copy_options::overwrite_existing);
    }
    // 1 is the kind that ProjectFileKind gives a .vt4d deck.
    commands.OpenFile(deck.string(), 1);
    return deck;
  }
};

std::vector<std::string> Captions(const std::vector<TSummaryTable>& tables) {
  std::vector<std::string> captions;
  for (const TSummaryTable& table : tables) captions.push_back(table.Caption);
  return captions;
}

// InputTables lists only the tables that the project's current switches use. The clay example has
// two clay layers, so each layer's data table gets its own numbered caption. The user-curves
// example lists its tip curve and tip movements instead of soil layers and head loads.
TEST_F(ProjectSummaryOfExample, TheInputTablesAreThoseTheProjectsSwitchesUse) {
  Open("01-driven-pile-clay-english.vt4d", false);
  std::vector<TSummaryTable> tables = InputTables(commands.Project());
  EXPECT_EQ(Captions(tables), (std::vector<std::string>{"Soil Layers", "Clay Layer Data 1", "Clay Layer Data 2",
                                                        "Axial Stiffness (AE) of Pile Sections", "Pile-Head Loads"}));
  // The layers' drop-down shows its method; the sub-tables are listed on their own.
  EXPECT_EQ(tables[0].Headings, (std::vector<std::string>{"Soil Type", "Bottom of Layer (in)"}));
  // The second layer's type is shown as the method's name, not as its number; 600 is the bottom of
  // the layer in inches.
  EXPECT_EQ(tables[0].Rows[1], (std::vector<std::string>{"Driven Pile in Clay (Coyle & Reese)", "600"}));
  // Each head load is a one-column row; the clay example has two, of 50000 and 100000.
  EXPECT_EQ(tables[4].Rows, (std::vector<std::vector<std::string>>{{"50000"}, {"100000"}}));

  Open("05-user-curves-english.vt4d", false);
  tables = InputTables(commands.Project());
  const std::vector<std::string> captions = Captions(tables);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Soil Layers"), 0) << "both curves are the user's";
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Tip Load vs. Tip Movement"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Tip Movements"), captions.end());
  // This example loads by tip movements, so the head-load table, though part of the project, is
  // not listed.
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Pile-Head Loads"), 0);
}

// SummariseProject has three result states. With no results file, the state is None. When the
// golden results are present, it is Current. After the units are switched, it is Outdated.
// Switching the units back does not make the results current again; only the note changes, to say
// the project was changed.
TEST_F(ProjectSummaryOfExample, TheSummarySaysHowTheResultsStand) {
  Open("02-driven-pile-sand-si.vt4d", false);
  TProjectSummary s = SummariseProject(commands);
  EXPECT_EQ(s.Units, "S.I. (kN, m)");
  EXPECT_EQ(s.Results, TResultsState::None);
  EXPECT_EQ(s.ResultsNote, "No results: run the analysis (Computation > Run Analysis, F5).");
  EXPECT_TRUE(s.Checks.empty());
  EXPECT_TRUE(s.Capacities.empty());
  ASSERT_FALSE(s.Pile.empty());
  EXPECT_EQ(s.Pile[0].Name, "Pile length");
  // The pile length ends in " m", the S.I. length unit.
  EXPECT_EQ(s.Pile[0].Value.substr(s.Pile[0].Value.size() - 2), " m");
  ASSERT_EQ(s.Layers.Rows.size(), 2u);
  EXPECT_EQ(s.Layers.Rows[1][1], "Driven Pile in Sand (Mosher)");
  // Column 2 holds a layer's top and column 3 its bottom, so the second layer's top must equal the
  // first layer's bottom.
  EXPECT_EQ(s.Layers.Rows[1][2], s.Layers.Rows[0][3]) << "a layer starts where the one above ends";

  Open("02-driven-pile-sand-si.vt4d", true);
  s = SummariseProject(commands);
  EXPECT_EQ(s.Results, TResultsState::Current);
  EXPECT_EQ(s.ResultsNote, "");
  // The summary takes one tip-movement row for each point in the workspace's summary plot.
  EXPECT_EQ(s.TipMovements.Rows.size(), commands.Workspace().Plots.Summary.TipMovements.size());
  EXPECT_EQ(s.TipMovements.Headings[1], "Head load (kN)");
  EXPECT_EQ(s.Capacities.size(), 3u);
  ASSERT_EQ(s.Checks.size(), commands.Review().Checks.size());

  // Switching the units converts the project's inputs but leaves the results in the units they
  // were computed in. For that reason the pile length below reads in inches while the tip-movement
  // heading keeps kN.
  commands.SetUnits(kUnitsEnglish);
  s = SummariseProject(commands);
  EXPECT_EQ(s.Results, TResultsState::Outdated);
  EXPECT_EQ(s.ResultsNote,
            "These results were computed in S.I. (kN, m) units, before the units were switched: run the analysis "
            "again.");
  EXPECT_EQ(s.Pile[0].Value.substr(s.Pile[0].Value.size() - 3), " in") << "the inputs in the project's units";
  EXPECT_EQ(s.TipMovements.Headings[1], "Head load (kN)") << "the results in their own";
  commands.SetUnits(kUnitsSI);
  EXPECT_EQ(SummariseProject(commands).ResultsNote,
            "The project was changed after these results were computed: run the analysis again.");
}

}  // namespace
}  // namespace vorten::test
