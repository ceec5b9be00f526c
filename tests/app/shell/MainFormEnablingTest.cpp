// Which menu entries and tool buttons are enabled and checked, over the project's switches,
// the files beside the project and the results.
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <set>

#include "app/workspace/ProjectWorkspace.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

using Names = std::set<std::string>;

// The result plots' entries and buttons (the export entry apart).
const Names kPlotCommands = {"mLoad",  "mDisp",  "mDispDown",  "mAxial",  "mtzcurves", "mTip",
                             "sbLoad", "sbDisp", "sbDispDown", "sbAxial", "sbTZPlot",  "sbQwPlot"};

// Returns the union of the two sets. The first argument is taken by value, so a named set such as
// kDataOff can be passed in and stays as it was.
Names Plus(Names a, const Names& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Adds to the shared shell fixture a list of every command whose enabled and checked state the
// rules below cover.
class MainFormEnablingTest : public ShellTest {
protected:
  // Every named entry of the menus and button of the tool bar, by name.
  std::vector<std::pair<std::string, QAction*>> Commands() {
    // Menu actions are taken by object name. Unnamed actions, recent-file entries and Window-menu
    // child entries are left out because their number varies. Actions whose names start with "sb"
    // are left out here so that each tool button is counted once, from the tool bar.
    std::vector<std::pair<std::string, QAction*>> all;
    for (QAction* action : form->findChildren<QAction*>()) {
      const QString name = action->objectName();
      if (name.isEmpty() || name.startsWith("mPrevFile") || name.startsWith("mChild") || name.startsWith("sb"))
        continue;  // tool buttons are counted below
      all.emplace_back(name.toStdString(), action);
    }
    // Each "sb" tool button is paired with its default action, whose enabled and checked state is
    // what the test compares.
    for (QToolButton* button : form->findChild<QToolBar*>()->findChildren<QToolButton*>())
      if (button->objectName().startsWith("sb"))
        all.emplace_back(button->objectName().toStdString(), button->defaultAction());
    return all;
  }
};

// For each case the test builds a fresh main window in an emptied folder, runs the case's setup,
// refreshes the enabling, and checks that every command is enabled exactly when it is not in the
// case's disabled set.
TEST_F(MainFormEnablingTest, EveryEntryAndButtonFollowsItsRule) {
  struct Case {
    const char* name;
    std::function<void(ShellTest&)> setUp;
    Names disabled;
    Names checked;
  };
  // The data entries that are off in a new project. The later cases turn them back on one switch
  // at a time.
  const Names kDataOff = {"mTZCurves",  "sbTZCurves",  "mQwCurve",   "sbQwCurve",   "mTipMove",
                          "sbTipMove",  "mTopLoad",    "sbTopLoad",  "mSettlement", "sbSettlement",
                          "mTZFactors", "sbTZFactors", "mQwFactors", "sbQwFactors"};
  const Names kTextOff = {"mEditInput", "mEditNotes", "mEditOutput"};
  const Names kNewChecked = {"mEnglish", "mTzGenerated", "mQwGenerated", "mLoadGenerated"};
  // The examples with results load their piles by head loads.
  Names kHeadLoadsDataOff = kDataOff;
  kHeadLoadsDataOff.erase("mTopLoad");
  kHeadLoadsDataOff.erase("sbTopLoad");
  kHeadLoadsDataOff.insert({"mTipMove", "sbTipMove"});
  const Names kHeadLoadsChecked = {"mEnglish", "mTzGenerated", "mQwGenerated", "mLoadHead"};
  // Builds a setup that copies the golden plot-data file beside the example deck, and the report
  // too when asked, and then opens the deck. Each golden name is the example's name with its last
  // five characters (".vt4d") replaced, so "01-driven-pile-clay-english.vt4d" gives
  // "01-driven-pile-clay-english.vt4p".
  auto withResults = [](const char* example, bool report) {
    return [=](ShellTest& t) {
      const std::filesystem::path deck = t.Example(example);
      t.Copy(ShellTest::Golden(std::string(example).replace(std::string(example).size() - 5, 5, ".vt4p")),
             deck.stem().string() + ".vt4p");
      if (report)
        t.Copy(ShellTest::Golden(std::string(example).replace(std::string(example).size() - 5, 5, ".vt4o")),
               deck.stem().string() + ".vt4o");
      t.form->Commands().OpenFile(deck.string(), 1);
    };
  };

  const std::vector<Case> cases = {
      {"new project", [](ShellTest&) {}, Plus(Plus(kDataOff, kTextOff), Plus(kPlotCommands, {"mExport"})), kNewChecked},
      {"t-z curves by the user, given tip movements",
       [](ShellTest& t) {
         // These fields are written directly, with no command involved; only the CheckSpeedButtons
         // call in the loop brings the entries in line with them.
         t.form->Project().UserTz = true;
         t.form->Project().Nloadmethod = 1;
       },
       Plus(Plus(Names{"mQwCurve", "sbQwCurve", "mTopLoad", "sbTopLoad", "mSettlement", "sbSettlement", "mTZFactors",
                       "sbTZFactors", "mQwFactors", "sbQwFactors"},
                 kTextOff),
            Plus(kPlotCommands, {"mExport"})),
       {"mEnglish", "mTzUser", "mQwGenerated", "mLoadTipMove"}},
      {"both curves by the user, head loads, downdrag and both factors",
       [](ShellTest& t) {
         // With both curves given by the user, soil layers and the side view go off, and every
         // data entry except tip movements comes on.
         TProgramData& p = t.form->Project();
         p.UserTz = p.UserQw = true;
         p.Nloadmethod = 2;
         p.downdrag = p.ModTZ = p.ModQw = 1;
       },
       Plus(Plus(Names{"mSoilLayers", "sbSoilLayers", "mSideView", "sbSideView", "mTipMove", "sbTipMove"}, kTextOff),
            Plus(kPlotCommands, {"mExport"})),
       {"mEnglish", "mTzUser", "mQwUser", "mLoadHead", "mDowndrag", "mModTZ", "mModQw"}},
      {"results without downdrag, no run notes", withResults("01-driven-pile-clay-english.vt4d", true),
       Plus(kHeadLoadsDataOff, {"mEditNotes", "mDispDown", "sbDispDown"}), kHeadLoadsChecked},
      {"results with downdrag",
       withResults("04-offshore-pile-api-si.vt4d", false),
       Plus(Names{"mTZCurves", "sbTZCurves", "mQwCurve", "sbQwCurve", "mTipMove", "sbTipMove", "mTZFactors",
                  "sbTZFactors", "mQwFactors", "sbQwFactors"},
            {"mEditNotes", "mEditOutput"}),
       {"mSI", "mTzGenerated", "mQwGenerated", "mLoadHead", "mDowndrag"}},
      {"results read, then the plot-data file removed",
       [&](ShellTest& t) {
         withResults("01-driven-pile-clay-english.vt4d", false)(t);
         std::filesystem::remove(t.folder / "01-driven-pile-clay-english.vt4p");
       },
       Plus(Plus(kHeadLoadsDataOff, {"mEditNotes", "mEditOutput"}), Plus(kPlotCommands, {"mExport"})),
       kHeadLoadsChecked},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's main window is destroyed before the folder is emptied. Everything but
    // "config" is removed so that no result or report file from an earlier case can enable a
    // command here.
    form.reset();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename() != "config") std::filesystem::remove_all(entry.path());
    Start();
    c.setUp(*this);
    // Needed because setUp may have changed the project behind the window's back.
    form->CheckSpeedButtons();
    int commands = 0;
    for (const auto& [name, action] : Commands()) {
      EXPECT_EQ(action->isEnabled(), c.disabled.count(name) == 0) << name;
      // Only checkable actions are compared against the checked set; a non-checkable name in that
      // set goes unchecked.
      if (action->isCheckable()) {
        EXPECT_EQ(action->isChecked(), c.checked.count(name) == 1) << name;
      }
      ++commands;
    }
    // 49 menu entries (recent files and windows apart) and 22 tool buttons.
    EXPECT_EQ(commands, 71);
  }
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

// Cancel stops New after its question. The project keeps downdrag, which shows the switch counted
// as an unsaved change.
TEST_F(MainFormEnablingTest, DowndragSwitchEnablesBothSettlementCommandsAndMakesNewAsk) {
  TMainForm& main = Start();
  EXPECT_FALSE(Action("mSettlement")->isEnabled());
  EXPECT_FALSE(Action("sbSettlement")->isEnabled());
  Trigger("mDowndrag");
  EXPECT_TRUE(Action("mSettlement")->isEnabled());
  EXPECT_TRUE(Action("sbSettlement")->isEnabled());
  EXPECT_TRUE(Action("mDowndrag")->isChecked());
  ui.answers = {ui::TAnswer::Cancel};
  Trigger("sbNew");
  EXPECT_EQ(ui.questions, QStringList({"Do you want to save any changes?"}));
  EXPECT_EQ(main.Project().downdrag, 1);
}

// The project's curve switches are changed directly and an empty run-notes file (".vt4r") is
// created beside the deck. Only the Computation menu's aboutToShow refresh can then enable the
// notes entry and turn soil layers off.
TEST_F(MainFormEnablingTest, OpeningAMenuRefreshesTheStateAfterAChangeBehindTheWindowsBack) {
  TMainForm& main = Start(Example("01-driven-pile-clay-english.vt4d").string());
  main.Project().UserTz = main.Project().UserQw = true;  // as a data window would change them
  std::ofstream(folder / "01-driven-pile-clay-english.vt4r");
  emit main.findChild<QMenu*>("mComputation")->aboutToShow();
  EXPECT_TRUE(Action("mEditNotes")->isEnabled());
  EXPECT_FALSE(Action("sbSoilLayers")->isEnabled());
}

}  // namespace
}  // namespace vorten::test
