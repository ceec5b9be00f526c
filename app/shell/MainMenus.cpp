// VORTEN desktop program: the main window's menus and tool bar, one action a command, and
// the rule that enables and checks them.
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

#include "app/project/ProjectFile.h"
#include "app/shell/AboutBox.h"
#include "app/shell/MainActions.h"
#include "app/shell/ShellNames.h"
#include "base/view/TextEditor.h"
#include "engine/include/vorten/unit_system.h"
#include "plots/ResultLoading.h"
#include "plots/view/ElevationView.h"
#include "plots/view/PlotViews.h"

namespace vorten {
namespace {

constexpr int kMaxWindowEntries = 50;

QString Text(const char* text) { return QString::fromUtf8(text); }

bool FileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// The icon of a tool button: the desktop theme's where a standard one exists, else the
// program's own drawing.
QIcon ToolIcon(const char* name) {
  const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name)));
  static const struct {
    const char* own;
    const char* theme;
  } kThemed[] = {{"new", "document-new"}, {"open", "document-open"}, {"save", "document-save"}};
  for (const auto& themed : kThemed)
    if (qstrcmp(themed.own, name) == 0) return QIcon::fromTheme(QString::fromUtf8(themed.theme), own);
  return own;
}

void AddRadioGroup(QObject* owner, QMenu* menu, std::initializer_list<QAction*> actions) {
  auto* group = new QActionGroup(owner);
  for (QAction* action : actions) {
    group->addAction(action);
    menu->addAction(action);
  }
}

}  // namespace

QMenu* TMainForm::AddMenu(const char* name, const QString& text, bool commit) {
  QMenu* menu = menuBar()->addMenu(text);
  menu->setObjectName(QString::fromUtf8(name));
  connect(menu, &QMenu::aboutToShow, this, [this, commit] {
    // A data window commits what is typed in it before its values are used.
    if (commit) ui::Guarded(this, [&] { fCommands.Commit(); });
    CheckSpeedButtons();
  });
  return menu;
}

