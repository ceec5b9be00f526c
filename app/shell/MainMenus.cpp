// VORTEN desktop program: the main window's menus and tool bar, one action a command with
// the rule that enables or checks it beside it.
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <array>

#include "app/project/ProjectFile.h"
#include "app/shell/AboutBox.h"
#include "app/shell/ChildWindows.h"
#include "app/shell/MainForm.h"
#include "app/shell/ProjectDrawings.h"
#include "app/shell/ShellNames.h"
#include "app/shell/WindowMenu.h"
#include "base/view/TextEditor.h"
#include "base/view/UiProvider.h"
#include "engine/include/vorten/unit_system.h"
#include "plots/view/ElevationView.h"
#include "plots/view/PlotViews.h"

namespace vorten {
namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// isFile() is false both for a missing path and for a directory, so a folder that happens to have
// the expected name does not count as present.
bool FileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// The icon of a tool button: the desktop theme's where a standard one exists, else the
// program's own drawing.
QIcon ToolIcon(const char* name) {
  // The program's own picture is built first because it is the fallback handed to the theme lookup
  // as well as the plain result.
  const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(name)));
  // Only these three names have a theme counterpart; every other name goes straight to the
  // resource icon.
  static const struct {
    const char* own;
    const char* theme;
  } kThemed[] = {{"new", "document-new"}, {"open", "document-open"}, {"save", "document-save"}};
  for (const auto& themed : kThemed)
    if (qstrcmp(themed.own, name) == 0) return QIcon::fromTheme(QString::fromUtf8(themed.theme), own);
  return own;
}

// Gives the command its tool button's name, hint and picture (the menu entry shows the
// picture too); CreateToolBar puts the buttons in their order.
QAction* Tool(QAction* action, const char* name, const char* hint, const char* icon) {
  // CreateToolBar reads this property to name the button widget it creates, such as "sbNew". The
  // same hint is used as tool tip and status tip, so hovering the menu entry also shows it in the
  // status bar.
  action->setProperty("toolName", QString::fromUtf8(name));
  action->setToolTip(Text(hint));
  action->setStatusTip(Text(hint));
  action->setIcon(ToolIcon(icon));
  return action;
}

// A new QActionGroup is exclusive by default, so checking one member unchecks the others. The
// group is parented to owner, and the actions must already be checkable, which Switch ensures.
void AddRadioGroup(QObject* owner, QMenu* menu, std::initializer_list<QAction*> actions) {
  auto* group = new QActionGroup(owner);
  for (QAction* action : actions) {
    group->addAction(action);
    menu->addAction(action);
  }
}

}  // namespace

// A command: what is typed in the open windows is stored first (an entry that is refused
// keeps the command from running), then its work runs guarded, then every command's state
// is recomputed.
QAction* TMainForm::Command(const char* name, const QString& text, std::function<void()> work, TRule enabled) {
  // The action is parented to the form and named, for example "mNew", so it can be found by object
  // name.
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromUtf8(name));
  // work is moved into the closure, so each command owns its own copy.
  connect(action, &QAction::triggered, this, [this, work = std::move(work)] {
    // committed starts false, so the work runs only when Commit actually returns true inside
    // Guarded.
    bool committed = false;
    ui::Guarded(this, [&] { committed = fCommands.Commit(); });
    if (committed) ui::Guarded(this, work);
    // The states are recomputed whether or not the work ran, since the commit alone may have
    // changed what the rules read.
    CheckSpeedButtons();
  });
  // A command without a rule never enters fEnabled, so CheckSpeedButtons never changes its enabled
  // state.
  if (enabled) fEnabled.emplace_back(action, std::move(enabled));
  return action;
}

// A switch gets no enabled rule, only a checked one. After its work runs, CheckSpeedButtons
// overwrites the check Qt toggled on the click with the rule's answer, so the mark always mirrors
// the project.
QAction* TMainForm::Switch(const char* name, const QString& text, std::function<void()> work, TRule checked) {
  QAction* action = Command(name, text, std::move(work));
  action->setCheckable(true);
  fChecked.emplace_back(action, std::move(checked));
  return action;
}

