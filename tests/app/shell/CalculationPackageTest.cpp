// The calculation package: one PDF read back with pdftotext (poppler-utils): its title
// block, its contents, each section on the page the contents gives, every page numbered,
// the checks and the report in it; and the command-line form without a display, with the
// exit status of vorten-run on a missing deck, a deck that stops and a package it may not
// write.
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/commands/ProjectSummary.h"
#include "app/run/ExitCodes.h"
#include "app/shell/CalculationPackage.h"
#include "app/shell/PackageCommandLine.h"
#include "engine/include/vorten/call_guard.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/support/RunProgram.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(VORTEN_BINARY_DIR) + "/bin/VORTEN2021";

// The text of a PDF, one string a page.
std::vector<std::string> PdfPages(const fs::path& pdf, const fs::path& scratch) {
  const TProgramRun run = RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}, scratch);
  EXPECT_EQ(run.Status, 0) << "pdftotext (poppler-utils, installed by scripts/build.sh): " << run.Err;
  std::vector<std::string> pages;
  std::string::size_type from = 0;
  for (std::string::size_type at; (at = run.Out.find('\f', from)) != std::string::npos; from = at + 1)
    pages.push_back(run.Out.substr(from, at - from));
  return pages;
}

// The text with every run of blanks and line breaks made one blank.
std::string Flat(const std::string& text) { return std::regex_replace(text, std::regex("\\s+"), " "); }

class CalculationPackageTest : public ShellTest {
protected:
  /// An example opened with its reference results and report, as the program opens it.
  fs::path OpenWithResults(const std::string& example) {
    const fs::path deck = Example(example);
    const std::string stem = deck.stem().string();
    Copy(Golden(stem + ".vt4p"), stem + ".vt4p");
    Copy(Golden(stem + ".vt4o"), stem + ".vt4o");
    Start(deck.string());
    return deck;
  }
  /// The package of the open project, written and read back.
  std::vector<std::string> Package(int& pages) {
    const TPackageDocument document = RenderCalculationPackage(form->Commands(), QDateTime({2025, 3, 1}, {14, 5}));
    pages = document.Pages;
    const fs::path pdf = folder / "package.pdf";
    std::ofstream(pdf, std::ios::binary) << document.Bytes;
    EXPECT_EQ(document.Bytes.rfind("%PDF-", 0), 0u);
    return PdfPages(pdf, folder);
  }
};

TEST_F(CalculationPackageTest, EverySectionIsOnThePageTheContentsGivesAndEveryPageIsNumbered) {
  struct Case {
    const char* example;
    bool downdrag;
    int pages;
  };
  // The title page, the input, the profile, the plots one a page (the displacement beside
  // the soil settlement with down-drag), the results, the report (726 and 923 lines):
  // 1 + 1 + 1 + 5 + 1 + 10 and 1 + 2 + 1 + 6 + 1 + 13.
  for (const Case& c :
       {Case{"01-driven-pile-clay-english.vt4d", false, 19}, Case{"04-offshore-pile-api-si.vt4d", true, 24}}) {
    SCOPED_TRACE(c.example);
    const fs::path deck = OpenWithResults(c.example);
    int count = 0;
    const std::vector<std::string> pages = Package(count);
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    EXPECT_EQ(count, c.pages);

    // The title block.
    const std::string title = Flat(pages[0]);
    for (const std::string& expected :
         {std::string("CALCULATION PACKAGE"), form->Project().Title, deck.string(), std::string("2025-03-01 14:05"),
          std::string("VORTEN 2021.4.2"), c.downdrag ? std::string("S.I. (kN, m)") : std::string("English (lb, in)"),
          std::string("Contents"), std::string("Prepared by"), std::string("Checked by")})
      EXPECT_NE(title.find(Flat(expected)), std::string::npos) << expected;

    // The contents: each section's number, title and page; the section's heading there.
    const QStringList sections = PackageSectionTitles(c.downdrag);
    std::vector<int> starts;
    for (int k = 0; k < sections.size(); ++k) {
      const std::string name = sections[k].toStdString();
      const std::string number = k + 1 == sections.size() ? "A" : std::to_string(k + 1);
      std::smatch found;
      ASSERT_TRUE(std::regex_search(pages[0], found, std::regex("\\n" + number + " +" + name + " +(\\d+)\\n"))) << name;
      const int page = std::stoi(found[1]);
      ASSERT_GE(page, 2);
      ASSERT_LE(page, count);
      EXPECT_TRUE(
          std::regex_search(pages[static_cast<std::size_t>(page - 1)], std::regex("\\n" + number + " +" + name)))
          << name << " on page " << page;
      starts.push_back(page);
    }
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    // The plots take a page each: the load-settlement curve up to the Q-w curve.
    for (int k = 2; k + 1 < sections.size() - 1; ++k)
      EXPECT_EQ(starts[static_cast<std::size_t>(k) + 1] - starts[static_cast<std::size_t>(k)], 1) << k;

    // Every page after the first says where it is and carries the project's file.
    for (int n = 2; n <= count; ++n) {
      const std::string& page = pages[static_cast<std::size_t>(n - 1)];
      EXPECT_NE(page.find("Page " + std::to_string(n) + " of " + std::to_string(count)), std::string::npos) << n;
      EXPECT_NE(Flat(page).find(deck.string()), std::string::npos) << n;
    }

    // The checks in the results section, each with the section it concerns; the report's
    // last line on the last page.
    std::string results;
    for (int n = starts[starts.size() - 2]; n < starts.back(); ++n) results += pages[static_cast<std::size_t>(n - 1)];
    for (const TResultCheck& check : form->Commands().Review().Checks)
      EXPECT_NE(Flat(results).find(Flat(check.Text)), std::string::npos) << check.Text;
    EXPECT_NE(results.find("Davisson offset limit"), std::string::npos);
    const std::string report = ReadBytes(folder / (deck.stem().string() + ".vt4o"));
    std::string last = report.substr(0, report.find_last_not_of(" \r\n") + 1);
    last = Flat(last.substr(last.find_last_of("\n") + 1));
    EXPECT_NE(Flat(pages.back()).find(last), std::string::npos) << last;
  }
}

