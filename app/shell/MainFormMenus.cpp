// VORTEN desktop program: the main window's menus and tool bar, the commands behind them
// that do not touch the project file, and the rules that enable them.
#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "app/shell/AboutBox.h"
#include "app/shell/MainForm.h"
#include "app/shell/MainFormCommands.h"
#include "app/shell/ShellNames.h"
#include "app/shell/TextEditor.h"
#include "app/workspace/ProjectWorkspace.h"
#include "plots/ResultLoading.h"
#include "tables/view/UiProvider.h"

namespace vorten {
namespace {

// Caps the Window menu's list of child windows; any windows beyond this count get no entry.
constexpr int kMaxWindowEntries = 50;

QString Text(const char* text) { return QString::fromUtf8(text); }

bool FileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// The icon of a tool button: the desktop theme's where a standard one exists, else the
// program's own drawing.
QIcon ToolIcon(const char* name) {
  // The program's own icon is an SVG in the resources named after the icon; for example "run"
  // gives :/icons/run.svg.
  const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name)));
  // Only these three icons have theme names. If the desktop theme lacks one, QIcon::fromTheme
  // returns the program's own drawing as the fallback.
  static const struct {
    const char* own;
    const char* theme;
  } kThemed[] = {{"new", "document-new"}, {"open", "document-open"}, {"save", "document-save"}};
  for (const auto& themed : kThemed)
    if (qstrcmp(themed.own, name) == 0) return QIcon::fromTheme(QString::fromUtf8(themed.theme), own);
  return own;
}

}  // namespace

// Each action is parented to the main window, which deletes it with itself, and it carries the
// command's name as its objectName.
QAction* TMainForm::NewAction(const char* name, const QString& text) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

template <class F>
QAction* TMainForm::Command(const char* name, const QString& text, F&& work) {
  QAction* action = NewAction(name, text);
  connect(action, &QAction::triggered, this, [this, work = std::forward<F>(work)] {
    ui::Guarded(this, work);
    CheckSpeedButtons();
  });
  return action;
}

template <class F>
QAction* TMainForm::Switch(const char* name, const QString& text, F&& work) {
  QAction* action = Command(name, text, std::forward<F>(work));
  action->setCheckable(true);
  return action;
}

// The hint serves as the action's text, tool tip and status tip. The action is appended to Tools,
// so the tool bar must exist before the first call.
template <class F>
QAction* TMainForm::ToolButton(const char* name, const QString& hint, const char* icon, F&& work) {
  QAction* action = Command(name, hint, std::forward<F>(work));
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setIcon(ToolIcon(icon));
  fCmd->Tools->addAction(action);
  return action;
}

// Menus appear on the menu bar left to right in the order they are created here.
void TMainForm::CreateMenus() {
  CreateFileMenu();
  CreateDataMenu();
  CreateOptionsMenu();
  CreateComputationMenu();
  CreateGraphicsMenu();
  CreateWindowMenu();
  CreateHelpMenu();
}

// Just before the menu opens, the active window's typed values are committed if the caller asked
// for it, then every command's state is recomputed so the entries shown are current.
void TMainForm::PrepareMenu(QMenu* menu, bool commit) {
  connect(menu, &QMenu::aboutToShow, this, [this, commit] {
    // A data window commits what is typed in it before its values are used.
    if (commit) ui::Guarded(this, [&] { CommitActiveWindow(); });
    CheckSpeedButtons();
  });
}

