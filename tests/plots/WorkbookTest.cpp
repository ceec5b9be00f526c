// Tests of the workbook export: column letters and series ranges, and workbooks opened as
// the zip packages of XML parts that they are (through the unzip program): sheet order and
// names, the Legend sheet, series ranges and names, axes, legend look, and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "plots/ResultLoading.h"
#include "plots/Workbook.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(VORTEN_TEST_DATA) + "/plots/";

struct LettersCase {
  int column;
  const char* letters;
};
void PrintTo(const LettersCase& c, std::ostream* os) { *os << c.column; }

class ColumnLettersTest : public testing::TestWithParam<LettersCase> {};

TEST_P(ColumnLettersTest, OneOrTwoLettersUpToZZ) { EXPECT_EQ(ColumnLetters(GetParam().column), GetParam().letters); }

INSTANTIATE_TEST_SUITE_P(Rows, ColumnLettersTest,
                         testing::Values(LettersCase{1, "A"}, LettersCase{26, "Z"}, LettersCase{27, "AA"},
                                         LettersCase{52, "AZ"}, LettersCase{53, "BA"}, LettersCase{702, "ZZ"},
                                         LettersCase{703, ""}, LettersCase{0, ""}),
                         [](const testing::TestParamInfo<LettersCase>& row) {
                           return RowName(row.index, std::to_string(row.param.column));
                         });

TEST(SeriesRangeTest, AbsoluteRangeFromRowSix) {
  EXPECT_EQ(SeriesRange("Page_1", 1, 40), "=Page_1!$A$6:$A40");
  EXPECT_EQ(SeriesRange("Page_12", 28, 6), "=Page_12!$AB$6:$AB6");
}

// Runs a command and returns what it printed; fails the test when it does not succeed.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run: " << command;
    return out;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command;
  return out;
}

// One part of a zip package, through the unzip program (installed by scripts/build.sh).
std::string Part(const std::string& zip, const std::string& part) {
  return RunCommand("unzip -p '" + zip + "' '" + part + "'");
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1].str());
  return found;
}

// The value axes of a chart part, in order, each as its XML text.
std::vector<std::string> ValueAxes(const std::string& chart) {
  std::vector<std::string> axes;
  for (std::size_t at = chart.find("<c:valAx>"); at != std::string::npos; at = chart.find("<c:valAx>", at + 1))
    axes.push_back(chart.substr(at, chart.find("</c:valAx>", at) - at));
  return axes;
}

class WorkbookFileTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(std::system("unzip -v >/dev/null 2>&1"), 0)
        << "the unzip program is missing (scripts/build.sh installs it)";
    folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "workbook" /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    book = (folder / "plots.xlsx").string();
    TPlotProjectData project;
    project.Layers = {{1, 240}, {2, 600}};
    ASSERT_TRUE(ReadPlotData(kData + "clay-english.vt4p", false, plots, project).Ok);
  }

  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }

  fs::path folder;
  std::string book;
  TPlotCatalogue plots;
};