// ---------------------------------------------------------------------------------------
// The command line

class PackageCommandLineTest : public testing::Test {
protected:
  PackageCommandLineTest() {
    // No platform is set: the program takes the offscreen one by itself.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM")) fPlatform = platform;
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
  }
  ~PackageCommandLineTest() override {
    if (!fPlatform.empty()) setenv("QT_QPA_PLATFORM", fPlatform.c_str(), 1);
  }
  TProgramRun Export(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"--export-package"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return RunProgram(kProgram, words, dir.path());
  }
  fs::path Deck(const std::string& example, const std::string& as) {
    fs::copy_file(ExampleDeck(example), dir / as);
    return dir / as;
  }

  TempDir dir;

private:
  std::string fPlatform;
};

TEST_F(PackageCommandLineTest, RunsTheAnalysisWhenNeededAndWritesThePackage) {
  const fs::path deck = Deck("02-driven-pile-sand-si.vt4d", "pile.vt4d");
  const std::string bytes = ReadFile(deck);
  TProgramRun run = Export({deck.string(), (dir / "pile.pdf").string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Result 0: the analysis is complete"), std::string::npos) << "no results yet: run";
  EXPECT_NE(run.Out.find("Package:   " + (dir / "pile.pdf").string() + " ("), std::string::npos) << run.Out;
  EXPECT_EQ(ReadFile(dir / "pile.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(ReadFile(deck), bytes) << "the deck is run as it stands, never saved";
  EXPECT_FALSE(fs::exists(dir / "names.dat"));

  // Results newer than the deck are taken as they are; a deck changed after them is run.
  run = Export({deck.string(), (dir / "again.pdf").string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.find("Result "), std::string::npos) << run.Out;
  fs::last_write_time(deck, fs::last_write_time(dir / "pile.vt4p") + std::chrono::seconds(10));
  run = Export({deck.string(), (dir / "again.pdf").string()});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Result 0"), std::string::npos) << run.Out;
}

TEST_F(PackageCommandLineTest, ExitsAsTheRunnerWhenItCannotWriteAPackage) {
  const fs::path deck = Deck("01-driven-pile-clay-english.vt4d", "pile.vt4d");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {"no output named", {deck.string()}, kExitUsage},
      {"a missing deck", {(dir / "none.vt4d").string(), (dir / "none.pdf").string()}, kExitNoInput},
      {"over the deck's report", {deck.string(), (dir / "pile.vt4o").string()}, kExitUsage},
      {"over a project file", {deck.string(), (dir / "other.vt4d").string()}, kExitUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TProgramRun run = Export(c.arguments);
    EXPECT_EQ(run.Status, c.status) << run.Out << run.Err;
    EXPECT_FALSE(run.Err.empty());
    EXPECT_FALSE(fs::exists(dir / "none.pdf"));
  }
  EXPECT_FALSE(fs::exists(dir / "pile.vt4o")) << "refused before anything was run";

  // A package that cannot be written (its folder is a file) after a finished run.
  const TProgramRun unwritable = Export({deck.string(), (deck / "pile.pdf").string()});
  EXPECT_EQ(unwritable.Status, kExitCannotWrite) << unwritable.Out << unwritable.Err;
  EXPECT_NE(unwritable.Err.find("no calculation package"), std::string::npos) << unwritable.Err;

  // A deck whose tip lies below its soil profile stops with the engine's result: no package.
  std::string text = ReadFile(deck);
  const std::string pile = "0.0001 480 0 18 254.47";
  ASSERT_NE(text.find(pile), std::string::npos);
  text.replace(text.find(pile), pile.size(), "0.0001 700 0 18 254.47");
  WriteFile(dir / "stops.vt4d", text);
  const TProgramRun stop = Export({(dir / "stops.vt4d").string(), (dir / "stops.pdf").string()});
  EXPECT_EQ(stop.Status, kStopTzStrength) << stop.Out << stop.Err;
  EXPECT_NE(stop.Out.find("BEYOND THE EXTENT OF"), std::string::npos) << stop.Out;
  EXPECT_NE(stop.Err.find("no calculation package was written"), std::string::npos) << stop.Err;
  EXPECT_FALSE(fs::exists(dir / "stops.pdf"));
}

}  // namespace
}  // namespace vorten::test
