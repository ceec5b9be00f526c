// vorten-run: a parameter study, many decks in one process.
#include "app/runner/Study.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "app/run/AnalysisRun.h"
#include "app/run/ExitCodes.h"
#include "app/runner/Processors.h"
#include "app/runner/ResultCsv.h"
#include "app/runner/StudyFiles.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/NumberFormat.h"
#include "base/SafeFile.h"
#include "base/Units.h"
#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/run_control.h"
#include "engine/include/vorten/run_result.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

namespace vorten::study {
namespace {

using namespace runner;  // the exit codes

// Every digit of a single-precision value.
constexpr int kCsvDigits = 9;

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void AddRows(TDeckOutcome& outcome, const std::string& deck, const std::string& units, const char* loading,
             const std::vector<TLoadSettlementRecord>& records) {
  int index = 0;
  for (const TLoadSettlementRecord& r : records) {
    TStudyRow row;
    row.Deck = deck;
    row.Units = units;
    row.Loading = loading;
    row.Index = ++index;
    row.HeadLoad = r.HeadLoad;
    row.HeadMovement = r.HeadMovement;
    row.TipMovement = r.TipMovement;
    row.TipLoad = r.TipLoad;
    outcome.Rows.push_back(row);
  }
}

// The signal that asked the study to stop (SIGINT, SIGTERM), or 0.
std::atomic<int> gStopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { gStopSignal.store(signal); }

// While it lives, SIGINT and SIGTERM ask the study to stop after the decks in flight;
// a second one ends the program at once, as usual.
class TStopSignals {
public:
  TStopSignals() {
    gStopSignal = 0;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &stop, &fInterrupt);
    sigaction(SIGTERM, &stop, &fTerminate);
  }
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;
  ~TStopSignals() {
    sigaction(SIGINT, &fInterrupt, nullptr);
    sigaction(SIGTERM, &fTerminate, nullptr);
  }

private:
  struct sigaction fInterrupt {};
  struct sigaction fTerminate {};
};

TDeckOutcome Failed(const std::string& deck, int result, std::string message) {
  TDeckOutcome outcome;
  outcome.Result = result;
  outcome.Message = std::move(message);
  TStudyRow row;
  row.Deck = deck;
  row.Result = result;
  row.Message = outcome.Message;
  outcome.Rows.push_back(row);
  return outcome;
}

// A table of the study written as its rows come: into a scratch file beside the target,
// put in place by Finish (the safe-file writer's rules: a link is followed, a pipe or
// device gets the whole table at the end), or straight to standard output ("-"). A write
// that fails is remembered and ends the table's writing; the study goes on.
class TTableOut {
public:
  explicit TTableOut(std::string file) : fFile(std::move(file)) {}
  TTableOut(const TTableOut&) = delete;
  TTableOut& operator=(const TTableOut&) = delete;
  ~TTableOut() {
    if (fFd >= 0 && fFd != STDOUT_FILENO) ::close(fFd);
  }

  bool Active() const { return !fFile.empty(); }
  const std::string& File() const { return fFile; }
  const std::string& Error() const { return fError; }

