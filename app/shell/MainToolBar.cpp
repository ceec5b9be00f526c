// VORTEN desktop program: the main window's tool bar and the rule that enables every menu
// entry and tool button.
#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <utility>

#include "app/shell/MainForm.h"
#include "app/shell/MainFormCommands.h"
#include "app/workspace/ProjectWorkspace.h"
#include "plots/ResultLoading.h"

namespace vorten {
namespace {

// The icon of a tool button: the desktop theme's where a standard one exists, else the
// program's own drawing.
QIcon ToolIcon(const char* name) {
  // The program's own picture, taken from the resources; also the fallback for the themed entries.
  const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name)));
  // Only these three icons have standard theme names; any other name uses the program's own
  // picture.
  static const struct {
    const char* own;
    const char* theme;
  } kThemed[] = {{"new", "document-new"}, {"open", "document-open"}, {"save", "document-save"}};
  for (const auto& themed : kThemed)
    if (qstrcmp(themed.own, name) == 0) return QIcon::fromTheme(QString::fromUtf8(themed.theme), own);
  return own;
}

}  // namespace

template <class F>
QAction* TMainForm::ToolButton(const char* name, const QString& hint, const char* icon, F&& work) {
  // Command(name, hint, work) makes the action; here the hint also becomes its tool tip and status
  // tip, and the action joins the tool bar in the order of the calls.
  QAction* action = Command(name, hint, std::forward<F>(work));
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setIcon(ToolIcon(icon));
  fCmd->Tools->addAction(action);
  return action;
}

// The menu actions (c.New, c.Open and the rest) must already exist when this runs, because the
// closing loop copies icons onto each of them.
void TMainForm::CreateToolBar() {
  TCommands& c = *fCmd;
  // The lambdas below hold references to the workspace's own Tables and Plots, and each click
  // reads the table pointer afresh.
  TProjectTables& tables = fWorkspace->Tables;
  TPlotCatalogue& plots = fWorkspace->Plots;
  c.Tools = addToolBar(QStringLiteral("Tools"));
  c.Tools->setObjectName(QStringLiteral("ToolBar"));
  c.Tools->setMovable(false);
  c.Tools->setIconSize(QSize(24, 24));

  c.sbNew = ToolButton("sbNew", Text("New File"), "new", [this] {
    CommitActiveWindow();
    NewProject();
  });
  c.sbOpen = ToolButton("sbOpen", Text("Open File"), "open", [this] {
    CommitActiveWindow();
    OpenProject();
  });
  c.sbSave = ToolButton("sbSave", Text("Save File"), "save", [this] {
    // New and Open go ahead even if committing the active window fails, but Save writes only when
    // the commit succeeds.
    if (CommitActiveWindow()) SaveProject();
  });
  c.Tools->addSeparator();
  c.sbTitle = ToolButton("sbTitle", Text("Title"), "title", [this] { ShowDataWindow(TDataWindowKind::Title); });
  c.sbPileProp = ToolButton("sbPileProp", Text("Pile Properties"), "pile",
                            [this] { ShowDataWindow(TDataWindowKind::PileProperties); });
  c.sbSoilLayers = ToolButton("sbSoilLayers", Text("Soil-Layer Data"), "soil", [&tables] { tables.D2->Show(); });
  c.sbTZCurves =
      ToolButton("sbTZCurves", Text("Enter t-z curves"), "tz-table", [&tables] { tables.TblTZDepth2->Show(); });
  c.sbQwCurve =
      ToolButton("sbQwCurve", Text("Enter Q-w curves"), "qw-table", [&tables] { tables.TblQwcurve2->Show(); });
  c.sbTipMove =
      ToolButton("sbTipMove", Text("Enter Tip Movements"), "tip-movements", [&tables] { tables.TblTipMove->Show(); });
  c.sbTopLoad =
      ToolButton("sbTopLoad", Text("Enter Loads at Pile Head"), "head-loads", [&tables] { tables.TblTopload->Show(); });
  c.sbSettlement = ToolButton("sbSettlement", Text("Enter Soil-Settlement Data (Downdrag)"), "settlement",
                              [&tables] { tables.TblSettlement2->Show(); });
  c.sbTZFactors = ToolButton("sbTZFactors", Text("Enter factors for t-z curves"), "tz-factors",
                             [&tables] { tables.TblTZFactors2->Show(); });
  c.sbQwFactors = ToolButton("sbQwFactors", Text("Enter factors for Q-w curve"), "qw-factors",
                             [this] { ShowDataWindow(TDataWindowKind::QwFactors); });
  c.Tools->addSeparator();
  c.sbRun = ToolButton("sbRun", Text("Run Analysis"), "run", [this] { CompRunClick(); });
  c.sbEditOutput = ToolButton("sbEditOutput", Text("Edit Output Text"), "output", [this] {
    // Shows the output beside the project, e.g. "pile.vt4d" gives "pile.vt4o", the same name that
    // CheckSpeedButtons tests to enable EditOutput.
    ShowTextFile(QString::fromStdString(ChangeFileExt(Project().FileName, ".vt4o")));
  });
  c.sbSideView = ToolButton("sbSideView", Text("View Soil Profile"), "profile", [this] { ShowElevationView(); });
  c.Tools->addSeparator();
  c.sbLoad = ToolButton("sbLoad", Text("View Load Distribution Plot"), "plot-load", [&plots] { plots.pltLoad.Show(); });
  c.sbDisp = ToolButton("sbDisp", Text("View Displacement Distribution Plot"), "plot-displacement",
                        [&plots] { plots.pltDisp.Show(); });
  c.sbDispDown = ToolButton("sbDispDown", Text("View Displac. Plot/Soil Settlement"), "plot-settlement",
                            [&plots] { plots.pltDispDown.Show(); });
  c.sbAxial = ToolButton("sbAxial", Text("View Load vs Settlement"), "plot-axial", [&plots] { plots.pltAxial.Show(); });
  c.sbTZPlot = ToolButton("sbTZPlot", Text("View t-z Curves"), "plot-tz", [&plots] { plots.pltTZcurves.Show(); });
  c.sbQwPlot = ToolButton("sbQwPlot", Text("View Q-w Curve"), "plot-qw", [&plots] { plots.PltQW.Show(); });

  // The menu entries of the same commands show the same pictures.
  for (auto [menu, tool] : {std::pair{c.New, c.sbNew},
                            {c.Open, c.sbOpen},
                            {c.Save, c.sbSave},
                            {c.Title, c.sbTitle},
                            {c.PileProp, c.sbPileProp},
                            {c.SoilLayers, c.sbSoilLayers},
                            {c.TZCurves, c.sbTZCurves},
                            {c.QwCurve, c.sbQwCurve},
                            {c.TipMove, c.sbTipMove},
                            {c.TopLoad, c.sbTopLoad},
                            {c.Settlement, c.sbSettlement},
                            {c.TZFactors, c.sbTZFactors},
                            {c.QwFactors, c.sbQwFactors},
                            {c.Run, c.sbRun},
                            {c.EditOutput, c.sbEditOutput},
                            {c.SideView, c.sbSideView},
                            {c.Load, c.sbLoad},
                            {c.Disp, c.sbDisp},
                            {c.DispDown, c.sbDispDown},
                            {c.Axial, c.sbAxial},
                            {c.TZPlot, c.sbTZPlot},
                            {c.QwPlot, c.sbQwPlot}})
    menu->setIcon(tool->icon());
}

