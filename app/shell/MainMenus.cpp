// VORTEN desktop program: the main window's menus, the Window menu's list and arrangement,
// and the commands behind the menus that neither replace nor run the project.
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
#include "base/view/TextEditor.h"
#include "app/workspace/ProjectWorkspace.h"
#include "plots/ResultLoading.h"
#include "base/view/UiProvider.h"

namespace vorten {
namespace {

constexpr int kMaxWindowEntries = 50;

}  // namespace

QAction* TMainForm::NewAction(const char* name, const QString& text) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

void TMainForm::CreateMenus() {
  CreateFileMenu();
  CreateDataMenu();
  CreateOptionsMenu();
  CreateComputationMenu();
  CreateGraphicsMenu();
  CreateWindowMenu();
  CreateHelpMenu();
}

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
  connect(c.File, &QMenu::aboutToShow, this, [this] { RebuildRecentFiles(); });

  c.New = Command("mNew", Text("&New"), [this] {
    CommitActiveWindow();
    NewProject();
  });
  c.New->setShortcut(QKeySequence::New);
  c.Open = Command("mOpen", Text("&Open..."), [this] {
    CommitActiveWindow();
    OpenProject();
  });
  c.Open->setShortcut(QKeySequence::Open);
  c.Save = Command("mSave", Text("&Save"), [this] {
    if (CommitActiveWindow()) SaveProject();
  });
  c.Save->setShortcut(QKeySequence::Save);
  c.SaveAs = Command("mSaveAs", Text("Save &As..."), [this] {
    if (CommitActiveWindow()) SaveProjectAs();
  });
  c.SaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  c.File->addActions({c.New, c.Open, c.Save, c.SaveAs});
  c.File->addSeparator();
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
  c.Exit = Command("mExit", Text("E&xit"), [this] { close(); });
  c.Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  c.File->addAction(c.Exit);
}

void TMainForm::RebuildRecentFiles() {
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
  auto radioGroup = [this](QMenu* menu, std::initializer_list<QAction*> actions) {
    auto* group = new QActionGroup(this);
    for (QAction* action : actions) {
      group->addAction(action);
      menu->addAction(action);
    }
  };

  QMenu* units = c.Options->addMenu(Text("&Units"));
  units->setObjectName(QStringLiteral("mUnits"));
  c.English = Switch("mEnglish", Text("&English Units (lb, in)"), [this] { SetUnits(1); });
  c.SI = Switch("mSI", Text("&S.I. Units (kN, m)"), [this] { SetUnits(2); });
  radioGroup(units, {c.English, c.SI});

  // Where the t-z and the Q-w curves come from: two radio items over one switch each.
  auto curveSource = [&](const char* caption, const char* menuName, const char* generatedName, const char* userName,
                         bool TProgramData::*userEntered, QAction*& generated, QAction*& user) {
    QMenu* menu = c.Options->addMenu(Text(caption));
    menu->setObjectName(QString::fromUtf8(menuName));
    generated = Switch(generatedName, Text("Generated by the program"),
                       [this, userEntered] { SetSwitch(Project().*userEntered, false); });
    user =
        Switch(userName, Text("Entered by the user"), [this, userEntered] { SetSwitch(Project().*userEntered, true); });
    radioGroup(menu, {generated, user});
  };
  curveSource("t-z &Curves", "mTzSource", "mTzGenerated", "mTzUser", &TProgramData::UserTz, c.TzGenerated, c.TzUser);
  curveSource("&Q-w Curve", "mQwSource", "mQwGenerated", "mQwUser", &TProgramData::UserQw, c.QwGenerated, c.QwUser);

  QMenu* load = c.Options->addMenu(Text("Load Method"));
  load->setObjectName(QStringLiteral("mLoadMethod"));
  c.LoadGenerated = Switch("mLoadGenerated", Text("Internal Generation of Tip Movements"),
                           [this] { SetSwitch(Project().Nloadmethod, 0); });
  c.LoadTipMove =
      Switch("mLoadTipMove", Text("User-Specified &Tip Movements"), [this] { SetSwitch(Project().Nloadmethod, 1); });
  c.LoadHead =
      Switch("mLoadHead", Text("User-Specified &Loads at Pile Head"), [this] { SetSwitch(Project().Nloadmethod, 2); });
  radioGroup(load, {c.LoadGenerated, c.LoadTipMove, c.LoadHead});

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
  if (field == value) return;
  field = value;
  Project().UpdateMethodCodes();
  Project().UpdateLoadSwitches();
  SetDataChanged();
}

