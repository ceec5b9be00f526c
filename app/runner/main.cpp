// vorten-run: runs one analysis from the command line, as the desktop program's run
// command does, and prints the load-settlement summary.
//
//   vorten-run DECK.vt4d [--xlsx BOOK.xlsx]
//   vorten-run --convert IN OUT.vt4d
//
// Writes names.dat beside the deck, loads VORTEN2021_DLL.so from the runner's own folder,
// calls IVORTEN with the call guard, deletes names.dat and prints the result, the paths
// of the report and the plot-data file and the load-settlement summary. Exit status: 0
// for a finished run, otherwise the engine's result code; 64 to 73 for the runner's own
// failures (usage, missing deck, missing library, names.dat not writable).
//
// --xlsx BOOK.xlsx: after the run, the deck is read as the project and the plot-data file
// is loaded into the result plots as the desktop program loads it; then the workbook of
// every plot that has results is written to BOOK.xlsx (markers on, as the export starts).
// When the results cannot be loaded (65) or the workbook cannot be written (73), the
// message is printed; a finished run then exits with that code, a stopped run keeps the
// engine's code.
//
// --convert reads a project file of any generation (".vt4d", ".vt3d" or ".vtd", chosen by
// the extension as the desktop program opens files) and saves it as a current-generation
// deck OUT (with its empty companion file OUT.gwi), as the desktop program's open and save
// do. Exit status: 0 when converted; 64 for a usage error or an extension that is not a
// project file's; 66 when IN cannot be read; 65 when IN is damaged or incomplete (the
// reader's message is printed and OUT is not written); 73 when OUT cannot be written.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/Errors.h"
#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "app/workspace/ProjectWorkspace.h"
#include "tables/ProjectTables.h"
#include "plots/Workbook.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitDataError = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitNoLibrary = 69;
constexpr int kExitCannotWrite = 73;

using EntryPoint = std::int32_t (*)(std::int32_t, std::int32_t);

// Loaded library, closed when it goes out of scope.
struct Library {
  void* handle = nullptr;
  ~Library() {
    if (handle) dlclose(handle);
  }
};

// Restores the current directory when it goes out of scope.
struct DirectoryGuard {
  fs::path saved;
  ~DirectoryGuard() {
    std::error_code ec;
    if (!saved.empty()) fs::current_path(saved, ec);
  }
};

fs::path programFolder(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  return self.parent_path();
}

fs::path withExtension(fs::path path, const char* extension) {
  path.replace_extension(extension);
  return path;
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Message line of the last warning block of the report, or empty.
std::string lastWarning(const fs::path& report) {
  const auto lines = readLines(report);
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].find("**** WARNING ****") != std::string::npos) return i + 1 < lines.size() ? trim(lines[i + 1]) : "";
  }
  return {};
}

// The load-settlement records of a plot-data file.
struct Summary {
  int units = 0;
  std::vector<std::vector<std::string>> tipRows;   // head load, head mvmt, tip mvmt, tip load
  std::vector<std::vector<std::string>> loadRows;  // the same for the given head loads
};

// Reads the numbers of the plot-data file in order; false when the file is incomplete.
bool readSummary(const fs::path& plot, Summary& out) {
  std::ifstream in(plot, std::ios::binary);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::size_t pos = 0;
  auto take = [&](long& value) {
    if (pos >= words.size()) return false;
    try {
      value = std::stol(words[pos++]);
    } catch (...) {
      return false;
    }
    return true;
  };
  long nc = 0, nq = 0, nt = 0, ninc = 0, units = 0;
  if (!take(nc)) return false;
  for (long k = 0; k < nc; ++k) {
    long number = 0, np = 0;
    if (!take(number) || !take(np)) return false;
    pos += 1 + 2 * static_cast<std::size_t>(np > 0 ? np : 0);
  }
  if (!take(nq)) return false;
  pos += 2 * static_cast<std::size_t>(nq > 0 ? nq : 0);
  if (!take(nt) || !take(ninc) || !take(units)) return false;
  pos += 3 * static_cast<std::size_t>(nt > 0 ? nt : 0) * static_cast<std::size_t>(ninc > 0 ? ninc : 0);
  out.units = static_cast<int>(units);
  for (long k = 0; k < nt; ++k) {
    if (pos + 4 > words.size()) return false;
    out.tipRows.emplace_back(words.begin() + static_cast<long>(pos), words.begin() + static_cast<long>(pos) + 4);
    pos += 4;
  }
  while (pos + 4 <= words.size()) {
    out.loadRows.emplace_back(words.begin() + static_cast<long>(pos), words.begin() + static_cast<long>(pos) + 4);
    pos += 4;
  }
  return true;
}

