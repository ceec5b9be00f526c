// The largest table window of a project: "Depths for User-Defined t-z Curves" with 100
// depths, each holding a t-z curve of 100 points in its sub-table. Measured: opening the
// depth table's window (100 rows, a button over each), opening one curve's window (grid
// and chart of 100 points), and redrawing that chart after an entry. Each opening counts
// until the window has been laid out and painted once. Run offscreen:
//   build/bin/vorten_table_view_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>
#include <QPixmap>
#include <cmath>

#include "tables/ProjectTables.h"
#include "tables/view/TableChart.h"
#include "tables/view/TableChartForm.h"
#include "tables/view/TableViews.h"
#include "tables/view/TableWindowHost.h"

namespace vorten {
namespace {

constexpr int kDepths = 100;
constexpr int kPoints = 100;

struct Project {
  Project() {
    area.resize(1600, 1200);
    area.show();
    RegisterTableWindows(&area);
    TGridTable& depths = *tables.TblTZDepth2;
    depths.SetRowCount(kDepths);
    for (int d = 0; d < kDepths; ++d) {
      depths.SetFloatValue(0, d, 12.0L * d);
      TGridTable& curve = *tables.TZCurve(d);
      curve.SetRowCount(kPoints);
      for (int p = 0; p < kPoints; ++p) {
        const long double z = 0.01L * p;
        curve.SetFloatValue(0, p, 5 * std::tanh(z / 0.1L) + d * 0.01L);
        curve.SetFloatValue(1, p, z);
      }
    }
  }
  ~Project() { UnregisterTableWindows(); }

  static void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QWidget* Host(TGridTable& table) { return static_cast<TTableWindow*>(table.Form())->Host(); }

  QMdiArea area;
  TProjectTables tables;
};

Project& TheProject() {
  static Project project;
  return project;
}

void OpenAndPaint(TGridTable& table) {
  table.Show();
  Project::Settle();
  QPixmap picture = Project::Host(table)->grab();
  benchmark::DoNotOptimize(picture);
}

void BM_OpenDepthTableWindow(benchmark::State& state) {
  Project& project = TheProject();
  for (auto _ : state) {
    OpenAndPaint(*project.tables.TblTZDepth2);
    state.PauseTiming();
    project.tables.TblTZDepth2->Hide();
    Project::Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDepthTableWindow)->Unit(benchmark::kMillisecond);

void BM_OpenCurveWindow(benchmark::State& state) {
  Project& project = TheProject();
  TGridTable& curve = *project.tables.TZCurve(kDepths - 1);
  for (auto _ : state) {
    OpenAndPaint(curve);
    state.PauseTiming();
    curve.Hide();
    Project::Settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenCurveWindow)->Unit(benchmark::kMillisecond);

void BM_RepaintCurveChart(benchmark::State& state) {
  Project& project = TheProject();
  TGridTable& curve = *project.tables.TZCurve(0);
  OpenAndPaint(curve);
  auto* form = static_cast<TTableChartForm*>(static_cast<TTableWindow*>(curve.Form())->Form());
  long double value = 5;
  for (auto _ : state) {
    value += 0.001L;
    curve.SetFloatValue(0, kPoints - 1, value);  // an entry: the chart follows
    form->RefreshChart();
    QPixmap picture = form->Chart()->grab();
    benchmark::DoNotOptimize(picture);
  }
  curve.Hide();
  Project::Settle();
}
BENCHMARK(BM_RepaintCurveChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorten

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
