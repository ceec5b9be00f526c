// The review of a run's results: the checks raised by decks made from the examples, the
// capacities read from the load-settlement curve against hand calculations, and damaged
// plot-data files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/project/ProjectFile.h"
#include "app/run/AnalysisRun.h"
#include "app/run/ResultChecks.h"
#include "base/NumberFormat.h"
#include "base/Units.h"
#include "base/WordReader.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/engine.h"
#include "engine/src/fields.h"
#include "plots/PlotModel.h"
#include "plots/ResultLoading.h"
#include "tables/ProjectTables.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

// Replaces the first occurrence of from in text (the test fails when it is missing).
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct TReviewed {
  int Result = -1;
  TResultReview Review;
};

double D(long double value) { return static_cast<double>(value); }

std::string Checks(const TResultReview& review);

// The review and the summary of the run's results in memory are those of its plot-data
// file, to the last bit.
void ExpectReviewedAlike(const TResultReview& memory, const TLoadSettlementSummary& memorySummary,
                         const TResultReview& file, const TLoadSettlementSummary& fileSummary) {
  EXPECT_EQ(memory.Read, file.Read);
  EXPECT_EQ(memory.Units, file.Units);
  EXPECT_EQ(Checks(memory), Checks(file));
  for (std::size_t i = 0; i < std::min(memory.Checks.size(), file.Checks.size()); ++i)
    EXPECT_EQ(memory.Checks[i].Topic, file.Checks[i].Topic);
  const TCapacities& m = memory.Capacities;
  const TCapacities& f = file.Capacities;
  for (const auto& [a, b] :
       {std::pair{&m.Davisson, &f.Davisson}, std::pair{&m.TenPercentDiameter, &f.TenPercentDiameter}}) {
    EXPECT_EQ(a->Reached, b->Reached);
    EXPECT_EQ(a->Load, b->Load);
    EXPECT_EQ(a->Movement, b->Movement);
    EXPECT_EQ(a->LargestMovement, b->LargestMovement);
  }
  EXPECT_EQ(m.Elastic, f.Elastic);
  EXPECT_EQ(memorySummary.Units, fileSummary.Units);
  EXPECT_EQ(memorySummary.TipMovements, fileSummary.TipMovements);
  EXPECT_EQ(memorySummary.HeadLoads, fileSummary.HeadLoads);
}

// Runs deck text in the engine and reviews its results against the deck read as a project,
// from the plot-data file; the review of the results in memory is checked to be the same.
TReviewed RunAndReview(const TempDir& dir, const std::string& deckText) {
  const fs::path deck = dir / "deck.vt4d";
  WriteFile(deck, deckText);
  const TRunFiles files = TRunFiles::ForDeck(deck.string());
  TReviewed out;
  engine::RunResults results;
  engine::RunOptions options;
  options.results = &results;
  out.Result = engine::runAnalysis(RunControlFor(files, TUserIdentification{}), options);
  TProjectTables tables;
  const TProjectReadResult project = TProgramData::CreateFromFile(tables, deck.string(), kProjectFileCurrent);
  EXPECT_TRUE(project.Ok()) << project.Message;
  out.Review = ReviewResults(*project.Data, files.PlotData);
  if (out.Result == kRunFinished && ReadableAsWritten(results)) {
    const TReviewProject values = ReviewProjectOf(*project.Data);
    TLoadSettlementSummary fromFile, fromMemory;
    const TResultReview file = ReviewResults(values, files.PlotData, &fromFile);
    const TResultReview memory = ReviewResults(values, results, &fromMemory);
    ExpectReviewedAlike(memory, fromMemory, file, fromFile);
    TLoadSettlementSummary summaryOnly;
    LoadSettlementSummaryOf(results, summaryOnly);
    EXPECT_EQ(summaryOnly.TipMovements, fromFile.TipMovements);
    EXPECT_EQ(summaryOnly.HeadLoads, fromFile.HeadLoads);
  }
  return out;
}

std::string Example(const std::string& name) { return ReadFile(ExampleDeck(name + ".vt4d")); }