// commit is true for File, Data, Options, Computation and Help, and false for Graphics and Window,
// which can be opened without storing pending input.
QMenu* TMainForm::AddMenu(const char* name, const QString& text, bool commit) {
  QMenu* menu = menuBar()->addMenu(text);
  menu->setObjectName(QString::fromUtf8(name));
  connect(menu, &QMenu::aboutToShow, this, [this, menu, commit] {
    // A data window commits what is typed in it before its values are used; an entry that
    // is refused keeps the menu closed, and the focus goes back to it.
    bool committed = true;
    // With commit false, committed stays true and the menu always opens.
    if (commit) ui::Guarded(this, [&] { committed = fCommands.Commit(); });
    if (!committed) {
      // The hide is posted to the event loop because the menu is still in the middle of opening
      // while aboutToShow runs. Using menu as the context drops the call if the menu is destroyed
      // first.
      QTimer::singleShot(0, menu, [this, menu] {
        menu->hide();
        // Clearing the active action removes the menu bar's highlight left from the click.
        menuBar()->setActiveAction(nullptr);
      });
      return;
    }
    // Enabled and checked states are refreshed just before the entries become visible.
    CheckSpeedButtons();
  });
  return menu;
}

void TMainForm::CheckSpeedButtons() {
  // Each rule is evaluated anew on every call, enabled rules first and then checked rules, each
  // list in the order the actions were created.
  for (const auto& [action, enabled] : fEnabled) action->setEnabled(enabled());
  for (const auto& [action, checked] : fChecked) action->setChecked(checked());
  UpdateTitleLabel();
  RefreshOverview();
  ShowChangedState();
}

