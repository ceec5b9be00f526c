// VORTEN desktop program: the main window.
//
// TMainForm is the program's one multiple-document window. It owns, for the whole run of
// the program, the workspace (the project's tables, the twelve result plots and the
// current project, which New and Open replace as a whole), the user settings and the
// child windows in its MDI area. The child windows come from the views through
// TShellHooks and the table and plot window factories; they are created on demand and
// destroy themselves when closed.
//
// State that decides what the commands do and which are enabled:
//   - the data-changed state: the main window's own flag, set by edits of the project's
//     scalar data and by every Options switch, or any table's change flag;
//   - ShowOutput (in the workspace): the results of the plot-data file were read whole;
//     with the plot-data file present, the result commands are available;
//   - the project's switches (curve sources, loading method, downdrag, factors).
// CheckSpeedButtons recomputes every command's enabled and checked state in one place; it
// runs after every command and whenever a menu opens or the window is activated.
//
// Commands never let an exception out: each one runs inside ui::Guarded, which shows the
// message in an information box. Paths are absolute; the process's current directory is
// changed only by the analysis run, around the engine call.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/shell/DataWindows.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/ShellSettings.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace vorten {

class TElidedLabel;
class TProjectWorkspace;
class TProgramData;

class TMainForm : public QMainWindow, public IDataWindowHost {
  Q_OBJECT

public:
  /// Creates the window, its menus and tool bar, a new workspace, and reads the text-editor
  /// command from the settings. The registration hooks run here.
  explicit TMainForm(TShellHooks hooks = {}, QWidget* parent = nullptr);
  ~TMainForm() override;

  // IDataWindowHost
  QMdiArea* MdiArea() override { return fMdiArea; }
  TProjectWorkspace& Workspace() override { return *fWorkspace; }
  void SetDataChanged() override;
  QString EditorCommand() const override { return fSettings.WordProcessor; }
  void SetEditorCommand(const QString& command) override;

  TProgramData& Project();

  /// The first showing: reads the settings, opens the project named on the command line
  /// (when there is one and it exists; otherwise the new project stays), restores the window's
  /// geometry, refreshes the commands and sets the caption. A command-line path that names a
  /// folder, pipe or device is not opened: an information box says it is not a project file.
  /// A settings file that is not a regular file is noted in the status line.
  void Start(const QString& commandLineArgument = {});

  /// The project changed since it was created, opened or saved (its scalar data or any
  /// table); ClearDataChanged clears the window's flag and every table's.
  bool DataChanged() const;
  void ClearDataChanged();

  // Project commands (menus, tool bar, run)
  void NewProject();
  /// The open dialog, then OpenFileName.
  void OpenProject();
  /// Sees the path of a save before anything is written and may refuse it (the run refuses
  /// paths the engine cannot take); a refusal counts as not saved.
  using TSaveCheck = std::function<bool(const QString& path)>;
  /// Writes the deck (and the graph settings) under the project's name, or goes through
  /// SaveProjectAs for a never-saved project or one read from an older generation.
  /// True when the deck was written; false when the user cancelled the save dialog or
  /// accept refused the path. Errors of writing propagate.
  bool SaveProject(const TSaveCheck& accept = {});
  /// The save dialog, then the deck under the chosen name (the project keeps its old name
  /// when the deck cannot be written). False when cancelled or refused.
  bool SaveProjectAs(const TSaveCheck& accept = {});
  /// Replaces the project by the project file of a kind (1 ".vt4d", 2 ".vt3d", 3 ".vtd"),
  /// with its results and graph settings when they lie beside it.
  void OpenFileName(const QString& path, int kind);
  /// Asks to save a changed project: false when the user cancelled or the save did not
  /// complete; the project may then not be replaced.
  bool QuerySaveChanges();
  /// Records a file as the most recent project (and writes the settings).
  void UpdatePrevFile(const QString& path);
  /// Opens recent-file entry index (0-based) after asking to save.
  void OpenRecentFile(int index);
  /// Opens the first of dropped files (local project files only) after asking to save.
  void OpenDroppedFiles(const QList<QUrl>& urls);
  /// Closes every child window; data windows commit into the project first. False when a
  /// data window refused to close (its message was shown).
  bool HideAll();
  /// The analysis run: saves the project, runs the engine on it and loads the results.
  void CompRunClick();
  /// Shows a text file in the user's text editor.
  void ShowTextFile(const QString& path);
  /// Recomputes every command's enabled and checked state.
  void CheckSpeedButtons();

  /// The status line's report of the last run ("Result 0: the analysis is complete"), or
  /// the notes of the last open or of the start.
  QString RunStatus() const;
  void ShowRunStatus(const QString& text);
  /// Adds a note, on a line of its own, to what the status line shows (nothing for an
  /// empty note).
  void AddStatusNote(const QString& note);

  /// The results are shown and the plot-data file exists: the result commands are on.
  bool ResultsAvailable() const;
  const TShellSettings& Settings() const noexcept { return fSettings; }
  /// The folder the program runs from: the engine library and the manuals lie there.
  QString ProgramFolder() const { return fProgramFolder; }
  void SetProgramFolder(const QString& folder) { fProgramFolder = folder; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QAction* NewAction(const char* name, const QString& text);
  template <class F>
  QAction* Command(const char* name, const QString& text, F&& work);
  template <class F>
  QAction* Switch(const char* name, const QString& text, F&& work);
  template <class F>
  QAction* ToolButton(const char* name, const QString& hint, const char* icon, F&& work);
  void CreateMenus();
  void CreateFileMenu();
  void CreateDataMenu();
  void CreateOptionsMenu();
  void CreateComputationMenu();
  void CreateGraphicsMenu();
  void CreateWindowMenu();
  void CreateHelpMenu();
  void CreateToolBar();
  void PrepareMenu(QMenu* menu, bool commit);
  void RebuildRecentFiles();
  void RebuildWindowMenu();
  void ArrangeIcons();

  /// Stores what is typed in the open data and table windows; false when an entry is refused.
  bool CommitActiveWindow();
  void ShowDataWindow(TDataWindowKind kind);
  void ShowElevationView();
  void ShowExportDialog();
  void ShowManual(const char* fileName);
  void ShowAbout();
  void SetUnits(int units);
  template <class T>
  void SetSwitch(T& field, T value);

  void OpenByExtension(const QString& path);
  void ClearResults();
  void StoreGraphSettings();
  QString ProposedSaveName() const;
  bool NeedsSaveAs() const;
  void SetCaption();
  void UpdateUnitsLabel();
  void UpdateTitleLabel();
  template <class F>
  void ReplaceProject(F&& replace);
  void CloseProjectWindows();

  TShellHooks fHooks;
  TShellSettings fSettings;
  std::unique_ptr<TProjectWorkspace> fWorkspace;
  QMdiArea* fMdiArea = nullptr;
  QLabel* fRunStatus = nullptr;
  QLabel* fUnitsLabel = nullptr;
  TElidedLabel* fTitleLabel = nullptr;
  /// The project title the title label was last made for.
  std::optional<std::string> fTitleShown;
  QString fProgramFolder;
  /// Folder of the project last opened: recent-file captions show paths below it short,
  /// and the file dialogs start there.
  QString fProjectFolder;
  bool fChanged = false;
  /// A run is under way (a second one is refused).
  bool fRunning = false;
  /// New or Open is replacing the project: the project hooks leave the windows alone.
  bool fReplacingProject = false;

  struct TCommands;
  std::unique_ptr<TCommands> fCmd;
};

}  // namespace vorten