void TMainForm::CreateFileMenu() {
  TCommands& c = *fCmd;
  c.File = menuBar()->addMenu(Text("&File"));
  c.File->setObjectName(QStringLiteral("mFile"));
  PrepareMenu(c.File, true);
  // This slot is connected after PrepareMenu's, and Qt calls slots in connection order. So on
  // opening, the commit and state check run first and the recent entries are rebuilt last.
  connect(c.File, &QMenu::aboutToShow, this, [this] { RebuildRecentFiles(); });

  // Each file command first stores what is typed in the active window, so it becomes part of the
  // project before the project is saved or replaced.
  c.New = Command("mNew", Text("&New"), [this] {
    CommitActiveWindow();
    NewProject();
  });
  // New, Open and Save use the platform's standard shortcuts; Save As and Exit use fixed key
  // sequences.
  c.New->setShortcut(QKeySequence::New);
  c.Open = Command("mOpen", Text("&Open..."), [this] {
    CommitActiveWindow();
    OpenProject();
  });
  c.Open->setShortcut(QKeySequence::Open);
  c.Save = Command("mSave", Text("&Save"), [this] {
    CommitActiveWindow();
    SaveProject();
  });
  c.Save->setShortcut(QKeySequence::Save);
  c.SaveAs = Command("mSaveAs", Text("Save &As..."), [this] {
    CommitActiveWindow();
    SaveProjectAs();
  });
  c.SaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  c.File->addActions({c.New, c.Open, c.Save, c.SaveAs});
  c.File->addSeparator();
  // All the slots are created once, hidden and without text, and their captions are filled when
  // the menu opens. Names run mPrevFile1, mPrevFile2 and so on, one-based, while the index passed
  // to OpenRecentFile stays zero-based.
  for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
    const QByteArray name = "mPrevFile" + QByteArray::number(i + 1);
    QAction* entry = Command(name.constData(), QString(), [this, i] {
      CommitActiveWindow();
      OpenRecentFile(i);
    });
    entry->setVisible(false);
    c.Recent[static_cast<std::size_t>(i)] = entry;
    c.File->addAction(entry);
  }
  c.RecentSeparator = c.File->addSeparator();
  // Exit only closes the window, so the close event decides what happens to unsaved changes.
  c.Exit = Command("mExit", Text("E&xit"), [this] { close(); });
  c.Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  c.File->addAction(c.Exit);
}

void TMainForm::RebuildRecentFiles() {
  // For example, if NumberPrevFile returns 2, slots 0 and 1 are shown with their captions and the
  // rest are hidden. If it returns 0, every slot and the separator are hidden.
  const int count = fSettings.NumberPrevFile();
  for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
    QAction* entry = fCmd->Recent[static_cast<std::size_t>(i)];
    const bool shown = i < count;
    entry->setVisible(shown);
    if (shown) entry->setText(RecentFileCaption(i, fSettings.PrevFile[static_cast<std::size_t>(i)], fProjectFolder));
  }
  fCmd->RecentSeparator->setVisible(count > 0);
}

void TMainForm::CreateDataMenu() {
  TCommands& c = *fCmd;
  // The table and plot commands capture references to the workspace's members, so those must
  // outlive the actions.
  TProjectTables& tables = fWorkspace->Tables;
  c.Data = menuBar()->addMenu(Text("Da&ta"));
  c.Data->setObjectName(QStringLiteral("mData"));
  PrepareMenu(c.Data, true);
  c.Title = Command("mTitle", Text("&Title"), [this] { ShowDataWindow(TDataWindowKind::Title); });
  c.PileProp =
      Command("mPileProp", Text("&Pile Properties"), [this] { ShowDataWindow(TDataWindowKind::PileProperties); });
  c.SoilLayers = Command("mSoilLayers", Text("Soil &Layers"), [&tables] { tables.D2->Show(); });
  c.TZCurves = Command("mTZCurves", Text("Enter t-&z Curves"), [&tables] { tables.TblTZDepth2->Show(); });
  c.QwCurve = Command("mQwCurve", Text("Enter Q-&w Curve"), [&tables] { tables.TblQwcurve2->Show(); });
  c.TipMove = Command("mTipMove", Text("Enter Tip &Movements"), [&tables] { tables.TblTipMove->Show(); });
  c.TopLoad = Command("mTopLoad", Text("Enter Loads at Pile &Head"), [&tables] { tables.TblTopload->Show(); });
  c.Settlement = Command("mSettlement", Text("Enter Soil-&Settlement Data (for Downdrag)"),
                         [&tables] { tables.TblSettlement2->Show(); });
  c.TZFactors = Command("mTZFactors", Text("Enter Modification Factors on t-z Curves"),
                        [&tables] { tables.TblTZFactors2->Show(); });
  c.QwFactors = Command("mQwFactors", Text("Enter Modification Factors on Q-w Curve"),
                        [this] { ShowDataWindow(TDataWindowKind::QwFactors); });
  c.Data->addActions({c.Title, c.PileProp, c.SoilLayers, c.TZCurves, c.QwCurve, c.TipMove, c.TopLoad, c.Settlement,
                      c.TZFactors, c.QwFactors});
}