void printRows(const std::vector<std::vector<std::string>>& rows, const std::string& force, const std::string& length) {
  std::printf("  %16s %16s %16s %16s\n", ("Head load (" + force + ")").c_str(), ("Head mvmt (" + length + ")").c_str(),
              ("Tip mvmt (" + length + ")").c_str(), ("Tip load (" + force + ")").c_str());
  for (const auto& row : rows)
    std::printf("  %16s %16s %16s %16s\n", row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str());
}

void printUsage() {
  std::cerr << "usage: vorten-run DECK.vt4d [--xlsx BOOK.xlsx]\n"
               "       vorten-run --convert IN OUT.vt4d   (IN: .vt4d, .vt3d or .vtd project file)\n";
}

// Reads a project file of any generation and saves it as a current-generation deck.
int convertProject(const std::string& in, const std::string& out) {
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
  vorten::TProjectTables tables;
  vorten::TProjectReadResult read = vorten::TProgramData::CreateFromFile(tables, in, kind);
  if (!read.Ok()) {
    // The reader's lines are separated by a carriage return.
    std::string message = read.Message;
    for (char& c : message)
      if (c == '\r') c = '\n';
    std::cerr << "vorten-run: cannot convert " << in << ":\n" << message << "\n";
    return kExitDataError;
  }
  read.Data->FileName = out;
  try {
    read.Data->Save();
  } catch (const vorten::EVortenError& e) {
    std::cerr << "vorten-run: cannot save " << out << ": " << e.what() << "\n";
    return kExitCannotWrite;
  }
  std::printf("Converted %s to %s\n", in.c_str(), out.c_str());
  return 0;
}

// The reader's and the loader's messages separate their lines with a carriage return.
std::string consoleText(std::string message) {
  for (char& c : message)
    if (c == '\r') c = '\n';
  return message;
}

