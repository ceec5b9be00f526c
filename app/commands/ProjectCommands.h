// VORTEN project commands: what New, Open, Save, Save As, Run and the switches do to the
// project, without a widget.
//
// TProjectCommands owns the workspace (the project's tables, the twelve result plots and
// the current project) and the data-changed state, and carries out the project commands
// over them. What the user is asked goes through IUserQuestions; what the windows that
// show the project must do (commit what is typed, close, show the project again, mark a
// recent file) goes through IProjectViews. The desktop program implements both with its
// dialogs and windows; vorten-run's workbook module and the tests implement them without
// a display.
//
// The data-changed state is the commands' own flag, set by every edit of the project's
// scalar values and every switch, or any table's change flag; New, Open and a completed
// save clear it.
//
// Results and their review: whenever results are loaded (Open, the run) they are reviewed
// against the project (ReviewResults: the checks and the capacities); the review goes with
// the results. The load-settlement plot carries the review's capacities as data.
//
// The calculation package: ExportPackage brings the results up to date first (it runs the
// analysis when they are missing or older than the project), asks for the file, has the
// view layer draw the document and writes it through the safe-file writer.
//
// Committing before a command: Save, Save As and Run store what is typed in the open data
// and table windows first and stop when an entry is refused; New and Open store it too
// (a refused entry is then left to the project being replaced); the save that answers
// "Do you want to save any changes?" saves what was stored.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/commands/ProjectValues.h"
#include "app/run/AnalysisRun.h"
#include "app/run/ResultChecks.h"
#include "app/workspace/ProjectWorkspace.h"

namespace vorten {

/// The questions and messages of the project commands.
class IUserQuestions {
public:
  enum class TAnswer { Yes, No, Cancel };
  virtual ~IUserQuestions() = default;
  /// "Do you want to save any changes?", answered Yes, No or Cancel.
  virtual TAnswer AskSaveChanges() = 0;
  /// The open dialog, starting in folder: the chosen project file, or empty when cancelled.
  virtual std::string ChooseProjectToOpen(const std::string& folder) = 0;
  /// The save dialog with its caption and the proposed file: the chosen file, or empty.
  virtual std::string ChooseSaveName(const std::string& caption, const std::string& proposed) = 0;
  /// An information box with one OK button; lines separated by "\n" or "\r".
  virtual void Inform(const std::string& text) = 0;
  /// The save dialog of the calculation package (PDF documents), proposing a file: the
  /// chosen file, or empty when cancelled (without a dialog: cancelled).
  virtual std::string ChoosePackageName(const std::string& proposed) {
    (void)proposed;
    return {};
  }
  /// A question answered Yes (true) or No; lines separated by "\n" (without a display:
  /// No).
  virtual bool AskYesNo(const std::string& text) {
    (void)text;
    return false;
  }
};

/// What the project commands need of the windows that show the project.
class IProjectViews {
public:
  virtual ~IProjectViews() = default;
  /// Stores what is typed in the open data and table windows, as leaving them does.
  /// False (after the window's message) when an entry is refused.
  virtual bool CommitOpenWindows() = 0;
  /// Closes every child window, the data windows storing what they hold first. False
  /// when one refused to close.
  virtual bool CloseAllWindows() = 0;
  /// Save As renamed the project or a run brought new results: the windows that are open
  /// show the project and its results again, where they were. False when one refused.
  virtual bool ReopenAllWindows() = 0;
  /// Shows a text file (the report) in the user's text editor.
  virtual void ShowTextFile(const std::string& path) = 0;
  /// The open windows show the project again (its units changed).
  virtual void ShowProjectAgain() = 0;
  /// New or Open replaced the project.
  virtual void ProjectReplaced() = 0;
  /// Save As gave the project a new name.
  virtual void ProjectRenamed() = 0;
  /// A project file was opened or saved under a new name: it is the most recent one.
  virtual void FileUsed(const std::string& path) = 0;
  /// A note for the status line ("The project title was longer than ...").
  virtual void Note(const std::string& text) = 0;
  /// The engine was called; the outcome is known before the results are loaded.
  virtual void RunFinished(const TRunOutcome& outcome) = 0;
};

/// Views that do nothing and accept everything (no display).
class TNoViews : public IProjectViews {
public:
  bool CommitOpenWindows() override { return true; }
  bool CloseAllWindows() override { return true; }
  bool ReopenAllWindows() override { return true; }
  void ShowTextFile(const std::string&) override {}
  void ShowProjectAgain() override {}
  void ProjectReplaced() override {}
  void ProjectRenamed() override {}
  void FileUsed(const std::string&) override {}
  void Note(const std::string&) override {}
  void RunFinished(const TRunOutcome&) override {}
};

/// The messages of the commands.
inline constexpr const char* kSaveQuestion = "Do you want to save any changes?";
inline constexpr const char* kSaveFailedMessage = "An error occured during saving";
inline constexpr const char* kReinitialiseMessage = "Attempt to reinitialize DLL";
inline constexpr const char* kOpenReportQuestion = "Do you want to open the report?";
/// What a run that did not finish says: "The analysis did not finish (result 4: ...)."
/// and the report's warning below it.
std::string RunStoppedMessage(const TRunOutcome& outcome);
/// "The file NAME was not found."
std::string FileNotFoundMessage(const std::string& path);

/// "The project title was longer than 80 characters; the rest was ignored."
std::string TitleCutMessage();

/// The calculation package as the view layer drew it: the document's bytes (a PDF) and
/// its number of pages.
struct TPackageDocument {
  std::string Bytes;
  int Pages = 0;
};
class TProjectCommands;
/// Draws the calculation package of the commands' project and results.
using TPackageRenderer = std::function<TPackageDocument(const TProjectCommands&)>;

/// Why the calculation package of the project file deck cannot be written at path; empty
/// when it can. Refused: a project file (any generation's extension) and the files of the
/// project's run and display (report, plot data, run notes, graph settings, companion
/// file, names.dat and its lock).
std::string PackagePathRefusal(const std::string& deck, const std::string& path);

/// "The calculation package was written to PATH (N pages)."
std::string PackageWrittenMessage(const std::string& path, int pages);
inline constexpr const char* kPackageNoResultsMessage =
    "The project has no results to put in a calculation package: the analysis did not finish.";

/// The project file as captions show it: its name without a ".vt4?" extension, a
/// lower-case first letter made upper-case.
std::string ProjectDisplayName(const std::string& path);

class TProjectCommands {
public:
  TProjectCommands(IUserQuestions& questions, IProjectViews& views);
  TProjectCommands(const TProjectCommands&) = delete;
  TProjectCommands& operator=(const TProjectCommands&) = delete;

