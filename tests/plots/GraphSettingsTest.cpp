// Tests of the graph-settings file: its text, when it is written, reading it back onto
// results of the same and of a different shape, and safe replacement of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/WordReader.h"
#include "plots/GraphSettings.h"
#include "plots/ResultLoading.h"

namespace vorten {
namespace {

namespace fs = std::filesystem;

// Path prefix of the plot test data; the trailing slash lets a file name be appended directly, as
// Load does with the down-drag results.
const std::string kData = std::string(VORTEN_TEST_DATA) + "/plots/";

// Binary mode keeps the CR LF line ends byte for byte, which the format checks below compare and
// count.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fresh folder per test under the build tree.
class GraphSettingsFileTest : public testing::Test {
protected:
  // Each test gets a folder named after itself and emptied first, so a file left by an earlier run
  // cannot make a read succeed or change the folder's entry count; settings is the file every test
  // writes and reads.
  void SetUp() override {
    folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "graph-settings" /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    settings = (folder / "pile.vt4g").string();
  }

  // Loads the down-drag example's results with or without down-drag.
  static void Load(TPlotCatalogue& plots, bool downdrag) {
    // The user t-z flag, the settlement pairs and the down-drag flag make up the project the
    // example results are read against. ASSERT_TRUE inside this void helper returns only from
    // Load, so a failed load lets the calling test go on.
    TPlotProjectData project;
    project.UserTz = true;
    project.Downdrag = downdrag;
    project.Settlement = {{0, 1}, {600, 0}};
    ASSERT_TRUE(ReadPlotData(kData + "downdrag-english.vt4p", false, plots, project).Ok);
  }

