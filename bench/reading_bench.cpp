// Memory and time of reading text files: the word reader and the plot-data loader on a
// 50 MB file of empty lines and on a large valid plot-data file (and the study's summary
// reader on the latter), and the engine's deck reader on 50 MB of empty lines and on a
// deck whose title line is 50 MB long. Reading must cost memory in proportion to what a
// file holds, never more than a few times its size.
//
// Two figures per benchmark, as counters:
//   peak_heap_MB     the most memory held through operator new at one time during a read
//                    (counted by this program's own operator new and delete);
//   peak_rss_MB      the growth of the resident set of a child process that does one read
//                    (ru_maxrss of the child less the resident set it started with);
// and both divided by the file's size (heap_per_byte, rss_per_byte).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "base/Errors.h"
#include "base/WordReader.h"
#include "engine/src/deck_reader.h"
#include "engine/src/run_state.h"
#include "plots/ResultLoading.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Heap counting: every allocation through operator new is counted with its usable size.

namespace {
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const std::size_t live = gLive += malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  gLive -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

const fs::path& Folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "vorten-reading-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    return fs::path(pattern);
  }();
  return folder;
}

struct TRemoveFolder {
  ~TRemoveFolder() {
    std::error_code ec;
    fs::remove_all(Folder(), ec);
  }
} gRemoveFolder;

// 50 MB of line ends and nothing else.
const fs::path& EmptyLinesFile() {
  static const fs::path file = [] {
    const fs::path path = Folder() / "empty-lines.vt4p";
    std::ofstream(path, std::ios::binary) << std::string(50u << 20, '\n');
    return path;
  }();
  return file;
}

// A deck whose title line is 50 MB of letters, ended by one line end.
const fs::path& HugeTitleDeck() {
  static const fs::path file = [] {
    const fs::path path = Folder() / "huge-title.vt4d";
    std::ofstream(path, std::ios::binary) << std::string(50u << 20, 'T') << '\n';
    return path;
  }();
  return file;
}

// A valid plot-data file of about 50 MB in the engine's layout: 101 t-z curves of 100
// points, a Q-w curve of 10 points, 600 tip movements of 2000 increments each and their
// summary records, then 50 head-load records.
const fs::path& LargePlotDataFile() {
  static const fs::path file = [] {
    const fs::path path = Folder() / "large.vt4p";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    constexpr int kCurves = 101, kPoints = 100, kMovements = 600, kIncrements = 2000;
    std::fprintf(out, " %d\n", kCurves);
    for (int k = 1; k <= kCurves; ++k) {
      std::fprintf(out, "  %5d%11d%16.4E\n", k, kPoints, 12.0 * k);
      for (int j = 0; j < kPoints; ++j) std::fprintf(out, "%31s%15.4E%15.4E\n", "", 0.05 * j, 0.01 * j);
    }
    std::fprintf(out, " 10\n");
    for (int j = 0; j < 10; ++j) std::fprintf(out, "%18.4E%19.4E\n", 1000.0 * j, 0.1 * j);
    std::fprintf(out, " %d %d 1\n", kMovements, kIncrements);
    for (int i = 0; i < kMovements; ++i)
      for (int j = 0; j < kIncrements; ++j)
        std::fprintf(out, " %10.3E   %10.3E   %10.3E\n", 1200.0 - 0.6 * j, 1000.0 * i + j, 1e-4 * i);
    for (int i = 0; i < kMovements + 50; ++i)
      std::fprintf(out, "%17.4E%16.4E%16.4E%16.4E\n", 1000.0 * i, 1e-3 * i, 1e-4 * i, 10.0 * i);
    std::fclose(out);
    return path;
  }();
  return file;
}

