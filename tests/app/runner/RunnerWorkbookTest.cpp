// vorten-run DECK --xlsx BOOK: the workbook of a run, written without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RunnerWorkbookTest : public testing::Test {
protected:
  void SetUp() override {
    folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "runner-workbook" /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  // Runs vorten-run (the build's, or another copy) in the test's folder; its exit status.
  int Run(const std::vector<std::string>& arguments,
          const fs::path& program = fs::path(VORTEN_BINARY_DIR) / "bin" / "vorten-run") {
    std::string command = Quoted(program);
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    command += " >" + Quoted(folder / "stdout.txt") + " 2>" + Quoted(folder / "stderr.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Part(const fs::path& zip, const std::string& part) {
    const fs::path out = folder / "part.xml";
    const std::string command = "unzip -p " + Quoted(zip) + " " + Quoted(part) + " >" + Quoted(out);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadText(out);
  }

  fs::path Example(const std::string& name) {
    const fs::path deck = folder / name;
    fs::copy_file(fs::path(VORTEN_SOURCE_DIR) / "examples" / name, deck);
    return deck;
  }

  fs::path folder;
};

TEST_F(RunnerWorkbookTest, WritesEveryPlotWithResultsAfterTheRun) {
  // With downdrag the displacement plot with the soil settlements takes part: six plots.
  const fs::path deck = Example("04-offshore-pile-api-si.vt4d");
  ASSERT_EQ(Run({deck, "--xlsx", "book.xlsx"}), 0) << ReadText(folder / "stderr.txt");
  // A relative workbook name is taken from the folder the runner was started in, not the
  // deck's folder.
  const fs::path book = fs::current_path() / "book.xlsx";
  ASSERT_TRUE(fs::exists(book));
  const std::string workbook = Part(book, "xl/workbook.xml");
  fs::remove(book);

  std::vector<std::string> sheets;
  const std::regex name("<sheet name=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(workbook.begin(), workbook.end(), name); it != std::sregex_iterator(); ++it)
    sheets.push_back((*it)[1].str());
  EXPECT_EQ(sheets, (std::vector<std::string>{"Legend", "Page_1", "Plot_1", "Page_2", "Plot_2", "Page_3", "Plot_3",
                                              "Page_4", "Plot_4", "Page_5", "Plot_5", "Page_6", "Plot_6"}));
  EXPECT_NE(ReadText(folder / "stdout.txt").find("Workbook:"), std::string::npos);
}

TEST_F(RunnerWorkbookTest, SettlementsInSIAreShownInMillimetres) {
  // The settlement profile of example 04 ends at 0.05 m at the ground surface; the soil
  // settlement curve of the downdrag plot shows it as 50 mm, matching its axis label.
  const fs::path deck = Example("04-offshore-pile-api-si.vt4d");
  const fs::path book = folder / "book.xlsx";
  ASSERT_EQ(Run({deck, "--xlsx", book}), 0) << ReadText(folder / "stderr.txt");
  const std::string strings = Part(book, "xl/sharedStrings.xml");
  EXPECT_NE(strings.find("Soil Settl."), std::string::npos);
  bool found = false;
  for (int sheet = 2; sheet <= 13 && !found; ++sheet) {
    const std::string part = Part(book, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    found = part.find("<v>50</v>") != std::string::npos;
  }
  EXPECT_TRUE(found) << "no data sheet holds the settlement 50 (mm)";
}

TEST_F(RunnerWorkbookTest, NoWorkbookWhenTheResultsCannotBeLoadedOrWritten) {
  // A deck that the engine refuses: the engine's code stays and no workbook is written.
  const fs::path bad = folder / "bad.vt4d";
  std::ofstream(bad, std::ios::binary) << "title only\r\n";
  EXPECT_EQ(Run({bad, "--xlsx", folder / "bad.xlsx"}), 3);
  EXPECT_FALSE(fs::exists(folder / "bad.xlsx"));
  EXPECT_NE(ReadText(folder / "stderr.txt").find("no workbook"), std::string::npos);

  // A finished run whose workbook cannot be written ends with 73.
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  EXPECT_EQ(Run({deck, "--xlsx", folder / "missing" / "book.xlsx"}), 73);
  EXPECT_NE(ReadText(folder / "stderr.txt").find("no workbook: Cannot write file"), std::string::npos)
      << ReadText(folder / "stderr.txt");
}

TEST_F(RunnerWorkbookTest, WithoutItsWorkbookModuleTheRunnerRunsButWritesNoWorkbook) {
  // The runner and the engine alone in a folder: plain runs need nothing more.
  const fs::path program = folder / "program";
  fs::create_directories(program);
  for (const char* file : {"vorten-run", "VORTEN2021_DLL.so"})
    fs::copy_file(fs::path(VORTEN_BINARY_DIR) / "bin" / file, program / file);
  const fs::path deck = Example("01-driven-pile-clay-english.vt4d");
  EXPECT_EQ(Run({deck}, program / "vorten-run"), 0) << ReadText(folder / "stderr.txt");
  EXPECT_NE(ReadText(folder / "stdout.txt").find("Load-settlement summary"), std::string::npos);

  // The run is done and reported; the missing module is named and gives 69.
  fs::remove(folder / "01-driven-pile-clay-english.vt4p");
  EXPECT_EQ(Run({deck, "--xlsx", folder / "book.xlsx"}, program / "vorten-run"), 69);
  EXPECT_TRUE(fs::exists(folder / "01-driven-pile-clay-english.vt4p"));
  EXPECT_FALSE(fs::exists(folder / "book.xlsx"));
  const std::string why = ReadText(folder / "stderr.txt");
  EXPECT_NE(why.find("vorten-run-workbook.so"), std::string::npos) << why;
  EXPECT_NE(why.find("no workbook"), std::string::npos) << why;

  // A study that asks for workbooks runs no deck without the module.
  const fs::path other = Example("02-driven-pile-sand-si.vt4d");
  EXPECT_EQ(Run({deck, other, "--xlsx-each"}, program / "vorten-run"), 69);
  EXPECT_FALSE(fs::exists(folder / "02-driven-pile-sand-si.vt4o"));
}

}  // namespace
