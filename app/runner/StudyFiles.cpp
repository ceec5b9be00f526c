// vorten-run: the files a run or a study reads and writes, checked before anything runs.
#include "app/runner/StudyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "app/project/ProjectFile.h"
#include "app/run/AnalysisRun.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/SafeFile.h"

namespace fs = std::filesystem;

namespace vorten::runner {
namespace {

// Where a file that is replaced at its name lands: the absolute path with its folder's
// links resolved.
std::string PlaceKey(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) absolute = path;
  absolute = absolute.lexically_normal();
  fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
  if (ec) folder = absolute.parent_path();
  return (folder / absolute.filename()).string();
}

// Where a write through the safe-file writer lands, or a read of the file: its own links
// followed too.
std::string TargetKey(const std::string& path) {
  try {
    return PlaceKey(ReplacedFileName(path));
  } catch (const EVortenError&) {
    return PlaceKey(path);
  }
}

// Who reads or writes a file of the study.
struct TUse {
  int Deck = -1;        ///< index into the decks; -1: the list file
  std::string What;     ///< "deck", "list file", "report", "plot data", "run notes", "workbook", ...
  std::string File;     ///< the path as the study names it
  bool Input = false;   ///< read by the study (a deck, the list file)
  bool Shared = false;  ///< a file of the folder that every run in it uses (names.dat, names.lock)
};

class TStudyUses {
public:
  explicit TStudyUses(const std::vector<std::string>& decks) : fDecks(decks) {}

  std::string Describe(const TUse& use) const {
    if (use.Deck < 0) return "the list file " + use.File;
    if (use.Input) return "the deck " + use.File;
    return "the " + use.What + " " + use.File + " of the deck " + fDecks[static_cast<std::size_t>(use.Deck)];
  }

  // Records a use under a key; the refusal when it clashes with a use already recorded.
  std::string Add(const std::string& key, const TUse& use) {
    const auto [at, added] = fUses.emplace(key, use);
    if (added) return {};
    const TUse& other = at->second;
    if (use.Input && other.Input) return {};    // two names of one file, both only read
    if (use.Shared && other.Shared) return {};  // names.dat of one folder
    if (use.Deck == other.Deck && use.Deck >= 0 && (use.Input || other.Input) && use.What != "workbook" &&
        other.What != "workbook")
      return {};  // a deck named like its own run file: that deck alone is refused when it runs
    if (!use.Input && !other.Input)
      return "the decks " + fDecks[static_cast<std::size_t>(other.Deck)] + " and " +
             fDecks[static_cast<std::size_t>(use.Deck)] + " would both write " + use.File + "; rename one of them";
    const TUse& written = use.Input ? other : use;
    const TUse& read = use.Input ? use : other;
    return "the " + written.What + " " + written.File + " of the deck " +
           fDecks[static_cast<std::size_t>(written.Deck)] + " would overwrite " + Describe(read);
  }

  const TUse* Find(const std::string& key) const {
    const auto at = fUses.find(key);
    return at == fUses.end() ? nullptr : &at->second;
  }

private:
  const std::vector<std::string>& fDecks;
  std::unordered_map<std::string, TUse> fUses;
};

}  // namespace