std::size_t ResidentBytes() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Growth of the resident set of a child process that does the read once.
double ChildPeakRssBytes(const std::function<void()>& read) {
  malloc_trim(0);  // memory freed by earlier reads goes back, so the child cannot reuse it
  const std::size_t before = ResidentBytes();
  const pid_t child = fork();
  if (child == 0) {
    read();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  return std::max(0.0, peak - static_cast<double>(before));
}

void Measure(benchmark::State& state, const fs::path& file, const std::function<void()>& read) {
  const double size = static_cast<double>(fs::file_size(file));
  double peakHeap = 0;
  for (auto _ : state) {
    const std::size_t base = gLive.load();
    gPeak = base;
    read();
    peakHeap = std::max(peakHeap, static_cast<double>(gPeak.load() - base));
  }
  const double peakRss = ChildPeakRssBytes(read);
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_heap_MB"] = peakHeap / 1e6;
  state.counters["heap_per_byte"] = peakHeap / size;
  state.counters["peak_rss_MB"] = peakRss / 1e6;
  state.counters["rss_per_byte"] = peakRss / size;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}

// The word reader over the empty lines, asked for a word as the plot loader asks first.
void BM_WordReaderEmptyLines(benchmark::State& state) {
  Measure(state, EmptyLinesFile(), [] {
    try {
      vorten::TWordReader reader(EmptyLinesFile().string());
      benchmark::DoNotOptimize(reader.ReadInteger());
    } catch (const vorten::EInOutError&) {
    }
  });
}
BENCHMARK(BM_WordReaderEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(2);

// The plot-data loader as the runner calls it, on the empty lines (refused as incomplete).
void BM_ReadPlotDataEmptyLines(benchmark::State& state) {
  Measure(state, EmptyLinesFile(), [] {
    vorten::TPlotCatalogue plots;
    benchmark::DoNotOptimize(vorten::ReadPlotData(EmptyLinesFile().string(), true, plots, vorten::TPlotProjectData{}));
  });
}
BENCHMARK(BM_ReadPlotDataEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(2);

// The plot-data loader on a large valid file; the catalogue (what the plots keep) is part
// of the figure.
void BM_ReadPlotDataLarge(benchmark::State& state) {
  Measure(state, LargePlotDataFile(), [] {
    vorten::TPlotCatalogue plots;
    const vorten::TPlotDataResult result =
        vorten::ReadPlotData(LargePlotDataFile().string(), true, plots, vorten::TPlotProjectData{});
    if (!result.Ok) std::fprintf(stderr, "large file not read: %s\n", result.Error.c_str());
  });
}
BENCHMARK(BM_ReadPlotDataLarge)->Unit(benchmark::kMillisecond)->Iterations(2);

// The summary reader of a study on the same file: the words of the curves and the
// distributions are counted, not converted, so it takes a fraction of the loader's time.
void BM_ReadLoadSettlementSummaryLarge(benchmark::State& state) {
  Measure(state, LargePlotDataFile(), [] {
    vorten::TLoadSettlementSummary summary;
    const vorten::TPlotDataResult result = vorten::ReadLoadSettlementSummary(LargePlotDataFile().string(), summary);
    if (!result.Ok || summary.TipMovements.size() != 600 || summary.HeadLoads.size() != 50)
      std::fprintf(stderr, "large file's summary not read: %s\n", result.Error.c_str());
  });
}
BENCHMARK(BM_ReadLoadSettlementSummaryLarge)->Unit(benchmark::kMillisecond)->Iterations(5);

// The engine's deck reader as a run starts it: the whole deck, then its control records
// (title, increments, ...). Both decks end early, as a run would report.
void ReadDeck(const fs::path& deckFile, vorten::engine::RunState& st) {
  vorten::engine::DeckReader deck;
  if (!deck.open(deckFile.string())) {
    std::fprintf(stderr, "deck not opened: %s\n", deckFile.c_str());
    return;
  }
  try {
    vorten::engine::readControlRecords(deck, st);
  } catch (const vorten::engine::DeckError& error) {
    benchmark::DoNotOptimize(error.what());
  }
}

void BM_EngineDeckEmptyLines(benchmark::State& state) {
  auto st = std::make_unique<vorten::engine::RunState>();  // made before the measured reads
  Measure(state, EmptyLinesFile(), [&] { ReadDeck(EmptyLinesFile(), *st); });
}
BENCHMARK(BM_EngineDeckEmptyLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EngineDeckHugeTitle(benchmark::State& state) {
  auto st = std::make_unique<vorten::engine::RunState>();
  Measure(state, HugeTitleDeck(), [&] { ReadDeck(HugeTitleDeck(), *st); });
}
BENCHMARK(BM_EngineDeckHugeTitle)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
