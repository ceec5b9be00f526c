// vorten-run: runs one analysis from the command line, as the desktop program's run
// command does, and prints the load-settlement summary, the checks of its results and the
// capacities read from its load-settlement curve.
//
//   vorten-run [--xlsx BOOK.xlsx] [--csv DIR] DECK.vt4d
//   vorten-run [-j N] [--list FILE] [--summary FILE.csv] [--capacity FILE.csv] [--xlsx-each] [--csv-each] DECK...
//   vorten-run --convert IN OUT.vt4d
//   vorten-run --help | --version
//
// Options are read with getopt_long: "--jobs N", "--jobs=N" and "-j N" alike, options and
// decks in any order, "--" ends the options. --help goes to standard output with status 0;
// a wrong argument is one line on standard error, a hint to --help, and status 64.
//
// The run itself (names.dat, the folder lock, the library, the call, the clean-up) is the
// shared analysis run of app/run; this program parses arguments and prints. Exit status:
// 0 for a finished run, otherwise the engine's result code; 64 to 73 for the runner's own
// failures (see Usage in the README).
//
// --xlsx BOOK.xlsx: after the run the results are loaded into the result plots as the
// desktop program loads them, and the workbook of every plot that has results is written
// to BOOK.xlsx (markers on) by the workbook module beside the program. When the results
// cannot be loaded (65), the module cannot be loaded (69) or the workbook cannot be
// written (73), the message is printed; a finished run then exits with that code, a
// stopped run keeps the engine's code.
//
// After a finished run the results are reviewed against the deck read as a project
// (app/run/ResultChecks.h): one line "Check: ..." for each check raised, then the Davisson
// load and the load at a head movement of 10% of the diameter. Results that cannot be
// checked (the deck cannot be read as a project) are said on standard error; the exit
// status stays the run's.
//
// A study (several decks, a list, or any of the study options) runs the decks in one
// process through the engine's per-call entry, N at a time (app/runner/Study.h). Its
// summary's last column counts the checks of each row's deck; --capacity writes one row a
// deck with its two capacities.
//
// --csv DIR (one deck) and --csv-each (a study): the results as tidy CSV files, one per
// result plot (app/runner/ResultCsv.h), in DIR or beside each deck.
//
// --convert reads a project file of any generation (".vt4d", ".vt3d" or ".vtd", chosen by
// the extension) and saves it as a current-generation deck OUT with its empty companion
// file OUT.gwi.
#include <getopt.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/run/AnalysisRun.h"
#include "app/run/DynamicLibrary.h"
#include "app/run/ExitCodes.h"
#include "app/run/ResultChecks.h"
#include "app/runner/ResultCsv.h"
#include "app/runner/Study.h"
#include "app/runner/StudyFiles.h"
#include "app/runner/WorkbookModule.h"
#include "base/Errors.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"
#include "engine/include/vorten/version.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

