// VORTEN plots: the graph-settings file.
#include "plots/GraphSettings.h"

#include <filesystem>
#include <system_error>

#include "plots/ResultLoading.h"
#include "base/SafeFile.h"
#include "base/WordReader.h"

namespace vorten {

namespace {

constexpr const char* kLineEnd = "\r\n";

void AddLine(std::string& text, const std::string& line) {
  text += line;
  text += kLineEnd;
}

std::string Flag(bool value, const char* whenTrue, const char* whenFalse) {
  return value ? std::string("1") + whenTrue : std::string("0") + whenFalse;
}

void FormatBlock(std::string& text, const TGraphPlot& plot) {
  AddLine(text, ":Plot Caption");
  AddLine(text, plot.Caption);
  const int lines = plot.LineCount();
  const int points = plot.Count();
  AddLine(text, std::to_string(lines) + " " + std::to_string(points) + "   :LineCount, Count");
  if (lines <= 0 || points <= 0) return;
  AddLine(text, Flag(plot.ShowLegend, " : Show Legend", " : Do not Show Legend"));
  AddLine(text, Flag(plot.ShowLayers, " : Show Soil Layers", " : Do not Show Soil Layers"));
  AddLine(text, Flag(plot.ShowWall, " : Show Wall Geometry", " : Do not Show Wall Geometry"));
  AddLine(text, std::to_string(plot.Markers) + "   :Markers Index");
  AddLine(text, std::to_string(plot.SizeFont) + "   :FontSize Index");
  AddLine(text, std::to_string(plot.WidthLine) + "   :LineWidth Index");
  AddLine(text, ":Graph Title");
  AddLine(text, plot.UserCaption);
  AddLine(text, Flag(plot.UserCaptionOnTop, " : User Caption on Top", " : User Caption on Bottom"));
  for (int i = 0; i < lines; ++i) {
    AddLine(text, ":Legend, Line " + std::to_string(i + 1));
    AddLine(text, plot.Lines(i).LineName());
  }
  for (int i = 0; i < lines; ++i) {
    const TLine& line = plot.Lines(i);
    AddLine(text, std::string(line.Active ? "1" : "0") + " " + (line.Visible ? "1" : "0") +
                      " : Active, Visible, Line " + std::to_string(i + 1));
  }
}

// One integer from the next line that holds a word; the rest of that line is skipped.
int ReadIntegerLine(TWordReader& reader) {
  const int value = reader.ReadInteger();
  reader.ReadLine();
  return value;
}

void ReadBlock(TWordReader& reader, TGraphPlot& plot) {
  reader.ReadLine();  // ":Plot Caption"
  reader.ReadLine();  // the caption, not used
  const int lines = reader.ReadInteger();
  const int points = reader.ReadInteger();
  reader.ReadLine();
  if (lines == 0 || points == 0) return;

  if (lines == plot.LineCount() && points == plot.Count()) {
    plot.ShowLegend = ReadIntegerLine(reader) == 1;
    plot.ShowLayers = ReadIntegerLine(reader) == 1;
    plot.ShowWall = ReadIntegerLine(reader) == 1;
    plot.Markers = ReadIntegerLine(reader);
    plot.SizeFont = ReadIntegerLine(reader);
    plot.WidthLine = ReadIntegerLine(reader);
    reader.ReadLine();  // ":Graph Title"
    plot.UserCaption = reader.ReadLine();
    plot.UserCaptionOnTop = ReadIntegerLine(reader) == 1;
    for (int i = 0; i < lines; ++i) {
      reader.ReadLine();  // ":Legend, Line i"
      plot.Lines(i).SetLineName(reader.ReadLine());
    }
    for (int i = 0; i < lines; ++i) {
      TLine& line = plot.Lines(i);
      line.Active = reader.ReadInteger() == 1;
      line.Visible = reader.ReadInteger() == 1;
      reader.ReadLine();
    }
    // The saved active flags hold; the 20-curve limit must not override them.
    plot.LimitActive = false;
    return;
  }

  // The results changed shape since the settings were saved: read and discard the block.
  for (int k = 0; k < 6; ++k) ReadIntegerLine(reader);
  reader.ReadLine();
  reader.ReadLine();
  ReadIntegerLine(reader);
  for (int i = 0; i < lines; ++i) {
    reader.ReadLine();
    reader.ReadLine();
  }
  for (int i = 0; i < lines; ++i) {
    reader.ReadInteger();
    reader.ReadInteger();
    reader.ReadLine();
  }
}

// Something stands at the name (a link is followed); the reader refuses all but files.
bool Exists(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::exists(fileName, error);
}

}  // namespace

std::string GraphSettingsFileName(const std::string& projectFileName) {
  return ChangeFileExt(projectFileName, ".vt4g");
}

std::string FormatGraphSettings(const std::vector<const TGraphPlot*>& plots) {
  std::string text;
  for (const TGraphPlot* plot : plots) FormatBlock(text, *plot);
  return text;
}

bool WriteGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag,
                        bool resultsShown, bool plotDataExists) {
  if (!resultsShown || !plotDataExists) return false;
  const std::vector<TGraphPlot*> list = plots.ResultPlots(downdrag);
  bool changed = false;
  for (const TGraphPlot* plot : list) changed = changed || plot->AnyChange;
  if (!changed) return false;
  WriteFileReplacing(fileName, FormatGraphSettings({list.begin(), list.end()}));
  for (TGraphPlot* plot : list) plot->AnyChange = false;
  return true;
}

bool ReadGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag,
                       bool resultsShown, bool plotDataExists) {
  if (!resultsShown || !plotDataExists || !Exists(fileName)) return false;
  TWordReader reader(fileName);
  for (TGraphPlot* plot : plots.ResultPlots(downdrag)) ReadBlock(reader, *plot);
  return true;
}

}  // namespace vorten
