// VORTEN desktop program: the project commands of the main window (new, open, save, save
// as, recent and dropped files) and the check for unsaved changes.
#include <QDir>
#include <QFileInfo>

#include "app/project/ProjectFile.h"
#include "app/shell/MainForm.h"
#include "app/shell/MainFormCommands.h"
#include "app/shell/ShellNames.h"
#include "app/workspace/ProjectWorkspace.h"
#include "plots/GraphSettings.h"
#include "plots/ResultLoading.h"
#include "base/view/UiProvider.h"

namespace vorten {
namespace {

// Asked by QuerySaveChanges, whose switch treats Cancel as keeping the current project.
const char* const kSaveQuestion = "Do you want to save any changes?";
// OpenProject reads a file whose extension ProjectFileKind does not recognise as
// kProjectFileCurrent, so the newest generation stays first here.
const char* const kOpenFilter = "VORTEN 2021 (*.vt4d);;VORTEN 2014 (*.vt3d);;VORTEN 2.0 (*.vtd)";
// Saving offers only the newest format; SaveProjectAs passes "vt4d" as the default suffix beside
// this filter.
const char* const kSaveFilter = "VORTEN 2021(*.vt4d);;All Files(*)";

// Resolves a relative path against the current directory and removes "." and ".." parts, so one
// file is remembered under one spelling: "a/../b.vt4d" opened from "/w" becomes "/w/b.vt4d".
QString Absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// fReplacingProject is true only while replace() runs; the units label and run status are brought
// up to date only after replace() returns normally.
template <class F>
void TMainForm::ReplaceProject(F&& replace) {
  fReplacingProject = true;
  try {
    replace();
  } catch (...) {
    // Reset before rethrowing, so a failed replacement never leaves the flag set; the exception
    // goes on to the caller.
    fReplacingProject = false;
    throw;
  }
  fReplacingProject = false;
  UpdateUnitsLabel();
  ShowRunStatus({});
}

// Empties every plot and the summary and hides output, so ResultsAvailable reports false until
// output is shown again.
void TMainForm::ClearResults() {
  for (TGraphPlot* plot : fWorkspace->Plots.All()) {
    plot->SetLineCount(0);
    plot->SetLayerLineCount(0);
  }
  fWorkspace->Plots.Summary = {};
  fWorkspace->ShowOutput = false;
}

bool TMainForm::ResultsAvailable() const {
  // Both must hold: with ShowOutput set but the plot data file beside the project deleted, the
  // result commands are disabled.
  return fWorkspace->ShowOutput && FileExists(PlotDataFileName(fWorkspace->Project().FileName));
}

void TMainForm::StoreGraphSettings() {
  const std::string& fileName = Project().FileName;
  WriteGraphSettings(GraphSettingsFileName(fileName), fWorkspace->Plots, Project().downdrag == 1,
                     fWorkspace->ShowOutput, FileExists(PlotDataFileName(fileName)));
}

// Returns true when the caller may drop the current project. Cancel gives false, No gives true
// without saving, Yes gives true only if SaveProject returns true; an exception, which Guarded
// reports, leaves saved false.
bool TMainForm::QuerySaveChanges() {
  // A failure to keep the plot settings is reported and does not hold up the command.
  ui::Guarded(this, [&] { StoreGraphSettings(); });
  if (!DataChanged()) return true;
  switch (ui::Ui().Question(this, QString::fromUtf8(kSaveQuestion), true)) {
    case ui::TAnswer::Cancel:
      return false;
    case ui::TAnswer::No:
      return true;
    case ui::TAnswer::Yes:
      break;
  }
  // Only a completed save lets the project go.
  bool saved = false;
  ui::Guarded(this, [&] { saved = SaveProject(); });
  return saved;
}

void TMainForm::NewProject() {
  // The save question comes first, so choosing Cancel leaves the windows open; a false from
  // HideAll also stops the command before anything is replaced.
  if (!QuerySaveChanges() || !HideAll()) return;
  ReplaceProject([&] {
    ClearResults();
    fWorkspace->NewProject();
  });
  SetCaption();
}

void TMainForm::OpenProject() {
  if (!QuerySaveChanges()) return;
  // The dialog starts in the folder of the last opened project, or in the current directory before
  // any project has been opened.
  const QString folder = fProjectFolder.isEmpty() ? QDir::currentPath() : fProjectFolder;
  const QString chosen = ui::Ui().OpenFileName(this, QStringLiteral("Open"), folder, QString::fromUtf8(kOpenFilter));
  if (chosen.isEmpty()) return;
  const QString path = Absolute(chosen);
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  // The kind follows the extension; a file of another extension is read as the current
  // generation, the dialog's first filter.
  const int kind = ProjectFileKind(path.toStdString());
  OpenFileName(path, kind != 0 ? kind : kProjectFileCurrent);
}

// Does not ask about unsaved changes: OpenProject, OpenRecentFile and OpenDroppedFiles do that
// before calling here, and OpenByExtension passes straight through.
void TMainForm::OpenFileName(const QString& file, int kind) {
  const QString path = Absolute(file);
  if (!HideAll()) return;
  // Set before reading, so the next Open dialog starts here even if reading the project throws.
  fProjectFolder = QFileInfo(path).absolutePath();
  std::string unread;
  bool titleCut = false;
  ReplaceProject([&] {
    // The previous project's results go before anything is read, so they can never be
    // shown or exported with this project.
    ClearResults();
    unread = fWorkspace->OpenProject(path.toStdString(), kind, &titleCut);
  });
  SetCaption();
  if (titleCut) AddStatusNote(TitleCutMessage());
  // What the reader skipped is reported only after the caption shows the new project.
  if (!unread.empty()) ui::Ui().Information(this, ui::MessageText(unread));

  const std::string& fileName = Project().FileName;
  const bool plotData = FileExists(PlotDataFileName(fileName));
  // Results are loaded only when the plot data file exists, and the same flag goes to
  // ReadGraphSettings.
  if (plotData) fWorkspace->LoadResults(false);
  if (FileExists(GraphSettingsFileName(fileName)))
    ui::Guarded(this, [&] {
      ReadGraphSettings(GraphSettingsFileName(fileName), fWorkspace->Plots, Project().downdrag == 1,
                        fWorkspace->ShowOutput, plotData);
    });
  // Runs after the results are loaded, so ResultsAvailable sees them when it enables the plot
  // commands.
  CheckSpeedButtons();
  // Not reached if replacing the project throws, so a file that fails to open never enters the
  // recent list.
  UpdatePrevFile(path);
}

// For example "pile.vt3d" is of an older kind, so Save goes through Save As; the same happens for
// the placeholder name of a new project.
bool TMainForm::NeedsSaveAs() const {
  const QString fileName = QString::fromStdString(fWorkspace->Project().FileName);
  return fileName == QString::fromUtf8(kNewProjectFileName) ||
         ProjectFileKind(fileName.toStdString()) != kProjectFileCurrent;
}

// An empty accept lets any target through; a rejected target returns false and nothing is written.
// An exception thrown by Save reaches the caller, but a failure to store the graph settings does
// not make the save fail.
bool TMainForm::SaveProject(const TSaveCheck& accept) {
  if (NeedsSaveAs()) return SaveProjectAs(accept);
  if (accept && !accept(QString::fromStdString(Project().FileName))) return false;
  Project().Save();
  ui::Guarded(this, [&] { StoreGraphSettings(); });
  return true;
}

QString TMainForm::ProposedSaveName() const {
  QString name = QString::fromStdString(fWorkspace->Project().FileName);
  if (ProjectFileKind(name.toStdString()) != kProjectFileCurrent) {
    const QFileInfo info(name);
    // "/p/pile.v2.vt3d" keeps its folder and complete base name and becomes "/p/pile.v2.vt4d".
    name = info.dir().filePath(info.completeBaseName() + QStringLiteral(".vt4d"));
  }
  if (QFileInfo(name).isRelative())
    name = QDir(fProjectFolder.isEmpty() ? QDir::currentPath() : fProjectFolder).filePath(name);
  return QDir::cleanPath(name);
}

bool TMainForm::SaveProjectAs(const TSaveCheck& accept) {
  const QString caption =
      QStringLiteral("Save ") + DisplayFileName(QString::fromStdString(Project().FileName)) + QStringLiteral(" As");
  const QString chosen =
      ui::Ui().SaveFileName(this, caption, ProposedSaveName(), QString::fromUtf8(kSaveFilter), QStringLiteral("vt4d"));
  if (chosen.isEmpty()) {
    // Cancelled: nothing is recorded in the recent files.
    CheckSpeedButtons();
    HideAll();
    return false;
  }
  const QString path = Absolute(chosen);
  if (accept && !accept(path)) return false;
  // The project takes the new name only with a deck written under it.
  const std::string previous = Project().FileName;
  // Save writes under FileName, so the new name is set first and put back if writing throws.
  Project().FileName = path.toStdString();
  try {
    Project().Save();
  } catch (...) {
    Project().FileName = previous;
    throw;
  }
  SetCaption();
  UpdatePrevFile(path);
  // Files that now exist under the new name, such as the input deck, enable their commands.
  CheckSpeedButtons();
  HideAll();
  return true;
}

void TMainForm::UpdatePrevFile(const QString& path) { fSettings.UpdatePrevFile(path); }

void TMainForm::OpenByExtension(const QString& path) {
  const int kind = ProjectFileKind(path.toStdString());
  // Kind 0, an unrecognised extension, is ignored here without a message.
  if (kind != 0) OpenFileName(path, kind);
}

void TMainForm::OpenRecentFile(int index) {
  if (index < 0 || index >= TShellSettings::kRecentCount) return;
  const QString path = fSettings.PrevFile[static_cast<std::size_t>(index)];
  if (path.isEmpty()) return;
  // A missing file is reported before any save question, so the current project is not touched.
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  if (QuerySaveChanges()) OpenByExtension(path);
}

void TMainForm::OpenDroppedFiles(const QList<QUrl>& urls) {
  // Only the first URL counts, and only when it names a local file.
  if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return;
  const QString path = Absolute(urls.constFirst().toLocalFile());
  if (ProjectFileKind(path.toStdString()) == 0) return;  // not a project file: ignored
  if (!QFileInfo(path).isFile()) {
    ui::Ui().Information(this, FileNotFoundMessage(path));
    return;
  }
  if (QuerySaveChanges()) OpenByExtension(path);
}

}  // namespace vorten
