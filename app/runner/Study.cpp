// vorten-run: a parameter study, many decks in one process.
#include "app/runner/Study.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "app/run/AnalysisRun.h"
#include "app/runner/ExitCodes.h"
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

TDeckOutcome RunStudyDeck(const std::string& deck, runner::TWorkbookEntry workbook) {
  const TRunFiles files = TRunFiles::ForDeck(deck);
  if (const std::string why = RunPathRefusal(deck); !why.empty()) return Failed(deck, kExitUsage, why);
  std::error_code ec;
  if (!fs::is_regular_file(files.Deck, ec))
    return Failed(deck, kExitNoInput, "the deck does not exist or is not a file");

  const int result = engine::runAnalysis(RunControlFor(files, TUserIdentification{}));
  if (result != kRunFinished) {
    std::string warning = RunWarning(files, result);
    if (warning.empty()) warning = runResultText(result);
    return Failed(deck, result, warning);
  }

  // The results are read once, for the summary and the review together; without the
  // deck's project values only the summary is read.
  TLoadSettlementSummary summary;
  TDeckOutcome outcome;
  TReviewProject project;
  if (ReviewProjectOfDeck(files.Deck, project, outcome.ReviewError)) {
    const TResultReview review = ReviewResults(project, files.PlotData, &summary);
    if (!review.Read) return Failed(deck, kExitDataError, "the plot data cannot be read: " + review.Error);
    outcome.Reviewed = true;
    outcome.Checks = static_cast<int>(review.Checks.size());
    outcome.Capacities = review.Capacities;
  } else {
    const TPlotDataResult loaded = ReadLoadSettlementSummary(files.PlotData, summary);
    if (!loaded.Ok) return Failed(deck, kExitDataError, "the plot data cannot be read: " + loaded.Error);
  }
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
  return outcome;
}

std::string SummaryCsv(const std::vector<TStudyRow>& rows) {
  std::string csv =
      "deck,result,message,units,loading,index,head load (English: lb; S.I.: kN),"
      "head movement (English: in; S.I.: m),tip movement (English: in; S.I.: m),tip load (English: lb; S.I.: kN),"
      "checks";
  csv += kLineEnd;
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

std::string CapacityCsv(const std::vector<std::string>& decks, const std::vector<TDeckOutcome>& outcomes) {
  std::string csv =
      "deck,units,Davisson load (English: lb; S.I.: kN),load at 10% of the diameter (English: lb; S.I.: kN)";
  csv += kLineEnd;
  auto load = [](const TCapacityLoad& c) { return c.Reached ? FormatGeneral(c.Load, kCsvDigits) : std::string(); };
  for (std::size_t i = 0; i < decks.size() && i < outcomes.size(); ++i) {
    const TDeckOutcome& o = outcomes[i];
    csv += CsvField(decks[i]) + "," + o.Units + ",";
    if (o.Reviewed)
      csv += load(o.Capacities.Davisson) + "," + load(o.Capacities.TenPercentDiameter);
    else
      csv += ",";
    csv += kLineEnd;
  }
  return csv;
}

int RunStudy(const TStudyOptions& options) {
  TDynamicLibrary module([](const std::string& text) { std::fprintf(stderr, "vorten-run: %s\n", text.c_str()); });
  runner::TWorkbookEntry workbook = nullptr;
  if (options.WorkbookEach && (workbook = LoadWorkbookModule(module)) == nullptr) {
    std::fprintf(stderr, "vorten-run: no workbooks; no deck was run\n");
    return kExitNoLibrary;
  }
  const std::size_t count = options.Decks.size();
  std::vector<TDeckOutcome> outcomes(count);
  std::vector<char> ran(count, 0);
  std::atomic<std::size_t> next{0}, done{0}, failed{0};
  unsigned jobs = options.Jobs != 0 ? options.Jobs : std::max(1u, std::thread::hardware_concurrency());
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(count, 1)));
  std::mutex print;
  const auto start = std::chrono::steady_clock::now();
  // With the summary or the capacity table on standard output, the lines for people go to
  // standard error.
  const bool tableOut = (!options.SummaryFile.empty() && IsStandardOutput(options.SummaryFile)) ||
                        (!options.CapacityFile.empty() && IsStandardOutput(options.CapacityFile));
  std::FILE* info = tableOut ? stderr : stdout;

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
      outcomes[i] = RunStudyDeck(options.Decks[i], workbook);
      ran[i] = 1;
      if (outcomes[i].Result != 0) ++failed;
      ++done;
      std::lock_guard<std::mutex> lock(print);
      if (outcomes[i].Result != 0) {
        if (options.Progress) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "vorten-run: %s: result %d: %s\n", options.Decks[i].c_str(), outcomes[i].Result,
                     outcomes[i].Message.c_str());
      } else if (!outcomes[i].ReviewError.empty()) {
        if (options.Progress) std::fputs("\r\033[K", stderr);
        std::fprintf(stderr, "vorten-run: %s: the results cannot be checked: %s\n", options.Decks[i].c_str(),
                     outcomes[i].ReviewError.c_str());
      }
      if (options.Progress) showProgress(false);
    }
  };
  {
    std::vector<std::jthread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  }
  if (options.Progress) showProgress(true);

  int status = 0;
  std::vector<TStudyRow> rows;
  std::vector<std::string> ranDecks;
  std::vector<TDeckOutcome> ranOutcomes;
  for (std::size_t i = 0; i < count; ++i) {
    if (!ran[i]) continue;
    status = std::max(status, outcomes[i].Result);
    rows.insert(rows.end(), outcomes[i].Rows.begin(), outcomes[i].Rows.end());
    ranDecks.push_back(options.Decks[i]);
    ranOutcomes.push_back(std::move(outcomes[i]));
  }
  const std::size_t finished = done.load();
  if (const int signal = gStopSignal.load(); signal != 0) {
    std::fprintf(stderr,
                 "vorten-run: stopped by %s: the decks under way were finished, %zu of %zu decks were not run\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM", count - finished, count);
    status = 128 + signal;
  }
  std::fprintf(info, "%zu decks: %zu finished, %zu failed\n", count, finished - failed.load(), failed.load());
  auto write = [&](const std::string& file, const char* label, const std::string& text) {
    if (file.empty()) return;
    try {
      if (file == "-") {
        std::fflush(stdout);
        WriteToDescriptor(STDOUT_FILENO, text, "standard output");
      } else {
        WriteFileReplacing(file, text);
        std::fprintf(info, "%s%s\n", label, file.c_str());
      }
    } catch (const EVortenError& e) {
      std::fprintf(stderr, "vorten-run: %s\n", e.what());
      if (status < 128) status = std::max(status, kExitCannotWrite);
    }
  };
  write(options.SummaryFile, "Summary:   ", SummaryCsv(rows));
  write(options.CapacityFile, "Capacity:  ", CapacityCsv(ranDecks, ranOutcomes));
  return status;
}

}  // namespace vorten::study
