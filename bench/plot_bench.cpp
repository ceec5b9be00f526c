// The plot painter under load: repainting a plot of 50 curves of 200 points each in a
// 1920 x 1080 window (one frame is 16 ms), and writing a 300-dpi picture of it.
//   cmake -S . -B build -G Ninja -DVORTEN_BUILD_BENCH=ON && cmake --build build
//   build/bin/vorten_plot_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <clocale>
#include <cmath>

#include "plots/PlotModel.h"
#include "plots/view/PlotPainter.h"
#include "plots/view/PlotPicture.h"

namespace {

using namespace vorten;

// 50 load-settlement-like curves of 200 points, all active (no 20-curve limit), markers on
// every point as a new plot has them.
TGraphPlot& LargePlot() {
  // The plot is filled once, by the first benchmark that calls this. Later calls reuse it, so
  // setup stays out of the timed loops. Markers must be set by each benchmark because the plot is
  // shared.
  static TGraphPlot plot;
  static const bool filled = [] {
    TGraphPlot& p = plot;
    p.Caption = "Axial Load vs Settlement";
    p.XCaption = "Axial Load ";
    p.XUnits = "F1";
    p.YCaption = "Settlement ";
    p.YUnits = "L";
    p.SetLineCount(50);
    p.SetCount(200);
    // 50 curves of 200 points give 10,000 points per frame.
    for (int i = 0; i < 50; ++i)
      for (int j = 0; j < 200; ++j) {
        // w runs from 0 to 199 × 0.025 = 4.975. For curve 0 at w = 0.2, the load is 100 × (1 −
        // e⁻¹) ≈ 63.2, rising toward 100 + 4i.
        const double w = j * 0.025;
        p.Data(i, j) = {static_cast<long double>((100 + 4 * i) * (1 - std::exp(-w / (0.2 + 0.01 * i)))),
                        static_cast<long double>(w)};
      }
    return true;
  }();
  (void)filled;
  return plot;
}

// The argument is 1 (markers) or 0. Bounds and layout are computed once, before the loop, so only
// drawing is timed.
void RepaintWindow(benchmark::State& state) {
  TGraphPlot& plot = LargePlot();
  plot.Markers = static_cast<int>(state.range(0));
  const TFloatRect bounds = *ComputeLogicBounds(plot);
  QImage window(1920, 1080, QImage::Format_ARGB32_Premultiplied);  // as a window's backing store
  TDrawArea area;
  LayoutWindow(area, plot, window.width(), window.height());
  for (auto _ : state) {
    // A new painter is made for each frame. Canvas points at it only until painter.end().
    QPainter painter(&window);
    area.Canvas = &painter;
    DrawPlot(plot, bounds, area);
    painter.end();
    benchmark::DoNotOptimize(window.constBits());
  }
  state.SetLabel(plot.Markers ? "markers on every point" : "no markers");
}
BENCHMARK(RepaintWindow)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The format and colour depth come from the two arguments. The whole encoding is timed, and the
// last size is recorded as "bytes".
void Picture300Dpi(benchmark::State& state) {
  TGraphPlot& plot = LargePlot();
  plot.Markers = 1;
  const TPlotView view = *DefaultPlotView(plot);
  TPictureAttributes attributes;  // 6 by 4 inches: 1800 x 1200 pixels
  attributes.PixelsPerInch = 300;
  const auto format = static_cast<TPictureFormat>(state.range(0));
  attributes.Colours = static_cast<TPictureColours>(state.range(1));
  for (auto _ : state) {
    const QByteArray bytes = EncodePicture(plot, view, attributes, format);
    benchmark::DoNotOptimize(bytes.constData());
    state.counters["bytes"] = static_cast<double>(bytes.size());
  }
  // The arguments index these labels, which read right only while the arrays follow the enums'
  // order of values.
  const char* names[] = {"BMP", "PNG", "SVG", "PDF"};
  const char* colours[] = {"black and white", "16 colours", "256 colours", "high colour", "true colour"};
  state.SetLabel(std::string(names[static_cast<std::size_t>(state.range(0))]) + ", " +
                 colours[static_cast<std::size_t>(state.range(1))]);
}
// BMP runs at three colour depths; the other formats run at true colour only.
BENCHMARK(Picture300Dpi)
    ->Args({static_cast<int>(TPictureFormat::Bmp), static_cast<int>(TPictureColours::TrueColour)})
    ->Args({static_cast<int>(TPictureFormat::Bmp), static_cast<int>(TPictureColours::Colours16)})
    ->Args({static_cast<int>(TPictureFormat::Bmp), static_cast<int>(TPictureColours::BlackWhite)})
    ->Args({static_cast<int>(TPictureFormat::Png), static_cast<int>(TPictureColours::TrueColour)})
    ->Args({static_cast<int>(TPictureFormat::Svg), static_cast<int>(TPictureColours::TrueColour)})
    ->Args({static_cast<int>(TPictureFormat::Pdf), static_cast<int>(TPictureColours::TrueColour)})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set before QApplication exists, so no display is needed.
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication app(argc, argv);
  // LC_NUMERIC is set to "C" after the application object exists, so numbers use a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  // Initialize removes the benchmark's own flags; any argument left over ends the run with status
  // 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
