// vorten-run: the files a run or a study reads and writes, checked before anything runs.
#include "app/runner/StudyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "app/project/ProjectFile.h"
#include "app/run/AnalysisRun.h"
#include "app/runner/ResultCsv.h"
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

// What a file of the study is to it.
enum class TKind : std::uint8_t {
  DeckName,    ///< a deck, at its name
  DeckTarget,  ///< a deck, at the file its links lead to
  ListName,    ///< a list file, at its name
  ListTarget,  ///< a list file, at the file its links lead to
  Report,
  PlotData,
  Notes,
  RunControl,  ///< names.dat of the deck's folder
  Lock,        ///< names.lock of the deck's folder
  Workbook,
  Csv,  ///< one of the result CSV files (Part: which)
};

// Who reads or writes a file of the study, in a few bytes: the file's path and the key it
// is compared by are made again from the deck or list when they are needed (a study of a
// million decks keeps a million of these while it checks its files).
struct TUse {
  std::int32_t Index = 0;  ///< into the decks, or into the list files
  TKind Kind = TKind::DeckName;
  std::uint8_t Part = 0;  ///< which CSV file
};

class TStudyUses {
public:
  TStudyUses(const std::vector<std::string>& decks, const std::vector<std::string>& lists)
      : fDecks(decks), fLists(lists) {}

  static bool IsList(const TUse& use) { return use.Kind == TKind::ListName || use.Kind == TKind::ListTarget; }
  static bool Input(const TUse& use) { return use.Kind <= TKind::ListTarget; }
  static bool Shared(const TUse& use) { return use.Kind == TKind::RunControl || use.Kind == TKind::Lock; }
  static bool OwnRunFile(const TUse& use) { return use.Kind != TKind::Workbook && use.Kind != TKind::Csv; }

  const std::string& Deck(const TUse& use) const { return fDecks[static_cast<std::size_t>(use.Index)]; }

  static const char* What(const TUse& use) {
    switch (use.Kind) {
      case TKind::DeckName:
      case TKind::DeckTarget:
        return "deck";
      case TKind::ListName:
      case TKind::ListTarget:
        return "list file";
      case TKind::Report:
        return "report";
      case TKind::PlotData:
        return "plot data";
      case TKind::Notes:
        return "run notes";
      case TKind::RunControl:
        return "run-control file";
      case TKind::Lock:
        return "run lock";
      case TKind::Workbook:
        return "workbook";
      case TKind::Csv:
        return "CSV file";
    }
    return "file";
  }

  // The path as the study names it.
  std::string File(const TUse& use) const {
    if (IsList(use)) return fLists[static_cast<std::size_t>(use.Index)];
    if (Input(use)) return Deck(use);
    const TRunFiles files = TRunFiles::ForDeck(Deck(use));
    switch (use.Kind) {
      case TKind::Report:
        return files.Report;
      case TKind::PlotData:
        return files.PlotData;
      case TKind::Notes:
        return files.Notes;
      case TKind::RunControl:
        return files.RunControl;
      case TKind::Lock:
        return files.Lock;
      case TKind::Workbook:
        return ChangeFileExt(files.Deck, ".xlsx");
      default:
        return ResultCsvPaths(ChangeFileExt(files.Deck, "."))[use.Part];
    }
  }

  // The key the file is compared by.
  std::string Key(const TUse& use) const {
    switch (use.Kind) {
      case TKind::DeckTarget:
      case TKind::ListTarget:
      case TKind::Workbook:
      case TKind::Csv:
        return TargetKey(File(use));
      default:
        return PlaceKey(File(use));
    }
  }

  std::string Describe(const TUse& use) const {
    if (IsList(use)) return "the list file " + File(use);
    if (Input(use)) return "the deck " + File(use);
    return std::string("the ") + What(use) + " " + File(use) + " of the deck " + Deck(use);
  }

  // Records a use under a key; the refusal when it clashes with a use already recorded.
  std::string Add(const std::string& key, const TUse& use) {
    const std::uint64_t hash = std::hash<std::string>{}(key);
    const auto [from, to] = fUses.equal_range(hash);
    for (auto at = from; at != to; ++at)
      if (SameKey(at->second, use, key)) return Clash(at->second, use);
    fUses.emplace(hash, use);
    return {};
  }

  const TUse* Find(const std::string& key) const {
    const auto [from, to] = fUses.equal_range(std::hash<std::string>{}(key));
    for (auto at = from; at != to; ++at)
      if (Key(at->second) == key) return &at->second;
    return nullptr;
  }

private:
  // The recorded use stands at key. The run-control file and the lock of decks in one
  // folder, as the decks are spelled, need no look at the file system.
  bool SameKey(const TUse& recorded, const TUse& use, const std::string& key) const {
    if (recorded.Kind == use.Kind && Shared(use) &&
        fs::path(Deck(recorded)).parent_path() == fs::path(Deck(use)).parent_path())
      return true;
    return Key(recorded) == key;
  }