namespace {

using namespace vorten::runner;
using namespace vorten;  // the exit codes

// The reader's and the loader's messages separate their lines with a carriage return.
std::string ConsoleText(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  return message;
}

// Messages of the run on standard error.
class TConsoleReporter final : public vorten::IRunReporter {
public:
  void Information(const std::string& text) override { std::cerr << "vorten-run: " << text << "\n"; }
  void Waiting(const std::string& lockFile) override {
    std::cerr << "vorten-run: another analysis is running in this folder (" << lockFile
              << " is locked); waiting for it to finish\n";
  }
};

// The load-settlement records in the engine's own form (1.2345E+02), in the file's units.
std::string Exponent(long double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4LE", value);
  return text;
}

void PrintRecords(const std::vector<vorten::TLoadSettlementRecord>& records, bool english) {
  const std::string force = english ? "lb" : "kN";
  const std::string length = english ? "in" : "m";
  std::printf("  %16s %16s %16s %16s\n", ("Head load (" + force + ")").c_str(), ("Head mvmt (" + length + ")").c_str(),
              ("Tip mvmt (" + length + ")").c_str(), ("Tip load (" + force + ")").c_str());
  for (const vorten::TLoadSettlementRecord& r : records)
    std::printf("  %16s %16s %16s %16s\n", Exponent(r.HeadLoad).c_str(), Exponent(r.HeadMovement).c_str(),
                Exponent(r.TipMovement).c_str(), Exponent(r.TipLoad).c_str());
}

void PrintSummary(const vorten::TLoadSettlementSummary& summary) {
  const bool english = summary.Units == vorten::kUnitsEnglish;
  std::printf("\nLoad-settlement summary for the tip movements:\n");
  PrintRecords(summary.TipMovements, english);
  if (!summary.HeadLoads.empty()) {
    std::printf("\nResults for the given head loads (zeros: no convergence):\n");
    PrintRecords(summary.HeadLoads, english);
  }
}

// The checks, one line each, and the two capacities, in the results' units.
void PrintReview(const vorten::TResultReview& review) {
  std::printf("\n");
  if (review.Checks.empty()) std::printf("Checks: none raised\n");
  for (const vorten::TResultCheck& check : review.Checks) std::printf("Check: %s\n", check.Text.c_str());
  std::printf(
      "%s\n%s\n", vorten::CapacityLine("Davisson load", review.Capacities.Davisson, review.Units).c_str(),
      vorten::CapacityLine("Load at 10% of the diameter", review.Capacities.TenPercentDiameter, review.Units).c_str());
}

constexpr const char* kHelp =
    "Usage: vorten-run [OPTION]... DECK.vt4d\n"
    "       vorten-run [OPTION]... DECK... \n"
    "       vorten-run --convert IN OUT.vt4d\n"
    "Runs the load-settlement analysis of an axially loaded pile on input decks (.vt4d).\n"
    "\n"
    "One deck runs as the desktop program runs it: its report (.vt4o) and plot data (.vt4p)\n"
    "are written beside it, and its load-settlement summary, the checks of its results and\n"
    "its capacities are printed. Several decks, or --list, make a study: the decks run in\n"
    "one process, several at a time, and a summary table gathers their results.\n"
    "\n"
    "  -j, --jobs=N          a study runs N decks at a time (1 to 1024; default: the\n"
    "                        processors this process may use, as taskset, Slurm or a\n"
    "                        container's CPU quota leave them)\n"
    "  -l, --list=FILE       run the decks listed in FILE, one path a line (a study)\n"
    "      --summary=FILE    write the study's summary table, one row a result line (CSV;\n"
    "                        - streams it to standard output)\n"
    "      --capacity=FILE   write the study's capacity table, one row a deck (CSV; -\n"
    "                        streams it to standard output)\n"
    "      --xlsx=BOOK       one deck: write the workbook of its result plots to BOOK\n"
    "      --xlsx-each       a study: write DECK.xlsx beside every deck\n"
    "      --csv=DIR         one deck: write its results as tidy CSV files, one per result\n"
    "                        plot, in the folder DIR (made when missing)\n"
    "      --csv-each        a study: write those CSV files beside every deck, named after\n"
    "                        it (DECK.load-settlement.csv, ...)\n"
    "      --convert=IN OUT  save the project file IN (.vt4d, .vt3d or .vtd) as the current\n"
    "                        deck OUT.vt4d\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the program's and the engine's version and exit\n"
    "      --                end the options: every later argument is a deck\n"
    "\n"
    "CSV files of a run: load-settlement.csv, load-distribution.csv,\n"
    "displacement-distribution.csv, soil-settlement.csv (with down-drag), tz-curves.csv,\n"
    "qw-curve.csv; one row a point, the units in the header.\n"
    "\n"
    "Exit status: 0 when every run finished; otherwise the engine's result code (1 to 8; a\n"
    "study: the largest), or 64 wrong arguments, 65 results or a project that cannot be\n"
    "read, 66 a missing deck or list file, 69 the engine or the workbook module missing,\n"
    "73 an output that cannot be written, 130 or 143 a study stopped by SIGINT or SIGTERM.\n";

// A wrong argument: one line saying what, one pointing to --help; status 64.
int UsageError(const std::string& what) {
  std::cerr << "vorten-run: " << what << "\nTry 'vorten-run --help' for more information.\n";
  return kExitUsage;
}

// Reads a project file of any generation and saves it as a current-generation deck.
int ConvertProject(const std::string& in, const std::string& out) {
  const int kind = vorten::ProjectFileKind(in);
  if (kind == 0) {
    std::cerr << "vorten-run: " << in << " is not a project file: its extension must be .vt4d, .vt3d or .vtd\n";
    return kExitUsage;
  }
  if (vorten::ProjectFileKind(out) != vorten::kProjectFileCurrent) {
    std::cerr << "vorten-run: " << out << " must have the extension .vt4d\n";
    return kExitUsage;
  }
  std::error_code ec;
  if (!fs::is_regular_file(in, ec)) {
    std::cerr << "vorten-run: the project file " << in << " does not exist or is not a file\n";
    return kExitNoInput;
  }
  // A read-only target is refused, as the save dialog refuses it.
  // The write bits count also for root, who could write the file anyway.
  const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if (fs::exists(out, ec) &&
      (access(out.c_str(), W_OK) != 0 || (fs::status(out, ec).permissions() & writeBits) == fs::perms::none)) {
    std::cerr << "vorten-run: " << out << " is read-only; it is not replaced\n";
    return kExitCannotWrite;
  }
  vorten::TProjectTables tables;
  vorten::TProjectReadResult read = vorten::TProgramData::CreateFromFile(tables, in, kind);
  if (!read.Ok()) {
    std::cerr << "vorten-run: cannot convert " << in << ":\n" << ConsoleText(read.Message) << "\n";
    return kExitDataError;
  }
  if (read.TitleCut)
    std::cerr << "vorten-run: the project title of " << in << " was longer than " << vorten::kTitleLength
              << " characters; the rest was ignored\n";
  read.Data->FileName = out;
  try {
    read.Data->Save();
  } catch (const vorten::EVortenError& e) {
    std::cerr << "vorten-run: " << ConsoleText(e.what()) << "\n";
    return kExitCannotWrite;
  }
  std::printf("Converted %s to %s\n", in.c_str(), out.c_str());
  return 0;
}

// The most decks a study runs at once.
constexpr unsigned kMaxJobs = 1024;

// --jobs N: a whole number from 1 to kMaxJobs; 0 for anything else.
unsigned ParseJobs(const std::string& value) {
  unsigned long jobs = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  if (error != std::errc() || end != value.data() + value.size() || value[0] == '+' || jobs < 1 || jobs > kMaxJobs)
    return 0;
  return static_cast<unsigned>(jobs);
}

}  // namespace