  TProjectWorkspace& Workspace() noexcept { return fWorkspace; }
  const TProjectWorkspace& Workspace() const noexcept { return fWorkspace; }
  TProgramData& Project() noexcept { return fWorkspace.Project(); }
  const TProgramData& Project() const noexcept { return fWorkspace.Project(); }

  // The data-changed state.
  /// The project changed since it was created, opened or saved (its values or any table).
  bool DataChanged() const;
  void SetDataChanged() noexcept { fChanged = true; }
  /// Clears the commands' flag and every table's.
  void ClearDataChanged();

  // Before a command.
  /// Stores what is typed in the open windows; false when an entry was refused.
  bool Commit() { return fViews.CommitOpenWindows(); }

  // Results.
  /// The results are loaded and the plot-data file still lies beside the project.
  bool ResultsAvailable() const;
  /// Empties every result plot (curves, layer lines, capacities, graph title), the summary
  /// and the review; ShowOutput becomes false.
  void ClearResults();
  /// The review of the results loaded (the checks and the capacities); empty (Read false)
  /// without results.
  const TResultReview& Review() const noexcept { return fReview; }
  /// The results are available and are those of the project as it stands: the project
  /// is unchanged since it was saved, the plot data is not older than the project file and
  /// in the project's units.
  bool ResultsCurrent() const;
  /// Writes the graph settings beside the project (raises EInOutError).
  void StoreGraphSettings();
  /// Loads the plot-data file beside the project into the plots (ShowOutput records
  /// whether it was read whole); a failure comes back with its messages, untold.
  TPlotDataResult LoadResults() { return fWorkspace.LoadResults(true); }