TEST_F(WorkbookFileTest, SecondAndFifthEntriesGiveLegendThenDataAndChartSheets) {
  const TWorkbookResult result = WriteWorkbook(book, {&plots.pltDisp, &plots.pltTZcurves}, true);
  ASSERT_TRUE(result.Ok) << result.Message;
  RunCommand("unzip -tq '" + book + "'");

  EXPECT_EQ(Matches(Part(book, "xl/workbook.xml"), "<sheet name=\"([^\"]+)\""),
            (std::vector<std::string>{"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2"}));

  // Legend: headers in row 2, one row per plot from row 3, links to the data sheets.
  const std::string legend = Part(book, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(Matches(legend, "<hyperlink ref=\"(D[0-9]+)\" location=\"Page_1!A1\""), std::vector<std::string>{"D3"});
  EXPECT_EQ(Matches(legend, "<hyperlink ref=\"(D[0-9]+)\" location=\"Page_2!A1\""), std::vector<std::string>{"D4"});
  EXPECT_EQ(Matches(legend, "<row r=\"([0-9]+)\""), (std::vector<std::string>{"2", "3", "4"}));
  // Every row fills the columns B to F with texts: the number, caption, sheet, chart, status.
  for (const char* row : {"2", "3", "4"})
    EXPECT_EQ(Matches(legend, std::string("<c r=\"([A-Z]+)") + row + "\"[^>]* t=\"s\">"),
              (std::vector<std::string>{"B", "C", "D", "E", "F"}))
        << "row " << row;
  const std::string strings = Part(book, "xl/sharedStrings.xml");
  for (const char* text :
       {">     N    <", ">                             Plot Name                             <", ">  Sheet Name  <",
        ">  Chart Name  <", ">          Status          <", ">Displacement Distribution<", ">t-z Curves<", ">Complete<",
        ">Axial Displacement (in)<", ">Depth  (ft)<", ">Unit Load Transfer, t (lbs/in^2)<", ">60 in<", "<t>1</t>",
        "<t>2</t>", ">Page_2<", ">Plot_2<"})
    EXPECT_NE(strings.find(text), std::string::npos) << text;

  // First chart: one series per curve over rows 6 to 5 + Count, named by the curve.
  const std::string disp = Part(book, "xl/charts/chart1.xml");
  EXPECT_NE(disp.find("<c:scatterStyle val=\"lineMarker\"/>"), std::string::npos);
  // The series take the curves' names: the displacement distributions by their tip movement.
  const std::vector<std::string> names = Matches(disp, "<c:tx><c:v>([^<]*)</c:v></c:tx>");
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.front(), "Tip 0.000100 in");
  EXPECT_EQ(names.back(), "Tip 5.00 in");
  EXPECT_NE(strings.find(">Tip 0.100 in<"), std::string::npos);
  const std::vector<std::string> ranges = Matches(disp, "<c:f>([^<]*)</c:f>");
  ASSERT_EQ(ranges.size(), 18u);
  EXPECT_EQ(ranges[0], "Page_1!$A$6:$A25");
  EXPECT_EQ(ranges[1], "Page_1!$B$6:$B25");
  EXPECT_EQ(ranges[17], "Page_1!$R$6:$R25");
  EXPECT_EQ(disp.find("<c:symbol val=\"none\"/>"), std::string::npos);
  EXPECT_NE(disp.find("<c:autoTitleDeleted val=\"1\"/>"), std::string::npos);

  // Depth plot: the value axis (the second) reads downwards; the t-z plot's does not.
  const std::vector<std::string> dispAxes = ValueAxes(disp);
  ASSERT_EQ(dispAxes.size(), 2u);
  EXPECT_NE(dispAxes[0].find("<c:orientation val=\"minMax\"/>"), std::string::npos);
  EXPECT_NE(dispAxes[1].find("<c:orientation val=\"maxMin\"/>"), std::string::npos);
  EXPECT_NE(dispAxes[1].find("<a:t>Depth  (ft)</a:t>"), std::string::npos);
  for (const std::string& axis : dispAxes) EXPECT_NE(axis.find("<c:majorGridlines/>"), std::string::npos);
  const std::string tz = Part(book, "xl/charts/chart2.xml");
  for (const std::string& axis : ValueAxes(tz)) EXPECT_EQ(axis.find("maxMin"), std::string::npos);
  EXPECT_NE(tz.find("<c:tx><c:v>60 in</c:v></c:tx>"), std::string::npos);
  EXPECT_NE(tz.find("<c:f>Page_2!$C$6:$C15</c:f>"), std::string::npos);

  // Legend of each chart: black border, white fill.
  for (const std::string& chart : {disp, tz}) {
    const std::size_t at = chart.find("<c:legend>");
    ASSERT_NE(at, std::string::npos);
    const std::string box = chart.substr(at, chart.find("</c:legend>", at) - at);
    EXPECT_NE(box.find("<a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"), std::string::npos);
    EXPECT_NE(box.find("<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"), std::string::npos);
  }

  // The chart sheets show the charts.
  EXPECT_NE(Part(book, "xl/chartsheets/sheet2.xml").find("<drawing"), std::string::npos);
}

TEST_F(WorkbookFileTest, DataSheetHoldsCaptionAxisTitlesNamesAndPoints) {
  TGraphPlot plot;
  plot.Caption = "Two curves";
  plot.XCaption = "Q";
  plot.XUnits = "F";
  plot.YCaption = "w";
  plot.YUnits = "L";
  plot.SetUnits(2);
  plot.SetLineCount(2);
  plot.SetCount(5);
  plot.Lines(1).SetCount(3);  // shorter than the plot's point count
  plot.Lines(0).SetLineName("=not a formula");
  for (int j = 0; j < 5; ++j) plot.Data(0, j) = {0.5L * j, -1.25L * j};
  ASSERT_TRUE(WriteWorkbook(book, {&plot}, false).Ok);

  const std::string sheet = Part(book, "xl/worksheets/sheet2.xml");
  // Numbers from row 6: the first curve runs to row 10, the short one stops at row 8.
  EXPECT_EQ(Matches(sheet, "<c r=\"(A[0-9]+)\"><v>"), (std::vector<std::string>{"A6", "A7", "A8", "A9", "A10"}));
  EXPECT_EQ(Matches(sheet, "<c r=\"B10\"><v>([^<]*)</v>"), std::vector<std::string>{"-5"});
  EXPECT_EQ(Matches(sheet, "<c r=\"(C[0-9]+)\"><v>"), (std::vector<std::string>{"C6", "C7", "C8"}));
  EXPECT_EQ(Matches(sheet, "<c r=\"(A[1-5]|B[2-3]|[A-D]5|C4)\" t=\"s\">").size(), 11u);
  const std::string strings = Part(book, "xl/sharedStrings.xml");
  for (const char* text : {">Two curves<", ">Q (kN)<", ">w (m)<", ">=not a formula<", ">Curve #2<"})
    EXPECT_NE(strings.find(text), std::string::npos) << text;

  const std::string chart = Part(book, "xl/charts/chart1.xml");
  const std::vector<std::string> ranges = Matches(chart, "<c:f>([^<]*)</c:f>");
  // The series of the short curve still runs to row 5 + Count; a name that would read as
  // a formula is taken from its cell.
  EXPECT_EQ(ranges, (std::vector<std::string>{"Page_1!$A$4", "Page_1!$A$6:$A10", "Page_1!$B$6:$B10", "Page_1!$C$6:$C10",
                                              "Page_1!$D$6:$D10"}));
  EXPECT_EQ(Matches(chart, "(<c:symbol val=\"none\"/>)").size(), 2u);
}

