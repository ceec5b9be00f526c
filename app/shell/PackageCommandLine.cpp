// VORTEN desktop program: the calculation package from the command line.
#include "app/shell/PackageCommandLine.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/commands/ProjectCommands.h"
#include "app/project/ProjectFile.h"
#include "app/run/ExitCodes.h"
#include "app/shell/CalculationPackage.h"
#include "base/Errors.h"
#include "base/SafeFile.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

namespace vorten {
namespace {

// Prefix of every line this file writes to standard error, so each message shows which program
// wrote it.
constexpr const char* kName = "VORTEN2021: ";

// Lines of a message one below the other, as the console shows them.
std::string ConsoleText(std::string text) {
  // Each carriage return becomes a line feed, so "A\rB" prints as the two console lines "A" and
  // "B"; a "\r\n" pair becomes two line feeds.
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

// The commands' questions and the run's messages on standard error; nothing is asked.
class TConsole final : public IUserQuestions, public IRunReporter {
public:
  explicit TConsole(std::ostream& err) : fErr(err) {}
  // With no user to ask, changes are never saved, so the command line works only on the deck as it
  // is on disk.
  TAnswer AskSaveChanges() override { return TAnswer::No; }
  // An empty name stands for "nothing chosen", so a command that would need a file dialog gets no
  // file.
  std::string ChooseProjectToOpen(const std::string&) override { return {}; }
  std::string ChooseSaveName(const std::string&, const std::string&) override { return {}; }
  // Every message gets the kName prefix and its own line ending; Information goes through here as
  // well.
  void Inform(const std::string& text) override { fErr << kName << ConsoleText(text) << "\n"; }
  void Information(const std::string& text) override { Inform(text); }
  void Waiting(const std::string& lockFile) override {
    fErr << kName << "another analysis is running in this folder (" << lockFile << " is locked); waiting for it\n";
  }

private:
  std::ostream& fErr;
};

// Returns a time only for an existing regular file; a missing path, a directory or a failed query
// gives nullopt. The error_code overloads keep std::filesystem from throwing.
std::optional<fs::file_time_type> ChangeTime(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const fs::file_time_type time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return time;
}

// The deck's results are missing, older than the deck, or those of a run that stopped.
bool NeedsRun(const TRunFiles& files) {
  const auto deck = ChangeTime(files.Deck);
  // Both outputs must be at least as new as the deck: with the deck written at 10:05 and the plot
  // data at 10:00 the deck is run, while equal times count as current. An unreadable deck time
  // also forces a run.
  for (const std::string* output : {&files.PlotData, &files.Report}) {
    const auto time = ChangeTime(*output);
    if (!time || !deck || *time < *deck) return true;
  }
  // Fresh outputs still need a run when ReportWarning finds a warning at the end of the report,
  // which marks a run that stopped.
  return !ReportWarning(files.Report).empty();
}

}  // namespace

int ExportPackageFromCommandLine(const QStringList& arguments, const std::string& libraryPath, std::ostream& out,
                                 std::ostream& err) {
  // Exactly two non-empty arguments are accepted, the deck and the package; anything else prints
  // the usage.
  if (arguments.size() != 2 || arguments[0].isEmpty() || arguments[1].isEmpty()) {
    err << "usage: VORTEN2021 " << kExportPackageOption << " PROJECT.vt4d OUT.pdf\n";
    return kExitUsage;
  }
  const std::string deck = arguments[0].toStdString();
  const std::string package = arguments[1].toStdString();
  TConsole console(err);
  if (const std::string why = RunPathRefusal(deck); !why.empty()) {
    console.Inform(why);
    return kExitUsage;
  }
  const TRunFiles files = TRunFiles::ForDeck(deck);
  std::error_code ec;
  if (!fs::is_regular_file(files.Deck, ec)) {
    err << kName << "the project file " << deck << " does not exist or is not a file\n";
    return kExitNoInput;
  }
  // A kind of 0 passes this check; any other kind that is not kProjectFileCurrent is refused with
  // a hint to convert it.
  if (const int kind = ProjectFileKind(files.Deck); kind != 0 && kind != kProjectFileCurrent) {
    err << kName << deck << " is a project file of an older generation; convert it first (vorten-run --convert " << deck
        << " NEW.vt4d)\n";
    return kExitUsage;
  }
  // The package path is checked before any run, so a refused output path stops the command before
  // the engine is called.
  if (const std::string why = PackagePathRefusal(files.Deck, package); !why.empty()) {
    console.Inform(why);
    return kExitUsage;
  }

  // The deck is run as it stands on disk: the command line never saves it.
  if (NeedsRun(files)) {
    const TRunOutcome outcome = RunEngine(files.Deck, libraryPath, TUserIdentification{}, console);
    // Only a called engine goes on; each stage that stops earlier maps to its own exit code.
    switch (outcome.Stage) {
      case TRunStage::Refused:
        return kExitUsage;
      case TRunStage::RunControlFailed:
        return kExitCannotWrite;
      case TRunStage::LibraryFailed:
        return kExitNoLibrary;
      case TRunStage::Called:
        break;
    }
    out << "Result " << outcome.Result << ": " << runResultText(outcome.Result) << "\n";
    // If the run did not finish, the engine's result code becomes the exit status and no package
    // is written.
    if (outcome.Result != kRunFinished) {
      if (!outcome.Warning.empty()) out << "  " << outcome.Warning << "\n";
      err << kName << "the analysis did not finish; no calculation package was written\n";
      return outcome.Result;
    }
  }

  TNoViews views;
  TProjectCommands commands(console, views);
  const TProjectCommands::TOpened opened = commands.OpenFile(files.Deck, kProjectFileCurrent);
  if (!opened.Unread.empty()) return kExitDataError;  // the reader's message was told
  // Results can fail to load even after a fresh run; the plot data path is named so the user can
  // find the file.
  if (!commands.ResultsAvailable()) {
    err << kName << "the results cannot be loaded: " << kPlotDataErrorMessage << " (" << files.PlotData << ")\n";
    return kExitDataError;
  }
  // Rendering and writing share one handler: any std::exception from either ends with
  // kExitCannotWrite.
  try {
    const TPackageDocument document = RenderCalculationPackage(commands);
    WriteFileReplacing(package, document.Bytes);
    out << "Package:   " << package << " (" << document.Pages << " pages)\n";
  } catch (const std::exception& e) {
    // ConsoleText splits a multi-line exception message into console lines.
    err << kName << "no calculation package: " << ConsoleText(e.what()) << "\n";
    return kExitCannotWrite;
  }
  return 0;
}

}  // namespace vorten