int main(int argc, char** argv) {
  enum : int {
    kSummary = 256,
    kCapacity,
    kXlsx,
    kXlsxEach,
    kCsv,
    kCsvEach,
    kConvert,
  };
  static const option kOptions[] = {
      {"jobs", required_argument, nullptr, 'j'},
      {"list", required_argument, nullptr, 'l'},
      {"summary", required_argument, nullptr, kSummary},
      {"capacity", required_argument, nullptr, kCapacity},
      {"xlsx", required_argument, nullptr, kXlsx},
      {"xlsx-each", no_argument, nullptr, kXlsxEach},
      {"csv", required_argument, nullptr, kCsv},
      {"csv-each", no_argument, nullptr, kCsvEach},
      {"convert", required_argument, nullptr, kConvert},
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0},
  };
  std::string book, csvFolder, convert;
  std::vector<std::string> decks, lists;
  vorten::study::TStudyOptions study;
  bool isStudy = false, otherOptions = false;
  opterr = 0;  // the messages are the program's own
  // The value of the option just read, refused when it is empty or the option is repeated.
  auto value = [&](std::string& into, const char* name) -> bool {
    if (optarg[0] == '\0') {
      UsageError(std::string("--") + name + " needs a value, not an empty word");
      return false;
    }
    if (!into.empty()) {
      UsageError(std::string("--") + name + " is given more than once");
      return false;
    }
    into = optarg;
    return true;
  };
  for (int option; (option = getopt_long(argc, argv, ":j:l:hV", kOptions, nullptr)) != -1;) {
    const std::string word = argv[optind - 1];  // the option as written, for messages
    if (option != kConvert) otherOptions = true;
    switch (option) {
      case 'h':
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : kExitCannotWrite;
      case 'V':
        std::printf("vorten-run %s\nengine %s (%s)\n", vorten::kVersionText, vorten::kVersionText,
                    vorten::kEngineLibraryName);
        return std::fflush(stdout) == 0 ? 0 : kExitCannotWrite;
      case 'j':
        study.Jobs = ParseJobs(optarg);
        if (study.Jobs == 0)
          return UsageError("--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs) + ", not " + optarg);
        isStudy = true;
        break;
      case 'l':
        if (optarg[0] == '\0') return UsageError("--list needs a value, not an empty word");
        lists.push_back(optarg);
        try {
          for (std::string& deck : ReadDeckList(lists.back())) decks.push_back(std::move(deck));
        } catch (const vorten::EVortenError& e) {
          std::cerr << "vorten-run: " << ConsoleText(e.what()) << "\n";
          return kExitNoInput;
        }
        isStudy = true;
        break;
      case kSummary:
        if (!value(study.SummaryFile, "summary")) return kExitUsage;
        isStudy = true;
        break;
      case kCapacity:
        if (!value(study.CapacityFile, "capacity")) return kExitUsage;
        isStudy = true;
        break;
      case kXlsx:
        if (!value(book, "xlsx")) return kExitUsage;
        break;
      case kCsv:
        if (!value(csvFolder, "csv")) return kExitUsage;
        break;
      case kXlsxEach:
        study.WorkbookEach = true;
        isStudy = true;
        break;
      case kCsvEach:
        study.CsvEach = true;
        isStudy = true;
        break;
      case kConvert:
        if (!value(convert, "convert")) return kExitUsage;
        break;
      case ':':
        return UsageError("the option " + word + " needs a value");
      default:
        return UsageError("unknown option " + (optopt != 0 && word.rfind("--", 0) != 0
                                                   ? std::string("-") + static_cast<char>(optopt)
                                                   : word.substr(0, word.find('='))));
    }
  }
  for (int i = optind; i < argc; ++i) {
    if (argv[i][0] == '\0') return UsageError("a deck's name is empty");
    decks.emplace_back(argv[i]);
  }
  if (!convert.empty()) {
    if (otherOptions || decks.size() != 1)
      return UsageError("--convert takes two files and no other option: vorten-run --convert IN OUT.vt4d");
    return ConvertProject(convert, decks.front());
  }
  if (decks.empty()) return UsageError(lists.empty() ? "no deck given" : "the list files name no deck");
  isStudy |= decks.size() > 1;
  if (isStudy && !book.empty()) return UsageError("--xlsx is for one deck; a study writes workbooks with --xlsx-each");
  if (isStudy && !csvFolder.empty())
    return UsageError("--csv is for one deck; a study writes CSV files with --csv-each");
  if (isStudy) {
    TStudyFiles files =
        CheckStudyFiles(decks, lists, study.SummaryFile, study.WorkbookEach, study.CapacityFile, study.CsvEach);
    if (!files.Refusal.empty()) {
      std::cerr << "vorten-run: " << files.Refusal << "; no deck was run\n";
      return kExitUsage;
    }
    for (const std::string& deck : files.Repeated)
      std::cerr << "vorten-run: " << deck << " is given more than once; it runs once and its rows appear once\n";
    study.Decks = std::move(files.Decks);
    std::vector<std::string>().swap(decks);  // the decks as given are not kept beside them
    study.Progress = isatty(STDERR_FILENO) != 0 && study.Decks.size() > 1;
    return vorten::study::RunStudy(study);
  }
  const std::string deckArgument = decks.front();
  const vorten::TRunFiles files = vorten::TRunFiles::ForDeck(deckArgument);
  if (const std::string why = vorten::RunPathRefusal(deckArgument); !why.empty()) {
    std::cerr << "vorten-run: " << why << "\n";
    return kExitUsage;
  }
  std::error_code ec;
  if (!fs::is_regular_file(files.Deck, ec)) {
    std::cerr << "vorten-run: the input deck " << deckArgument << " does not exist or is not a file\n";
    return kExitNoInput;
  }
  std::string csvPrefix;
  if (!csvFolder.empty()) {
    csvPrefix = vorten::TRunFiles::ForDeck(csvFolder).Deck + "/";
    for (const std::string& csv : ResultCsvPaths(csvPrefix))
      if (const std::string why = OutputRefusal("CSV file", csv, files.Deck); !why.empty()) {
        std::cerr << "vorten-run: " << why << "\n";
        return kExitUsage;
      }
  }
  std::string shownBook = book;  // as given, for messages
  if (!book.empty()) {
    if (IsStandardOutput(book)) {
      // The workbook goes to standard output ("-", /dev/stdout): through a descriptor of
      // its own, and the lines for people to standard error.
      std::fflush(stdout);
      const int out = dup(STDOUT_FILENO);
      if (out < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::cerr << "vorten-run: standard output cannot take the workbook\n";
        return kExitCannotWrite;
      }
      book = "/dev/fd/" + std::to_string(out);
    }
    book = vorten::TRunFiles::ForDeck(book).Deck;  // absolute, as the run's own paths
    if (const std::string why = WorkbookRefusal(book, files.Deck); !why.empty()) {
      std::cerr << "vorten-run: " << why << "\n";
      return kExitUsage;
    }
  }

  TConsoleReporter reporter;
  const vorten::TRunOutcome outcome =
      vorten::RunEngine(files.Deck, vorten::EngineLibraryPath(), vorten::TUserIdentification{}, reporter);
  switch (outcome.Stage) {
    case vorten::TRunStage::Refused:
      return kExitUsage;
    case vorten::TRunStage::RunControlFailed:
      return kExitCannotWrite;
    case vorten::TRunStage::LibraryFailed:
      return kExitNoLibrary;
    case vorten::TRunStage::Called:
      break;
  }
  const int result = outcome.Result;
  std::printf("\nResult %d: %s\n", result, vorten::runResultText(result));
  if (!outcome.Warning.empty()) std::printf("  %s\n", outcome.Warning.c_str());
  std::printf("Report:    %s\nPlot data: %s\n", files.Report.c_str(), files.PlotData.c_str());

  if (result != vorten::kRunFinished && !csvPrefix.empty())
    std::cerr << "vorten-run: no CSV files: the run did not finish\n";
  if (result != vorten::kRunFinished && book.empty()) return result;

  // The summary from the plot data, as the desktop program shows it after a run, and the
  // review of the results against the deck's project. A run whose own results cannot be
  // read back has not given results (as in a study).
  if (result == vorten::kRunFinished) {
    vorten::TLoadSettlementSummary summary;
    vorten::TReviewProject project;
    std::string why;
    std::optional<vorten::TResultReview> review;
    std::string error;
    if (vorten::study::ReviewProjectOfDeck(files.Deck, project, why)) {
      review = vorten::ReviewResults(project, files.PlotData, &summary);
      if (!review->Read) error = review->Error;
    } else if (const vorten::TPlotDataResult loaded = vorten::ReadLoadSettlementSummary(files.PlotData, summary);
               !loaded.Ok) {
      error = loaded.Error;
    }
    if (!error.empty()) {
      std::cerr << "vorten-run: the results cannot be loaded: " << vorten::kPlotDataErrorMessage << " ("
                << ConsoleText(error) << ")\n";
      return kExitDataError;
    }
    PrintSummary(summary);
    if (review)
      PrintReview(*review);
    else
      std::cerr << "vorten-run: the results cannot be checked: " << ConsoleText(why) << "\n";
  }

  // The CSV files of the results, in the folder given (made when missing).
  int csvWritten = 0;
  if (result == vorten::kRunFinished && !csvPrefix.empty()) {
    std::error_code made;
    fs::create_directories(csvFolder, made);
    std::string why;
    if (made) {
      std::cerr << "vorten-run: no CSV files: the folder " << csvFolder << " cannot be made: " << made.message()
                << "\n";
      csvWritten = kExitCannotWrite;
    } else if (const int code = WriteResultCsv(files.Deck, csvPrefix, why); code != 0) {
      std::cerr << "vorten-run: no CSV files: " << ConsoleText(why) << "\n";
      csvWritten = code;
    } else {
      std::printf("CSV files: %s\n", csvFolder.c_str());
    }
  }
  if (book.empty()) return csvWritten != 0 ? csvWritten : result;

  // The workbook, by the module that reads the project and its results as the desktop
  // program loads them after a run.
  int written = 0;
  vorten::TDynamicLibrary module([](const std::string& text) { std::cerr << "vorten-run: " << text << "\n"; });
  const vorten::runner::TWorkbookEntry writeWorkbook = vorten::study::LoadWorkbookModule(module);
  char why[1024] = "";
  if (writeWorkbook == nullptr) {
    std::cerr << "vorten-run: no workbook\n";
    written = kExitNoLibrary;
  } else if (const int code = writeWorkbook(files.Deck.c_str(), book.c_str(), why, sizeof why); code != 0) {
    std::cerr << "vorten-run: no workbook: " << ConsoleText(why) << "\n";
    written = code;
  } else {
    std::printf("Workbook:  %s\n", shownBook.c_str());
  }
  if (result != vorten::kRunFinished) return result;
  return csvWritten != 0 ? csvWritten : written;
}