  // Tests count this folder's entries to show that no temporary or extra file is left beside the
  // settings file.
  fs::path folder;
  std::string settings;
};

// A block holds the caption, the curve and point counts, the legend, layer and wall flags as 1 or
// 0, three indexes, the user title, one name per curve and one Active/Visible pair per curve, each
// line ending CR LF. The set name keeps its inner and trailing blanks, and curve 2, never named,
// is written under its default name.
TEST(GraphSettingsFormatTest, BlockOfAPlotWithCurves) {
  TGraphPlot plot;
  plot.Caption = "Load Distribution";
  plot.SetLineCount(2);
  plot.SetCount(40);
  plot.ShowLayers = true;
  plot.Markers = 5;
  plot.SizeFont = 15;
  plot.WidthLine = 2;
  plot.UserCaption = "Pile A, run 2";
  plot.UserCaptionOnTop = true;
  plot.Lines(0).SetLineName("first  curve ");
  plot.Lines(1).Visible = false;
  EXPECT_EQ(FormatGraphSettings({&plot}),
            ":Plot Caption\r\n"
            "Load Distribution\r\n"
            "2 40   :LineCount, Count\r\n"
            "1 : Show Legend\r\n"
            "1 : Show Soil Layers\r\n"
            "0 : Do not Show Wall Geometry\r\n"
            "5   :Markers Index\r\n"
            "15   :FontSize Index\r\n"
            "2   :LineWidth Index\r\n"
            ":Graph Title\r\n"
            "Pile A, run 2\r\n"
            "1 : User Caption on Top\r\n"
            ":Legend, Line 1\r\n"
            "first  curve \r\n"
            ":Legend, Line 2\r\n"
            "Curve #2\r\n"
            "1 1 : Active, Visible, Line 1\r\n"
            "1 0 : Active, Visible, Line 2\r\n");
}

// Zero points, with or without curves, ends a block right after its counts line, and the next
// block follows directly.
TEST(GraphSettingsFormatTest, PlotWithoutCurvesOrPointsWritesOnlyItsHeader) {
  TGraphPlot empty;
  empty.Caption = "Tip Resistance Curve";
  TGraphPlot noPoints;
  noPoints.Caption = "t-z Curves";
  noPoints.SetLineCount(3);
  EXPECT_EQ(FormatGraphSettings({&empty, &noPoints}),
            ":Plot Caption\r\nTip Resistance Curve\r\n0 0   :LineCount, Count\r\n"
            ":Plot Caption\r\nt-z Curves\r\n3 0   :LineCount, Count\r\n");
}

// WriteGraphSettings takes the down-drag flag third; both trailing flags must be true for anything
// to be written.
TEST_F(GraphSettingsFileTest, NothingIsWrittenUnlessResultsAreShownAndAPlotChanged) {
  TPlotCatalogue plots;
  Load(plots, false);
  // Nothing has changed yet, so even with both trailing flags true no file is written.
  EXPECT_FALSE(WriteGraphSettings(settings, plots, false, true, true));
  plots.pltAxial.AnyChange = true;
  // With a changed result plot, either trailing flag being false still writes nothing.
  EXPECT_FALSE(WriteGraphSettings(settings, plots, false, false, true));
  EXPECT_FALSE(WriteGraphSettings(settings, plots, false, true, false));
  // A change in a plot that does not take part does not count.
  plots.pltAxial.AnyChange = false;
  // pltSkin is not among the result plots, and pltDispDown is among them only when the down-drag
  // argument is true, which it is not here.
  plots.pltSkin.AnyChange = true;
  plots.pltDispDown.AnyChange = true;
  EXPECT_FALSE(WriteGraphSettings(settings, plots, false, true, true));
  // None of the refused writes created the file.
  EXPECT_FALSE(fs::exists(settings));

  plots.PltQW.AnyChange = true;
  // A successful write returns true and clears the change flag that allowed it.
  EXPECT_TRUE(WriteGraphSettings(settings, plots, false, true, true));
  EXPECT_FALSE(plots.PltQW.AnyChange);
  const std::string text = ReadAll(settings);
  // The whole file is exactly the formatted blocks of every result plot for no down-drag, not only
  // the changed plot, with no header or trailer.
  EXPECT_EQ(text, FormatGraphSettings(std::as_const(plots).ResultPlots(false)));
  // rfind at position 0 is a starts-with test: the first block is the load plot, with 6 curves of
  // 20 points in the example results.
  EXPECT_EQ(text.rfind(":Plot Caption\r\nLoad Distribution\r\n6 20   :LineCount, Count\r\n", 0), 0u);
  // Equal counts of LF and CR show that every line ends CR LF and none ends with a bare LF.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
  // Only the settings file is in the folder, so the write leaves no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Every stored field, set here to values other than the loader's, comes back onto a fresh load of
// the same results with down-drag on both sides.
TEST_F(GraphSettingsFileTest, SettingsComeBackOnTheSameResults) {
  TPlotCatalogue saved;
  Load(saved, true);
  saved.pltLoad.ShowLegend = false;
  saved.pltLoad.ShowLayers = true;
  saved.pltLoad.ShowWall = true;
  saved.pltLoad.Markers = 3;
  saved.pltLoad.SizeFont = 25;
  saved.pltLoad.WidthLine = 6;
  saved.pltLoad.UserCaption = "  Load: case 1  ";
  saved.pltLoad.UserCaptionOnTop = true;
  saved.pltLoad.Lines(2).SetLineName("tip moves  0.2 in");
  saved.pltLoad.Lines(3).Active = false;
  saved.pltLoad.Lines(4).Visible = false;
  saved.pltDispDown.Lines(6).SetLineName("settlement of the soil");
  saved.pltTZcurves.Lines(1).SetLineName("");
  saved.pltAxial.AnyChange = true;
  ASSERT_TRUE(WriteGraphSettings(settings, saved, true, true, true));

  TPlotCatalogue plots;
  Load(plots, true);
  // Set before reading to show that applying a block clears LimitActive; the other-shape test
  // shows that a skipped block leaves it set.
  plots.pltLoad.LimitActive = true;
  ASSERT_TRUE(ReadGraphSettings(settings, plots, true, true, true));
  const TGraphPlot& load = plots.pltLoad;
  EXPECT_FALSE(load.ShowLegend);
  EXPECT_TRUE(load.ShowLayers);
  EXPECT_TRUE(load.ShowWall);
  EXPECT_EQ(load.Markers, 3);
  EXPECT_EQ(load.SizeFont, 25);
  EXPECT_EQ(load.WidthLine, 6);
  // The user caption's leading and trailing blanks survive the round trip.
  EXPECT_EQ(load.UserCaption, "  Load: case 1  ");
  EXPECT_TRUE(load.UserCaptionOnTop);
  EXPECT_FALSE(load.LimitActive);
  // Names match curve by curve, including the default ones, and only curve 3 is inactive and only
  // curve 4 hidden.
  for (int i = 0; i < load.LineCount(); ++i) {
    EXPECT_EQ(load.Lines(i).LineName(), saved.pltLoad.Lines(i).LineName());
    EXPECT_EQ(load.Lines(i).Active, i != 3);
    EXPECT_EQ(load.Lines(i).Visible, i != 4);
  }
  EXPECT_EQ(plots.pltDispDown.Lines(6).LineName(), "settlement of the soil");
  // A default name is stored as the name it shows.
  EXPECT_EQ(plots.pltTZcurves.Lines(1).LineName(), "Curve #2");
}

// A block whose shape no longer matches its plot is skipped whole, while the other blocks of the
// same file still apply.
TEST_F(GraphSettingsFileTest, BlockOfResultsOfAnotherShapeIsSkippedAndTheOthersApply) {
  TPlotCatalogue saved;
  Load(saved, false);
  saved.pltLoad.Markers = 10;
  saved.pltDisp.Markers = 2;
  saved.pltDisp.Lines(0).SetLineName("first");
  saved.PltQW.UserCaption = "Tip";
  saved.pltLoad.AnyChange = true;
  ASSERT_TRUE(WriteGraphSettings(settings, saved, false, true, true));

  TPlotCatalogue plots;
  Load(plots, false);
  // Changing only the curve count is enough to make the saved pltDisp block not match.
  plots.pltDisp.SetLineCount(5);  // fewer tip movements in the new results
  plots.pltDisp.LimitActive = true;
  ASSERT_TRUE(ReadGraphSettings(settings, plots, false, true, true));
  EXPECT_EQ(plots.pltLoad.Markers, 10);
  // 1 is the loader's marker index (ResetForLoading sets it), so no value from the skipped block
  // reached pltDisp, not even its name.
  EXPECT_EQ(plots.pltDisp.Markers, 1);
  EXPECT_EQ(plots.pltDisp.Lines(0).LineName(), "Tip -0.200 in");  // the results' own name
  EXPECT_TRUE(plots.pltDisp.LimitActive);
  EXPECT_EQ(plots.PltQW.UserCaption, "Tip");
}

// Whichever down-drag flag the file was written with, reading it with the other flag still puts
// each block into its own plot rather than shifting the blocks by one.
TEST_F(GraphSettingsFileTest, AfterADowndragSwitchEveryBlockLandsInItsOwnPlot) {
  for (const bool savedWithDowndrag : {true, false}) {
    SCOPED_TRACE(savedWithDowndrag ? "saved with down-drag" : "saved without down-drag");
    TPlotCatalogue saved;
    Load(saved, true);
    saved.pltLoad.Markers = 10;
    saved.pltDispDown.Markers = 3;
    saved.pltAxial.Markers = 5;
    saved.pltTZcurves.Markers = 2;
    saved.PltQW.UserCaption = "Tip";
    saved.pltLoad.AnyChange = true;
    ASSERT_TRUE(WriteGraphSettings(settings, saved, savedWithDowndrag, true, true));

    TPlotCatalogue plots;
    Load(plots, true);
    // The read flag is the opposite of the write flag, so the file has one block more or one fewer
    // than the plots being read.
    ASSERT_TRUE(ReadGraphSettings(settings, plots, !savedWithDowndrag, true, true));
    EXPECT_EQ(plots.pltLoad.Markers, 10);
    EXPECT_EQ(plots.pltAxial.Markers, 5);
    EXPECT_EQ(plots.pltTZcurves.Markers, 2);
    EXPECT_EQ(plots.PltQW.UserCaption, "Tip");
    // The down-drag plot has a block only in a file written with down-drag, and is read
    // only when the project uses down-drag.
    EXPECT_EQ(plots.pltDispDown.Markers, 1);
  }
}

// Values are pulled into the menus' ranges: font 10 to 40, width 1 to 10, markers 0 to 10. A
// marker value between two choices takes the lower one, so 4 gives 3 and 7 gives 5.
TEST_F(GraphSettingsFileTest, ValuesAreHeldToTheMenusChoices) {
  struct TCase {
    const char* markers;
    const char* font;
    const char* width;
    int expectedMarkers;
    int expectedFont;
    int expectedWidth;
  };
  const TCase cases[] = {
      {"0", "0", "0", 0, 10, 1},   // a font size of 0 would divide by zero when drawing
      {"4", "15", "6", 3, 15, 6},  // between two marker choices: the lower
      {"7", "99", "12", 5, 40, 10}, {"-3", "-20", "-1", 0, 10, 1}, {"1000", "25", "10", 10, 25, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.markers) + " " + c.font + " " + c.width);
    TPlotCatalogue plots;
    Load(plots, false);
    plots.pltLoad.AnyChange = true;
    ASSERT_TRUE(WriteGraphSettings(settings, plots, false, true, true));
    std::string text = ReadAll(settings);
    // Replaces the number in front of a label, from the start of the label's line up to the label;
    // find returns the first block, the load plot's. ASSERT_NE inside the lambda leaves only the
    // lambda.
    const auto replaceValue = [&text](const std::string& label, const char* value) {
      const std::size_t at = text.find(label);
      ASSERT_NE(at, std::string::npos);
      const std::size_t begin = text.rfind("\n", at) + 1;
      text.replace(begin, at - begin, value);
    };
    replaceValue("   :Markers Index", c.markers);
    replaceValue("   :FontSize Index", c.font);
    replaceValue("   :LineWidth Index", c.width);
    // The temporary stream writes and closes at the end of this statement, before the read below
    // opens the file.
    std::ofstream(settings, std::ios::binary) << text;

    ASSERT_TRUE(ReadGraphSettings(settings, plots, false, true, true));
    EXPECT_EQ(plots.pltLoad.Markers, c.expectedMarkers);
    EXPECT_EQ(plots.pltLoad.SizeFont, c.expectedFont);
    EXPECT_EQ(plots.pltLoad.WidthLine, c.expectedWidth);
  }
}

TEST_F(GraphSettingsFileTest, DamagedFileIsIgnoredAsAWhole) {
  TPlotCatalogue saved;
  Load(saved, false);
  saved.pltLoad.Markers = 10;
  saved.pltDisp.Markers = 5;
  saved.pltLoad.AnyChange = true;
  ASSERT_TRUE(WriteGraphSettings(settings, saved, false, true, true));
  const std::string good = ReadAll(settings);
  std::string badInteger = good;
  // The only marker index of 5 is pltDisp's; its digit becomes x, so an integer read fails partway
  // through the file.
  badInteger.replace(badInteger.find("5   :Markers Index"), 1, "x");
  const std::string cutShort = good.substr(0, good.size() / 2);
  std::string noLabel = good;
  // The very first line loses its ':Plot Caption' label, so the first block is already unreadable.
  noLabel.replace(0, std::string(":Plot Caption").size(), "Plot caption");

  for (const std::string& text : {badInteger, cutShort, noLabel}) {
    std::ofstream(settings, std::ios::binary) << text;
    TPlotCatalogue plots;
    Load(plots, false);
    EXPECT_FALSE(ReadGraphSettings(settings, plots, false, true, true));
    // Not even the blocks before the damage apply.
    EXPECT_EQ(plots.pltLoad.Markers, 1);
    EXPECT_EQ(plots.pltDisp.Markers, 1);
  }
}

// A missing file gives false rather than an error; with the file present, either trailing flag
// being false still reads nothing.
TEST_F(GraphSettingsFileTest, MissingFileOrNoResultsReadsNothing) {
  TPlotCatalogue plots;
  Load(plots, false);
  EXPECT_FALSE(ReadGraphSettings(settings, plots, false, true, true));
  plots.pltLoad.AnyChange = true;
  ASSERT_TRUE(WriteGraphSettings(settings, plots, false, true, true));
  EXPECT_FALSE(ReadGraphSettings(settings, plots, false, false, true));
  EXPECT_FALSE(ReadGraphSettings(settings, plots, false, true, false));
  EXPECT_TRUE(ReadGraphSettings(settings, plots, false, true, true));
}

// A settings name that leads to a device is an error, not a missing file; a link that
// leads nowhere is a missing file.
TEST_F(GraphSettingsFileTest, OnlyARegularFileIsRead) {
  TPlotCatalogue plots;
  Load(plots, false);
  // The link leads to a character device, which yields zero bytes without end.
  fs::create_symlink("/dev/zero", settings);
  try {
    ReadGraphSettings(settings, plots, false, true, true);
    // ADD_FAILURE rather than FAIL, so the test goes on to the dangling-link case.
    ADD_FAILURE() << "a device was read as settings";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + settings + "\": Not a regular file");
  }
  fs::remove(settings);
  // The link's target does not exist, so it reads as a missing file.
  fs::create_symlink(folder / "nowhere.vt4g", settings);
  EXPECT_FALSE(ReadGraphSettings(settings, plots, false, true, true));
}

TEST_F(GraphSettingsFileTest, FailedWriteKeepsTheOldFileAndTheChangeFlags) {
  TPlotCatalogue plots;
  Load(plots, false);
  plots.pltLoad.AnyChange = true;
  // A folder stands where the file should go: the rename onto it fails.
  const fs::path blocked = folder / "blocked.vt4g";
  fs::create_directory(blocked);
  fs::create_directory(blocked / "inside");
  // The write throws, and AnyChange stays set, so a later write is still allowed.
  EXPECT_THROW(WriteGraphSettings(blocked.string(), plots, false, true, true), EInOutError);
  EXPECT_TRUE(plots.pltLoad.AnyChange);
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A folder that does not exist.
  EXPECT_THROW(WriteGraphSettings((folder / "none" / "x.vt4g").string(), plots, false, true, true), EInOutError);

  // A good file is replaced as a whole.
  std::ofstream(settings) << "old";
  // The three-byte old text is gone: the file now begins with the first block's label.
  ASSERT_TRUE(WriteGraphSettings(settings, plots, false, true, true));
  EXPECT_EQ(ReadAll(settings).rfind(":Plot Caption\r\n", 0), 0u);
}

// The settings name is the project path with its extension replaced by .vt4g; the blank in the
// name is kept.
TEST(GraphSettingsFileNameTest, BesideTheProject) {
  EXPECT_EQ(GraphSettingsFileName("/data/pile 1.vt4d"), "/data/pile 1.vt4g");
}

}  // namespace
}  // namespace vorten