void TMainForm::CreateMenus() {
  TProjectTables& tables = Workspace().Tables;
  TPlotCatalogue& plots = Workspace().Plots;
  TProjectCommands& commands = fCommands;
  // Returning a reference on each call lets every rule read the project as it is when evaluated,
  // not as it was when the menus were built.
  const auto project = [this]() -> const TProgramData& { return Project(); };
  const auto results = [this] { return ResultsAvailable(); };

  // File
  QMenu* file = AddMenu("mFile", Text("&File"), true);
  QAction* newProject =
      Tool(Command("mNew", Text("&New"), [&commands] { commands.New(); }), "sbNew", "New File", "new");
  // QKeySequence::New and the other standard keys map to each platform's usual binding.
  newProject->setShortcut(QKeySequence::New);
  QAction* open =
      Tool(Command("mOpen", Text("&Open..."), [&commands] { commands.Open(); }), "sbOpen", "Open File", "open");
  open->setShortcut(QKeySequence::Open);
  QAction* save =
      Tool(Command("mSave", Text("&Save"), [&commands] { commands.Save(); }), "sbSave", "Save File", "save");
  save->setShortcut(QKeySequence::Save);
  QAction* saveAs = Command("mSaveAs", Text("Save &As..."), [&commands] { commands.SaveAs(); });
  saveAs->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  file->addActions({newProject, open, save, saveAs});
  file->addSeparator();
  // A fixed number of slots is created once and hidden; the File menu's aboutToShow decides how
  // many show.
  std::array<QAction*, TShellSettings::kRecentCount> recent{};
  for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
    const QByteArray name = "mPrevFile" + QByteArray::number(i + 1);
    // Each slot captures only its index, so OpenRecentFile reads whatever path sits at that
    // position when the entry is clicked.
    recent[static_cast<std::size_t>(i)] = Command(name.constData(), QString(), [this, i] { OpenRecentFile(i); });
    recent[static_cast<std::size_t>(i)]->setVisible(false);
    file->addAction(recent[static_cast<std::size_t>(i)]);
  }
  QAction* recentSeparator = file->addSeparator();
  // This is a second aboutToShow connection on the File menu. Qt runs slots in connection order,
  // so AddMenu's commit and refresh come first. For example, with a count of 2, slots 0 and 1 get
  // captions and the rest stay hidden; with 0, the separator is hidden too, so two separators
  // never sit together.
  connect(file, &QMenu::aboutToShow, this, [this, recent, recentSeparator] {
    const int count = fSettings.NumberPrevFile();
    const QString folder = QString::fromStdString(fCommands.ProjectFolder());
    for (int i = 0; i < TShellSettings::kRecentCount; ++i) {
      QAction* entry = recent[static_cast<std::size_t>(i)];
      entry->setVisible(i < count);
      if (i < count) entry->setText(RecentFileCaption(i, fSettings.PrevFile[static_cast<std::size_t>(i)], folder));
    }
    recentSeparator->setVisible(count > 0);
  });
  file->addAction(Command("mExportPackage", Text("&Export Calculation Package..."), [this] { ExportPackage(); }));
  file->addSeparator();
  QAction* exit = Command("mExit", Text("E&xit"), [this] { close(); });
  exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  file->addAction(exit);

  // Data
  QMenu* dataMenu = AddMenu("mData", Text("Da&ta"), true);
  // The grid table pointer is captured by value, and Show is called only when the command runs.
  auto table = [&](const char* name, const char* text, TGridTable* shown, TRule enabled) {
    return Command(
        name, Text(text), [shown] { shown->Show(); }, std::move(enabled));
  };
  // Title and pile properties use data windows rather than grid tables, and they have no enabled
  // rule.
  QAction* title = Tool(Command("mTitle", Text("&Title"), [this] { ShowDataWindow(TDataWindowKind::Title, *this); }),
                        "sbTitle", "Title", "title");
  QAction* pile = Tool(Command("mPileProp", Text("&Pile Properties"),
                               [this] { ShowDataWindow(TDataWindowKind::PileProperties, *this); }),
                       "sbPileProp", "Pile Properties", "pile");
  // Enabled unless both curve kinds are user-entered. UserTz true with UserQw false still enables
  // it; only both true disables it.
  QAction* layers = Tool(
      table("mSoilLayers", "Soil &Layers", tables.D2, [project] { return !(project().UserTz && project().UserQw); }),
      "sbSoilLayers", "Soil-Layer Data", "soil");
  QAction* tzCurves =
      Tool(table("mTZCurves", "Enter t-&z Curves", tables.TblTZDepth2, [project] { return project().UserTz; }),
           "sbTZCurves", "Enter t-z curves", "tz-table");
  QAction* qwCurve =
      Tool(table("mQwCurve", "Enter Q-&w Curve", tables.TblQwcurve2, [project] { return project().UserQw; }),
           "sbQwCurve", "Enter Q-w curves", "qw-table");
  // Tip movements belong to load method 1 and head loads to method 2, so with method 0 (internal
  // generation) both entries are disabled.
  QAction* tipMoves = Tool(
      table("mTipMove", "Enter Tip &Movements", tables.TblTipMove, [project] { return project().Nloadmethod == 1; }),
      "sbTipMove", "Enter Tip Movements", "tip-movements");
  QAction* headLoads = Tool(table("mTopLoad", "Enter Loads at Pile &Head", tables.TblTopload,
                                  [project] { return project().Nloadmethod == 2; }),
                            "sbTopLoad", "Enter Loads at Pile Head", "head-loads");
  // Any nonzero downdrag enables the settlement table.
  QAction* settlement = Tool(table("mSettlement", "Enter Soil-&Settlement Data (for Downdrag)", tables.TblSettlement2,
                                   [project] { return project().downdrag != 0; }),
                             "sbSettlement", "Enter Soil-Settlement Data (Downdrag)", "settlement");
  QAction* tzFactors = Tool(table("mTZFactors", "Enter Modification &Factors on t-z Curves", tables.TblTZFactors2,
                                  [project] { return project().ModTZ != 0; }),
                            "sbTZFactors", "Enter factors for t-z curves", "tz-factors");
  QAction* qwFactors = Tool(
      Command(
          "mQwFactors", Text("Enter Modification Factors on &Q-w Curve"),
          [this] { ShowDataWindow(TDataWindowKind::QwFactors, *this); }, [project] { return project().ModQw != 0; }),
      "sbQwFactors", "Enter factors for Q-w curve", "qw-factors");
  // Menu order is set here; tool bar order is set separately by the list passed to CreateToolBar.
  dataMenu->addActions({title, pile, layers, tzCurves, qwCurve, tipMoves, headLoads, settlement, tzFactors, qwFactors});

  // Options
  QMenu* options = AddMenu("mOptions", Text("&Options"), true);
  QMenu* units = options->addMenu(Text("&Units"));
  units->setObjectName(QStringLiteral("mUnits"));
  // Exactly one unit entry is checked, the one matching fUnits; selecting it calls SetUnits and
  // the check follows the project afterwards.
  AddRadioGroup(this, units,
                {Switch(
                     "mEnglish", Text("&English Units (lb, in)"), [&commands] { commands.SetUnits(kUnitsEnglish); },
                     [project] { return project().fUnits == kUnitsEnglish; }),
                 Switch(
                     "mSI", Text("&S.I. Units (kN, m)"), [&commands] { commands.SetUnits(kUnitsSI); },
                     [project] { return project().fUnits == kUnitsSI; })});
  // Where the t-z and the Q-w curves come from: two radio items over one switch each.
  auto curveSource = [&](const char* caption, const char* menuName, const char* generatedName, const char* userName,
                         void (TProjectCommands::*set)(bool), bool TProgramData::*user) {
    // A pointer to a member function and a pointer to a data member let one helper serve both
    // curve kinds. For t-z, "Generated" calls SetUserTz(false) and is checked when UserTz is
    // false.
    QMenu* menu = options->addMenu(Text(caption));
    menu->setObjectName(QString::fromUtf8(menuName));
    AddRadioGroup(this, menu,
                  {Switch(
                       generatedName, Text("&Generated by the program"), [&commands, set] { (commands.*set)(false); },
                       [project, user] { return !(project().*user); }),
                   Switch(
                       userName, Text("&Entered by the user"), [&commands, set] { (commands.*set)(true); },
                       [project, user] { return project().*user; })});
  };
  curveSource("t-z &Curves", "mTzSource", "mTzGenerated", "mTzUser", &TProjectCommands::SetUserTz,
              &TProgramData::UserTz);
  curveSource("&Q-w Curve", "mQwSource", "mQwGenerated", "mQwUser", &TProjectCommands::SetUserQw,
              &TProgramData::UserQw);
  QMenu* load = options->addMenu(Text("Load &Method"));
  load->setObjectName(QStringLiteral("mLoadMethod"));
  // The same number is passed to SetLoadMethod and compared with Nloadmethod, so the checked entry
  // is the one whose number the project holds.
  auto loadMethod = [&](const char* name, const char* text, int method) {
    return Switch(
        name, Text(text), [&commands, method] { commands.SetLoadMethod(method); },
        [project, method] { return project().Nloadmethod == method; });
  };
  AddRadioGroup(this, load,
                {loadMethod("mLoadGenerated", "&Internal Generation of Tip Movements", 0),
                 loadMethod("mLoadTipMove", "User-Specified &Tip Movements", 1),
                 loadMethod("mLoadHead", "User-Specified &Loads at Pile Head", 2)});
  // These three switches are independent rather than grouped, and each is checked only when its
  // field is exactly 1.
  options->addActions({Switch(
                           "mDowndrag", Text("Include &Down-Drag (negative Skin Friction)"),
                           [&commands] { commands.ToggleDowndrag(); }, [project] { return project().downdrag == 1; }),
                       Switch(
                           "mModTZ", Text("Apply Modification Factors on &t-z Curves"),
                           [&commands] { commands.ToggleModTZ(); }, [project] { return project().ModTZ == 1; }),
                       Switch(
                           "mModQw", Text("Apply Modification Factors on Q-&w Curve"),
                           [&commands] { commands.ToggleModQw(); }, [project] { return project().ModQw == 1; })});
  options->addSeparator();
  options->addAction(Command("mEditor", Text("Selection of Text &Editor ..."),
                             [this] { ShowDataWindow(TDataWindowKind::EditorChoice, *this); }));

  // Computation
  QMenu* computation = AddMenu("mComputation", Text("&Computation"), true);
  // The project file itself (no extension given) or a file of its run.
  auto projectFile = [project](const char* extension) {
    // The name is derived at run time, so it follows the project through Save As or a newly opened
    // file.
    return extension ? ChangeFileExt(project().FileName, extension) : project().FileName;
  };
  // With whenThere, the command is enabled only while the file exists. Without it there is no rule
  // and the command stays enabled. The extension pointer is kept, which is sound here because only
  // string literals or nullptr are passed.
  auto textFile = [&](const char* name, const char* text, const char* extension, bool whenThere) {
    TRule enabled;
    if (whenThere) enabled = [projectFile, extension] { return FileExists(projectFile(extension)); };
    return Command(
        name, Text(text), [this, projectFile, extension] { ShowTextFile(projectFile(extension)); }, std::move(enabled));
  };
  QAction* run =
      Tool(Command("CompRun", Text("&Run Analysis"), [this] { RunAnalysis(); }), "sbRun", "Run Analysis", "run");
  run->setShortcut(QKeySequence(Qt::Key_F5));
  // The menu entry is disabled while the .vt4o report is missing.
  QAction* output = textFile("mEditOutput", "Edit &Output Text", ".vt4o", true);
  // The tool bar's "Edit Output Text" is the one button whose rule differs from its menu
  // entry's: always enabled, it says when the report is missing.
  QAction* outputButton =
      Tool(textFile("sbEditOutput", "Edit Output Text", ".vt4o", false), "sbEditOutput", "Edit Output Text", "output");
  // The menu entry is a different action from the button, so the button's icon is copied to make
  // both show the same picture.
  output->setIcon(outputButton->icon());
  // Only a project whose curves come from soil layers has a profile to show: without
  // layers the command is disabled rather than silent.
  QAction* sideView = Tool(Command(
                               "mSideView", Text("&View Soil Layer Coordinates"), [this] { ShowElevation(); },
                               [project] { return !(project().UserTz && project().UserQw); }),
                           "sbSideView", "View Soil Profile", "profile");
  // A nullptr extension makes "Edit Input Text" open the project file itself.
  computation->addActions({run, textFile("mEditInput", "Edit &Input Text", nullptr, true),
                           textFile("mEditNotes", "Edit &Processor-Run Notes", ".vt4r", true), output});
  computation->addSeparator();
  computation->addAction(sideView);

  // Graphics
  QMenu* graphics = AddMenu("mGraphics", Text("&Graphics"), false);
  // The plot is captured by reference, so the workspace's plot objects must outlive these actions.
  auto plot = [&](const char* name, const char* text, TGraphPlot& shown, const char* toolName, const char* hint,
                  const char* icon, TRule enabled) {
    return Tool(Command(
                    name, Text(text), [&shown] { shown.Show(); }, std::move(enabled)),
                toolName, hint, icon);
  };
  QAction* loadPlot =
      plot("mLoad", "Load &Distribution", plots.pltLoad, "sbLoad", "View Load Distribution Plot", "plot-load", results);
  QAction* dispPlot = plot("mDisp", "Dis&placement Distribution", plots.pltDisp, "sbDisp",
                           "View Displacement Distribution Plot", "plot-displacement", results);
  // Needs both available results and downdrag exactly 1; either alone leaves it disabled.
  QAction* downPlot = plot("mDispDown", "Displ. Distribution/Soil &Settlement", plots.pltDispDown, "sbDispDown",
                           "View Displac. Plot/Soil Settlement", "plot-settlement",
                           [project, results] { return results() && project().downdrag == 1; });
  QAction* axialPlot = plot("mAxial", "&Axial Load vs Settlement", plots.pltAxial, "sbAxial", "View Load vs Settlement",
                            "plot-axial", results);
  QAction* tzPlot = plot("mtzcurves", "t-&z Curves (side friction)", plots.pltTZcurves, "sbTZPlot", "View t-z Curves",
                         "plot-tz", results);
  QAction* qwPlot =
      plot("mTip", "Q-&w Curve (tip resistance)", plots.PltQW, "sbQwPlot", "View Q-w Curve", "plot-qw", results);
  graphics->addActions({loadPlot, dispPlot, downPlot, axialPlot, tzPlot, qwPlot});
  graphics->addSeparator();
  graphics->addAction(Command(
      "mExport", Text("&Export Plots to Excel"),
      [this] {
        // Results are checked again when the command runs, rather than relying on the enabled
        // state set the last time rules were evaluated.
        if (ResultsAvailable()) ShowExportDialog(this, Workspace().Plots, Project().downdrag == 1);
      },
      results));

  // Window
  QMenu* window = AddMenu("mWindow", Text("&Window"), false);
  QAction* overview = Command("mOverview", Text("Project &Overview"), [this] { ShowOverview(); });
  overview->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+O")));
  // Both Ctrl+F4 and Ctrl+W close the active subwindow.
  QAction* close = Command("mClose", Text("C&lose"), [this] { fMdiArea->closeActiveSubWindow(); });
  close->setShortcuts({QKeySequence(QStringLiteral("Ctrl+F4")), QKeySequence(QStringLiteral("Ctrl+W"))});
  // Every window but the overview, which shows whatever project there is.
  QAction* closeAll = Command("mCloseAll", Text("Clo&se All"), [this] { CloseAllWindows(); });
  window->addActions({overview, Command("mCascade", Text("&Cascade"), [this] { CascadeKeepingSizes(fMdiArea); }),
                      Command("mArrange", Text("&Arrange Icons"), [this] { ArrangeIcons(fMdiArea); }), close,
                      closeAll});
  // The separator marks where FillWindowList places the list of open windows, rebuilt each time
  // the menu opens.
  QAction* windowSeparator = window->addSeparator();
  connect(window, &QMenu::aboutToShow, this,
          [this, window, windowSeparator] { FillWindowList(window, windowSeparator, fMdiArea); });

  // Help
  QMenu* help = AddMenu("mHelp", Text("&Help"), true);
  help->addActions(
      {Command("mUsersManual", Text("&User's Manual"), [this] { ShowManual("VORTEN2021UsersManual.pdf"); }),
       Command("mTechManual", Text("&Technical Manual"), [this] { ShowManual("VORTEN2021TechnicalManual.pdf"); })});
  help->addSeparator();
  help->addAction(Command("mAbout", Text("&About..."), [this] {
    // The dialog is modal and lives only for the duration of exec().
    TAboutBox about(this);
    about.exec();
  }));

  // Each nullptr becomes a separator. The tool bar gets outputButton, not the menu's output entry,
  // so the button keeps its always-enabled rule.
  CreateToolBar({newProject, open,      save,       nullptr,   title,     pile,    layers, tzCurves,     qwCurve,
                 tipMoves,   headLoads, settlement, tzFactors, qwFactors, nullptr, run,    outputButton, sideView,
                 nullptr,    loadPlot,  dispPlot,   downPlot,  axialPlot, tzPlot,  qwPlot});
}