void TMainForm::CreateOptionsMenu() {
  TCommands& c = *fCmd;
  c.Options = menuBar()->addMenu(Text("&Options"));
  c.Options->setObjectName(QStringLiteral("mOptions"));
  PrepareMenu(c.Options, true);
  // A QActionGroup makes the choices exclusive, so checking one entry unchecks the others. The
  // group is parented to the window, and each action is also added to the submenu.
  auto radioGroup = [this](QMenu* menu, std::initializer_list<QAction*> actions) {
    auto* group = new QActionGroup(this);
    for (QAction* action : actions) {
      group->addAction(action);
      menu->addAction(action);
    }
  };

  QMenu* units = c.Options->addMenu(Text("&Units"));
  units->setObjectName(QStringLiteral("mUnits"));
  // Unit codes are 1 for English and 2 for SI, the same values CheckSpeedButtons tests.
  c.English = Switch("mEnglish", Text("&English Units (lb, in)"), [this] { SetUnits(1); });
  c.SI = Switch("mSI", Text("&S.I. Units (kN, m)"), [this] { SetUnits(2); });
  radioGroup(units, {c.English, c.SI});

  QMenu* tz = c.Options->addMenu(Text("t-z &Curves"));
  tz->setObjectName(QStringLiteral("mTzSource"));
  c.TzGenerated =
      Switch("mTzGenerated", Text("Generated by the program"), [this] { SetSwitch(Project().UserTz, false); });
  c.TzUser = Switch("mTzUser", Text("Entered by the user"), [this] { SetSwitch(Project().UserTz, true); });
  radioGroup(tz, {c.TzGenerated, c.TzUser});

  QMenu* qw = c.Options->addMenu(Text("&Q-w Curve"));
  qw->setObjectName(QStringLiteral("mQwSource"));
  c.QwGenerated =
      Switch("mQwGenerated", Text("Generated by the program"), [this] { SetSwitch(Project().UserQw, false); });
  c.QwUser = Switch("mQwUser", Text("Entered by the user"), [this] { SetSwitch(Project().UserQw, true); });
  radioGroup(qw, {c.QwGenerated, c.QwUser});

  QMenu* load = c.Options->addMenu(Text("Load Method"));
  load->setObjectName(QStringLiteral("mLoadMethod"));
  // Nloadmethod codes are 0, 1 and 2 for the three methods. CheckSpeedButtons enables the
  // tip-movement table only for 1 and the head-load table only for 2.
  c.LoadGenerated = Switch("mLoadGenerated", Text("Internal Generation of Tip Movements"),
                           [this] { SetSwitch(Project().Nloadmethod, 0); });
  c.LoadTipMove =
      Switch("mLoadTipMove", Text("User-Specified &Tip Movements"), [this] { SetSwitch(Project().Nloadmethod, 1); });
  c.LoadHead =
      Switch("mLoadHead", Text("User-Specified &Loads at Pile Head"), [this] { SetSwitch(Project().Nloadmethod, 2); });
  radioGroup(load, {c.LoadGenerated, c.LoadTipMove, c.LoadHead});

  // These three toggle between 1 and 0. Any value other than 1 becomes 1: for example 0 gives 1, 1
  // gives 0 and 2 gives 1.
  c.Downdrag = Switch("mDowndrag", Text("Include &Down-Drag (negative Skin Friction)"),
                      [this] { SetSwitch(Project().downdrag, Project().downdrag == 1 ? 0 : 1); });
  c.ModTZ = Switch("mModTZ", Text("Apply Modification Factors on t-z Curves"),
                   [this] { SetSwitch(Project().ModTZ, Project().ModTZ == 1 ? 0 : 1); });
  c.ModQw = Switch("mModQw", Text("Apply Modification Factors on Q-w Curve"),
                   [this] { SetSwitch(Project().ModQw, Project().ModQw == 1 ? 0 : 1); });
  c.Options->addActions({c.Downdrag, c.ModTZ, c.ModQw});
  c.Options->addSeparator();
  c.Editor = Command("mEditor", Text("Selection of Text &Editor ..."),
                     [this] { ShowDataWindow(TDataWindowKind::EditorChoice); });
  c.Options->addAction(c.Editor);
}

template <class T>
void TMainForm::SetSwitch(T& field, T value) {
  // Re-choosing the value already set returns here. Nothing is recomputed and the project is not
  // marked changed.
  if (field == value) return;
  field = value;
  // After every real change the derived method codes and load switches are updated from the new
  // value, and only then is the project marked changed.
  Project().UpdateMethodCodes();
  Project().UpdateLoadSwitches();
  SetDataChanged();
}