  std::string Clash(const TUse& other, const TUse& use) const {
    if (Input(use) && Input(other)) return {};    // two names of one file, both only read
    if (Shared(use) && Shared(other)) return {};  // names.dat of one folder
    if (!IsList(use) && !IsList(other) && use.Index == other.Index && (Input(use) || Input(other)) && OwnRunFile(use) &&
        OwnRunFile(other))
      return {};  // a deck named like its own run file: that deck alone is refused when it runs
    if (!Input(use) && !Input(other))
      return "the decks " + Deck(other) + " and " + Deck(use) + " would both write " + File(use) +
             "; rename one of them";
    const TUse& written = Input(use) ? other : use;
    const TUse& read = Input(use) ? use : other;
    return std::string("the ") + What(written) + " " + File(written) + " of the deck " + Deck(written) +
           " would overwrite " + Describe(read);
  }

  const std::vector<std::string>& fDecks;
  const std::vector<std::string>& fLists;
  std::unordered_multimap<std::uint64_t, TUse> fUses;  // by the hash of their keys
};

}  // namespace

TStudyFiles CheckStudyFiles(const std::vector<std::string>& given, const std::vector<std::string>& listFiles,
                            const std::string& summary, bool workbookEach, const std::string& capacity, bool csvEach) {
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

  // Each deck once: the decks kept so far by the hash of where they lead.
  std::unordered_multimap<std::uint64_t, std::int32_t> seen;
  std::unordered_set<std::string> repeated;
  for (const std::string& deck : given) {
    const std::string key = PlaceKey(deck);
    const std::uint64_t hash = std::hash<std::string>{}(key);
    const auto [from, to] = seen.equal_range(hash);
    auto first = to;
    for (auto at = from; at != to && first == to; ++at)
      if (PlaceKey(study.Decks[static_cast<std::size_t>(at->second)]) == key) first = at;
    if (first == to) {
      seen.emplace(hash, static_cast<std::int32_t>(study.Decks.size()));
      study.Decks.push_back(deck);
    } else if (repeated.insert(key).second) {
      study.Repeated.push_back(study.Decks[static_cast<std::size_t>(first->second)]);
    }
  }
  seen = {};

  TStudyUses uses(study.Decks, listFiles);
  auto add = [&](const std::string& key, TUse use) {
    if (study.Refusal.empty()) study.Refusal = uses.Add(key, use);
  };
  for (std::size_t l = 0; l < listFiles.size(); ++l) {
    const auto index = static_cast<std::int32_t>(l);
    add(PlaceKey(listFiles[l]), {index, TKind::ListName, 0});
    add(TargetKey(listFiles[l]), {index, TKind::ListTarget, 0});
  }
  for (std::size_t i = 0; i < study.Decks.size(); ++i) {
    const std::string& deck = study.Decks[i];
    const auto index = static_cast<std::int32_t>(i);
    add(PlaceKey(deck), {index, TKind::DeckName, 0});
    add(TargetKey(deck), {index, TKind::DeckTarget, 0});
  }
  for (std::size_t i = 0; i < study.Decks.size() && study.Refusal.empty(); ++i) {
    const auto d = static_cast<std::int32_t>(i);
    const TRunFiles files = TRunFiles::ForDeck(study.Decks[i]);
    add(PlaceKey(files.Report), {d, TKind::Report, 0});
    add(PlaceKey(files.PlotData), {d, TKind::PlotData, 0});
    add(PlaceKey(files.Notes), {d, TKind::Notes, 0});
    add(PlaceKey(files.RunControl), {d, TKind::RunControl, 0});
    add(PlaceKey(files.Lock), {d, TKind::Lock, 0});
    if (workbookEach) add(TargetKey(ChangeFileExt(files.Deck, ".xlsx")), {d, TKind::Workbook, 0});
    if (csvEach) {
      const std::vector<std::string> csv = ResultCsvPaths(ChangeFileExt(files.Deck, "."));
      for (std::size_t part = 0; part < csv.size(); ++part)
        add(TargetKey(csv[part]), {d, TKind::Csv, static_cast<std::uint8_t>(part)});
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

std::string OutputRefusal(const std::string& what, const std::string& file, const std::string& deck) {
  const TRunFiles files = TRunFiles::ForDeck(deck);
  const std::string target = TargetKey(file);
  bool clash = target == PlaceKey(files.Deck) || target == TargetKey(files.Deck);
  for (const std::string* path : files.RunOwnFiles()) clash |= target == PlaceKey(*path);
  return clash ? "the " + what + " " + file + " would overwrite the deck or a file of the run" : std::string();
}

std::string WorkbookRefusal(const std::string& book, const std::string& deck) {
  return OutputRefusal("workbook", book, deck);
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