// Loads the results of the run into the plots, as the desktop program does after a run,
// and writes the workbook of every plot that has results. 0, or the runner's exit code.
int writeWorkbook(const fs::path& deck, const std::string& book) {
  vorten::TProjectWorkspace workspace;
  const std::string unread = workspace.OpenProject(deck.string(), vorten::kProjectFileCurrent);
  if (!unread.empty()) {
    std::cerr << "vorten-run: no workbook: the deck cannot be read as a project:\n" << consoleText(unread) << "\n";
    return kExitDataError;
  }
  const vorten::TPlotDataResult loaded = workspace.LoadResults(true);
  if (!loaded.Ok) {
    std::cerr << "vorten-run: no workbook: " << consoleText(loaded.Message);
    if (!loaded.Error.empty()) std::cerr << " (" << consoleText(loaded.Error) << ")";
    std::cerr << "\n";
    return kExitDataError;
  }
  const vorten::TWorkbookResult written =
      vorten::WriteWorkbook(book, std::as_const(workspace.Plots).ResultPlots(workspace.Project().downdrag == 1), true);
  if (!written.Ok) {
    std::cerr << "vorten-run: no workbook: " << consoleText(written.Message) << "\n";
    return kExitCannotWrite;
  }
  std::printf("Workbook:  %s\n", book.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--convert" && argv[2][0] != '\0' && argv[3][0] != '\0')
    return convertProject(argv[2], argv[3]);
  std::string deckArgument, book;
  bool usageError = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--xlsx" && i + 1 < argc && argv[i + 1][0] != '\0' && book.empty())
      book = argv[++i];
    else if (!argument.empty() && argument[0] != '-' && deckArgument.empty())
      deckArgument = argument;
    else
      usageError = true;
  }
  if (usageError || deckArgument.empty()) {
    printUsage();
    return kExitUsage;
  }
  std::error_code ec;
  const fs::path deck = fs::absolute(deckArgument, ec).lexically_normal();
  if (!book.empty()) book = fs::absolute(book, ec).lexically_normal().string();
  if (ec || !fs::is_regular_file(deck, ec)) {
    std::cerr << "vorten-run: the input deck " << deckArgument << " does not exist or is not a file\n";
    return kExitNoInput;
  }
  const fs::path folder = deck.parent_path();
  const fs::path report = withExtension(deck, ".vt4o");
  const fs::path plot = withExtension(deck, ".vt4p");
  const fs::path notes = withExtension(deck, ".vt4r");

  Library library;
  const fs::path libraryPath = programFolder(argv[0]) / vorten::kEngineLibraryName;
  library.handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.handle) {
    const char* why = dlerror();
    std::cerr << "vorten-run: cannot load the engine library " << libraryPath.string() << ": " << (why ? why : "unknown error")
              << "\n";
    return kExitNoLibrary;
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(library.handle, vorten::kEntryPointName));
  if (!entry) {
    std::cerr << "vorten-run: the engine library " << libraryPath.string() << " has no entry point "
              << vorten::kEntryPointName << "\n";
    return kExitNoLibrary;
  }

  // The engine reads names.dat from the current directory: the deck's folder.
  DirectoryGuard restore{fs::current_path(ec)};
  fs::current_path(folder, ec);
  if (ec) {
    std::cerr << "vorten-run: cannot enter the folder " << folder.string() << ": " << ec.message() << "\n";
    return kExitNoInput;
  }
  const fs::path namesDat = folder / "names.dat";
  {
    std::ofstream out(namesDat, std::ios::binary | std::ios::trunc);
    out << "2021.4.2\r\n\r\n\r\n0\r\n"
        << deck.string() << "\r\n"
        << report.string() << "\r\n"
        << plot.string() << "\r\n"
        << notes.string() << "\r\n";
    out.close();
    if (!out) {
      std::cerr << "vorten-run: cannot write " << namesDat.string() << "\n";
      fs::remove(namesDat, ec);
      return kExitCannotWrite;
    }
  }
  const std::int32_t result = entry(vorten::kCallGuard, vorten::kCallMode);
  fs::remove(namesDat, ec);

  std::printf("\nResult %d: %s\n", result, vorten::runResultText(result));
  if (result != vorten::kRunFinished) {
    const std::string warning = lastWarning(report);
    if (!warning.empty()) std::printf("  %s\n", warning.c_str());
  }
  std::printf("Report:    %s\nPlot data: %s\n", report.c_str(), plot.c_str());

  Summary summary;
  if (result == vorten::kRunFinished && readSummary(plot, summary)) {
    const bool english = summary.units == 1;
    const std::string force = english ? "lb" : "kN";
    const std::string length = english ? "in" : "m";
    std::printf("\nLoad-settlement summary for the tip movements:\n");
    printRows(summary.tipRows, force, length);
    if (!summary.loadRows.empty()) {
      std::printf("\nResults for the given head loads (zeros: no convergence):\n");
      printRows(summary.loadRows, force, length);
    }
  }
  if (!book.empty()) {
    const int written = writeWorkbook(deck, book);
    if (written != 0 && result == vorten::kRunFinished) return written;
  }
  return result;
}