void TMainForm::CreateToolBar(std::initializer_list<QAction*> buttons) {
  // The bar starts with 24-pixel icons and cannot be moved; FitToolBar may shrink the icons later.
  QToolBar* tools = addToolBar(QStringLiteral("Tools"));
  tools->setObjectName(QStringLiteral("ToolBar"));
  tools->setMovable(false);
  tools->setIconSize(QSize(24, 24));
  for (QAction* action : buttons) {
    if (!action) {
      tools->addSeparator();
      continue;
    }
    tools->addAction(action);
    // widgetForAction returns the button that addAction just created, which is named from the
    // toolName property set by Tool, for example "sbRun". Every action in the list passed from
    // CreateMenus went through Tool.
    tools->widgetForAction(action)->setObjectName(action->property("toolName").toString());
  }
}

void TMainForm::OpenRecentFile(int index) {
  // The result of this commit is not checked here.
  fCommands.Commit();
  const QString path = fSettings.PrevFile[static_cast<std::size_t>(index)];
  // An empty slot opens nothing.
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    fQuestions.Inform(FileNotFoundMessage(path.toStdString()));
    return;
  }
  // The user can cancel at the save-changes question, and then nothing is opened.
  if (!fCommands.QuerySaveChanges()) return;
  // A kind of 0 opens nothing.
  if (const int kind = ProjectFileKind(path.toStdString()); kind != 0) fCommands.OpenFile(path.toStdString(), kind);
}

