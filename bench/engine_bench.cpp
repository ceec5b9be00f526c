// Whole analysis runs through the engine's C++ entry: the deck at every capacity limit and
// a typical example; and the cost of one field of a distribution table. Each iteration reads the deck and writes the
// report and plot data. `vorten_bench --write-capacity-deck FILE` writes the capacity-limit deck instead (for
// bench/engine_compare.sh).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/soil_type.h"
#include "engine/include/vorten/version.h"
#include "engine/src/fields.h"

namespace fs = std::filesystem;

namespace {

// The soil type of layer i (from 1): the methods in turn.
int layerType(int i) { return (i - 1) % vorten::kSoilTypeCount + 1; }

// A deck at the engine's capacities: 200 increments, 30 layers of every soil type in turn,
// 50 axial-stiffness points, 50 user tip movements, 50 head loads of both signs, 99
// settlement points and 50 t-z factor rows; distributions printed for every movement.

std::string capacityDeck() {
  std::ostringstream d;
  d << "Capacity-limit deck\r\n200 0 1\r\n1 1 \r\n30\r\n";
  const int layers = 30;
  const double thickness = 40;  // inches: soil from 0 to 1200
  for (int i = 1; i <= layers; ++i)
    d << i << ' ' << layerType(i) << ' ' << (i - 1) * thickness << ' ' << i * thickness << "\r\n";
  for (int i = 1; i <= layers; ++i) {
    const int type = layerType(i);
    // Each property the layer's method uses gets a value, the others 0.
    auto uses = [type](vorten::layer_record::Property p) { return vorten::usesProperty(type, p); };
    using namespace vorten::layer_record;
    for (int row = 0; row < 2; ++row) {
      const double depth = (i - 1 + row) * thickness;
      const double gam = 0.03 + 0.00001 * depth;
      const double side = 2 + 0.01 * depth;
      const double c = uses(kShearStrength) ? 4 + 0.012 * depth : 0;
      // Every fourth sand layer: the friction angle from the blow count.
      const double phi = uses(kFrictionAngle) && i % 4 != 0 ? 30 + 0.005 * depth : 0;
      const double e50 = uses(kE50) ? 0.008 : 0.0;
      const double n = uses(kBlowCount) ? 15 + 0.03 * depth : 0;
      const double zpeak = uses(kZPeak) ? 0.1 : 0;
      const double res = uses(kResidualRatio) ? 0.85 : 0;
      d << gam << ' ' << c << ' ' << phi << ' ' << e50 << ' ' << n << ' ' << zpeak << ' ' << res << ' ' << side
        << " 0\r\n";
    }
  }
  d << "50\r\n";
  for (int j = 0; j < 50; ++j) d << (j < 25 ? 9e8 : 7e8) << ' ' << j * 1150.0 / 49 << "\r\n";
  d << "0.0001 1150 0 24 452.4\r\n50\r\n";
  for (int j = 0; j < 50; ++j) d << (j < 15 ? -2.0 + j * 0.13 : 0.0002 * (j - 14) * (j - 14)) << "\r\n";
  d << "50\r\n";
  for (int j = 0; j < 50; ++j) d << (j % 5 == 0 ? -40000.0 * (j / 5 + 1) : 30000.0 * (j + 1)) << "\r\n";
  d << "99\r\n";
  for (int j = 0; j < 99; ++j) d << j * 1200.0 / 98 << ' ' << 0.3 * (1 - j / 98.0) << "\r\n";
  d << " 1\r\n50\r\n";
  for (int j = 0; j < 50; ++j) d << j * 1200.0 / 49 << ' ' << 0.9 + 0.004 * j << ' ' << 1.1 - 0.004 * j << "\r\n";
  d << " 1\r\n1.1 0.9\r\n";
  return d.str();
}

struct Workspace {
  fs::path dir;
  vorten::engine::RunControl control;