TEST_F(WorkbookFileTest, PlotWithoutPointsStillMakesAValidPackage) {
  TGraphPlot empty;
  empty.Caption = "Tip Resistance Curve";
  empty.SetLineCount(1);
  TGraphPlot none;
  none.Caption = "No curves";
  const TWorkbookResult result = WriteWorkbook(book, {&empty, &none}, true);
  ASSERT_TRUE(result.Ok) << result.Message;
  RunCommand("unzip -tq '" + book + "'");
  EXPECT_EQ(Matches(Part(book, "xl/charts/chart1.xml"), "<c:f>([^<]*)</c:f>"),
            (std::vector<std::string>{"Page_1!$A$6:$A6", "Page_1!$B$6:$B6"}));
  EXPECT_EQ(Matches(Part(book, "xl/charts/chart2.xml"), "<c:f>([^<]*)</c:f>"),
            (std::vector<std::string>{"Page_2!$A$6:$A6", "Page_2!$B$6:$B6"}));
}

TEST_F(WorkbookFileTest, MoreThan351CurvesAreRefusedBeforeAnythingIsWritten) {
  std::ofstream(book) << "previous workbook";
  TGraphPlot wide;
  wide.Caption = "Wide";
  wide.SetLineCount(352);
  wide.SetCount(2);
  const TWorkbookResult result = WriteWorkbook(book, {&plots.pltLoad, &wide}, true);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message,
            "The plot \"Wide\" has 352 curves; at most 351 curves of a plot can be exported to "
            "a workbook.");
  std::ifstream file(book);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), "previous workbook");
  EXPECT_EQ(FilesInFolder(), 1u);

  wide.SetLineCount(351);
  ASSERT_TRUE(WriteWorkbook(book, {&wide}, true).Ok);
  const std::vector<std::string> ranges = Matches(Part(book, "xl/charts/chart1.xml"), "<c:f>([^<]*)</c:f>");
  ASSERT_EQ(ranges.size(), 702u);
  EXPECT_EQ(ranges.back(), "Page_1!$ZZ$6:$ZZ7");
}

TEST_F(WorkbookFileTest, ValuesAWorkbookCannotHoldLeaveTheirCellsEmpty) {
  TGraphPlot plot;
  plot.Caption = "Huge";
  plot.SetLineCount(1);
  plot.SetCount(3);
  plot.Data(0, 0) = {1e400L, 1};
  plot.Data(0, 1) = {std::numeric_limits<long double>::quiet_NaN(), 2};
  plot.Data(0, 2) = {3, std::numeric_limits<long double>::infinity()};
  const TWorkbookResult result = WriteWorkbook(book, {&plot}, true);
  ASSERT_TRUE(result.Ok) << result.Message;
  const std::string sheet = Part(book, "xl/worksheets/sheet2.xml");
  EXPECT_EQ(sheet.find("inf"), std::string::npos);
  EXPECT_EQ(sheet.find("nan"), std::string::npos);
  EXPECT_NE(sheet.find("<c r=\"B6\""), std::string::npos) << sheet;  // y of the first point
  EXPECT_EQ(sheet.find("<c r=\"A6\""), std::string::npos) << sheet;  // its x left empty
  EXPECT_EQ(sheet.find("<c r=\"B8\""), std::string::npos) << sheet;  // the infinite y
}

TEST_F(WorkbookFileTest, UnwritablePlaceGivesAMessage) {
  const std::string missing = (folder / "no-folder" / "plots.xlsx").string();
  const TWorkbookResult result = WriteWorkbook(missing, {&plots.pltAxial}, true);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message.rfind("Cannot write file \"" + missing + "\": ", 0), 0u) << result.Message;
  EXPECT_EQ(FilesInFolder(), 0u);
}

}  // namespace
}  // namespace vorten