void TMainForm::CreateMenus() {
  TActions& a = *fActions;
  TProjectTables& tables = Workspace().Tables;
  TPlotCatalogue& plots = Workspace().Plots;
  TProjectCommands& commands = fCommands;

  // File
  a.File = AddMenu("mFile", Text("&File"), true);
  connect(a.File, &QMenu::aboutToShow, this, [this] { RebuildRecentFiles(); });
  a.New = Command("mNew", Text("&New"), [&commands] {
    commands.Commit();
    commands.New();
  });
  a.New->setShortcut(QKeySequence::New);
  a.Open = Command("mOpen", Text("&Open..."), [&commands] {
    commands.Commit();
    commands.Open();
  });
  a.Open->setShortcut(QKeySequence::Open);
  a.Save = Command("mSave", Text("&Save"), [&commands] {
    if (commands.Commit()) commands.Save();
  });
  a.Save->setShortcut(QKeySequence::Save);
  a.SaveAs = Command("mSaveAs", Text("Save &As..."), [&commands] {
    if (commands.Commit()) commands.SaveAs();
  });
  a.SaveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  a.File->addActions({a.New, a.Open, a.Save, a.SaveAs});
  a.File->addSeparator();
  for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
    const QByteArray name = "mPrevFile" + QByteArray::number(i + 1);
    QAction* entry = Command(name.constData(), QString(), [this, i] {
      fCommands.Commit();
      const QString path = fSettings.PrevFile[static_cast<std::size_t>(i)];
      if (path.isEmpty()) return;
      if (!QFileInfo(path).isFile())
        fQuestions.Inform(FileNotFoundMessage(path.toStdString()));
      else if (fCommands.QuerySaveChanges())
        if (const int kind = ProjectFileKind(path.toStdString()); kind != 0) fCommands.OpenFile(path.toStdString(), kind);
    });
    entry->setVisible(false);
    a.Recent[static_cast<std::size_t>(i)] = entry;
    a.File->addAction(entry);
  }
  a.RecentSeparator = a.File->addSeparator();
  a.Exit = Command("mExit", Text("E&xit"), [this] { close(); });
  a.Exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  a.File->addAction(a.Exit);

  // Data
  a.Data = AddMenu("mData", Text("Da&ta"), true);
  a.Title = Command("mTitle", Text("&Title"), [this] { ShowDataWindow(TDataWindowKind::Title, *this); });
  a.PileProp = Command("mPileProp", Text("&Pile Properties"),
                       [this] { ShowDataWindow(TDataWindowKind::PileProperties, *this); });
  a.SoilLayers = Command("mSoilLayers", Text("Soil &Layers"), [&tables] { tables.D2->Show(); });
  a.TZCurves = Command("mTZCurves", Text("Enter t-&z Curves"), [&tables] { tables.TblTZDepth2->Show(); });
  a.QwCurve = Command("mQwCurve", Text("Enter Q-&w Curve"), [&tables] { tables.TblQwcurve2->Show(); });
  a.TipMove = Command("mTipMove", Text("Enter Tip &Movements"), [&tables] { tables.TblTipMove->Show(); });
  a.TopLoad = Command("mTopLoad", Text("Enter Loads at Pile &Head"), [&tables] { tables.TblTopload->Show(); });
  a.Settlement = Command("mSettlement", Text("Enter Soil-&Settlement Data (for Downdrag)"),
                         [&tables] { tables.TblSettlement2->Show(); });
  a.TZFactors = Command("mTZFactors", Text("Enter Modification Factors on t-z Curves"),
                        [&tables] { tables.TblTZFactors2->Show(); });
  a.QwFactors = Command("mQwFactors", Text("Enter Modification Factors on Q-w Curve"),
                        [this] { ShowDataWindow(TDataWindowKind::QwFactors, *this); });
  a.Data->addActions({a.Title, a.PileProp, a.SoilLayers, a.TZCurves, a.QwCurve, a.TipMove, a.TopLoad, a.Settlement,
                      a.TZFactors, a.QwFactors});

  // Options
  a.Options = AddMenu("mOptions", Text("&Options"), true);
  QMenu* units = a.Options->addMenu(Text("&Units"));
  units->setObjectName(QStringLiteral("mUnits"));
  a.English = Switch("mEnglish", Text("&English Units (lb, in)"), [&commands] { commands.SetUnits(kUnitsEnglish); });
  a.SI = Switch("mSI", Text("&S.I. Units (kN, m)"), [&commands] { commands.SetUnits(kUnitsSI); });
  AddRadioGroup(this, units, {a.English, a.SI});
  // Where the t-z and the Q-w curves come from: two radio items over one switch each.
  auto curveSource = [&](const char* caption, const char* menuName, const char* generatedName, const char* userName,
                         void (TProjectCommands::*set)(bool), QAction*& generated, QAction*& user) {
    QMenu* menu = a.Options->addMenu(Text(caption));
    menu->setObjectName(QString::fromUtf8(menuName));
    generated = Switch(generatedName, Text("Generated by the program"), [&commands, set] { (commands.*set)(false); });
    user = Switch(userName, Text("Entered by the user"), [&commands, set] { (commands.*set)(true); });
    AddRadioGroup(this, menu, {generated, user});
  };
  curveSource("t-z &Curves", "mTzSource", "mTzGenerated", "mTzUser", &TProjectCommands::SetUserTz, a.TzGenerated,
              a.TzUser);
  curveSource("&Q-w Curve", "mQwSource", "mQwGenerated", "mQwUser", &TProjectCommands::SetUserQw, a.QwGenerated,
              a.QwUser);
  QMenu* load = a.Options->addMenu(Text("Load Method"));
  load->setObjectName(QStringLiteral("mLoadMethod"));
  a.LoadGenerated = Switch("mLoadGenerated", Text("Internal Generation of Tip Movements"),
                           [&commands] { commands.SetLoadMethod(0); });
  a.LoadTipMove =
      Switch("mLoadTipMove", Text("User-Specified &Tip Movements"), [&commands] { commands.SetLoadMethod(1); });
  a.LoadHead =
      Switch("mLoadHead", Text("User-Specified &Loads at Pile Head"), [&commands] { commands.SetLoadMethod(2); });
  AddRadioGroup(this, load, {a.LoadGenerated, a.LoadTipMove, a.LoadHead});
  a.Downdrag = Switch("mDowndrag", Text("Include &Down-Drag (negative Skin Friction)"),
                      [&commands] { commands.ToggleDowndrag(); });
  a.ModTZ = Switch("mModTZ", Text("Apply Modification Factors on t-z Curves"), [&commands] { commands.ToggleModTZ(); });
  a.ModQw = Switch("mModQw", Text("Apply Modification Factors on Q-w Curve"), [&commands] { commands.ToggleModQw(); });
  a.Options->addActions({a.Downdrag, a.ModTZ, a.ModQw});
  a.Options->addSeparator();
  a.Editor = Command("mEditor", Text("Selection of Text &Editor ..."),
                     [this] { ShowDataWindow(TDataWindowKind::EditorChoice, *this); });
  a.Options->addAction(a.Editor);

  // Computation
  a.Computation = AddMenu("mComputation", Text("&Computation"), true);
  auto projectFile = [this](const char* extension) { return ChangeFileExt(Project().FileName, extension); };
  a.Run = Command("CompRun", Text("&Run Analysis"), [this] { RunAnalysis(); });
  a.Run->setShortcut(QKeySequence(Qt::Key_F5));
  a.EditInput = Command("mEditInput", Text("Edit &Input Text"), [this] { ShowTextFile(Project().FileName); });
  a.EditNotes =
      Command("mEditNotes", Text("Edit &Processor-Run Notes"), [this, projectFile] { ShowTextFile(projectFile(".vt4r")); });
  a.EditOutput =
      Command("mEditOutput", Text("Edit &Output Text"), [this, projectFile] { ShowTextFile(projectFile(".vt4o")); });
  a.EditOutputButton =
      Command("sbEditOutput", Text("Edit Output Text"), [this, projectFile] { ShowTextFile(projectFile(".vt4o")); });
  a.SideView = Command("mSideView", Text("&View Soil Layer Coordinates"), [this] { ShowElevation(); });
  a.Computation->addActions({a.Run, a.EditInput, a.EditNotes, a.EditOutput});
  a.Computation->addSeparator();
  a.Computation->addAction(a.SideView);

  // Graphics
  a.Graphics = AddMenu("mGraphics", Text("&Graphics"), false);
  a.Load = Command("mLoad", Text("Load &Distribution"), [&plots] { plots.pltLoad.Show(); });
  a.Disp = Command("mDisp", Text("Displacement Distribution"), [&plots] { plots.pltDisp.Show(); });
  a.DispDown =
      Command("mDispDown", Text("Displ. Distribution/Soil Settlement"), [&plots] { plots.pltDispDown.Show(); });
  a.Axial = Command("mAxial", Text("&Axial Load vs Settlement"), [&plots] { plots.pltAxial.Show(); });
  a.TZPlot = Command("mtzcurves", Text("t-&z Curves (side friction)"), [&plots] { plots.pltTZcurves.Show(); });
  a.QwPlot = Command("mTip", Text("Q-&w Curve (tip resistance)"), [&plots] { plots.PltQW.Show(); });
  a.Export = Command("mExport", Text("Export Plots to Excel"), [this] {
    if (ResultsAvailable()) ShowExportDialog(this, Workspace().Plots, Project().downdrag == 1);
  });
  a.Graphics->addActions({a.Load, a.Disp, a.DispDown, a.Axial, a.TZPlot, a.QwPlot});
  a.Graphics->addSeparator();
  a.Graphics->addAction(a.Export);

  // Window
  a.Window = AddMenu("mWindow", Text("&Window"), false);
  connect(a.Window, &QMenu::aboutToShow, this, [this] { RebuildWindowMenu(); });
  a.Cascade = Command("mCascade", Text("&Cascade"), [this] { fMdiArea->cascadeSubWindows(); });
  a.Arrange = Command("mArrange", Text("&Arrange Icons"), [this] { ArrangeIcons(); });
  a.Window->addActions({a.Cascade, a.Arrange});
  a.WindowSeparator = a.Window->addSeparator();

  // Help
  a.Help = AddMenu("mHelp", Text("&Help"), true);
  a.UsersManual = Command("mUsersManual", Text("User's Manual"), [this] { ShowManual("VORTEN2021UsersManual.pdf"); });
  a.TechManual =
      Command("mTechManual", Text("Technical Manual"), [this] { ShowManual("VORTEN2021TechnicalManual.pdf"); });
  a.About = Command("mAbout", Text("&About..."), [this] {
    TAboutBox about(this);
    about.exec();
  });
  a.Help->addActions({a.UsersManual, a.TechManual});
  a.Help->addSeparator();
  a.Help->addAction(a.About);
}