TStudyFiles CheckStudyFiles(const std::vector<std::string>& given, const std::vector<std::string>& listFiles,
                            const std::string& summary, bool workbookEach, const std::string& capacity) {
  TStudyFiles study;
  // The tables a study writes besides each deck's files: the summary and the capacity table.
  struct TTable {
    const char* What;
    const char* Example;
    const std::string& File;
    bool Named() const { return !File.empty() && File != "-"; }
  };
  const TTable tables[] = {{"summary", "study.csv", summary}, {"capacity table", "capacity.csv", capacity}};
  for (const TTable& t : tables)
    if (t.Named() && ProjectFileKind(t.File) != 0) {
      study.Refusal = std::string("the ") + t.What + " " + t.File + " is named like a project file; give the " +
                      t.What + " a name of its own, such as " + t.Example;
      return study;
    }
  if (!summary.empty() && !capacity.empty()) {
    if (IsStandardOutput(summary) && IsStandardOutput(capacity)) {
      study.Refusal = "the summary and the capacity table cannot both go to standard output; name a file for one";
      return study;
    }
    if (tables[0].Named() && tables[1].Named() &&
        (PlaceKey(summary) == PlaceKey(capacity) || TargetKey(summary) == TargetKey(capacity))) {
      study.Refusal = "the capacity table " + capacity + " would overwrite the summary " + summary;
      return study;
    }
  }

  std::unordered_map<std::string, int> seen;
  std::unordered_set<std::string> repeated;
  for (const std::string& deck : given) {
    const std::string key = PlaceKey(deck);
    if (seen.emplace(key, static_cast<int>(study.Decks.size())).second)
      study.Decks.push_back(deck);
    else if (repeated.insert(key).second)
      study.Repeated.push_back(study.Decks[static_cast<std::size_t>(seen[key])]);
  }

  TStudyUses uses(study.Decks);
  auto add = [&](const std::string& key, TUse use) {
    if (study.Refusal.empty()) study.Refusal = uses.Add(key, use);
  };
  for (const std::string& list : listFiles) {
    add(PlaceKey(list), {-1, "list file", list, true, false});
    add(TargetKey(list), {-1, "list file", list, true, false});
  }
  for (std::size_t i = 0; i < study.Decks.size(); ++i) {
    const std::string& deck = study.Decks[i];
    add(PlaceKey(deck), {static_cast<int>(i), "deck", deck, true, false});
    add(TargetKey(deck), {static_cast<int>(i), "deck", deck, true, false});
  }
  for (std::size_t i = 0; i < study.Decks.size(); ++i) {
    const int d = static_cast<int>(i);
    const TRunFiles files = TRunFiles::ForDeck(study.Decks[i]);
    add(PlaceKey(files.Report), {d, "report", files.Report, false, false});
    add(PlaceKey(files.PlotData), {d, "plot data", files.PlotData, false, false});
    add(PlaceKey(files.Notes), {d, "run notes", files.Notes, false, false});
    add(PlaceKey(files.RunControl), {d, "run-control file", files.RunControl, false, true});
    add(PlaceKey(files.Lock), {d, "run lock", files.Lock, false, true});
    if (workbookEach) {
      const std::string book = ChangeFileExt(files.Deck, ".xlsx");
      add(TargetKey(book), {d, "workbook", book, false, false});
    }
  }
  if (!study.Refusal.empty()) return study;

  for (const TTable& t : tables) {
    if (!t.Named()) continue;
    for (const std::string& key : {PlaceKey(t.File), TargetKey(t.File)})
      if (const TUse* use = uses.Find(key)) {
        study.Refusal = std::string("the ") + t.What + " " + t.File + " would overwrite " + uses.Describe(*use);
        return study;
      }
  }
  return study;
}

std::string WorkbookRefusal(const std::string& book, const std::string& deck) {
  const TRunFiles files = TRunFiles::ForDeck(deck);
  const std::string target = TargetKey(book);
  bool clash = target == PlaceKey(files.Deck) || target == TargetKey(files.Deck);
  for (const std::string* path : files.RunOwnFiles()) clash |= target == PlaceKey(*path);
  return clash ? "the workbook " + book + " would overwrite the deck or a file of the run" : std::string();
}

bool IsStandardOutput(const std::string& fileName) {
  if (fileName == "-") return true;
  struct stat out {
  }, file{};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(fileName.c_str(), &file) == 0 && out.st_dev == file.st_dev &&
         out.st_ino == file.st_ino;
}

std::vector<std::string> ReadDeckList(const std::string& listFile) {
  auto fail = [&](const std::string& why) -> std::vector<std::string> {
    throw EInOutError("The list file " + listFile + " " + why + ".");
  };
  const int fd = ::open(listFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot be opened: " + std::string(std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a file");
  }
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return fail("cannot be read: " + std::string(std::strerror(error)));
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  std::vector<std::string> decks;
  std::size_t line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line;
    std::string deck = text.substr(start, end - start);
    if (!deck.empty() && deck.back() == '\r') deck.pop_back();
    if (deck.find('\0') != std::string::npos) return fail("holds a zero byte on line " + std::to_string(line));
    if (!deck.empty()) decks.push_back(std::move(deck));
    start = end + 1;
  }
  return decks;
}

}  // namespace vorten::runner