  // Makes the scratch file (or takes standard output); false with Error when it cannot.
  bool Open() {
    if (!Active()) return true;
    if (fFile == "-") {
      std::fflush(stdout);
      fFd = STDOUT_FILENO;
      fName = "standard output";
      return true;
    }
    try {
      fScratch = std::make_unique<TTempFileBeside>(fFile);
      fFd = ::open(fScratch->Path().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (fFd < 0) throw EInOutError("Cannot write file \"" + fFile + "\": the scratch file cannot be opened");
      fName = fScratch->Path();
    } catch (const EVortenError& e) {
      fError = e.what();
      fScratch.reset();
      return false;
    }
    return true;
  }

  // Writes text out at once (a deck's rows: one write a deck).
  void Append(const std::string& text) {
    if (fFd < 0 || !fError.empty() || text.empty()) return;
    try {
      WriteToDescriptor(fFd, text, fName);
    } catch (const EVortenError& e) {
      fError = e.what();
    }
  }

  // Writes what is left and puts the table in place; false with Error when it cannot.
  bool Finish() {
    if (!Active() || fFd < 0) return fError.empty();
    if (fFd != STDOUT_FILENO) {
      if (::close(fFd) != 0 && fError.empty()) fError = "Cannot write file \"" + fFile + "\": it cannot be closed";
      fFd = -1;
      try {
        if (fError.empty()) fScratch->Commit();
      } catch (const EVortenError& e) {
        fError = e.what();
      }
      fScratch.reset();  // removes a scratch file that was not put in place
    }
    return fError.empty();
  }

private:
  std::string fFile;
  std::string fName;  // what a failed write names
  std::unique_ptr<TTempFileBeside> fScratch;
  int fFd = -1;
  std::string fError;
};

}  // namespace

runner::TWorkbookEntry LoadWorkbookModule(TDynamicLibrary& library) {
  try {
    library.OpenFile(ProgramFolderFile(runner::kWorkbookModuleName));
    if (!library.IsOpen()) return nullptr;
    return reinterpret_cast<runner::TWorkbookEntry>(library.FindProcedure(runner::kWorkbookEntryName));
  } catch (const EVortenError& e) {
    std::fprintf(stderr, "vorten-run: %s: %s\n", library.FileName().c_str(), e.what());
    return nullptr;
  }
}

bool ReviewProjectOfDeck(const std::string& deck, TReviewProject& project, std::string& why) {
  if (ReadReviewProject(deck, project, why)) return true;
  why = "the deck cannot be read as a project: " + why;
  return false;
}

std::string CsvPrefixOfDeck(const std::string& deck) { return ChangeFileExt(deck, "."); }

TDeckOutcome RunStudyDeck(const std::string& deck, runner::TWorkbookEntry workbook, bool csvEach) {
  const TRunFiles files = TRunFiles::ForDeck(deck);
  if (const std::string why = RunPathRefusal(deck); !why.empty()) return Failed(deck, kExitUsage, why);
  std::error_code ec;
  if (!fs::is_regular_file(files.Deck, ec))
    return Failed(deck, kExitNoInput, "the deck does not exist or is not a file");

  // The engine hands its results over as it writes them to the plot data, so the summary
  // and the review take them from memory, each value as the file holds it; results the
  // file could not give back (a value that is not a number) are read from the file, which
  // then says what is wrong.
  engine::RunResults results;
  engine::RunOptions runOptions;
  runOptions.results = &results;
  const int result = engine::runAnalysis(RunControlFor(files, TUserIdentification{}), runOptions);
  if (result != kRunFinished) {
    std::string warning = RunWarning(files, result);
    if (warning.empty()) warning = runResultText(result);
    return Failed(deck, result, warning);
  }
  const bool inMemory = ReadableAsWritten(results);

  // The results are taken once, for the summary and the review together; without the
  // deck's project values only the summary is taken.
  TLoadSettlementSummary summary;
  TDeckOutcome outcome;
  TReviewProject project;
  if (ReviewProjectOfDeck(files.Deck, project, outcome.ReviewError)) {
    const TResultReview review =
        inMemory ? ReviewResults(project, results, &summary) : ReviewResults(project, files.PlotData, &summary);
    if (!review.Read) return Failed(deck, kExitDataError, "the plot data cannot be read: " + review.Error);
    outcome.Reviewed = true;
    outcome.Checks = static_cast<int>(review.Checks.size());
    outcome.Capacities = review.Capacities;
  } else if (inMemory) {
    LoadSettlementSummaryOf(results, summary);
  } else {
    const TPlotDataResult loaded = ReadLoadSettlementSummary(files.PlotData, summary);
    if (!loaded.Ok) return Failed(deck, kExitDataError, "the plot data cannot be read: " + loaded.Error);
  }
  results = {};  // the workbook and the CSV files read their own
  outcome.Units = summary.Units == kUnitsEnglish ? "English" : "S.I.";
  AddRows(outcome, deck, outcome.Units, "tip movement", summary.TipMovements);
  AddRows(outcome, deck, outcome.Units, "head load", summary.HeadLoads);
  if (outcome.Reviewed)
    for (TStudyRow& row : outcome.Rows) row.Checks = outcome.Checks;
  if (workbook != nullptr) {
    char why[1024] = "";
    if (const int code = workbook(files.Deck.c_str(), ChangeFileExt(files.Deck, ".xlsx").c_str(), why, sizeof why);
        code != 0)
      return Failed(deck, code, std::string("no workbook: ") + why);
  }
  if (csvEach) {
    std::string why;
    if (const int code = runner::WriteResultCsv(files.Deck, CsvPrefixOfDeck(files.Deck), why); code != 0)
      return Failed(deck, code, "no CSV files: " + why);
  }
  return outcome;
}

std::string SummaryHeader() {
  std::string csv =
      "deck,result,message,units,loading,index,head load (English: lb; S.I.: kN),"
      "head movement (English: in; S.I.: m),tip movement (English: in; S.I.: m),tip load (English: lb; S.I.: kN),"
      "checks";
  return csv + kLineEnd;
}

std::string SummaryRows(const std::vector<TStudyRow>& rows) {
  std::string csv;
  for (const TStudyRow& r : rows) {
    csv += CsvField(r.Deck) + "," + std::to_string(r.Result) + "," + CsvField(r.Message) + "," + r.Units + ",";
    if (!r.Loading.empty()) {
      csv += r.Loading + "," + std::to_string(r.Index);
      for (long double v : {r.HeadLoad, r.HeadMovement, r.TipMovement, r.TipLoad})
        csv += "," + FormatGeneral(v, kCsvDigits);
    } else {
      csv += ",,,,,";
    }
    csv += ",";
    if (r.Checks >= 0) csv += std::to_string(r.Checks);
    csv += kLineEnd;
  }
  return csv;
}

std::string CapacityHeader() {
  return std::string(
             "deck,units,Davisson load (English: lb; S.I.: kN),load at 10% of the diameter (English: lb; S.I.: kN)") +
         kLineEnd;
}

std::string CapacityRow(const std::string& deck, const TDeckOutcome& o) {
  auto load = [](const TCapacityLoad& c) { return c.Reached ? FormatGeneral(c.Load, kCsvDigits) : std::string(); };
  std::string csv = CsvField(deck) + "," + o.Units + ",";
  if (o.Reviewed)
    csv += load(o.Capacities.Davisson) + "," + load(o.Capacities.TenPercentDiameter);
  else
    csv += ",";
  return csv + kLineEnd;
}

int RunStudy(const TStudyOptions& options) {
  TDynamicLibrary module([](const std::string& text) { std::fprintf(stderr, "vorten-run: %s\n", text.c_str()); });
  runner::TWorkbookEntry workbook = nullptr;
  if (options.WorkbookEach && (workbook = LoadWorkbookModule(module)) == nullptr) {
    std::fprintf(stderr, "vorten-run: no workbooks; no deck was run\n");
    return kExitNoLibrary;
  }
  const std::size_t count = options.Decks.size();
  unsigned jobs = options.Jobs != 0 ? options.Jobs : runner::UsableProcessors();
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(count, 1)));
  // With the summary or the capacity table on standard output, the lines for people go to
  // standard error.
  const bool tableOut = (!options.SummaryFile.empty() && IsStandardOutput(options.SummaryFile)) ||
                        (!options.CapacityFile.empty() && IsStandardOutput(options.CapacityFile));
  std::FILE* info = tableOut ? stderr : stdout;

  // The tables are started before any deck runs: one that cannot be written stops the
  // study while nothing has been spent on it.
  TTableOut summary(options.SummaryFile), capacity(options.CapacityFile);
  for (TTableOut* table : {&summary, &capacity})
    if (!table->Open()) {
      std::fprintf(stderr, "vorten-run: %s; no deck was run\n", table->Error().c_str());
      return kExitCannotWrite;
    }
  if (summary.Active()) summary.Append(SummaryHeader());
  if (capacity.Active()) capacity.Append(CapacityHeader());

  std::atomic<std::size_t> next{0}, done{0}, failed{0};
  std::mutex print;  // the lines on the console and the tables
  int status = 0;
  // The rows of decks that finished ahead of an earlier deck, until it is their turn.
  struct TFinishedRows {
    std::string Summary, Capacity;
  };
  std::map<std::size_t, TFinishedRows> waiting;
  std::size_t written = 0;  // the decks whose rows are in the tables
  const auto start = std::chrono::steady_clock::now();

  auto showProgress = [&](bool last) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t finished = done.load();
    const double rate = seconds > 0 ? static_cast<double>(finished) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(count - finished) / rate : 0;
    std::fprintf(stderr, "\r%zu of %zu decks done, %zu failed, %.0f decks/s, %.0f s left   %s", finished, count,
                 failed.load(), rate, left, last ? "\n" : "");
    std::fflush(stderr);
  };

  TStopSignals signals;
  auto worker = [&] {
    for (std::size_t i; gStopSignal == 0 && (i = next++) < count;) {
      const std::string& deck = options.Decks[i];
      const TDeckOutcome outcome = RunStudyDeck(deck, workbook, options.CsvEach);
      TFinishedRows rows;
      if (summary.Active()) rows.Summary = SummaryRows(outcome.Rows);
      if (capacity.Active()) rows.Capacity = CapacityRow(deck, outcome);
      if (outcome.Result != 0) ++failed;
      ++done;
      std::lock_guard<std::mutex> lock(print);
      status = std::max(status, outcome.Result);
      waiting.emplace(i, std::move(rows));
      for (auto at = waiting.begin(); at != waiting.end() && at->first == written; at = waiting.erase(at), ++written) {
        summary.Append(at->second.Summary);
        capacity.Append(at->second.Capacity);
      }
      if (outcome.Result != 0) {
        if (options.Progress) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "vorten-run: %s: result %d: %s\n", deck.c_str(), outcome.Result, outcome.Message.c_str());
      } else if (!outcome.ReviewError.empty()) {
        if (options.Progress) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "vorten-run: %s: the results cannot be checked: %s\n", deck.c_str(),
                     outcome.ReviewError.c_str());
      }
      if (options.Progress) showProgress(false);
    }
  };
  {
    std::vector<std::jthread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  }
  if (options.Progress) showProgress(true);
  // Every deck that started has finished, and the decks are handed out in order: the
  // decks that ran are a leading part of the list and their rows are all written.
  for (auto& [index, rows] : waiting) {
    summary.Append(rows.Summary);
    capacity.Append(rows.Capacity);
  }

  const std::size_t finished = done.load();
  if (const int signal = gStopSignal.load(); signal != 0) {
    std::fprintf(stderr,
                 "vorten-run: stopped by %s: the decks under way were finished, %zu of %zu decks were not run\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM", count - finished, count);
    status = 128 + signal;
  }
  std::fprintf(info, "%zu decks: %zu finished, %zu failed; %u %s at a time\n", count, finished - failed.load(),
               failed.load(), jobs, jobs == 1 ? "deck" : "decks");
  auto finish = [&](TTableOut& table, const char* label) {
    if (!table.Active()) return;
    if (table.Finish()) {
      if (table.File() != "-") std::fprintf(info, "%s%s\n", label, table.File().c_str());
      return;
    }
    std::fprintf(stderr, "vorten-run: %s\n", table.Error().c_str());
    if (status < 128) status = std::max(status, kExitCannotWrite);
  };
  finish(summary, "Summary:   ");
  finish(capacity, "Capacity:  ");
  return status;
}

}  // namespace vorten::study