void TMainForm::SetUnits(int units) {
  if (Project().fUnits == units) return;
  Project().SetUnits(units);
  SetDataChanged();
}

void TMainForm::CreateComputationMenu() {
  TCommands& c = *fCmd;
  c.Computation = menuBar()->addMenu(Text("&Computation"));
  c.Computation->setObjectName(QStringLiteral("mComputation"));
  PrepareMenu(c.Computation, true);
  auto projectFile = [this](const char* extension) {
    return QString::fromStdString(ChangeFileExt(Project().FileName, extension));
  };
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
  connect(c.Window, &QMenu::aboutToShow, this, [this] { RebuildWindowMenu(); });
  c.Cascade = Command("mCascade", Text("&Cascade"), [this] { fMdiArea->cascadeSubWindows(); });
  c.Arrange = Command("mArrange", Text("&Arrange Icons"), [this] { ArrangeIcons(); });
  c.Window->addActions({c.Cascade, c.Arrange});
  c.WindowSeparator = c.Window->addSeparator();
}

void TMainForm::RebuildWindowMenu() {
  QMenu* menu = fCmd->Window;
  for (QAction* entry : menu->actions())
    if (entry->objectName().startsWith(QStringLiteral("mChild"))) {
      menu->removeAction(entry);
      entry->deleteLater();
    }
  const QList<QMdiSubWindow*> children = fMdiArea->subWindowList();
  fCmd->WindowSeparator->setVisible(!children.isEmpty());
  const int count = std::min(static_cast<int>(children.size()), kMaxWindowEntries);
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* child = children[i];
    auto* entry = new QAction(NumberedCaption(i, child->windowTitle()), menu);
    entry->setObjectName(QStringLiteral("mChild%1").arg(i + 1));
    entry->setCheckable(true);
    entry->setChecked(child == fMdiArea->activeSubWindow());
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
    if (x > 0 && x + size.width() > width) {
      x = 0;
      bottom -= rowHeight;
      rowHeight = 0;
    }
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
  c.UsersManual = Command("mUsersManual", Text("User's Manual"), [this] { ShowManual("VORTEN2021UsersManual.pdf"); });
  c.TechManual =
      Command("mTechManual", Text("Technical Manual"), [this] { ShowManual("VORTEN2021TechnicalManual.pdf"); });
  c.About = Command("mAbout", Text("&About..."), [this] { ShowAbout(); });
  c.Help->addActions({c.UsersManual, c.TechManual});
  c.Help->addSeparator();
  c.Help->addAction(c.About);
}

void TMainForm::ShowDataWindow(TDataWindowKind kind) {
  if (fHooks.ShowDataWindow) fHooks.ShowDataWindow(kind, *this);
}

void TMainForm::ShowElevationView() {
  // Only a project whose curves come from soil layers has a profile to show.
  Project().UpdateMethodCodes();
  if (Project().METHOD == 2 && fHooks.ShowElevationView) fHooks.ShowElevationView(*this);
}

void TMainForm::ShowExportDialog() {
  if (fHooks.ShowExportDialog && ResultsAvailable())
    fHooks.ShowExportDialog(this, fWorkspace->Plots, Project().downdrag == 1);
}

void TMainForm::ShowTextFile(const QString& path) {
  // The desktop's programs fail silently on a missing file; say so instead.
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  OpenInTextEditor(this, path);
}

void TMainForm::ShowManual(const char* fileName) {
  const QString path = QDir(fProgramFolder).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    ui::Ui().Information(this, QStringLiteral("No program was found to open the file %1.").arg(path));
}

void TMainForm::ShowAbout() {
  TAboutBox about(this);
  about.exec();
}

}  // namespace vorten
