// VORTEN plots: the graph-settings file.
#include "plots/GraphSettings.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "base/WordReader.h"
#include "engine/include/vorten/run_control.h"
#include "plots/ResultLoading.h"

namespace vorten {

namespace {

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

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

// The menu's choices of markers; a value from the file takes the nearest one (the lower
// on a tie), so a damaged file can never set a value the window does not offer.
int NearestMarkerChoice(int value) {
  constexpr int kChoices[] = {0, 1, 2, 3, 5, 10};
  int best = kChoices[0];
  for (int choice : kChoices)
    if (std::abs(static_cast<long long>(value) - choice) < std::abs(static_cast<long long>(value) - best))
      best = choice;
  return best;
}

// One block as the file holds it.
struct TSettingsBlock {
  std::string Caption;
  int Lines = 0;
  int Points = 0;
  bool ShowLegend = true;
  bool ShowLayers = false;
  bool ShowWall = false;
  int Markers = 1;
  int SizeFont = 10;
  int WidthLine = 1;
  std::string UserCaption;
  bool UserCaptionOnTop = false;
  std::vector<std::string> Names;
  std::vector<std::pair<bool, bool>> ActiveVisible;
  bool HasBody() const { return Lines > 0 && Points > 0; }
};

TSettingsBlock ReadBlock(TWordReader& reader) {
  TSettingsBlock block;
  if (TrimRight(reader.ReadLine()) != ":Plot Caption") throw EInOutError("The graph settings file is damaged.");
  block.Caption = TrimRight(reader.ReadLine());
  block.Lines = reader.ReadInteger();
  block.Points = reader.ReadInteger();
  reader.ReadLine();
  if (block.Lines < 0 || block.Points < 0) throw EInOutError("The graph settings file is damaged.");
  if (!block.HasBody()) return block;

  block.ShowLegend = ReadIntegerLine(reader) == 1;
  block.ShowLayers = ReadIntegerLine(reader) == 1;
  block.ShowWall = ReadIntegerLine(reader) == 1;
  block.Markers = NearestMarkerChoice(ReadIntegerLine(reader));
  block.SizeFont = std::clamp(ReadIntegerLine(reader), 10, 40);
  block.WidthLine = std::clamp(ReadIntegerLine(reader), 1, 10);
  reader.ReadLine();  // ":Graph Title"
  block.UserCaption = reader.ReadLine();
  block.UserCaptionOnTop = ReadIntegerLine(reader) == 1;
  for (int i = 0; i < block.Lines; ++i) {
    reader.ReadLine();  // ":Legend, Line i"
    block.Names.push_back(reader.ReadLine());
  }
  for (int i = 0; i < block.Lines; ++i) {
    const bool active = reader.ReadInteger() == 1;
    const bool visible = reader.ReadInteger() == 1;
    reader.ReadLine();
    block.ActiveVisible.emplace_back(active, visible);
  }
  return block;
}

// A block applies to the participating plot of its caption, and only while the plot's
// results have the shape they had when the settings were saved.
void ApplyBlock(const TSettingsBlock& block, const std::vector<TGraphPlot*>& plots) {
  if (!block.HasBody()) return;
  for (TGraphPlot* plot : plots) {
    if (TrimRight(plot->Caption) != block.Caption) continue;
    if (block.Lines != plot->LineCount() || block.Points != plot->Count()) return;
    plot->ShowLegend = block.ShowLegend;
    plot->ShowLayers = block.ShowLayers;
    plot->ShowWall = block.ShowWall;
    plot->Markers = block.Markers;
    plot->SizeFont = block.SizeFont;
    plot->WidthLine = block.WidthLine;
    plot->UserCaption = block.UserCaption;
    plot->UserCaptionOnTop = block.UserCaptionOnTop;
    for (int i = 0; i < block.Lines; ++i) {
      TLine& line = plot->Lines(i);
      const std::size_t k = static_cast<std::size_t>(i);
      line.SetLineName(block.Names[k]);
      line.Active = block.ActiveVisible[k].first;
      line.Visible = block.ActiveVisible[k].second;
    }
    // The saved active flags hold; the 20-curve limit must not override them.
    plot->LimitActive = false;
    return;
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

bool WriteGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag, bool resultsShown,
                        bool plotDataExists) {
  if (!resultsShown || !plotDataExists) return false;
  const std::vector<TGraphPlot*> list = plots.ResultPlots(downdrag);
  bool changed = false;
  for (const TGraphPlot* plot : list) changed = changed || plot->AnyChange;
  if (!changed) return false;
  WriteFileReplacing(fileName, FormatGraphSettings({list.begin(), list.end()}));
  for (TGraphPlot* plot : list) plot->AnyChange = false;
  return true;
}

bool ReadGraphSettings(const std::string& fileName, TPlotCatalogue& plots, bool downdrag, bool resultsShown,
                       bool plotDataExists) {
  if (!resultsShown || !plotDataExists || !Exists(fileName)) return false;
  TWordReader reader(fileName);
  // The whole file is read before anything is applied. Display settings are a convenience:
  // damaged contents never stop the opening of a project; the plots keep their settings.
  std::vector<TSettingsBlock> blocks;
  try {
    while (!reader.Eof()) {
      if (reader.CurrentLineWordCount() == 0) {
        reader.ReadLine();
        continue;
      }
      blocks.push_back(ReadBlock(reader));
    }
  } catch (const EInOutError&) {
    return false;
  }
  const std::vector<TGraphPlot*> participating = plots.ResultPlots(downdrag);
  for (const TSettingsBlock& block : blocks) ApplyBlock(block, participating);
  return true;
}

}  // namespace vorten
