// VORTEN desktop program: the main window.
//
// TMainForm is the program's one multiple-document window: its menus, tool bar, status
// line and child windows. What the commands do to the project is the project commands'
// (app/commands): the window owns them for the whole run of the program, answers their
// questions with its dialogs (TDialogQuestions) and is their view (IProjectViews): it
// commits, closes and refreshes its child windows, shows the caption, the status line and
// the recent files. The child windows come from the views directly (data windows, table
// and plot windows, the export dialog, the elevation view); they are created on demand
// and destroy themselves when closed.
//
// The Project Overview (ProjectOverview.h) opens with every project and stays open when the
// other child windows close; it is shown the project again whenever the commands' states
// are recomputed, and its links run the commands of the menus.
//
// Child windows open inside the work area at their own size (ChildWindows.h). After Save As
// and after a run the windows stay where they are: the tables, data windows and the
// elevation view show the project as before, the plot windows are built again from the
// results in the same places and order.
//
// The caption carries the changed mark ("*" after the file name) while the project has
// changes that are not saved: recomputed with the commands' states, when the active window
// changes and after every change a table window makes.
//
// Every command is one QAction, shared by its menu entry and its tool button (the button
// keeps its "sb" name as the tool button's objectName). CheckSpeedButtons recomputes every
// command's enabled and checked state in one place; it runs after every command and
// whenever a menu opens or the window is activated. Before a command runs, what is typed in
// the open windows is stored; an entry that is refused (its message shown, the focus back
// on it) keeps the command from running, and a menu that commits first from opening.
// Commands never let an exception out: each one runs inside ui::Guarded, which shows the
// message in an information box.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/ProjectCommands.h"
#include "app/shell/DataWindows.h"
#include "app/shell/DialogQuestions.h"
#include "app/shell/ProjectOverview.h"
#include "app/shell/ShellSettings.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace vorten {

class TElidedLabel;

class TMainForm : public QMainWindow, public IDataWindowHost, private IProjectViews {
  Q_OBJECT

public:
  /// Creates the window, its menus and tool bar and a new project, and reads the
  /// text-editor command from the settings.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // IDataWindowHost
  QMdiArea* MdiArea() override { return fMdiArea; }
  TProjectCommands& Commands() override { return fCommands; }
  QString EditorCommand() const override { return fSettings.WordProcessor; }
  void SetEditorCommand(const QString& command) override { fSettings.WordProcessor = command; }

  TProjectWorkspace& Workspace() { return fCommands.Workspace(); }
  TProgramData& Project() { return fCommands.Project(); }
  bool DataChanged() const { return fCommands.DataChanged(); }
  void SetDataChanged() { fCommands.SetDataChanged(); }
  bool ResultsAvailable() const { return fCommands.ResultsAvailable(); }
  const TShellSettings& Settings() const noexcept { return fSettings; }
  /// The folder of the engine library and the manuals (the program's own by default).
  void SetProgramFolder(const QString& folder) { fProgramFolder = folder; }

  /// The first showing: reads the settings, opens the project named on the command line
  /// (when there is one and it is a file; a folder, pipe or device is named as no project
  /// file; otherwise the new project stays), restores the window's geometry, refreshes the
  /// commands and sets the caption.
  void Start(const QString& commandLineArgument = {});

  /// Recomputes every command's enabled and checked state.
  void CheckSpeedButtons();
  /// The status line: the report of the last run ("Result 0: the analysis is complete"),
  /// or the notes of the last open or of the start, one a line.
  QString RunStatus() const;
  void ShowRunStatus(const QString& text);

  /// Opens the Project Overview (or brings the open one to the front) with the project as
  /// it stands.
  void ShowOverview();
  /// The open overview, null while it is closed.
  TProjectOverview* Overview() const { return fOverview; }
  /// The overview shows the project as it stands now.
  void RefreshOverview();
  /// Follows a link of the overview: opens what a check concerns, or runs a command.
  void FollowOverviewLink(const QString& link);

  /// The caption's changed mark follows the data-changed state.
  void ShowChangedState();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  // IProjectViews
  bool CommitOpenWindows() override;
  bool CloseAllWindows() override;
  bool ReopenAllWindows() override;
  void ShowTextFile(const std::string& path) override;
  void ShowProjectAgain() override;
  void ProjectReplaced() override;
  void ProjectRenamed() override;
  void FileUsed(const std::string& path) override;
  void Note(const std::string& text) override;
  void RunFinished(const TRunOutcome& outcome) override;

  /// When a command is enabled, or a switch checked.
  using TRule = std::function<bool()>;
  QAction* Command(const char* name, const QString& text, std::function<void()> work, TRule enabled = {});
  QAction* Switch(const char* name, const QString& text, std::function<void()> work, TRule checked);
  QMenu* AddMenu(const char* name, const QString& text, bool commit);
  void CreateMenus();
  void CreateToolBar(std::initializer_list<QAction*> buttons);
  void OpenRecentFile(int index);

  void RunAnalysis();
  void ExportPackage();
  void ShowManual(const char* fileName);
  /// The tool bar's icons as large as lets every button show in the window's width.
  void FitToolBar();
  void ShowElevation();
  void SetCaption();
  void UpdateUnitsLabel();
  void UpdateTitleLabel();
  void CloseProjectWindows();

  TShellSettings fSettings;
  TDialogQuestions fQuestions;
  TProjectCommands fCommands;
  QMdiArea* fMdiArea = nullptr;
  QLabel* fRunStatus = nullptr;
  QLabel* fUnitsLabel = nullptr;
  TElidedLabel* fTitleLabel = nullptr;
  QPointer<TProjectOverview> fOverview;
  bool fOverviewRefreshPosted = false;
  /// The project title the title label was last made for.
  std::optional<std::string> fTitleShown;
  QString fProgramFolder;
  /// The rules CheckSpeedButtons applies.
  std::vector<std::pair<QAction*, TRule>> fEnabled, fChecked;
};

}  // namespace vorten
