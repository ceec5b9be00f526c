// What the review of a run's results costs a study deck, beside the run itself: the deck
// of bench/study.sh (example 01 with 50 increments, 10 tip movements and 3 head loads) is
// run once, then
//   BM_Engine              the analysis of the deck (the engine's per-call entry);
//   BM_Summary             the load-settlement summary alone, as a study read it before the
//                          checks (ReadLoadSettlementSummary);
//   BM_ProjectValuesAndReview
//                          what a study reads now: the deck's values for the review
//                          (ReadReviewProject) and the review with the summary
//                          (ReviewResults, the plot data read once);
//   BM_ProjectValuesAndReviewInMemory
//                          the same from the results the engine hands over in memory, as a
//                          study takes them now (ReviewResults over engine::RunResults);
//   BM_ProjectValues       ReadReviewProject alone;
//   BM_WholeProject        the deck read as the desktop program reads a project (its tables
//                          made and filled), for comparison.
//   build/bin/vorten_review_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/project/ProjectFile.h"
#include "app/run/AnalysisRun.h"
#include "app/run/ResultChecks.h"
#include "engine/include/vorten/engine.h"
#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"
#include "tables/ProjectTables.h"

namespace fs = std::filesystem;

namespace {

// The study bench's deck: example 01 with 50 increments, tip movements 0.02 to 0.2 in and
// head loads 50, 100 and 150 kips.
std::string StudyDeck() {
  std::string deck =
      "Study deck, pile length 480 in\r\n50 0 1\r\n1 1 \r\n2\r\n1 1 0.0  2.40000000000000E+0002\r\n"
      "2 1  2.40000000000000E+0002  6.00000000000000E+0002\r\n0.0208 5 0.0  0.01 0 0.0  0.0  4.5 0\r\n"
      "0.0208 7 0.0  0.01 0 0.0  0.0  6 0\r\n0.0243 10 0.0  0.007 0 0.0  0.0  8 0\r\n"
      "0.0243 14 0.0  0.005 0 0.0  0.0  10 0\r\n2\r\n7.97E8 0\r\n7.97E8 480\r\n0.0001 480 0 18 254.47\r\n 10\r\n";
  for (int k = 1; k <= 10; ++k) deck += std::to_string(0.02 * k).substr(0, 4) + "\r\n";
  deck += "3\r\n50000\r\n100000\r\n150000\r\n 0\r\n 0\r\n 0\r\n";
  return deck;
}

// A folder with the deck and its results, made once.
struct TRunFolder {
  fs::path Folder;
  vorten::TRunFiles Files;
  vorten::engine::RunResults Results;
  TRunFolder() {
    std::string pattern = (fs::temp_directory_path() / "vorten-review-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder = pattern;
    std::ofstream(Folder / "deck.vt4d", std::ios::binary) << StudyDeck();
    Files = vorten::TRunFiles::ForDeck((Folder / "deck.vt4d").string());
    vorten::engine::RunOptions options;
    options.results = &Results;
    if (vorten::engine::runAnalysis(vorten::RunControlFor(Files, vorten::TUserIdentification{}), options) != 0)
      std::abort();
  }
  ~TRunFolder() {
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
};

const TRunFolder& Run() {
  static const TRunFolder run;
  return run;
}

void BM_Engine(benchmark::State& state) {
  const auto control = vorten::RunControlFor(Run().Files, vorten::TUserIdentification{});
  for (auto _ : state) benchmark::DoNotOptimize(vorten::engine::runAnalysis(control));
}
BENCHMARK(BM_Engine)->Unit(benchmark::kMicrosecond);

void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
    vorten::TLoadSettlementSummary summary;
    benchmark::DoNotOptimize(vorten::ReadLoadSettlementSummary(Run().Files.PlotData, summary));
  }
}
BENCHMARK(BM_Summary)->Unit(benchmark::kMicrosecond);

void BM_ProjectValuesAndReview(benchmark::State& state) {
  for (auto _ : state) {
    vorten::TReviewProject project;
    std::string why;
    if (!vorten::ReadReviewProject(Run().Files.Deck, project, why)) state.SkipWithError(why.c_str());
    vorten::TLoadSettlementSummary summary;
    benchmark::DoNotOptimize(vorten::ReviewResults(project, Run().Files.PlotData, &summary));
  }
}
BENCHMARK(BM_ProjectValuesAndReview)->Unit(benchmark::kMicrosecond);

void BM_ProjectValuesAndReviewInMemory(benchmark::State& state) {
  for (auto _ : state) {
    vorten::TReviewProject project;
    std::string why;
    if (!vorten::ReadReviewProject(Run().Files.Deck, project, why)) state.SkipWithError(why.c_str());
    vorten::TLoadSettlementSummary summary;
    benchmark::DoNotOptimize(vorten::ReviewResults(project, Run().Results, &summary));
  }
}
BENCHMARK(BM_ProjectValuesAndReviewInMemory)->Unit(benchmark::kMicrosecond);

void BM_ProjectValues(benchmark::State& state) {
  for (auto _ : state) {
    vorten::TReviewProject project;
    std::string why;
    benchmark::DoNotOptimize(vorten::ReadReviewProject(Run().Files.Deck, project, why));
  }
}
BENCHMARK(BM_ProjectValues)->Unit(benchmark::kMicrosecond);

void BM_WholeProject(benchmark::State& state) {
  vorten::TProjectTables tables;
  for (auto _ : state) {
    const vorten::TProjectReadResult read =
        vorten::TProgramData::CreateFromFile(tables, Run().Files.Deck, vorten::kProjectFileCurrent);
    benchmark::DoNotOptimize(vorten::ReviewProjectOf(*read.Data));
  }
}
BENCHMARK(BM_WholeProject)->Unit(benchmark::kMicrosecond);

}  // namespace