void TMainForm::CreateToolBar() {
  TActions& a = *fActions;
  a.Tools = addToolBar(QStringLiteral("Tools"));
  a.Tools->setObjectName(QStringLiteral("ToolBar"));
  a.Tools->setMovable(false);
  a.Tools->setIconSize(QSize(24, 24));
  // Each button is the command's own action; its name, hint and picture.
  const struct {
    QAction* action;
    const char* name;
    const char* hint;
    const char* icon;
  } kButtons[] = {
      {a.New, "sbNew", "New File", "new"},
      {a.Open, "sbOpen", "Open File", "open"},
      {a.Save, "sbSave", "Save File", "save"},
      {nullptr, nullptr, nullptr, nullptr},
      {a.Title, "sbTitle", "Title", "title"},
      {a.PileProp, "sbPileProp", "Pile Properties", "pile"},
      {a.SoilLayers, "sbSoilLayers", "Soil-Layer Data", "soil"},
      {a.TZCurves, "sbTZCurves", "Enter t-z curves", "tz-table"},
      {a.QwCurve, "sbQwCurve", "Enter Q-w curves", "qw-table"},
      {a.TipMove, "sbTipMove", "Enter Tip Movements", "tip-movements"},
      {a.TopLoad, "sbTopLoad", "Enter Loads at Pile Head", "head-loads"},
      {a.Settlement, "sbSettlement", "Enter Soil-Settlement Data (Downdrag)", "settlement"},
      {a.TZFactors, "sbTZFactors", "Enter factors for t-z curves", "tz-factors"},
      {a.QwFactors, "sbQwFactors", "Enter factors for Q-w curve", "qw-factors"},
      {nullptr, nullptr, nullptr, nullptr},
      {a.Run, "sbRun", "Run Analysis", "run"},
      {a.EditOutputButton, "sbEditOutput", "Edit Output Text", "output"},
      {a.SideView, "sbSideView", "View Soil Profile", "profile"},
      {nullptr, nullptr, nullptr, nullptr},
      {a.Load, "sbLoad", "View Load Distribution Plot", "plot-load"},
      {a.Disp, "sbDisp", "View Displacement Distribution Plot", "plot-displacement"},
      {a.DispDown, "sbDispDown", "View Displac. Plot/Soil Settlement", "plot-settlement"},
      {a.Axial, "sbAxial", "View Load vs Settlement", "plot-axial"},
      {a.TZPlot, "sbTZPlot", "View t-z Curves", "plot-tz"},
      {a.QwPlot, "sbQwPlot", "View Q-w Curve", "plot-qw"},
  };
  for (const auto& button : kButtons) {
    if (!button.action) {
      a.Tools->addSeparator();
      continue;
    }
    button.action->setToolTip(Text(button.hint));
    button.action->setStatusTip(Text(button.hint));
    button.action->setIcon(ToolIcon(button.icon));
    if (button.action == a.EditOutputButton) a.EditOutput->setIcon(button.action->icon());
    a.Tools->addAction(button.action);
    a.Tools->widgetForAction(button.action)->setObjectName(QString::fromUtf8(button.name));
  }
}