// Enables and checks menu entries and tool buttons from the project's flags and from which files
// exist on disk; it runs again after opening, saving and window activation, because those files
// can change between calls.
void TMainForm::CheckSpeedButtons() {
  TCommands& c = *fCmd;
  const TProgramData& p = fWorkspace->Project();
  const std::string& fileName = p.FileName;
  const bool results = ResultsAvailable();
  auto both = [](QAction* menu, QAction* tool, bool enabled) {
    menu->setEnabled(enabled);
    tool->setEnabled(enabled);
  };

  // The soil-layer table is disabled only when both the t-z and the Q-w curves are user-given;
  // UserTz true with UserQw false leaves it enabled.
  both(c.SoilLayers, c.sbSoilLayers, !(p.UserTz && p.UserQw));
  both(c.TZCurves, c.sbTZCurves, p.UserTz);
  both(c.QwCurve, c.sbQwCurve, p.UserQw);
  // Nloadmethod selects the load input: 1 enables tip movements, 2 enables head loads, and 0
  // (generated) enables neither.
  both(c.TipMove, c.sbTipMove, p.Nloadmethod == 1);
  both(c.TopLoad, c.sbTopLoad, p.Nloadmethod == 2);
  // Any nonzero downdrag enables settlement data, while the downdrag check and the settlement plot
  // need exactly 1.
  both(c.Settlement, c.sbSettlement, p.downdrag != 0);
  both(c.TZFactors, c.sbTZFactors, p.ModTZ != 0);
  both(c.QwFactors, c.sbQwFactors, p.ModQw != 0);

  // An fUnits other than 1 or 2 leaves both unit entries unchecked.
  c.English->setChecked(p.fUnits == 1);
  c.SI->setChecked(p.fUnits == 2);
  c.TzGenerated->setChecked(!p.UserTz);
  c.TzUser->setChecked(p.UserTz);
  c.QwGenerated->setChecked(!p.UserQw);
  c.QwUser->setChecked(p.UserQw);
  c.LoadGenerated->setChecked(p.Nloadmethod == 0);
  c.LoadTipMove->setChecked(p.Nloadmethod == 1);
  c.LoadHead->setChecked(p.Nloadmethod == 2);
  c.Downdrag->setChecked(p.downdrag == 1);
  c.ModTZ->setChecked(p.ModTZ == 1);
  c.ModQw->setChecked(p.ModQw == 1);

  // The input entry needs the project file itself on disk, so it stays disabled for a project that
  // has never been saved.
  c.EditInput->setEnabled(FileExists(fileName));
  c.EditNotes->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4r")));
  c.EditOutput->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4o")));

  // The result plots share one rule, results on show and the plot data file present.
  for (auto [menu, tool] : {std::pair{c.Load, c.sbLoad}, std::pair{c.Disp, c.sbDisp}, std::pair{c.Axial, c.sbAxial},
                            std::pair{c.TZPlot, c.sbTZPlot}, std::pair{c.QwPlot, c.sbQwPlot}})
    both(menu, tool, results);
  both(c.DispDown, c.sbDispDown, results && p.downdrag == 1);
  // Export also needs a ShowExportDialog hook to be set.
  c.Export->setEnabled(results && static_cast<bool>(fHooks.ShowExportDialog));
  // Cheap on repeated calls: the label is redone only when the title has changed.
  UpdateTitleLabel();
}

}  // namespace vorten
