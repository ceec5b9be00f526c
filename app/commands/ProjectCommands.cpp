// VORTEN project commands: new, open, save, save as, run, the switches and the values of
// the data windows.
#include "app/commands/ProjectCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <utility>

#include "app/commands/ProjectSummary.h"
#include "app/project/ProjectFile.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/SafeFile.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"
#include "plots/GraphSettings.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

namespace vorten {
namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The path made absolute against the current directory, without "." and ".." steps or a
// trailing separator.
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) absolute = path;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The file's time of last change; nothing when it cannot be read.
std::optional<fs::file_time_type> ChangeTime(const std::string& path) {
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return time;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string CurrentFolder() {
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  return ec ? std::string(".") : current.string();
}

}  // namespace

std::string FileNotFoundMessage(const std::string& path) { return "The file " + path + " was not found."; }

std::string PackagePathRefusal(const std::string& deck, const std::string& path) {
  const std::string target = AbsolutePath(path);
  if (ProjectFileKind(target) != 0)
    return "The calculation package cannot be written over a project file (" + target + ").";
  const TRunFiles files = TRunFiles::ForDeck(AbsolutePath(deck));
  const std::string own[] = {files.Report,
                             files.PlotData,
                             files.Notes,
                             files.RunControl,
                             files.Lock,
                             GraphSettingsFileName(files.Deck),
                             TProgramData::CompanionFileName(files.Deck)};
  for (const std::string& file : own)
    if (LowerCase(AbsolutePath(file)) == LowerCase(target))
      return "The calculation package cannot be written over " + target + ", a file of the project's own.";
  return {};
}

std::string PackageWrittenMessage(const std::string& path, int pages) {
  return "The calculation package was written to " + path + " (" + std::to_string(pages) +
         (pages == 1 ? " page)." : " pages).");
}

std::string RunStoppedMessage(const TRunOutcome& outcome) {
  std::string message = "The analysis did not finish (result " + std::to_string(outcome.Result) + ": " +
                        runResultText(outcome.Result) + ").";
  if (!outcome.Warning.empty()) message += "\n\n" + outcome.Warning;
  return message;
}

std::string TitleCutMessage() {
  return "The project title was longer than " + std::to_string(kTitleLength) + " characters; the rest was ignored.";
}