void TMainForm::CheckSpeedButtons() {
  TActions& a = *fActions;
  const TProgramData& p = Project();
  const std::string& fileName = p.FileName;
  const bool results = ResultsAvailable();

  a.SoilLayers->setEnabled(!(p.UserTz && p.UserQw));
  a.TZCurves->setEnabled(p.UserTz);
  a.QwCurve->setEnabled(p.UserQw);
  a.TipMove->setEnabled(p.Nloadmethod == 1);
  a.TopLoad->setEnabled(p.Nloadmethod == 2);
  a.Settlement->setEnabled(p.downdrag != 0);
  a.TZFactors->setEnabled(p.ModTZ != 0);
  a.QwFactors->setEnabled(p.ModQw != 0);

  a.English->setChecked(p.fUnits == kUnitsEnglish);
  a.SI->setChecked(p.fUnits == kUnitsSI);
  a.TzGenerated->setChecked(!p.UserTz);
  a.TzUser->setChecked(p.UserTz);
  a.QwGenerated->setChecked(!p.UserQw);
  a.QwUser->setChecked(p.UserQw);
  a.LoadGenerated->setChecked(p.Nloadmethod == 0);
  a.LoadTipMove->setChecked(p.Nloadmethod == 1);
  a.LoadHead->setChecked(p.Nloadmethod == 2);
  a.Downdrag->setChecked(p.downdrag == 1);
  a.ModTZ->setChecked(p.ModTZ == 1);
  a.ModQw->setChecked(p.ModQw == 1);

  a.EditInput->setEnabled(FileExists(fileName));
  a.EditNotes->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4r")));
  a.EditOutput->setEnabled(FileExists(ChangeFileExt(fileName, ".vt4o")));

  for (QAction* plot : {a.Load, a.Disp, a.Axial, a.TZPlot, a.QwPlot}) plot->setEnabled(results);
  a.DispDown->setEnabled(results && p.downdrag == 1);
  a.Export->setEnabled(results);
  UpdateTitleLabel();
}