void TMainForm::SetUnits(int units) {
  // Choosing the units already in use is a no-op; any other choice goes through Project().SetUnits
  // and marks the project changed.
  if (Project().fUnits == units) return;
  Project().SetUnits(units);
  SetDataChanged();
}

void TMainForm::CreateComputationMenu() {
  TCommands& c = *fCmd;
  c.Computation = menuBar()->addMenu(Text("&Computation"));
  c.Computation->setObjectName(QStringLiteral("mComputation"));
  PrepareMenu(c.Computation, true);
  // Gives the project's file name with its extension changed by ChangeFileExt, used for the notes
  // (.vt4r) and output (.vt4o) files.
  auto projectFile = [this](const char* extension) {
    return QString::fromStdString(ChangeFileExt(Project().FileName, extension));
  };
  // Both F5 and the tool bar's run button call CompRunClick.
  c.Run = Command("CompRun", Text("&Run Analysis"), [this] { CompRunClick(); });
  c.Run->setShortcut(QKeySequence(Qt::Key_F5));
  c.EditInput = Command("mEditInput", Text("Edit &Input Text"),
                        [this] { ShowTextFile(QString::fromStdString(Project().FileName)); });
  c.EditNotes = Command("mEditNotes", Text("Edit &Processor-Run Notes"),
                        [this, projectFile] { ShowTextFile(projectFile(".vt4r")); });
  c.EditOutput =
      Command("mEditOutput", Text("Edit &Output Text"), [this, projectFile] { ShowTextFile(projectFile(".vt4o")); });
  c.SideView = Command("mSideView", Text("&View Soil Layer Coordinates"), [this] { ShowElevationView(); });
  c.Computation->addActions({c.Run, c.EditInput, c.EditNotes, c.EditOutput});
  c.Computation->addSeparator();
  c.Computation->addAction(c.SideView);
}

void TMainForm::CreateGraphicsMenu() {
  TCommands& c = *fCmd;
  TPlotCatalogue& plots = fWorkspace->Plots;
  c.Graphics = menuBar()->addMenu(Text("&Graphics"));
  c.Graphics->setObjectName(QStringLiteral("mGraphics"));
  // The Graphics and Window menus pass false, so opening them stores nothing that is typed and
  // only recomputes the states.
  PrepareMenu(c.Graphics, false);
  c.Load = Command("mLoad", Text("Load &Distribution"), [&plots] { plots.pltLoad.Show(); });
  c.Disp = Command("mDisp", Text("Displacement Distribution"), [&plots] { plots.pltDisp.Show(); });
  c.DispDown =
      Command("mDispDown", Text("Displ. Distribution/Soil Settlement"), [&plots] { plots.pltDispDown.Show(); });
  c.Axial = Command("mAxial", Text("&Axial Load vs Settlement"), [&plots] { plots.pltAxial.Show(); });
  c.TZPlot = Command("mtzcurves", Text("t-&z Curves (side friction)"), [&plots] { plots.pltTZcurves.Show(); });
  c.QwPlot = Command("mTip", Text("Q-&w Curve (tip resistance)"), [&plots] { plots.PltQW.Show(); });
  c.Export = Command("mExport", Text("Export Plots to Excel"), [this] { ShowExportDialog(); });
  c.Graphics->addActions({c.Load, c.Disp, c.DispDown, c.Axial, c.TZPlot, c.QwPlot});
  c.Graphics->addSeparator();
  c.Graphics->addAction(c.Export);
}

void TMainForm::CreateWindowMenu() {
  TCommands& c = *fCmd;
  c.Window = menuBar()->addMenu(Text("&Window"));
  c.Window->setObjectName(QStringLiteral("mWindow"));
  PrepareMenu(c.Window, false);
  // Rebuilt on every opening, after the state check that PrepareMenu connected first.
  connect(c.Window, &QMenu::aboutToShow, this, [this] { RebuildWindowMenu(); });
  c.Cascade = Command("mCascade", Text("&Cascade"), [this] { fMdiArea->cascadeSubWindows(); });
  c.Arrange = Command("mArrange", Text("&Arrange Icons"), [this] { ArrangeIcons(); });
  c.Window->addActions({c.Cascade, c.Arrange});
  c.WindowSeparator = c.Window->addSeparator();
}