std::string ProjectDisplayName(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.size() - dot == 4) {
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".vt4") name.resize(dot);
  }
  if (name.size() > 1 && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

TProjectCommands::TProjectCommands(IUserQuestions& questions, IProjectViews& views)
    : fQuestions(questions), fViews(views), fReplacing(true), fWorkspace([this] {
        TProgramDataHooks hooks;
        // The unit system changed: open windows show the converted values at once (not
        // while a project is made or read: the windows are closed then).
        hooks.UnitsChanged = [this](int) {
          if (!fReplacing) fViews.ShowProjectAgain();
        };
        hooks.ClearDataChanged = [this] { fChanged = false; };
        return hooks;
      }()) {
  fReplacing = false;
}

bool TProjectCommands::DataChanged() const {
  if (fChanged) return true;
  const auto& tables = fWorkspace.Tables.Tables();
  return std::any_of(tables.begin(), tables.end(), [](const TGridTable* t) { return t->Changed(); });
}

void TProjectCommands::ClearDataChanged() { Project().ClearDataChanged(); }

template <class Work>
bool TProjectCommands::Guarded(Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const std::exception& e) {
    fQuestions.Inform(e.what());
  } catch (...) {
    fQuestions.Inform("An unexpected error occurred.");
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// Results

bool TProjectCommands::ResultsAvailable() const {
  return fWorkspace.ShowOutput && FileExists(PlotDataFileName(Project().FileName));
}

void TProjectCommands::ClearResults() {
  // Called as New or Open replaces the project: the curves go, and with them their names,
  // the capacities marked on them, and the graph titles typed for the last project.
  for (TGraphPlot* plot : fWorkspace.Plots.All()) {
    plot->ResetForProject();
    plot->Capacities = {};
  }
  fWorkspace.Plots.Summary = {};
  fWorkspace.ShowOutput = false;
  fReview = {};
}

bool TProjectCommands::ResultsCurrent() const {
  if (!ResultsAvailable() || DataChanged()) return false;
  const std::string& deck = Project().FileName;
  const auto deckTime = ChangeTime(deck);
  const auto resultsTime = ChangeTime(PlotDataFileName(deck));
  if (!deckTime || !resultsTime || *resultsTime < *deckTime) return false;
  return fWorkspace.Plots.Summary.Units == Project().fUnits;
}

void TProjectCommands::ReviewLoadedResults() {
  fReview = fWorkspace.ShowOutput ? ReviewResults(Project(), PlotDataFileName(Project().FileName)) : TResultReview{};
  MarkCapacities(fWorkspace.Plots.pltAxial, fReview);
}

void TProjectCommands::StoreGraphSettings() {
  const std::string& fileName = Project().FileName;
  WriteGraphSettings(GraphSettingsFileName(fileName), fWorkspace.Plots, Project().downdrag == 1, fWorkspace.ShowOutput,
                     FileExists(PlotDataFileName(fileName)));
}

// ---------------------------------------------------------------------------------------
// Project files

template <class F>
void TProjectCommands::ReplaceProject(F&& replace) {
  fReplacing = true;
  try {
    replace();
  } catch (...) {
    fReplacing = false;
    throw;
  }
  fReplacing = false;
  fViews.ProjectReplaced();
}

bool TProjectCommands::QuerySaveChanges() {
  // A failure to keep the plot settings is reported and does not hold up the command.
  Guarded([&] { StoreGraphSettings(); });
  if (!DataChanged()) return true;
  switch (fQuestions.AskSaveChanges()) {
    case IUserQuestions::TAnswer::Cancel:
      return false;
    case IUserQuestions::TAnswer::No:
      return true;
    case IUserQuestions::TAnswer::Yes:
      break;
  }
  // Only a completed save lets the project go.
  bool saved = false;
  Guarded([&] { saved = SaveProject({}); });
  return saved;
}

void TProjectCommands::New() {
  Commit();
  if (!QuerySaveChanges() || !fViews.CloseAllWindows()) return;
  ReplaceProject([&] {
    ClearResults();
    fWorkspace.NewProject();
  });
}

void TProjectCommands::Open() {
  Commit();
  if (!QuerySaveChanges()) return;
  const std::string chosen = fQuestions.ChooseProjectToOpen(fProjectFolder.empty() ? CurrentFolder() : fProjectFolder);
  if (chosen.empty()) return;
  const std::string path = AbsolutePath(chosen);
  if (!FileExists(path)) {
    fQuestions.Inform(FileNotFoundMessage(path));
    return;
  }
  // The kind follows the extension; a file of another extension is read as the current
  // generation, the dialog's first filter.
  const int kind = ProjectFileKind(path);
  OpenFile(path, kind != 0 ? kind : kProjectFileCurrent);
}

TProjectCommands::TOpened TProjectCommands::OpenFile(const std::string& file, int kind) {
  TOpened opened;
  const std::string path = AbsolutePath(file);
  if (!fViews.CloseAllWindows()) return opened;
  opened.Replaced = true;
  fProjectFolder = fs::path(path).parent_path().string();
  bool titleCut = false;
  ReplaceProject([&] {
    // The previous project's results go before anything is read, so they can never be
    // shown or exported with this project.
    ClearResults();
    opened.Unread = fWorkspace.OpenProject(path, kind, &titleCut);
  });
  if (!opened.Unread.empty()) fQuestions.Inform(opened.Unread);

  const std::string& fileName = Project().FileName;
  const bool plotData = FileExists(PlotDataFileName(fileName));
  if (plotData) fWorkspace.LoadResults(false);
  ReviewLoadedResults();
  if (FileExists(GraphSettingsFileName(fileName)))
    Guarded([&] {
      ReadGraphSettings(GraphSettingsFileName(fileName), fWorkspace.Plots, Project().downdrag == 1,
                        fWorkspace.ShowOutput, plotData);
    });
  fViews.FileUsed(path);
  if (titleCut) fViews.Note(TitleCutMessage());
  return opened;
}

void TProjectCommands::OpenExisting(const std::string& file) {
  const std::string path = AbsolutePath(file);
  const int kind = ProjectFileKind(path);
  if (kind == 0) return;  // not a project file: ignored
  if (!FileExists(path)) {
    fQuestions.Inform(FileNotFoundMessage(path));
    return;
  }
  if (QuerySaveChanges()) OpenFile(path, kind);
}

bool TProjectCommands::NeedsSaveAs() const {
  const std::string& fileName = Project().FileName;
  return fileName == kNewProjectFileName || ProjectFileKind(fileName) != kProjectFileCurrent;
}

bool TProjectCommands::Save(const TSaveCheck& accept) { return Commit() && SaveProject(accept); }

bool TProjectCommands::SaveAs(const TSaveCheck& accept) { return Commit() && SaveProjectAs(accept); }

bool TProjectCommands::SaveProject(const TSaveCheck& accept) {
  if (NeedsSaveAs()) return SaveProjectAs(accept);
  if (accept && !accept(Project().FileName)) return false;
  Project().Save();
  Guarded([&] { StoreGraphSettings(); });
  return true;
}

std::string TProjectCommands::ProposedSaveName() const {
  fs::path name = Project().FileName;
  if (ProjectFileKind(name.string()) != kProjectFileCurrent) name.replace_extension(".vt4d");
  if (name.is_relative()) name = fs::path(fProjectFolder.empty() ? CurrentFolder() : fProjectFolder) / name;
  return AbsolutePath(name.string());
}

bool TProjectCommands::SaveProjectAs(const TSaveCheck& accept) {
  const std::string caption = "Save " + ProjectDisplayName(Project().FileName) + " As";
  const std::string chosen = fQuestions.ChooseSaveName(caption, ProposedSaveName());
  // Cancelled: nothing is recorded in the recent files, and the windows stay.
  if (chosen.empty()) return false;
  const std::string path = AbsolutePath(chosen);
  if (accept && !accept(path)) return false;
  // The project takes the new name only with a deck written under it.
  const std::string previous = Project().FileName;
  Project().FileName = path;
  try {
    Project().Save();
  } catch (...) {
    Project().FileName = previous;
    throw;
  }
  fViews.ProjectRenamed();
  fViews.FileUsed(path);
  fViews.ReopenAllWindows();
  return true;
}

// ---------------------------------------------------------------------------------------
// The analysis

std::optional<TRunOutcome> TProjectCommands::Run(const std::string& libraryPath, IRunReporter& reporter) {
  if (fRunning) {
    fQuestions.Inform(kReinitialiseMessage);
    return std::nullopt;
  }
  if (!Commit()) return std::nullopt;

  // 1. The deck on disk must be the project as it stands: a failed or cancelled save ends
  //    the run, and a path the engine cannot take is refused before anything is written.
  const TSaveCheck runnable = [this](const std::string& path) {
    const std::string why = RunPathRefusal(path);
    if (why.empty()) return true;
    fQuestions.Inform(why);
    return false;
  };
  bool saved = false;
  try {
    saved = SaveProject(runnable);
  } catch (...) {
    fQuestions.Inform(kSaveFailedMessage);
    return std::nullopt;
  }
  if (!saved || Project().FileName == kNewProjectFileName) return std::nullopt;

  // 2. The engine's run.
  TRunOutcome outcome;
  {
    fRunning = true;
    struct TDone {
      bool& running;
      IRunReporter& reporter;
      ~TDone() {
        reporter.Running(false);
        running = false;
      }
    } done{fRunning, reporter};
    reporter.Running(true);
    outcome = RunEngine(Project().FileName, libraryPath, TUserIdentification{}, reporter);
  }
  if (!outcome.Called()) return std::nullopt;

  // 3. The results, read while the folder's run lock is still held: reviewed first, so
  //    the completion message can say how many checks were raised. The plot data of a
  //    run that stopped ends early: it is read without a word, the question says why.
  const bool finished = outcome.Result == kRunFinished;
  fReview = ReviewResults(Project(), outcome.Files.PlotData);
  if (finished) fQuestions.Inform(RunCompletedMessage(fReview));
  fViews.RunFinished(outcome);
  if (finished)
    LoadRunResults(fWorkspace, reporter);
  else if (FileExists(outcome.Files.PlotData))
    fWorkspace.LoadResults(false);
  if (!fWorkspace.ShowOutput) fReview = {};
  MarkCapacities(fWorkspace.Plots.pltAxial, fReview);
  fViews.ReopenAllWindows();
  if (!finished) {
    // One message with the whole warning; the report, where it says more, on request.
    const std::string message = RunStoppedMessage(outcome);
    if (!FileExists(outcome.Files.Report))
      fQuestions.Inform(message);
    else if (fQuestions.AskYesNo(message + "\n\n" + kOpenReportQuestion))
      fViews.ShowTextFile(outcome.Files.Report);
  }
  return outcome;
}

bool TProjectCommands::ExportPackage(const std::string& libraryPath, IRunReporter& reporter,
                                     const TPackageRenderer& render) {
  if (!Commit()) return false;
  if (!ResultsCurrent()) {
    // The package documents the project as it stands: its results are brought up to date.
    const std::optional<TRunOutcome> outcome = Run(libraryPath, reporter);
    if (!outcome) return false;
    if (outcome->Result != kRunFinished || !ResultsAvailable()) {
      fQuestions.Inform(kPackageNoResultsMessage);
      return false;
    }
  }
  const std::string deck = Project().FileName;
  const std::string chosen = fQuestions.ChoosePackageName(ChangeFileExt(deck, ".pdf"));
  if (chosen.empty()) return false;
  const std::string path = AbsolutePath(chosen);
  if (const std::string why = PackagePathRefusal(deck, path); !why.empty()) {
    fQuestions.Inform(why);
    return false;
  }
  return Guarded([&] {
    const TPackageDocument document = render(*this);
    WriteFileReplacing(path, document.Bytes);
    fQuestions.Inform(PackageWrittenMessage(path, document.Pages));
  });
}

// ---------------------------------------------------------------------------------------
// Switches and values

template <class T>
void TProjectCommands::SetSwitch(T& field, T value) {
  if (field == value) return;
  field = value;
  Project().UpdateMethodCodes();
  Project().UpdateLoadSwitches();
  SetDataChanged();
}

void TProjectCommands::SetUserTz(bool user) { SetSwitch(Project().UserTz, user); }
void TProjectCommands::SetUserQw(bool user) { SetSwitch(Project().UserQw, user); }
void TProjectCommands::SetLoadMethod(int method) { SetSwitch(Project().Nloadmethod, method); }
void TProjectCommands::ToggleDowndrag() { SetSwitch(Project().downdrag, Project().downdrag == 1 ? 0 : 1); }
void TProjectCommands::ToggleModTZ() { SetSwitch(Project().ModTZ, Project().ModTZ == 1 ? 0 : 1); }
void TProjectCommands::ToggleModQw() { SetSwitch(Project().ModQw, Project().ModQw == 1 ? 0 : 1); }

void TProjectCommands::SetUnits(int units) {
  if (Project().fUnits == units) return;
  Project().SetUnits(units);
  SetDataChanged();
}

TProjectTitle TProjectCommands::Title() const {
  const TProgramData& p = Project();
  return {p.Title, p.Name1, p.Date1};
}

bool TProjectCommands::StoreTitle(const TProjectTitle& title) {
  TProgramData& p = Project();
  const bool changed = title.Title != p.Title;
  p.Title = title.Title;
  // Designer and date are not saved with the project: they do not count as a change.
  p.Name1 = title.Designer;
  p.Date1 = title.Date;
  if (changed) SetDataChanged();
  return changed;
}

TPileProperties TProjectCommands::PileProperties() const {
  const TProgramData& p = Project();
  return {p.PLength, p.HeadCoord, p.OD, p.Tiparea, p.Tolerance, p.NINC};
}

bool TProjectCommands::StorePileProperties(const TPileProperties& pile) {
  if (pile == PileProperties()) return false;
  TProgramData& p = Project();
  p.PLength = pile.Length;
  p.HeadCoord = pile.HeadCoord;
  p.OD = pile.Diameter;
  p.Tiparea = pile.TipArea;
  p.Tolerance = pile.Tolerance;
  p.NINC = pile.Increments;
  SetDataChanged();
  return true;
}

TQwFactors TProjectCommands::QwFactors() const { return {Project().QFactor, Project().wFactor}; }

bool TProjectCommands::StoreQwFactors(const TQwFactors& factors) {
  if (factors == QwFactors()) return false;
  Project().QFactor = factors.Q;
  Project().wFactor = factors.W;
  SetDataChanged();
  return true;
}

}  // namespace vorten
