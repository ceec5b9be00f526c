// VORTEN from Python: runs of the engine in the process, and studies of many runs.
#include "app/python/ScriptRun.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/python/ScriptProject.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/SafeFile.h"
#include "base/WordReader.h"
#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/run_result.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

namespace vorten::python {
namespace {

// A folder of the run's own under the temporary folder, removed with everything in it
// when the object goes.
class TPrivateFolder {
public:
  // mkdtemp replaces the trailing XXXXXX in the buffer and creates the folder in the same step, so
  // concurrent runs each get a distinct folder.
  TPrivateFolder() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    // /tmp is used when the system names no temporary folder.
    if (ec) base = "/tmp";
    std::string pattern = (base / "vorten-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw EInOutError("Cannot make a folder for the run in " + base.string() + ": " + std::strerror(errno), errno);
    fPath = pattern;
  }
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;
  // The error_code form of remove_all keeps the destructor from throwing; a folder that cannot be
  // removed is left behind without notice.
  ~TPrivateFolder() {
    std::error_code ec;
    fs::remove_all(fPath, ec);
  }
  const std::string& Path() const noexcept { return fPath; }

private:
  std::string fPath;
};

// The whole text of a regular file; empty when there is none.
std::string FileText(const std::string& path) {
  std::error_code ec;
  // A missing path, or one that is not a regular file, gives empty text, for example a report the
  // engine never wrote.
  if (!fs::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The curves and distributions of the plot-data file as it holds them.
class TResultSections : public TPlotDataSections {
public:
  explicit TResultSections(TRunResults& results) : fResults(results) {}

  // Each curve is its depth followed by points pairs of t and z. t is read into its own variable
  // first, so the pair keeps file order whatever order the arguments are evaluated in.
  void TZCurve(TWordReader& reader, int, int points) override {
    TTzCurveResult curve;
    curve.Depth = reader.ReadFloat();
    for (int j = 0; j < points; ++j) {
      const long double t = reader.ReadFloat();
      curve.Points.emplace_back(t, reader.ReadFloat());
    }
    fResults.TzCurves.push_back(std::move(curve));
  }
  void QwCurve(TWordReader& reader, int points) override {
    for (int j = 0; j < points; ++j) {
      // Q is read first, for the same reason as t above, so each (Q, w) pair stays in file order.
      const long double q = reader.ReadFloat();
      fResults.QwCurve.emplace_back(q, reader.ReadFloat());
    }
  }
  // Each distribution is increments points of three values each, in file order. The last count is
  // not used.
  void Distributions(TWordReader& reader, int distributions, int increments, int) override {
    for (int i = 0; i < distributions; ++i) {
      std::vector<TDistributionPoint> points(static_cast<std::size_t>(increments));
      for (TDistributionPoint& point : points)
        for (long double& value : point) value = reader.ReadFloat();
      fResults.Distributions.push_back(std::move(points));
    }
  }

private:
  TRunResults& fResults;
};

// This gives the folder part with its trailing slash, so "/tmp/x/pile.vt4d" gives "/tmp/x/". A
// path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A run that finished but whose plot data cannot be parsed or reviewed is turned into a data
// error.
void Unread(TRunResults& results, const std::string& why) {
  results.Result = kExitDataError;
  results.Message = "the plot data cannot be read: " + why;
}

}  // namespace

std::string RunNameOf(const std::string& deck) {
  const std::string name = fs::path(deck).stem().string();
  if (name.empty() || name.find_first_of("\r\n") != std::string::npos) return "project";
  return name;
}

TRunResults RunPrivately(const TRunInput& input) {
  TRunResults results;
  results.Name = input.Name;
  // The folder lives until this function returns, so every return removes it along with the
  // engine's files; only their text survives in results.
  TPrivateFolder folder;
  const std::string stem = (fs::path(folder.Path()) / input.Name).string();
  TRunFiles& files = results.Files;
  // A deck file that is given is used where it lies. Otherwise the deck text is written into the
  // private folder under the run's name.
  files.Deck = input.DeckFile.empty() ? stem + ".vt4d" : input.DeckFile;
  files.Report = stem + ".vt4o";
  files.PlotData = stem + ".vt4p";
  files.Notes = stem + ".vt4r";
  if (input.DeckFile.empty()) {
    WriteFileReplacing(files.Deck, input.DeckText);
  } else {
    std::error_code ec;
    // A deck file that is missing or not a regular file ends the run before the engine is called.
    if (!fs::is_regular_file(files.Deck, ec)) {
      results.Result = kExitNoInput;
      results.Message = "the deck does not exist or is not a file";
      return results;
    }
  }

  results.Result = engine::runAnalysis(RunControlFor(files, TUserIdentification{}));
  // The report is read whether or not the run finished, so even a stopped run hands back its
  // report text.
  results.Report = FileText(files.Report);
  if (results.Result != kRunFinished) {
    results.Warning = ReportWarning(files.Report);
    results.Message = RunWarning(files, results.Result);
    // A run that did not finish gets the run warning for its files if there is one, and otherwise
    // the generic text for its result code.
    if (results.Message.empty()) results.Message = runResultText(results.Result);
    return results;
  }

  // The results: the curves, distributions and records as the file holds them, then their
  // review against the project's values.
  results.PlotData = FileText(files.PlotData);
  // Only EVortenError is turned into a data error; any other exception goes on to the caller, and
  // the folder is removed on the way out.
  try {
    TWordReader reader = TWordReader::FromText(results.PlotData);
    TLoadSettlementSummary summary;
    TResultSections sections(results);
    ReadPlotDataSections(reader, summary, sections);
    results.Units = summary.Units;
    results.TipMovements = std::move(summary.TipMovements);
    results.HeadLoads = std::move(summary.HeadLoads);
  } catch (const EVortenError& e) {
    Unread(results, e.what());
    return results;
  }
  TReviewProject project;
  // Review values given with the input are used as they are. Otherwise the deck is read, and an
  // unreadable deck sets ReviewError but leaves Result at finished, since the run itself did
  // finish.
  if (input.Review) {
    project = *input.Review;
  } else if (std::string why; !ReadReviewProject(files.Deck, project, why)) {
    results.ReviewError = "the deck cannot be read as a project: " + why;
    return results;
  }
  // The review reads the plot-data file from disk while the private folder still exists.
  const TResultReview review = ReviewResults(project, files.PlotData);
  if (!review.Read) {
    Unread(results, review.Error);
    return results;
  }
  results.Reviewed = true;
  results.Checks = review.Checks;
  results.Capacities = review.Capacities;
  return results;
}

std::string ReportFor(const TRunResults& results, const std::string& folder, const std::string& name) {
  // What the head's lines name ("Path to file locations      : /tmp/.../"), and what they
  // are to name.
  const std::pair<std::string, std::string> renamed[] = {
      {FolderOf(results.Files.Deck), folder.empty() || folder.back() == '/' ? folder : folder + "/"},
      {NameOf(results.Files.Deck), name + ".vt4d"},
      {NameOf(results.Files.Report), name + ".vt4o"},
      {NameOf(results.Files.PlotData), name + ".vt4p"}};
  // Only the first 40 lines are examined for renaming; every later line is copied unchanged.
  constexpr std::size_t kHeadLines = 40;  // the head ends with the time and date of the analysis
  constexpr std::string_view kSeparator = " : ";
  std::string out;
  std::size_t at = 0;
  for (std::size_t line = 0; at < results.Report.size(); ++line) {
    std::size_t end = results.Report.find('\n', at);
    end = end == std::string::npos ? results.Report.size() : end + 1;
    std::string text = results.Report.substr(at, end - at);
    at = end;
    if (line < kHeadLines) {
      std::size_t body = text.size();
      while (body > 0 && (text[body - 1] == '\n' || text[body - 1] == '\r')) --body;
      const std::size_t colon = text.find(kSeparator);
      if (colon != std::string::npos) {
        const std::string value = text.substr(colon + kSeparator.size(), body - colon - kSeparator.size());
        // The whole value after the first " : " must equal one of the old texts, and the first
        // match wins. For example, the value "/tmp/x/" becomes the given folder with a slash
        // appended.
        for (const auto& [from, to] : renamed)
          if (!from.empty() && value == from) {
            text = text.substr(0, colon + kSeparator.size()) + to + text.substr(body);
            break;
          }
      }
    }
    out += text;
  }
  return out;
}

std::array<std::string, 2> WriteResults(const TRunResults& results, const std::string& folder,
                                        const std::string& name) {
  // The name becomes part of a file name, so an empty name or one with a line break or "/" is
  // refused before any file is written.
  if (name.empty() || name.find_first_of("\r\n/") != std::string::npos)
    throw EAssignError("The name of the results' files cannot be empty or hold a line break or a \"/\": " + name);
  const std::string where = AbsolutePath(folder);
  const std::string stem = (fs::path(where) / name).string();
  const std::array<std::string, 2> paths = {stem + ".vt4o", stem + ".vt4p"};
  WriteFileReplacing(paths[0], ReportFor(results, where, name));
  WriteFileReplacing(paths[1], results.PlotData);
  return paths;
}

std::vector<TRunResults> RunMany(const std::vector<TRunInput>& inputs, unsigned jobs) {
  std::vector<TRunResults> results(inputs.size());
  // A jobs value of 0 means the number of cores, and at least 1 when that number is unknown.
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  // There are never more threads than inputs, and at least one. For example, 8 jobs with 3 inputs
  // start 3 threads.
  jobs = static_cast<unsigned>(std::min<std::size_t>(jobs, std::max<std::size_t>(inputs.size(), 1)));
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // Each worker takes the next index from the shared atomic counter, so each input runs once and
    // its result lands at its own index without locking.
    for (std::size_t i; (i = next++) < inputs.size();) {
      try {
        results[i] = RunPrivately(inputs[i]);
      } catch (const std::exception& e) {  // the run's folder could not be made
        results[i].Name = inputs[i].Name;
        results[i].Result = kExitCannotWrite;
        results[i].Message = e.what();
      }
    }
  };
  std::vector<std::jthread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
  // Clearing the vector destroys the jthreads, which joins every worker before the results are
  // returned.
  threads.clear();  // joins
  return results;
}

}  // namespace vorten::python