void TMainForm::RebuildWindowMenu() {
  QMenu* menu = fCmd->Window;
  // Entries from the previous opening are found by their mChild name prefix. They are removed from
  // the menu at once, while deleteLater defers freeing them to the event loop.
  for (QAction* entry : menu->actions())
    if (entry->objectName().startsWith(QStringLiteral("mChild"))) {
      menu->removeAction(entry);
      entry->deleteLater();
    }
  const QList<QMdiSubWindow*> children = fMdiArea->subWindowList();
  fCmd->WindowSeparator->setVisible(!children.isEmpty());
  // For example, with 60 child windows only the first 50 in the area's list get entries, named
  // mChild1 to mChild50.
  const int count = std::min(static_cast<int>(children.size()), kMaxWindowEntries);
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* child = children[i];
    // NumberedCaption builds the entry's text from its zero-based position and the window's title.
    auto* entry = new QAction(NumberedCaption(i, child->windowTitle()), menu);
    entry->setObjectName(QStringLiteral("mChild%1").arg(i + 1));
    entry->setCheckable(true);
    entry->setChecked(child == fMdiArea->activeSubWindow());
    // The window may close while the menu entry still exists, so the click first checks that the
    // area still lists it, then restores it if minimised and activates it.
    connect(entry, &QAction::triggered, this, [this, child] {
      if (!fMdiArea->subWindowList().contains(child)) return;
      if (child->isMinimized()) child->showNormal();
      fMdiArea->setActiveSubWindow(child);
    });
    menu->addAction(entry);
  }
}

void TMainForm::ArrangeIcons() {
  // Minimised child windows in a row along the bottom of the area, left to right, in
  // further rows above when one is full.
  const int width = fMdiArea->viewport()->width();
  int x = 0;
  int bottom = fMdiArea->viewport()->height();
  int rowHeight = 0;
  for (QMdiSubWindow* child : fMdiArea->subWindowList()) {
    if (!child->isMinimized()) continue;
    const QSize size = child->size();
    // A new row starts only when the current row already holds a window. So a window wider than
    // the area alone is still placed at x 0. For example, in a 300-pixel-wide area with minimised
    // windows 120 by 30, the first two go at x 0 and 120. The third would reach 360, so it starts
    // a row 30 pixels higher.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      bottom -= rowHeight;
      rowHeight = 0;
    }
    // A row is as high as its tallest window, so the next row up clears all of it.
    rowHeight = std::max(rowHeight, size.height());
    child->move(x, bottom - size.height());
    x += size.width();
  }
}

void TMainForm::CreateHelpMenu() {
  TCommands& c = *fCmd;
  c.Help = menuBar()->addMenu(Text("&Help"));
  c.Help->setObjectName(QStringLiteral("mHelp"));
  PrepareMenu(c.Help, true);
  // The manuals are looked up by file name in the program folder (see ShowManual).
  c.UsersManual = Command("mUsersManual", Text("User's Manual"), [this] { ShowManual("VORTEN2021UsersManual.pdf"); });
  c.TechManual =
      Command("mTechManual", Text("Technical Manual"), [this] { ShowManual("VORTEN2021TechnicalManual.pdf"); });
  c.About = Command("mAbout", Text("&About..."), [this] { ShowAbout(); });
  c.Help->addActions({c.UsersManual, c.TechManual});
  c.Help->addSeparator();
  c.Help->addAction(c.About);
}