  explicit Workspace(const std::string& deckText, const fs::path& source = {}) {
    std::string pattern = (fs::temp_directory_path() / "vorten-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    const fs::path deck = dir / "deck.vt4d";
    if (source.empty()) {
      std::ofstream(deck, std::ios::binary) << deckText;
    } else {
      fs::copy_file(source, deck);
    }
    control.version = vorten::kVersionText;
    control.deckPath = deck.string();
    control.reportPath = (dir / "deck.vt4o").string();
    control.plotPath = (dir / "deck.vt4p").string();
    control.notesPath = (dir / "deck.vt4r").string();
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void run(benchmark::State& state, const Workspace& ws) {
  for (auto _ : state) {
    const int result = vorten::engine::runAnalysis(ws.control);
    if (result != 0) state.SkipWithError("the run did not finish");
    benchmark::DoNotOptimize(result);
  }
  state.counters["report_bytes"] = static_cast<double>(fs::file_size(ws.control.reportPath));
}

void CapacityLimitRun(benchmark::State& state) {
  const Workspace ws(capacityDeck());
  run(state, ws);
}

// Example 01 cut down to one increment and one tip movement (0.02 in) without head loads:
// the smallest run, whose time is the engine's fixed cost (files, deck, report header).
std::string oneIncrementDeck() {
  std::ifstream in(fs::path(VORTEN_SOURCE_DIR) / "examples" / "01-driven-pile-clay-english.vt4d", std::ios::binary);
  std::ostringstream d;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (n == 2) line = "1 0 1";
    if (n == 15) line = " 1\r\n0.02\r\n0";
    if (n >= 16 && n <= 18) continue;
    d << line << "\r\n";
  }
  return d.str();
}

void OneIncrementRun(benchmark::State& state) {
  const Workspace ws(oneIncrementDeck());
  run(state, ws);
}

void TypicalExampleRun(benchmark::State& state) {
  const Workspace ws({}, fs::path(VORTEN_SOURCE_DIR) / "examples" / "01-driven-pile-clay-english.vt4d");
  run(state, ws);
}

// The fields of a distribution table, S(10,3) as the report and plot data write them, for
// values spread as a distribution's are (depths, loads and movements over several powers of
// ten, both signs), against a minimal formatter of the same digits (std::to_chars, padded):
// the cost of a field beside the least a field can cost.
std::vector<float> distributionValues() {
  std::vector<float> values;
  std::uint32_t state = 7;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1664525u + 1013904223u;
    const float mantissa = 1.0f + static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 9.0f;
    const int power = static_cast<int>(state % 9) - 4;
    values.push_back((state & 1u) != 0 ? -mantissa * std::pow(10.0f, static_cast<float>(power))
                                       : mantissa * std::pow(10.0f, static_cast<float>(power)));
  }
  return values;
}

void DistributionField(benchmark::State& state) {
  const std::vector<float> values = distributionValues();
  vorten::engine::FieldLine line;
  for (auto _ : state) {
    for (std::size_t i = 0; i < values.size(); i += 8) {
      line.start();
      for (std::size_t j = i; j < i + 8; ++j) line.S(values[j], 10, 3);
      benchmark::DoNotOptimize(line.str().data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void MinimalField(benchmark::State& state) {
  const std::vector<float> values = distributionValues();
  std::string line;
  for (auto _ : state) {
    for (std::size_t i = 0; i < values.size(); i += 8) {
      line.clear();
      for (std::size_t j = i; j < i + 8; ++j) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, values[j], std::chars_format::scientific, 3).ptr;
        line.append(static_cast<std::size_t>(10 - std::min<std::ptrdiff_t>(end - text, 10)), ' ');
        line.append(text, end);
      }
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

}  // namespace

BENCHMARK(DistributionField)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinimalField)->Unit(benchmark::kMicrosecond);
BENCHMARK(CapacityLimitRun)->Unit(benchmark::kMillisecond);
BENCHMARK(TypicalExampleRun)->Unit(benchmark::kMillisecond);
BENCHMARK(OneIncrementRun)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write-capacity-deck") {
    std::ofstream deck(argv[2], std::ios::binary);
    deck << capacityDeck();
    return deck.good() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
