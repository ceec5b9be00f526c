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

  TLoadSettlementSummary summary;
  const TPlotDataResult loaded = ReadLoadSettlementSummary(files.PlotData, summary);
  if (!loaded.Ok) return Failed(deck, kExitDataError, "the plot data cannot be read: " + loaded.Error);
  TDeckOutcome outcome;
  const std::string units = summary.Units == kUnitsEnglish ? "English" : "S.I.";
  AddRows(outcome, deck, units, "tip movement", summary.TipMovements);
  AddRows(outcome, deck, units, "head load", summary.HeadLoads);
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
      "head movement (English: in; S.I.: m),tip movement (English: in; S.I.: m),tip load (English: lb; S.I.: kN)";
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
  // With the summary on standard output, the lines for people go to standard error.
  const bool summaryOut = !options.SummaryFile.empty() && IsStandardOutput(options.SummaryFile);
  std::FILE* info = summaryOut ? stderr : stdout;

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
  for (std::size_t i = 0; i < count; ++i) {
    if (!ran[i]) continue;
    status = std::max(status, outcomes[i].Result);
    rows.insert(rows.end(), outcomes[i].Rows.begin(), outcomes[i].Rows.end());
  }
  const std::size_t finished = done.load();
  if (const int signal = gStopSignal.load(); signal != 0) {
    std::fprintf(stderr,
                 "vorten-run: stopped by %s: the decks under way were finished, %zu of %zu decks were not run\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM", count - finished, count);
    status = 128 + signal;
  }
  std::fprintf(info, "%zu decks: %zu finished, %zu failed\n", count, finished - failed.load(), failed.load());
  if (!options.SummaryFile.empty()) {
    try {
      if (options.SummaryFile == "-") {
        std::fflush(stdout);
        WriteToDescriptor(STDOUT_FILENO, SummaryCsv(rows), "standard output");
      } else {
        WriteFileReplacing(options.SummaryFile, SummaryCsv(rows));
        std::fprintf(info, "Summary:   %s\n", options.SummaryFile.c_str());
      }
    } catch (const EVortenError& e) {
      std::fprintf(stderr, "vorten-run: %s\n", e.what());
      if (status < 128) status = std::max(status, kExitCannotWrite);
    }
  }
  return status;
}

}  // namespace vorten::study