void TMainForm::CreateToolBar() {
  TCommands& c = *fCmd;
  TProjectTables& tables = fWorkspace->Tables;
  TPlotCatalogue& plots = fWorkspace->Plots;
  // The tool bar is created before any ToolButton call adds to it, and it cannot be moved.
  c.Tools = addToolBar(QStringLiteral("Tools"));
  c.Tools->setObjectName(QStringLiteral("ToolBar"));
  c.Tools->setMovable(false);
  c.Tools->setIconSize(QSize(24, 24));

  // The tool bar's file buttons are separate actions that repeat the menu commands' work,
  // committing first in the same way.
  c.sbNew = ToolButton("sbNew", Text("New File"), "new", [this] {
    CommitActiveWindow();
    NewProject();
  });
  c.sbOpen = ToolButton("sbOpen", Text("Open File"), "open", [this] {
    CommitActiveWindow();
    OpenProject();
  });
  c.sbSave = ToolButton("sbSave", Text("Save File"), "save", [this] {
    CommitActiveWindow();
    SaveProject();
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
  // CheckSpeedButtons never touches this button, so it stays enabled. A missing output file is
  // reported by ShowTextFile's message instead.
  c.sbEditOutput = ToolButton("sbEditOutput", Text("Edit Output Text"), "output", [this] {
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

// Every rule is recomputed from the project in one pass. Table commands follow the switches, the
// choice entries mirror the codes, the text-file commands need their file on disk, and the plot
// commands need results.
void TMainForm::CheckSpeedButtons() {
  TCommands& c = *fCmd;
  const TProgramData& p = fWorkspace->Project();
  const std::string& fileName = p.FileName;
  const bool results = ResultsAvailable();
  auto both = [](QAction* menu, QAction* tool, bool enabled) {
    menu->setEnabled(enabled);
    tool->setEnabled(enabled);
  };

  // The soil-layer table is needed unless both kinds of curve are entered by the user; with UserTz
  // and UserQw both true it is disabled.
  both(c.SoilLayers, c.sbSoilLayers, !(p.UserTz && p.UserQw));
  both(c.TZCurves, c.sbTZCurves, p.UserTz);
  both(c.QwCurve, c.sbQwCurve, p.UserQw);
  both(c.TipMove, c.sbTipMove, p.Nloadmethod == 1);
  both(c.TopLoad, c.sbTopLoad, p.Nloadmethod == 2);
  both(c.Settlement, c.sbSettlement, p.downdrag != 0);
  both(c.TZFactors, c.sbTZFactors, p.ModTZ != 0);
  both(c.QwFactors, c.sbQwFactors, p.ModQw != 0);

  // The checked states are set directly from the project, overriding what a click toggled.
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

  // Each text command is enabled only while its file exists as a regular file; a file deleted
  // outside the program disables its entry at the next check.
  c.EditInput->setEnabled(FileExists(fileName));
  c.EditNotes->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4r")));
  c.EditOutput->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4o")));

  // Each plot entry and its button need results. The downdrag plot also needs downdrag equal to
  // exactly 1, whereas the Settlement table accepts any nonzero value.
  for (auto [menu, tool] : {std::pair{c.Load, c.sbLoad}, std::pair{c.Disp, c.sbDisp}, std::pair{c.Axial, c.sbAxial},
                            std::pair{c.TZPlot, c.sbTZPlot}, std::pair{c.QwPlot, c.sbQwPlot}})
    both(menu, tool, results);
  both(c.DispDown, c.sbDispDown, results && p.downdrag == 1);
  // Export also needs an export-dialog hook to be set.
  c.Export->setEnabled(results && static_cast<bool>(fHooks.ShowExportDialog));
  // The title label is refreshed at every state check.
  UpdateTitleLabel();
}

void TMainForm::ShowDataWindow(TDataWindowKind kind) {
  // Without a data-window hook the command does nothing.
  if (fHooks.ShowDataWindow) fHooks.ShowDataWindow(kind, *this);
}

void TMainForm::ShowElevationView() {
  // Only a project whose curves come from soil layers has a profile to show.
  Project().UpdateMethodCodes();
  // The method codes are brought up to date first, since the switches may have changed, and only
  // METHOD 2 opens the view.
  if (Project().METHOD == 2 && fHooks.ShowElevationView) fHooks.ShowElevationView(*this);
}

void TMainForm::ShowExportDialog() {
  // Nothing is shown without results or without a hook. The last argument tells the dialog whether
  // downdrag is switched on.
  if (fHooks.ShowExportDialog && ResultsAvailable())
    fHooks.ShowExportDialog(this, fWorkspace->Plots, Project().downdrag == 1);
}

void TMainForm::ShowTextFile(const QString& path) {
  // The desktop's programs fail silently on a missing file; say so instead.
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  // The file opens with the word-processor command from the settings.
  ShowInTextEditor(this, fSettings.WordProcessor, path);
}

void TMainForm::ShowManual(const char* fileName) {
  const QString path = QDir(fProgramFolder).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  // A false return from openUrl is turned into a message naming the file.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    ui::Ui().Information(this, QStringLiteral("No program was found to open the file %1.").arg(path));
}

void TMainForm::ShowAbout() {
  // exec blocks until the box is closed, and the box is destroyed when this function returns.
  TAboutBox about(this);
  about.exec();
}

}  // namespace vorten