std::string Checks(const TResultReview& review) {
  std::string text;
  for (const TResultCheck& c : review.Checks) text += "\n  " + c.Text;
  return text;
}

const std::string kClay = "01-driven-pile-clay-english";

// Each deck against the checks it must raise (each phrase in exactly one check, with the
// check's topic) and no others.
TEST(ResultChecks, DecksFromTheExamplesRaiseTheirChecksAndNoOthers) {
  struct TExpected {
    TCheckTopic Topic;
    std::string Phrase;
  };
  struct TCase {
    const char* Name;
    std::string Deck;
    std::vector<TExpected> Checks;
  };
  const std::string clay = Example(kClay);
  const std::string shaft = Example("03-drilled-shaft-english");
  const std::string user = Example("05-user-curves-english");
  const TCase cases[] = {
      // Generated tip movements up to 5 in stay within the Q-w curve (to 8.16 in) and the
      // t-z curves (to 10 in); both given loads converge at a few hundredths of an inch.
      {"example 01", clay, {}},
      // Tip movements up to 1 in on curves that reach 2 in (Q-w) and 10 in (t-z).
      {"example 05", user, {}},
      // Tip movements up to 0.05 m on a tip curve that ends at 0.0254 m.
      {"example 02",
       Example("02-driven-pile-sand-si"),
       {{TCheckTopic::QwCurve,
         "The tip movement of 0.05 m lies beyond the last point of the Q-w curve (0.0254 m, 785.01 kN): its tip "
         "load of 1545.3 kN is extrapolated on the line through the origin, 1.97 times the last point's load (1 of 8 "
         "results in compression lies beyond the curve)."}}},
      // The 5-in tip movement beyond the shaft's Q-w curve (to 0.1 D = 3.6 in); the t-z
      // curves of a drilled shaft also end at 0.1 D, so the whole shaft reads beyond them.
      {"example 03",
       shaft,
       {{TCheckTopic::QwCurve,
         "The tip movement of 5 in lies beyond the last point of the Q-w curve (3.6 in, "
         "1014720 lb after the Q-w factors): its tip load of 1409300 lb is extrapolated on the "
         "line through the origin, 1.39 times the last point's load"},
        {TCheckTopic::TzCurves,
         "At the largest tip movement, 5 in, the t-z curves are read beyond their last point over 100% of the shaft "
         "(more than 10%): there the side load is held at each curve's last t."}}},
      // The sand tip curve ends at 0.8 in after the factors: the 5-in tip load is 6.25 times
      // its last load; the user t-z curves end at 5 in.
      {"example 06",
       Example("06-user-tz-downdrag-english"),
       {{TCheckTopic::QwCurve,
         "(0.8 in, 310620 lb after the Q-w factors): its tip load of 1941400 lb is extrapolated "
         "on the line through the origin, 6.25 times the last point's load"},
        {TCheckTopic::TzCurves, "beyond their last point over 100% of the shaft"}}},
      // The API sand curves (z peak 0.0025 m) end at 0.05 m: the lower half of the shaft
      // moves beyond them at 0.127 m; the clay curves end at 0.18 m.
      {"example 04",
       Example("04-offshore-pile-api-si"),
       {{TCheckTopic::TzCurves,
         "At the largest tip movement, 0.127 m, the t-z curves are read beyond their last "
         "point over 50% of the shaft"}}},
      // A head load of 250 kips converges only at 21 in, its tip movement far beyond the
      // Q-w curve.
      {"example 01 with a head load of 250 kips",
       Replaced(clay, "100000", "250000"),
       {{TCheckTopic::HeadLoads,
         "The head load of 250000 lb converged only at a head movement of 21.015 in, above "
         "10% of the pile's diameter (1.8 in): the pile plunges under this load."},
        {TCheckTopic::QwCurve,
         "The tip movement of 20.91 in lies beyond the last point of the Q-w curve (8.16 in, "
         "29010 lb)"}}},
      // An uplift load beyond the shaft's pull-out resistance (about 570 kips).
      {"example 03 with an uplift load of 1500 kips",
       Replaced(shaft, "-150000", "-1500000"),
       {{TCheckTopic::HeadLoads,
         "The head load of -1500000 lb did not converge: no tip movement within the search "
         "gives it, and its results are zeros."},
        {TCheckTopic::QwCurve, "The tip movement of 5 in lies beyond the last point of the Q-w curve"},
        {TCheckTopic::TzCurves, "over 100% of the shaft"}}},
      // The tip 1 in below the last layer: no tip curve is generated.
      {"example 01 with its tip 1 in below the last layer",
       Replaced(clay, "0.0001 480 0 18", "0.0001 601 0 18"),
       {{TCheckTopic::SoilLayers,
         "No tip resistance was generated: the pile tip at 601 in lies below the deepest "
         "soil layer (its bottom at 600 in), so the Q-w curve is empty and every tip load "
         "is 0."}}},
      // A tip layer without tip resistance or shear strength: a curve of zeros.
      {"example 01 without tip resistance",
       Replaced(Replaced(clay, "0.0243 10 0.0  0.007 0 0.0  0.0  8 0", "0.0243 0 0.0  0.007 0 0.0  0.0  8 0"),
                "0.0243 14 0.0  0.005 0 0.0  0.0  10 0", "0.0243 0 0.0  0.005 0 0.0  0.0  10 0"),
       {{TCheckTopic::QwCurve,
         "No tip resistance was generated: the Q-w curve generated at the pile tip (480 in) "
         "carries no load, so every tip load is 0."}}},
      // The first user curve at 120 in: the shaft above it reads it unchanged.
      {"example 05 with its first curve at 120 in",
       Replaced(user, "1 0 5", "1 120 5"),
       {{TCheckTopic::TzCurves,
         "The first t-z curve lies at 120 in, below the pile head at 0 in: its curve is used "
         "unchanged over the 25% of the shaft above it."}}},
      // A pile 600 in long beside user curves down to 480 in.
      {"example 05 with a pile of 600 in",
       Replaced(Replaced(user, "0.0001 480 0 14", "0.0001 600 0 14"), "4.2E8 480", "4.2E8 600"),
       {{TCheckTopic::TzCurves,
         "The deepest t-z curve lies at 480 in, above the pile tip at 600 in: its curve is "
         "used unchanged over the 18.8% of the shaft below it."}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const TReviewed r = RunAndReview(dir, c.Deck);
    ASSERT_EQ(r.Result, kRunFinished);
    ASSERT_TRUE(r.Review.Read) << r.Review.Error;
    EXPECT_EQ(r.Review.Checks.size(), c.Checks.size()) << Checks(r.Review);
    for (const TExpected& e : c.Checks) {
      int found = 0;
      for (const TResultCheck& check : r.Review.Checks)
        if (check.Text.find(e.Phrase) != std::string::npos) {
          ++found;
          EXPECT_EQ(check.Topic, e.Topic) << check.Text;
        }
      EXPECT_EQ(found, 1) << e.Phrase << Checks(r.Review);
    }
    for (const TResultCheck& check : r.Review.Checks) EXPECT_EQ(check.Text.back(), '.') << check.Text;
  }
}

// The values the review reads straight from a deck are those of the deck read as a
// project, for every example and for decks with factors, a head below the ground and
// soil types whose records hold eight values.
TEST(ResultChecks, TheDecksValuesAreThoseOfItsProject) {
  const std::string names[] = {kClay,
                               "02-driven-pile-sand-si",
                               "03-drilled-shaft-english",
                               "04-offshore-pile-api-si",
                               "05-user-curves-english",
                               "06-user-tz-downdrag-english"};
  std::vector<std::pair<std::string, std::string>> decks;
  for (const std::string& name : names) decks.emplace_back(name, Example(name));
  decks.emplace_back("a head below the ground", Replaced(Example(kClay), "0.0001 480 0 18", "0.0001 480 60 18"));
  decks.emplace_back("a pile record without its head", Replaced(Example(kClay), "0.0001 480 0 18", "0.0001 480 18"));
  decks.emplace_back("eight-value records", Replaced(Example("02-driven-pile-sand-si"), "9 0.0  32 0 12 0.0  0.0  20 0",
                                                     "9 0.0  32 12 0.0  0.0  20 0"));
  for (const auto& [name, text] : decks) {
    SCOPED_TRACE(name);
    TempDir dir;
    WriteFile(dir / "deck.vt4d", text);
    TProjectTables tables;
    const TProjectReadResult project =
        TProgramData::CreateFromFile(tables, (dir / "deck.vt4d").string(), kProjectFileCurrent);
    ASSERT_TRUE(project.Ok()) << project.Message;
    const TReviewProject expected = ReviewProjectOf(*project.Data);
    TReviewProject read;
    std::string why;
    ASSERT_TRUE(ReadReviewProject((dir / "deck.vt4d").string(), read, why)) << why;
    EXPECT_EQ(read.Units, expected.Units);
    EXPECT_EQ(read.NINC, expected.NINC);
    EXPECT_EQ(read.PLength, expected.PLength);
    EXPECT_EQ(read.HeadCoord, expected.HeadCoord);
    EXPECT_EQ(read.OD, expected.OD);
    EXPECT_EQ(read.UserTz, expected.UserTz);
    EXPECT_EQ(read.UserQw, expected.UserQw);
    EXPECT_EQ(read.AxialStiffness, expected.AxialStiffness);
    EXPECT_EQ(read.LayerBottoms, expected.LayerBottoms);
    EXPECT_EQ(read.Settlement, expected.Settlement);
    ASSERT_EQ(read.TzFactors.size(), expected.TzFactors.size());
    for (std::size_t i = 0; i < read.TzFactors.size(); ++i) {
      EXPECT_EQ(read.TzFactors[i].Depth, expected.TzFactors[i].Depth);
      EXPECT_EQ(read.TzFactors[i].TMultiplier, expected.TzFactors[i].TMultiplier);
      EXPECT_EQ(read.TzFactors[i].ZMultiplier, expected.TzFactors[i].ZMultiplier);
    }
    EXPECT_EQ(read.QFactor, expected.QFactor);
    EXPECT_EQ(read.wFactor, expected.wFactor);
  }
  // A deck that ends early is not read; the reader says why.
  TempDir dir;
  WriteFile(dir / "short.vt4d", Example(kClay).substr(0, 200));
  TReviewProject read;
  std::string why;
  EXPECT_FALSE(ReadReviewProject((dir / "short.vt4d").string(), read, why));
  EXPECT_EQ(why, "This file either invalid or incomplete.");
}

// Davisson's offset-limit load and the load at a head movement of 10% of the diameter on
// the computed curves of two examples, against hand calculations from their summaries.
TEST(ResultChecks, CapacitiesAgreeWithHandCalculations) {
  {
    // Example 01 (English): L = 480 in, A.E = 7.97E8 lb, D = 18 in.
    //   L/(A.E) = 480 / 7.97E8 = 6.02258E-7 in/lb; offset 0.15 + 18/120 = 0.3 in.
    //   The line at 189990 lb is 0.3 + 0.114423 = 0.414423 in, the curve 0.26891 in (below);
    //   at 198350 lb the line is 0.419458 in, the curve 0.57394 in (above). Excesses
    //   -0.145513 and +0.154482: s = 0.145513 / 0.299995 = 0.485052, so
    //   P = 189990 + 0.485052 x 8360 = 194045 lb at 0.26891 + 0.485052 x 0.30503 = 0.41687 in.
    //   10% of D = 1.8 in lies between 0.57394 in (198350 lb) and 5.0777 in (204660 lb):
    //   s = 1.22606 / 4.50376 = 0.272230, P = 198350 + 0.272230 x 6310 = 200068 lb.
    TempDir dir;
    const TCapacities c = RunAndReview(dir, Example(kClay)).Review.Capacities;
    EXPECT_NEAR(D(c.Elastic), 6.02258e-7, 1e-12);
    EXPECT_NEAR(D(c.Offset), 0.3, 1e-12);
    ASSERT_TRUE(c.Davisson.Reached);
    EXPECT_NEAR(D(c.Davisson.Load), 194045, 1);
    EXPECT_NEAR(D(c.Davisson.Movement), 0.41687, 1e-4);
    ASSERT_TRUE(c.TenPercentDiameter.Reached);
    EXPECT_NEAR(D(c.TenPercentDiameter.Load), 200068, 1);
    EXPECT_NEAR(D(c.TenPercentDiameter.Movement), 1.8, 1e-9);
  }
  {
    // Example 02 (S.I.): L = 12 m, A.E = 3770000 kN, D = 0.4 m.
    //   L/(A.E) = 3.18302E-6 m/kN; offset 0.004 + 0.4/120 = 0.0073333 m.
    //   At 931.39 kN the line is 0.0102979 m, the curve 0.0074339 m (excess -0.0028640); at
    //   1066.3 kN the line is 0.0107274 m, the curve 0.012803 m (+0.0020756):
    //   s = 0.0028640 / 0.0049396 = 0.57980, P = 931.39 + 0.57980 x 134.91 = 1009.61 kN.
    //   10% of D = 0.04 m between 0.023275 m (1223.1 kN) and 0.055853 m (2035.5 kN):
    //   s = 0.016725 / 0.032578 = 0.51338, P = 1223.1 + 0.51338 x 812.4 = 1640.17 kN.
    TempDir dir;
    const TCapacities c = RunAndReview(dir, Example("02-driven-pile-sand-si")).Review.Capacities;
    EXPECT_NEAR(D(c.Offset), 0.0073333, 1e-7);
    ASSERT_TRUE(c.Davisson.Reached);
    EXPECT_NEAR(D(c.Davisson.Load), 1009.61, 0.05);
    ASSERT_TRUE(c.TenPercentDiameter.Reached);
    EXPECT_NEAR(D(c.TenPercentDiameter.Load), 1640.17, 0.05);
  }
}

// A varying A.E: its elastic compression per unit load is the integral of dz / AE(z), AE
// linear between the table's depths and constant beyond them.
TEST(ResultChecks, AVaryingAxialStiffnessIsIntegratedOverThePile) {
  struct TCase {
    const char* Table;
    double Elastic;
  };
  const TCase cases[] = {
      // 1E9 to 5E8 lb over 480 in: 480 ln(1E9 / 5E8) / (1E9 - 5E8) = 6.65421E-7.
      {"2\r\n1E9 0\r\n5E8 480\r\n", 6.65421e-7},
      // 1E9 to 5E8 over the upper 240 in, then 5E8 down to the tip:
      // 240 ln 2 / 5E8 + 240 / 5E8 = 3.32711E-7 + 4.8E-7 = 8.12711E-7.
      {"2\r\n1E9 0\r\n5E8 240\r\n", 8.12711e-7},
      // A step at 240 in (two rows at one depth): 240 / 1E9 + 240 / 5E8 = 7.2E-7.
      {"4\r\n1E9 0\r\n1E9 240\r\n5E8 240\r\n5E8 480\r\n", 7.2e-7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Table);
    TempDir dir;
    const TReviewed r = RunAndReview(dir, Replaced(Example(kClay), "2\r\n7.97E8 0\r\n7.97E8 480\r\n", c.Table));
    ASSERT_TRUE(r.Review.Read) << r.Review.Error;
    EXPECT_NEAR(D(r.Review.Capacities.Elastic), c.Elastic, 1e-12);
  }
}

// A curve that ends early reaches neither criterion: both name its largest head movement.
TEST(ResultChecks, ACurveThatEndsEarlyReachesNeitherCapacity) {
  TempDir dir;
  const TReviewed r = RunAndReview(
      dir, Replaced(Example(kClay), " 0\r\n2\r\n50000\r\n100000\r\n", "3\r\n0.001\r\n0.01\r\n0.03\r\n0\r\n"));
  ASSERT_TRUE(r.Review.Read) << r.Review.Error;
  const TCapacities& c = r.Review.Capacities;
  EXPECT_FALSE(c.Davisson.Reached);
  EXPECT_FALSE(c.TenPercentDiameter.Reached);
  EXPECT_NEAR(D(c.Davisson.LargestMovement), 0.076801, 1e-9);
  EXPECT_EQ(CapacityLine("Davisson load", c.Davisson, r.Review.Units),
            "Davisson load: not reached (largest head movement computed: 0.076801 in)");
  EXPECT_EQ(CapacityLine("Load at 10% of the diameter", c.TenPercentDiameter, kUnitsSI),
            "Load at 10% of the diameter: not reached (largest head movement computed: 0.076801 m)");
  EXPECT_TRUE(r.Review.Checks.empty()) << Checks(r.Review);
}

// Results of another state of the project are not judged: one check says so.
TEST(ResultChecks, ResultsOfAnotherStateOfTheProjectAreNotJudged) {
  TempDir dir;
  const std::string clay = Example(kClay);
  const TReviewed finished = RunAndReview(dir, clay);
  ASSERT_EQ(finished.Review.Checks.size(), 0u);
  const std::string plotData = (dir / "deck.vt4p").string();
  struct TCase {
    std::string Deck;
    std::string Says;
  };
  const TCase cases[] = {
      {Replaced(clay, "20 0 1", "30 0 1"), "(they have 20 increments, the project 30)"},
      {Replaced(clay, "20 0 1", "20 0 2"), "(they are in English units, the project in S.I. units)"},
      {Replaced(clay, "0.0001 480 0 18", "0.0001 450 0 18"),
       "(their lowest increment lies at 468 in, the project's at 438.75 in)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Says);
    TProjectTables tables;
    const TProjectReadResult project = TProgramData::CreateFromText(tables, c.Deck, "deck.vt4d", kProjectFileCurrent);
    ASSERT_TRUE(project.Ok()) << project.Message;
    const TResultReview review = ReviewResults(*project.Data, plotData);
    ASSERT_EQ(review.Checks.size(), 1u) << Checks(review);
    EXPECT_EQ(review.Checks[0].Text, "The results were computed for another state of the project " + c.Says +
                                         ": run the analysis again before reading them.");
    EXPECT_FALSE(review.Capacities.Davisson.Reached);
  }
}

// A plot-data file that is missing, short or damaged gives a review that says why and
// holds nothing else; it never throws.
TEST(ResultChecks, ADamagedPlotDataFileIsReportedNotThrown) {
  TempDir dir;
  const std::string golden = ReadFile(fs::path(VORTEN_TEST_DATA) / "engine" / "golden" / (kClay + ".vt4p"));
  WriteFile(dir / "empty.vt4p", "");
  WriteFile(dir / "short.vt4p", golden.substr(0, golden.size() / 2));
  // A letter in a load-settlement record (the words of the curves the review passes over
  // are counted, not read).
  WriteFile(dir / "letter.vt4p", Replaced(golden, "2.0466E+05", "2.0466E+O5"));
  WriteFile(dir / "curves.vt4p", Replaced(golden, " 10\r\n", " 102\r\n"));
  fs::create_directory(dir / "folder.vt4p");
  TProjectTables tables;
  const TProjectReadResult project =
      TProgramData::CreateFromFile(tables, ExampleDeck(kClay + ".vt4d"), kProjectFileCurrent);
  ASSERT_TRUE(project.Ok());
  for (const char* name : {"missing.vt4p", "empty.vt4p", "short.vt4p", "letter.vt4p", "curves.vt4p", "folder.vt4p"}) {
    SCOPED_TRACE(name);
    TResultReview review;
    EXPECT_NO_THROW(review = ReviewResults(*project.Data, (dir / name).string()));
    EXPECT_FALSE(review.Read);
    EXPECT_FALSE(review.Error.empty());
    EXPECT_TRUE(review.Checks.empty());
    EXPECT_FALSE(review.Capacities.Davisson.Reached);
  }
  WriteFile(dir / "whole.vt4p", golden);
  EXPECT_TRUE(ReviewResults(*project.Data, (dir / "whole.vt4p").string()).Read);
}

// A value of the results in memory is taken as the plot-data file holds it: the value its
// field writes, read back by the word reader, for the field forms of the file (five
// significant digits, and four in the distributions and the depths of the t-z curves):
// exact ties, rounding into the next power of ten, the ends of the single-precision range
// and powers of ten beyond the exact ones.
TEST(ResultChecks, AValueInMemoryIsTakenAsItsFieldWritesIt) {
  std::vector<float> values = {
      0.0f,    -0.0f,    1.0f,        -1.0f,    0.5f,    1.0625f,       1.03125f,       -2.03125f,       9.99995f,
      9.9995f, 99999.5f, 123456.789f, 0.0208f,  7.97e8f, 3.4028235e38f, -3.4028235e38f, 1.17549435e-38f, 1.4e-45f,
      1e30f,   1e-30f,   2.5e27f,     4.5e-28f, 65536.0f};
  std::uint32_t state = 12345;  // a fixed sequence of floats over the whole range
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t bits = state & 0x7f7fffffu;  // finite, of both signs when the top bit is set below
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back((state & 0x80000000u) != 0 ? -v : v);
  }
  for (const float v : values) {
    SCOPED_TRACE(v);
    // The fields of the plot data: S(17,4) and S(15,4) hold five digits, S(10,3) four, the
    // Z(16,4) of a curve's depth four.
    const std::pair<std::string, int> fields[] = {
        {engine::fieldS(v, 17, 4), engine::kPlotDataDigits},
        {engine::fieldS(v, 10, 3), engine::kPlotDataDistributionDigits},
        {engine::fieldZ(v, 16, 4), engine::kPlotDataDepthDigits},
    };
    for (const auto& [field, digits] : fields) {
      long double read = 0;
      const std::string word = field.substr(field.find_first_not_of(' '));
      ASSERT_EQ(ParseFloat(word, read), TParseResult::Ok) << word;
      const long double taken = AsWritten(v, digits);
      EXPECT_EQ(taken, read) << word;
      EXPECT_EQ(std::signbit(taken), std::signbit(read)) << word;
    }
  }
}

// Every section of a plot-data file, value by value.
class TEverySection final : public TPlotDataSections {
public:
  std::vector<std::vector<long double>> Curves;  // depth, then t and z of each point
  std::vector<long double> Qw, Points;           // the Q-w curve; the distributions' depth, load, movement
  int Count = 0, Increments = 0;

  void TZCurve(TWordReader& reader, int, int points) override {
    std::vector<long double>& curve = Curves.emplace_back();
    for (int i = 0; i < 1 + 2 * points; ++i) curve.push_back(reader.ReadFloat());
  }
  void QwCurve(TWordReader& reader, int points) override {
    for (int i = 0; i < 2 * points; ++i) Qw.push_back(reader.ReadFloat());
  }
  void Distributions(TWordReader& reader, int distributions, int increments, int) override {
    Count = distributions;
    Increments = increments;
    for (long long i = 0; i < 3LL * distributions * increments; ++i) Points.push_back(reader.ReadFloat());
  }
};

// The results a run hands over in memory, each value as its field writes it, are every
// value of the plot-data file the run wrote, in the file's order.
void ExpectTheFilesValues(const engine::RunResults& r, const fs::path& plotData) {
  TWordReader reader(plotData.string());
  TLoadSettlementSummary summary;
  TEverySection file;
  ReadPlotDataSections(reader, summary, file);
  constexpr int d = engine::kPlotDataDigits;
  EXPECT_EQ(r.units, summary.Units);
  ASSERT_EQ(r.tzCurves.size(), file.Curves.size());
  for (std::size_t k = 0; k < file.Curves.size(); ++k) {
    std::vector<long double> curve{AsWritten(r.tzCurves[k].depth, engine::kPlotDataDepthDigits)};
    for (const auto& p : r.tzCurves[k].points) curve.insert(curve.end(), {AsWritten(p.a, d), AsWritten(p.b, d)});
    EXPECT_EQ(curve, file.Curves[k]) << "t-z curve " << k + 1;
  }
  std::vector<long double> qw;
  for (const auto& p : r.qwCurve) qw.insert(qw.end(), {AsWritten(p.a, d), AsWritten(p.b, d)});
  EXPECT_EQ(qw, file.Qw);
  EXPECT_EQ(r.distributionCount, file.Count);
  EXPECT_EQ(r.increments, file.Increments);
  std::vector<long double> distributions;
  for (const auto& p : r.distributions)
    for (const float v : {p.depth, p.load, p.movement})
      distributions.push_back(AsWritten(v, engine::kPlotDataDistributionDigits));
  EXPECT_EQ(distributions, file.Points);
  auto records = [](const std::vector<engine::RunResults::Record>& kept) {
    std::vector<TLoadSettlementRecord> out;
    for (const auto& k : kept)
      out.push_back({AsWritten(k.headLoad, d), AsWritten(k.headMovement, d), AsWritten(k.tipMovement, d),
                     AsWritten(k.tipLoad, d)});
    return out;
  };
  EXPECT_EQ(records(r.tipMovements), summary.TipMovements);
  EXPECT_EQ(records(r.headLoads), summary.HeadLoads);
}

// The results in memory are those of the plot-data file for every example and for runs
// in uplift, with a head load that does not converge and with a report without distributions
// (each value, and the review and the summary made from them, checked by RunAndReview);
// they are none for a run that did not finish.
TEST(ResultChecks, ResultsInMemoryAreThoseOfThePlotDataFile) {
  std::vector<std::pair<std::string, std::string>> decks;
  for (const char* name : {"01-driven-pile-clay-english", "02-driven-pile-sand-si", "03-drilled-shaft-english",
                           "04-offshore-pile-api-si", "05-user-curves-english", "06-user-tz-downdrag-english"})
    decks.emplace_back(name, Example(name));
  const std::string shaft = Example("03-drilled-shaft-english");
  decks.emplace_back("an uplift load that does not converge", Replaced(shaft, "-150000", "-1500000"));
  decks.emplace_back("the report without its distributions", Replaced(Example(kClay), "20 0 1", "20 1 1"));
  for (const auto& [name, text] : decks) {
    SCOPED_TRACE(name);
    TempDir dir;
    const TReviewed r = RunAndReview(dir, text);
    EXPECT_EQ(r.Result, kRunFinished);
    EXPECT_TRUE(r.Review.Read) << r.Review.Error;
    engine::RunResults results;
    engine::RunOptions options;
    options.results = &results;
    ASSERT_EQ(engine::runAnalysis(RunControlFor(TRunFiles::ForDeck((dir / "deck.vt4d").string()), {}), options),
              kRunFinished);
    ExpectTheFilesValues(results, dir / "deck.vt4p");
  }
  // Results kept from an earlier run go when a run stops or reads a damaged deck.
  for (const std::string& deck :
       {Replaced(Example(kClay), "0.0001 480 0 18", "0.0001 700 0 18"), Example(kClay).substr(0, 300)}) {
    TempDir dir;
    WriteFile(dir / "deck.vt4d", deck);
    engine::RunResults results;
    results.tipMovements.resize(3);
    results.tzCurves.resize(2);
    results.distributionCount = 7;
    engine::RunOptions options;
    options.results = &results;
    const int result =
        engine::runAnalysis(RunControlFor(TRunFiles::ForDeck((dir / "deck.vt4d").string()), {}), options);
    EXPECT_TRUE(result == kStopTzStrength || result == kRunDeckError) << result;
    EXPECT_TRUE(results.tipMovements.empty());
    EXPECT_TRUE(results.tzCurves.empty());
    EXPECT_EQ(results.distributionCount, 0);
  }
  // More t-z curves than a plot-data file holds: the file is read, and refuses them.
  engine::RunResults many;
  many.tzCurves.resize(kMaxPlotDataTZCurves + 1);
  EXPECT_FALSE(ReadableAsWritten(many));
  engine::RunResults notANumber;
  notANumber.tipMovements.push_back({1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f});
  EXPECT_FALSE(ReadableAsWritten(notANumber));
  notANumber.tipMovements.back().headMovement = 0.5f;
  EXPECT_TRUE(ReadableAsWritten(notANumber));
}

}  // namespace
}  // namespace vorten::test