void TMainForm::ShowElevation() {
  // Only a project whose curves come from soil layers has a profile to show.
  Project().UpdateMethodCodes();
  if (Project().METHOD != 2) return;
  // The view asks again after every change: the project of that moment.
  ShowElevationView(fMdiArea, [this] { return ElevationInputOf(Project(), Workspace().Tables); });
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
  // The manual is looked for only in the program's folder, for example fProgramFolder joined with
  // "VORTEN2021UsersManual.pdf".
  const QString path = QDir(fProgramFolder).filePath(QString::fromUtf8(fileName));
  if (!QFileInfo(path).isFile()) {
    fQuestions.Inform(FileNotFoundMessage(path.toStdString()));
    return;
  }
  OpenWithDesktop(this, path);
}

// The search tries 24, 20 and 16 pixels and keeps the first size at which the bar's preferred
// width fits the window. If the bar needs 760 px at 24 and the window is 700 px wide, 20 is tried
// next; if none fits, the icons stay at 16.
void TMainForm::FitToolBar() {
  auto* tools = findChild<QToolBar*>(QStringLiteral("ToolBar"));
  if (!tools) return;
  // Every button shows: the icons are made smaller before one would go into the overflow.
  for (const int size : {24, 20, 16}) {
    // The size is set only when it differs, which avoids a needless relayout.
    if (tools->iconSize() != QSize(size, size)) tools->setIconSize(QSize(size, size));
    if (tools->sizeHint().width() <= width()) break;
  }
}

}  // namespace vorten