void TMainForm::RebuildRecentFiles() {
  const int count = fSettings.NumberPrevFile();
  const QString folder = QString::fromStdString(fCommands.ProjectFolder());
  for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
    QAction* entry = fActions->Recent[static_cast<std::size_t>(i)];
    const bool shown = i < count;
    entry->setVisible(shown);
    if (shown) entry->setText(RecentFileCaption(i, fSettings.PrevFile[static_cast<std::size_t>(i)], folder));
  }
  fActions->RecentSeparator->setVisible(count > 0);
}

void TMainForm::RebuildWindowMenu() {
  QMenu* menu = fActions->Window;
  for (QAction* entry : menu->actions())
    if (entry->objectName().startsWith(QStringLiteral("mChild"))) {
      menu->removeAction(entry);
      entry->deleteLater();
    }
  const QList<QMdiSubWindow*> children = fMdiArea->subWindowList();
  fActions->WindowSeparator->setVisible(!children.isEmpty());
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

void TMainForm::ShowElevation() {
  // Only a project whose curves come from soil layers has a profile to show.
  Project().UpdateMethodCodes();
  if (Project().METHOD == 2) ShowElevationView(fMdiArea, Workspace());
}

void TMainForm::ShowTextFile(const std::string& path) {
  // The desktop's programs fail silently on a missing file; say so instead.
  if (!FileExists(path)) {
    fQuestions.Inform(FileNotFoundMessage(path));
    return;
  }
  OpenInTextEditor(this, QString::fromStdString(path));
}

void TMainForm::ShowManual(const char* fileName) {
  const QString path = QDir(fProgramFolder).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    fQuestions.Inform(FileNotFoundMessage(path.toStdString()));
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    ui::Ui().Information(this, QStringLiteral("No program was found to open the file %1.").arg(path));
}

}  // namespace vorten
