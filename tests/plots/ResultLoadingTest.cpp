// Tests of loading plot-data files into the result plots: files written by the engine for
// the examples, the padding and conversion rules, short and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/WordReader.h"
#include "plots/ResultLoading.h"

#include "tests/support/Files.h"
#include "tests/support/RowName.h"

namespace vorten {

void PrintTo(const TLoadSettlementRecord& r, std::ostream* os) {
  *os << "{" << r.HeadLoad << ", " << r.HeadMovement << ", " << r.TipMovement << ", " << r.TipLoad << "}";
}

namespace {

const std::string kData = std::string(VORTEN_TEST_DATA) + "/plots/";

TPlotProjectData EnglishLayers() {
  TPlotProjectData project;
  project.Units = 1;
  project.Layers = {{1, 240}, {2, 600}};
  return project;
}

// Loads text as the contents of a plot-data file.
void LoadText(const std::string& text, TPlotCatalogue& plots, const TPlotProjectData& project) {
  TWordReader reader = TWordReader::FromText(text);
  LoadPlotData(reader, plots, project);
}

TEST(ReadPlotDataTest, EnglishFileFillsEveryPlotInPlotUnits) {
  TPlotCatalogue plots;
  const TPlotDataResult result = ReadPlotData(kData + "clay-english.vt4p", true, plots, EnglishLayers());
  ASSERT_TRUE(result.Ok) << result.Error;
  EXPECT_TRUE(result.Message.empty());

  // t-z curves: (z, t), named by depth.
  const TGraphPlot& tz = plots.pltTZcurves;
  ASSERT_EQ(tz.LineCount(), 10);
  EXPECT_EQ(tz.Count(), 10);
  EXPECT_EQ(tz.Lines(0).LineName(), "0 in");
  EXPECT_EQ(tz.Lines(1).LineName(), "60 in");
  EXPECT_EQ(tz.Data(0, 1).x, 0.01L);
  EXPECT_EQ(tz.Data(0, 1).y, 0.81L);

  // Q-w curve: (Q, w).
  ASSERT_EQ(plots.PltQW.LineCount(), 1);
  EXPECT_EQ(plots.PltQW.Count(), 10);
  EXPECT_EQ(plots.PltQW.Data(0, 1).x, 10256.0L);
  EXPECT_EQ(plots.PltQW.Data(0, 1).y, 0.102L);

  // Distributions: depth in feet, load in kips, displacement in inches.
  for (const TGraphPlot* plot : {&plots.pltLoad, &plots.pltDisp, &plots.pltDispDown}) {
    ASSERT_EQ(plot->LineCount(), 9);
    EXPECT_EQ(plot->Count(), 20);
    EXPECT_EQ(plot->Data(0, 0).y, 468.0L / 12);
    ASSERT_EQ(plot->LayerLineCount(), 2);
    EXPECT_EQ(plot->LayerData(1, 0).y, 50.0L);
    EXPECT_FALSE(plot->LimitActive);
  }
  EXPECT_EQ(plots.pltLoad.Data(0, 0).x, 21.37L / 1000);
  EXPECT_EQ(plots.pltDisp.Data(0, 0).x, 1.002E-04L);
  EXPECT_EQ(plots.pltDispDown.Data(0, 0).x, 1.002E-04L);

  // Load-settlement curve: (head load in kips, head movement), from the origin.
  const TGraphPlot& axial = plots.pltAxial;
  ASSERT_EQ(axial.LineCount(), 1);
  ASSERT_EQ(axial.Count(), 10);
  EXPECT_EQ(axial.Data(0, 0), TFloatPoint{});
  EXPECT_EQ(axial.Data(0, 1).x, 471.54L / 1000);
  EXPECT_EQ(axial.Data(0, 1).y, 2.4361E-04L);
  EXPECT_EQ(axial.Data(0, 9).x, 204.66L);
  EXPECT_TRUE(axial.LimitActive);

  // The plots that the file does not fill, and the unit system of all.
  for (const TGraphPlot* plot : {&plots.pltSkin, &plots.pltUSkin, &plots.pltTip, &plots.pltTotal})
    EXPECT_EQ(plot->LineCount(), 9);
  EXPECT_EQ(plots.pltCombine.LineCount(), 3);
  for (const TGraphPlot* plot : plots.All()) EXPECT_EQ(plot->Units(), 1);
}

TEST(ReadPlotDataTest, SIDisplacementsAreShownInMillimetres) {
  TPlotCatalogue plots;
  TPlotProjectData project;
  project.Units = 2;
  project.Downdrag = true;
  project.SettlementUnits = 2;
  project.Settlement = {{0, 0.05L}, {10, 0.0L}};
  ASSERT_TRUE(ReadPlotData(kData + "sand-si.vt4p", false, plots, project).Ok);

  EXPECT_EQ(plots.pltTZcurves.Lines(1).LineName(), "1.5 m");
  // First record of the first distribution: depth 12.1 m, load 181.9 kN, 1.192E-04 m.
  EXPECT_EQ(plots.pltLoad.Data(0, 0), (TFloatPoint{181.9L, 12.1L}));
  EXPECT_NEAR(static_cast<double>(plots.pltDisp.Data(0, 0).x), 0.1192, 1e-12);
  EXPECT_NEAR(static_cast<double>(plots.pltDispDown.Data(0, 0).x), 0.1192, 1e-12);
  EXPECT_EQ(plots.pltDisp.Data(0, 0).y, 12.1L);
  EXPECT_EQ(plots.pltDisp.XAxisTitle(), "Axial Displacement (mm)");

  // The soil settlement shares the displacement axis; its depths stay in metres.
  const TLine& soil = plots.pltDispDown.Lines(8);
  EXPECT_EQ(soil.LineName(), "Soil Settl.");
  ASSERT_EQ(soil.Count(), 2);
  EXPECT_NEAR(static_cast<double>(soil.Points(0).x), 50.0, 1e-12);
  EXPECT_EQ(soil.Points(1).y, 10.0L);

  // The load-settlement curve stays in kN and metres.
  EXPECT_EQ(plots.pltAxial.Data(0, 1), (TFloatPoint{274.24L, 8.1279E-04L}));
  for (const TGraphPlot* plot : plots.All()) EXPECT_EQ(plot->Units(), 2);
}

TEST(ReadPlotDataTest, DowndragAddsTheSoilSettlementLine) {
  TPlotProjectData project = EnglishLayers();
  project.UserTz = true;
  project.Downdrag = true;
  project.Settlement = {{0, 1.5L}, {240, 0.5L}, {600, 0}};
  project.SettlementUnits = 1;

  TPlotCatalogue plots;
  ASSERT_TRUE(ReadPlotData(kData + "downdrag-english.vt4p", false, plots, project).Ok);
  ASSERT_EQ(plots.pltDispDown.LineCount(), 7);
  EXPECT_EQ(plots.pltDisp.LineCount(), 6);
  const TLine& soil = plots.pltDispDown.Lines(6);
  EXPECT_EQ(soil.LineName(), "Soil Settl.");
  ASSERT_EQ(soil.Count(), 3);
  EXPECT_EQ(soil.Points(1), (TFloatPoint{0.5L, 20}));  // inches stay, depth in feet
  EXPECT_EQ(plots.pltDispDown.Lines(0).Count(), 20);
  // Only the t-z curves come from the user: the layers are still drawn.
  EXPECT_EQ(plots.pltDispDown.LayerLineCount(), 2);

  // The same file for a project without down-drag: exactly one line per distribution.
  project.Downdrag = false;
  ASSERT_TRUE(ReadPlotData(kData + "downdrag-english.vt4p", false, plots, project).Ok);
  EXPECT_EQ(plots.pltDispDown.LineCount(), 6);
}

TEST(ReadPlotDataTest, DistributionsAreNamedByWhatTheyShow) {
  // Uplift and compression, and a plateau where three tip movements carry the same head
  // load: those load distributions say their tips as well.
  TPlotProjectData project = EnglishLayers();
  project.Downdrag = true;
  project.Settlement = {{0, 1}, {600, 0}};
  TPlotCatalogue plots;
  ASSERT_TRUE(ReadPlotData(std::string(VORTEN_TEST_DATA) + "/engine/golden/06-user-tz-downdrag-english.vt4p", false,
                           plots, project)
                  .Ok);
  const std::vector<std::string> load = {"Head -231 kips (tip -5.00 in)",
                                         "Head -231 kips (tip -0.500 in)",
                                         "Head -231 kips (tip -0.200 in)",
                                         "Head -207 kips",
                                         "Head -197 kips",
                                         "Head -172 kips",
                                         "Head -151 kips",
                                         "Head -140 kips",
                                         "Head -139 kips",
                                         "Head -134 kips",
                                         "Head -128 kips",
                                         "Head -82.8 kips",
                                         "Head -19.3 kips",
                                         "Head 91.4 kips",
                                         "Head 164 kips",
                                         "Head 354 kips",
                                         "Head 475 kips",
                                         "Head 2172 kips"};
  ASSERT_EQ(plots.pltLoad.LineCount(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(plots.pltLoad.Lines(i).LineName(), load[static_cast<std::size_t>(i)]);
  EXPECT_EQ(plots.pltDisp.Lines(0).LineName(), "Tip -5.00 in");
  EXPECT_EQ(plots.pltDisp.Lines(8).LineName(), "Tip -0.000100 in");
  EXPECT_EQ(plots.pltDispDown.Lines(17).LineName(), "Tip 5.00 in");
  EXPECT_EQ(plots.pltDispDown.Lines(18).LineName(), "Soil Settl.");
  // The other plots keep their names: t-z curves by depth, one curve named by its number.
  ASSERT_GT(plots.pltTZcurves.LineCount(), 0);
  EXPECT_TRUE(plots.pltTZcurves.Lines(0).LineName().ends_with(" in")) << plots.pltTZcurves.Lines(0).LineName();
  EXPECT_EQ(plots.pltAxial.Lines(0).LineName(), "Curve #1");
}

TEST(ReadPlotDataTest, ShorterTZCurvesEndInCopiesOfTheirLastPoint) {
  TPlotCatalogue plots;
  LoadText(
      "3\n"
      "1 3 12.5  1 0.1  2 0.2  3 0.3\n"
      "2 5 24    1 0.1  2 0.2  3 0.3  4 0.4  5 0.5\n"
      "3 4 36    1 0.1  2 0.2  3 0.3  4 0.4\n"
      "0\n"
      "0 0 1\n",
      plots, EnglishLayers());
  const TGraphPlot& tz = plots.pltTZcurves;
  ASSERT_EQ(tz.LineCount(), 3);
  ASSERT_EQ(tz.Count(), 5);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(tz.Lines(i).Count(), 5);
  EXPECT_EQ(tz.Lines(0).LineName(), "12.5 in");
  EXPECT_EQ(tz.Data(0, 2), (TFloatPoint{0.3L, 3}));
  EXPECT_EQ(tz.Data(0, 3), (TFloatPoint{0.3L, 3}));
  EXPECT_EQ(tz.Data(0, 4), (TFloatPoint{0.3L, 3}));
  EXPECT_EQ(tz.Data(1, 4), (TFloatPoint{0.5L, 5}));
  EXPECT_EQ(tz.Data(2, 3), (TFloatPoint{0.4L, 4}));
  EXPECT_EQ(tz.Data(2, 4), (TFloatPoint{0.4L, 4}));
}

TEST(ReadPlotDataTest, EnglishDepthsInFeetAndLoadsInKips) {
  TPlotCatalogue plots;
  LoadText("0\n0\n1 1 1\n120 25000 0.5\n25000 0.5 0.1 100\n", plots, EnglishLayers());
  EXPECT_EQ(plots.pltLoad.Data(0, 0), (TFloatPoint{25, 10}));
  EXPECT_EQ(plots.pltDisp.Data(0, 0), (TFloatPoint{0.5L, 10}));
  EXPECT_EQ(plots.pltAxial.Data(0, 1), (TFloatPoint{25, 0.5L}));
}

struct FirstLoadCase {
  const char* load;
  TFloatPoint origin;
};
void PrintTo(const FirstLoadCase& c, std::ostream* os) { *os << "first load " << c.load; }

class FirstLoadTest : public testing::TestWithParam<FirstLoadCase> {};

TEST_P(FirstLoadTest, CurveStartsAtTheOriginOnlyAfterAPositiveFirstLoad) {
  TPlotCatalogue plots;
  LoadText(std::string("0\n0\n1 1 2\n5 6 7\n") + GetParam().load + " -0.4 -0.5 0\n", plots, TPlotProjectData{});
  ASSERT_EQ(plots.pltAxial.Count(), 2);
  EXPECT_EQ(plots.pltAxial.Data(0, 0), GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstLoadTest,
                         testing::Values(FirstLoadCase{"1000", {0, 0}}, FirstLoadCase{"0", {0, -0.4L}},
                                         FirstLoadCase{"-1000", {-1000, -0.4L}}),
                         [](const testing::TestParamInfo<FirstLoadCase>& row) {
                           return RowName(row.index, row.param.load);
                         });

TEST(ReadPlotDataTest, NoCurvesAndNoDistributionsReadWithoutInventingPoints) {
  TPlotProjectData project = EnglishLayers();
  project.Downdrag = true;
  project.Settlement = {{0, 1}};
  TPlotCatalogue plots;
  LoadText("0\n0\n0 50 1\n", plots, project);
  EXPECT_EQ(plots.pltTZcurves.LineCount(), 0);
  EXPECT_EQ(plots.PltQW.LineCount(), 1);
  EXPECT_EQ(plots.PltQW.Count(), 0);
  EXPECT_EQ(plots.pltLoad.LineCount(), 0);
  EXPECT_EQ(plots.pltLoad.LayerLineCount(), 0);  // no curve with a point to draw beside
  ASSERT_EQ(plots.pltDispDown.LineCount(), 1);
  EXPECT_EQ(plots.pltDispDown.Lines(0).LineName(), "Soil Settl.");
  ASSERT_EQ(plots.pltAxial.Count(), 1);
  EXPECT_EQ(plots.pltAxial.Data(0, 0), TFloatPoint{});

  // No tip movements bound nothing about the increment count: the soil-settlement line
  // still gets its points from the settlement table, and nothing is made for the count.
  LoadText("0\n0\n0 2000000000 1\n", plots, project);
  ASSERT_EQ(plots.pltDispDown.LineCount(), 1);
  EXPECT_EQ(plots.pltDispDown.Count(), 1);
  EXPECT_EQ(plots.pltDispDown.Data(0, 0), (TFloatPoint{1, 0}));
  EXPECT_EQ(plots.pltLoad.LineCount(), 0);

  // A t-z curve without points keeps (0, 0) points instead of copying a missing one.
  LoadText("2\n1 0 10\n2 3 20 1 0.1 2 0.2 3 0.3\n0\n0 0 1\n", plots, project);
  ASSERT_EQ(plots.pltTZcurves.Lines(0).Count(), 3);
  EXPECT_EQ(plots.pltTZcurves.Data(0, 2), TFloatPoint{});
}

TEST(ReadPlotDataTest, ShortFileFailsAndOnlyTheRunReportsIt) {
  TPlotCatalogue plots;
  const TPlotDataResult quiet = ReadPlotData(kData + "short-in-distributions.vt4p", false, plots, EnglishLayers());
  EXPECT_FALSE(quiet.Ok);
  EXPECT_TRUE(quiet.Message.empty());
  EXPECT_EQ(quiet.Error, kIncompleteFileMessage);
  // What was read before the end stays.
  EXPECT_EQ(plots.pltTZcurves.LineCount(), 10);
  EXPECT_EQ(plots.PltQW.Count(), 10);

  const TPlotDataResult reported = ReadPlotData(kData + "short-in-distributions.vt4p", true, plots, EnglishLayers());
  EXPECT_FALSE(reported.Ok);
  EXPECT_EQ(reported.Message, "An error occured in running the main program.");
}

TEST(ReadPlotDataTest, WordThatIsNotANumberFails) {
  TPlotCatalogue plots;
  const TPlotDataResult result = ReadPlotData(kData + "letter-in-qw.vt4p", true, plots, EnglishLayers());
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message, kPlotDataErrorMessage);
  EXPECT_EQ(result.Error, "Error on Line 114 Item 1\rA floating point number was expected but not found.");
}

TEST(ReadPlotDataTest, MissingFileFails) {
  TPlotCatalogue plots;
  const TPlotDataResult result = ReadPlotData(kData + "no-such-file.vt4p", true, plots, {});
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message, kPlotDataErrorMessage);
}

struct DamagedCase {
  const char* name;
  std::string text;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPlotDataTest : public testing::TestWithParam<DamagedCase> {};

// Counts far beyond what the file holds are refused at once (no lines or points are made
// for them) and end like any short file.
TEST_P(DamagedPlotDataTest, IsRefusedAsAnInputError) {
  TPlotCatalogue plots;
  TWordReader reader = TWordReader::FromText(GetParam().text);
  EXPECT_THROW(LoadPlotData(reader, plots, EnglishLayers()), EInOutError);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedPlotDataTest,
                         testing::Values(DamagedCase{"MoreThan101Curves", "102\n" + std::string(102 * 3, '1')},
                                         DamagedCase{"HugeCurvePointCount", "1\n1 2000000000 5\n1 1\n"},
                                         DamagedCase{"HugeQwPointCount", "0\n2147483647\n1 2\n"},
                                         DamagedCase{"HugeDistributionCount", "0\n0\n2147483647 2147483647 1\n1 2 3\n"},
                                         DamagedCase{"HugeIncrementCount", "0\n0\n1 2000000000 1\n1 2 3\n"},
                                         DamagedCase{"EmptyFile", ""}),
                         [](const testing::TestParamInfo<DamagedCase>& row) { return std::string(row.param.name); });

// The summary alone, read without the plots: the records LoadPlotData keeps, from every
// example's plot data, and the same refusal of short files and of counts beyond the file.
TEST_P(DamagedPlotDataTest, IsRefusedByTheSummaryReaderToo) {
  const test::TempDir dir;
  test::WriteFile(dir / "damaged.vt4p", GetParam().text);
  TLoadSettlementSummary summary;
  summary.Units = 7;
  const TPlotDataResult result = ReadLoadSettlementSummary((dir / "damaged.vt4p").string(), summary);
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_EQ(summary.Units, 0);  // nothing half-read is kept
}

TEST(ReadLoadSettlementSummaryTest, AgreesWithTheWholeLoadingOnEveryExample) {
  for (const char* name : {"01-driven-pile-clay-english", "02-driven-pile-sand-si", "03-drilled-shaft-english",
                           "04-offshore-pile-api-si", "05-user-curves-english", "06-user-tz-downdrag-english"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(VORTEN_TEST_DATA) + "/engine/golden/" + name + ".vt4p";
    TPlotCatalogue plots;
    ASSERT_TRUE(ReadPlotData(file, false, plots, {}).Ok);
    TLoadSettlementSummary summary;
    ASSERT_TRUE(ReadLoadSettlementSummary(file, summary).Ok);
    EXPECT_EQ(summary.Units, plots.Summary.Units);
    EXPECT_EQ(summary.TipMovements, plots.Summary.TipMovements);
    EXPECT_EQ(summary.HeadLoads, plots.Summary.HeadLoads);
    EXPECT_FALSE(summary.TipMovements.empty());
  }
  TLoadSettlementSummary summary;
  const TPlotDataResult shortFile = ReadLoadSettlementSummary(kData + "short-in-distributions.vt4p", summary);
  EXPECT_FALSE(shortFile.Ok);
  EXPECT_EQ(shortFile.Error, kIncompleteFileMessage);
  EXPECT_FALSE(ReadLoadSettlementSummary(kData + "no-such-file.vt4p", summary).Ok);
}

TEST(ReadPlotDataTest, FileWithTheMostCurvesIsRead) {
  std::string text = "101\n";
  for (int k = 1; k <= 101; ++k) text += std::to_string(k) + " 1 " + std::to_string(k) + " 1 2\n";
  text += "0\n0 0 1\n";
  TPlotCatalogue plots;
  LoadText(text, plots, {});
  EXPECT_EQ(plots.pltTZcurves.LineCount(), 101);
  EXPECT_EQ(plots.pltTZcurves.Count(), 2);
  EXPECT_EQ(plots.pltTZcurves.Data(100, 1), (TFloatPoint{2, 1}));
}

// Every load-settlement record is kept as written, those of the tip movements and those of
// the given head loads after them; each load starts from an empty summary.
TEST(ReadPlotDataTest, SummaryKeepsEveryLoadSettlementRecordAsWritten) {
  const std::string golden = std::string(VORTEN_TEST_DATA) + "/engine/golden/";
  TPlotCatalogue plots;
  const TLoadSettlementSummary& summary = plots.Summary;
  ASSERT_TRUE(ReadPlotData(golden + "01-driven-pile-clay-english.vt4p", true, plots, EnglishLayers()).Ok);
  EXPECT_EQ(summary.Units, kUnitsEnglish);
  ASSERT_EQ(summary.TipMovements.size(), 9u);
  EXPECT_EQ(summary.TipMovements.front(), (TLoadSettlementRecord{471.54L, 2.4361E-04L, 1.0E-04L, 10.055L}));
  EXPECT_EQ(summary.TipMovements.back(), (TLoadSettlementRecord{2.0466E+05L, 5.0777L, 5.0L, 2.9010E+04L}));
  EXPECT_EQ(summary.HeadLoads, (std::vector<TLoadSettlementRecord>{{5.0E+04L, 2.49E-02L, 1.0006E-02L, 1.0062E+03L},
                                                                   {1.0E+05L, 4.9056E-02L, 1.9093E-02L, 1.9198E+03L}}));

  // An uplift head load keeps its sign.
  ASSERT_TRUE(ReadPlotData(golden + "06-user-tz-downdrag-english.vt4p", true, plots, EnglishLayers()).Ok);
  ASSERT_EQ(summary.HeadLoads.size(), 2u);
  EXPECT_EQ(summary.HeadLoads[0], (TLoadSettlementRecord{-4.0E+04L, 5.7889E-02L, 2.3753E-02L, 4.9962E+04L}));

  // S.I. values stay in kN and metres; a file without head loads has none.
  ASSERT_TRUE(ReadPlotData(kData + "sand-si.vt4p", true, plots, {}).Ok);
  EXPECT_EQ(summary.Units, kUnitsSI);
  ASSERT_EQ(summary.TipMovements.size(), 8u);
  EXPECT_EQ(summary.TipMovements.front(), (TLoadSettlementRecord{274.24L, 8.1279E-04L, 1.0E-04L, 180.49L}));
  EXPECT_TRUE(summary.HeadLoads.empty());

  // A load that fails keeps only what it read before the failure.
  EXPECT_FALSE(ReadPlotData(kData + "letter-in-qw.vt4p", true, plots, EnglishLayers()).Ok);
  EXPECT_TRUE(summary.TipMovements.empty());
  EXPECT_EQ(summary.Units, 0);
}

TEST(ReadPlotDataTest, HeadLoadRecordsEndAtAWordThatIsNotANumberOrAShortRecord) {
  const std::string start = "0\n0\n1 1 1\n12 100 0.5\n100 0.5 0.1 10\n";
  TPlotCatalogue plots;
  LoadText(start + "200 1 0.2 20\n300 x 0.3 30\n400 4 0.4 40\n", plots, {});
  EXPECT_EQ(plots.Summary.TipMovements, (std::vector<TLoadSettlementRecord>{{100, 0.5L, 0.1L, 10}}));
  EXPECT_EQ(plots.Summary.HeadLoads, (std::vector<TLoadSettlementRecord>{{200, 1, 0.2L, 20}}));
  LoadText(start + "200 1 0.2 20\n300 3\n", plots, {});
  EXPECT_EQ(plots.Summary.HeadLoads, (std::vector<TLoadSettlementRecord>{{200, 1, 0.2L, 20}}));
}

// A device never ends: a plot-data name that leads to one is refused, not read.
TEST(ReadPlotDataTest, OnlyARegularFileIsRead) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "plot-data-device";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string link = (folder / "pile.vt4p").string();
  fs::create_symlink("/dev/zero", link);
  TPlotCatalogue plots;
  const TPlotDataResult result = ReadPlotData(link, true, plots, {});
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Message, kPlotDataErrorMessage);
  EXPECT_EQ(result.Error, "Cannot open file \"" + link + "\": Not a regular file");
}

TEST(PlotDataFileNameTest, ExtensionOfTheProjectIsReplaced) {
  EXPECT_EQ(PlotDataFileName("/p/pile.vt4d"), "/p/pile.vt4p");
  EXPECT_EQ(PlotDataFileName("/p.d/pile"), "/p.d/pile.vt4p");
  EXPECT_EQ(ChangeFileExt("a.b.vt4d", ".vt4g"), "a.b.vt4g");
}

}  // namespace
}  // namespace vorten
