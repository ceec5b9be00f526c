// Shared helpers of the plot-view tests: plots made up for a case, results of the test
// data loaded into a catalogue, pixels of a rendering and a folder under the build tree.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"

namespace vorten::test {

/// A plot of `curves` curves of `points` points each: curve i runs from (0, i) to
/// (points - 1, i + points - 1) with x = j and y = i + j, so every value is known.
inline void FillPlot(TGraphPlot& plot, int curves, int points) {
  plot.SetLineCount(curves);
  plot.SetCount(points);
  for (int i = 0; i < curves; ++i)
    for (int j = 0; j < points; ++j) plot.Data(i, j) = {static_cast<long double>(j), static_cast<long double>(i + j)};
}

/// Soil layers shown beside the plot: one layer line per (fill code, bottom depth).
inline void ShowLayers(TGraphPlot& plot, std::initializer_list<std::pair<int, double>> layers) {
  plot.ShowLayers = true;
  plot.SetLayerLineCount(static_cast<int>(layers.size()));
  plot.SetLayerCount(1);
  int i = 0;
  for (const auto& [code, depth] : layers) plot.LayerData(i++, 0) = {static_cast<long double>(code), depth};
}

/// The results of a test-data plot-data file (clay, English units, nine tip movements).
inline void LoadResults(TPlotCatalogue& plots, const char* file = "clay-english.vt4p", bool downdrag = false) {
  TPlotProjectData project;
  project.Units = 1;
  project.Downdrag = downdrag;
  project.Layers = {{1, 120}, {2, 300}, {5, 600}};
  project.Settlement = {{0, 1}, {600, 0}};
  const TPlotDataResult result = ReadPlotData(std::string(VORTEN_TEST_DATA) + "/plots/" + file, false, plots, project);
  ASSERT_TRUE(result.Ok) << result.Error;
}

/// A fresh folder under the build tree for what a test keeps to be looked at.
inline std::filesystem::path OutputFolder(const char* area) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = std::filesystem::path(VORTEN_BINARY_DIR) / "test-output" / area /
                                       (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

inline QString Path(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

/// Pixels of the image of exactly this colour.
inline int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
  return count;
}

/// Pixels of the image within `tolerance` of this colour in each channel (curves drawn
/// with blending have few pixels of the exact colour).
inline int CountNear(const QImage& image, QRgb colour, int tolerance = 60) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
          std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
        ++count;
    }
  return count;
}

}  // namespace vorten::test
