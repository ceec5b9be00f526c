// Writes the result plots of a project as pictures through the program's own painter, the
// way "Save To Disk..." of a plot window writes them (a new window's range, the legend
// docked at the graph's lower right, true colour). Used for the pictures of the
// documentation:
//   build/bin/vorten-run examples/01-driven-pile-clay-english.vt4d
//   build/bin/vorten_plot_pictures examples/01-driven-pile-clay-english.vt4d doc/images 300
// writes <folder>/<example>-<plot>.png for every plot with results; the soil-layer column
// of the load and displacement plots is switched on. doc/images holds one picture of every
// plot kind at 300 pixels per inch, as a report takes them (example 01, and example 06 for
// the displacements with the soil settlement), and the README's two pictures of example
// 02 at 120.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/project/ProjectFile.h"
#include "app/workspace/ProjectWorkspace.h"
#include "plots/view/PlotPicture.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <project.vt4d> <folder> [pixels per inch] [width height (in)]\n", argv[0]);
    return 2;
  }
  using namespace vorten;
  try {
    TProjectWorkspace workspace;
    const std::string message = workspace.OpenProject(argv[1], kProjectFileCurrent);
    if (!message.empty()) {
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    }
    const TPlotDataResult loaded = workspace.LoadResults(true);
    if (!loaded.Ok) {
      std::fprintf(stderr, "%s\n%s\n", loaded.Message.c_str(), loaded.Error.c_str());
      return 1;
    }
    TPictureAttributes attributes;
    attributes.Colours = TPictureColours::TrueColour;
    attributes.PixelsPerInch = argc > 3 ? std::stoi(argv[3]) : 120;
    if (argc > 5) {
      attributes.WidthInches = std::stod(argv[4]);
      attributes.HeightInches = std::stod(argv[5]);
    }
    TPlotCatalogue& plots = workspace.Plots;
    const std::vector<std::pair<const char*, TGraphPlot*>> named = {
        {"load-settlement", &plots.pltAxial}, {"load-distribution", &plots.pltLoad},
        {"displacement", &plots.pltDisp},     {"displacement-settlement", &plots.pltDispDown},
        {"tz-curves", &plots.pltTZcurves},    {"qw-curve", &plots.PltQW}};
    const QString stem = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName();
    QDir().mkpath(QString::fromLocal8Bit(argv[2]));
    for (const auto& [name, plot] : named) {
      if (plot->LineCount() == 0 || plot->Count() == 0) continue;
      if (plot->LayerLineCount() > 0) plot->ShowLayers = true;
      plot->ApplyActiveLimit();
      const auto view = DefaultPlotView(*plot);
      if (!view) continue;
      const QString file = QDir(QString::fromLocal8Bit(argv[2]))
                               .filePath(stem + QLatin1Char('-') + QLatin1String(name) + QStringLiteral(".png"));
      SavePlotPicture(file, *plot, *view, attributes);
      std::printf("%s\n", file.toLocal8Bit().constData());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