  // Project files.
  /// Asks to save a changed project (the graph settings are kept first): false when the
  /// user cancelled or the save did not complete; the project may then not be replaced.
  bool QuerySaveChanges();
  /// Commits, asks to save, and replaces the project by a new one.
  void New();
  /// Commits, asks to save, then the open dialog; the chosen file is opened (its kind by
  /// its extension, a file of another extension read as the current generation).
  void Open();
  /// What OpenFile came to.
  struct TOpened {
    bool Replaced = false;  ///< false: the windows could not be closed, the project stays
    std::string Unread;     ///< the reader's message (also told to the user); empty: read whole
  };
  /// Replaces the project by the project file of a kind (1 ".vt4d", 2 ".vt3d", 3 ".vtd"),
  /// with its results and graph settings when they lie beside it.
  TOpened OpenFile(const std::string& path, int kind);
  /// Opens a recent or dropped project file after asking to save; a file that is gone
  /// gets "The file NAME was not found.", a file that is no project file is ignored.
  void OpenExisting(const std::string& path);
  /// Sees the path of a save before anything is written and may refuse it; a refusal
  /// counts as not saved.
  using TSaveCheck = std::function<bool(const std::string& path)>;
  /// Commits, then writes the deck (and the graph settings) under the project's name, or
  /// goes through the save dialog for a never-saved project or one read from an older
  /// generation. True when the deck was written; false when an entry was refused, the
  /// dialog cancelled or the path refused. Errors of writing propagate.
  bool Save(const TSaveCheck& accept = {});
  /// Commits, then the save dialog and the deck under the chosen name (the project keeps
  /// its old name when the deck cannot be written); the open windows show the project
  /// again under its new name. False when an entry was refused, the dialog cancelled (the
  /// windows stay as they are) or the path refused.
  bool SaveAs(const TSaveCheck& accept = {});
  /// The folder of the project last opened; the dialogs start there.
  const std::string& ProjectFolder() const noexcept { return fProjectFolder; }

  // The analysis.
  /// Saves the project (a failed or cancelled save ends it), refuses a path the engine
  /// cannot take, runs the engine of the library file through the reporter, loads the
  /// results and has the open windows show them again. A finished run says that the
  /// computations are complete; one that stopped says why in one question
  /// (RunStoppedMessage) that offers the report, which the views then show. Empty when the
  /// engine was not called. The reporter hears Running(true) and Running(false) around
  /// the engine's call.
  std::optional<TRunOutcome> Run(const std::string& libraryPath, IRunReporter& reporter);
  bool Running() const noexcept { return fRunning; }

  // The calculation package.
  /// Commits; runs the analysis first (as Run) when the results are not current, and ends
  /// when that run is not made or does not finish; asks for the file (the project's name
  /// with ".pdf" proposed), refuses a file of the project's own, has render draw the
  /// document and writes it through the safe-file writer. True when it was written;
  /// errors of drawing and writing are told and end the command.
  bool ExportPackage(const std::string& libraryPath, IRunReporter& reporter, const TPackageRenderer& render);

  // Switches (each sets the data-changed state when it changes the project).
  void SetUnits(int units);
  void SetUserTz(bool user);
  void SetUserQw(bool user);
  /// 0 generated tip movements, 1 given tip movements, 2 head loads.
  void SetLoadMethod(int method);
  void ToggleDowndrag();
  void ToggleModTZ();
  void ToggleModQw();

  // The values of the data windows, one record a window. Store returns true when a value
  // of the project changed (and then sets the data-changed state).
  TProjectTitle Title() const;
  bool StoreTitle(const TProjectTitle& title);
  TPileProperties PileProperties() const;
  bool StorePileProperties(const TPileProperties& pile);
  TQwFactors QwFactors() const;
  bool StoreQwFactors(const TQwFactors& factors);

private:
  template <class T>
  void SetSwitch(T& field, T value);
  template <class F>
  void ReplaceProject(F&& replace);
  template <class Work>
  bool Guarded(Work&& work);
  bool NeedsSaveAs() const;
  bool SaveProject(const TSaveCheck& accept);
  bool SaveProjectAs(const TSaveCheck& accept);
  std::string ProposedSaveName() const;
  /// Reviews the results just loaded (none when they were not read) and marks their
  /// capacities on the load-settlement plot.
  void ReviewLoadedResults();

  IUserQuestions& fQuestions;
  IProjectViews& fViews;
  bool fChanged = false;
  bool fRunning = false;
  /// New or Open is replacing the project: the unit switch of the new project shows
  /// nothing (the windows are closed then).
  bool fReplacing = false;
  std::string fProjectFolder;
  TProjectWorkspace fWorkspace;
  TResultReview fReview;
};

}  // namespace vorten
