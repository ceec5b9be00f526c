// vorten-run --convert: older project files brought forward without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProjectTestSupport.h"
#include "tests/support/RunProgram.h"

namespace fs = std::filesystem;

namespace vorten::test {
namespace {

// Runs the runner with the given arguments, passing the test's folder along with them.
TProgramRun RunConvert(const TempDir& dir, const std::vector<std::string>& arguments) {
  return RunProgram(RunnerProgram(), arguments, dir.path());
}

TEST(Convert, BringsAnOldestGenerationProjectForward) {
  TempDir dir;
  // The upper-case name expects an upper-case .VTD extension to be accepted.
  fs::copy_file(DataFile("oldest_generation.vtd"), dir / "OLD.VTD");
  const TProgramRun run = RunConvert(dir, {"--convert", dir / "OLD.VTD", dir / "new.vt4d"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  // The converted deck must match the stored conversion byte for byte.
  EXPECT_EQ(ReadFile(dir / "new.vt4d"), ReadFile(DataFile("oldest_generation_converted.vt4d")));
  // An empty new.gwi is written beside the deck.
  EXPECT_EQ(ReadFile(dir / "new.gwi"), "");
  EXPECT_NE(run.Out.find("Converted"), std::string::npos);
}

TEST(Convert, APreviousGenerationProjectReplacesAnOlderDeck) {
  TempDir dir;
  // A deck already at the output path must be replaced, not kept.
  WriteFile(dir / "new.vt4d", "old contents");
  const TProgramRun run = RunConvert(dir, {"--convert", DataFile("previous_generation.vt3d"), dir / "new.vt4d"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadFile(dir / "new.vt4d"), ReadFile(DataFile("previous_generation_converted.vt4d")));
}

TEST(Convert, ADamagedProjectWritesNothing) {
  TempDir dir;
  std::string deck = ReadFile(DataFile("previous_generation.vt3d"));
  // Cuts the file at the first place this text appears, so it stops inside the soil layers.
  deck.resize(deck.find("0.03 0.0  32"));  // ends in the soil layers
  WriteFile(dir / "damaged.vt3d", deck);
  const TProgramRun run = RunConvert(dir, {"--convert", dir / "damaged.vt3d", dir / "out.vt4d"});
  // Damaged input fails with 65 and leaves neither the deck nor the .gwi behind.
  EXPECT_EQ(run.Status, 65);
  EXPECT_NE(run.Err.find("This file either invalid or incomplete."), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(dir / "out.vt4d"));
  EXPECT_FALSE(fs::exists(dir / "out.gwi"));

  // The third item on the second line is not an integer, and the error must name that line and
  // item.
  WriteFile(dir / "text.vtd", "title\n20 0 x\n");
  const TProgramRun text = RunConvert(dir, {"--convert", dir / "text.vtd", dir / "out.vt4d"});
  EXPECT_EQ(text.Status, 65);
  EXPECT_NE(text.Err.find("Error on Line 2 Item 3\nAn integer was expected but not found."), std::string::npos)
      << text.Err;
  EXPECT_FALSE(fs::exists(dir / "out.vt4d"));
}

// A title line longer than the title's field is cut there, and the runner says so.
TEST(Convert, ALongTitleIsCutAndNamed) {
  TempDir dir;
  std::string deck = ReadFile(ExampleDeck("01-driven-pile-clay-english.vt4d"));
  // Adds 200 characters just before the first CRLF, at the end of the title line.
  deck.insert(deck.find("\r\n"), std::string(200, 'x'));
  WriteFile(dir / "long.vt4d", deck);
  const TProgramRun run = RunConvert(dir, {"--convert", dir / "long.vt4d", dir / "out.vt4d"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("was longer than 80 characters; the rest was ignored"), std::string::npos) << run.Err;
  const std::string written = ReadFile(dir / "out.vt4d");
  // The first CRLF at offset 80 shows the title was cut to 80 characters.
  EXPECT_EQ(written.find("\r\n"), 80u);
}

TEST(Convert, RefusesWhatIsNotAProjectFile) {
  TempDir dir;
  WriteFile(dir / "report.vt4o", "not a deck");
  // A .vt4o file is refused as input with the usage status.
  const TProgramRun wrongIn = RunConvert(dir, {"--convert", dir / "report.vt4o", dir / "out.vt4d"});
  EXPECT_EQ(wrongIn.Status, 64);
  EXPECT_NE(wrongIn.Err.find("must be .vt4d, .vt3d or .vtd"), std::string::npos) << wrongIn.Err;

  // An output that isn't .vt4d is refused as well, and nothing is written.
  const TProgramRun wrongOut = RunConvert(dir, {"--convert", DataFile("oldest_generation.vtd"), dir / "out.vtd"});
  EXPECT_EQ(wrongOut.Status, 64);
  EXPECT_FALSE(fs::exists(dir / "out.vtd"));

  const TProgramRun missing = RunConvert(dir, {"--convert", dir / "none.vt3d", dir / "out.vt4d"});
  // A missing input gets 66, apart from the usage status 64.
  EXPECT_EQ(missing.Status, 66);

  // With only one file, the error shows the --convert usage.
  const TProgramRun usage = RunConvert(dir, {"--convert", DataFile("oldest_generation.vtd")});
  EXPECT_EQ(usage.Status, 64);
  EXPECT_NE(usage.Err.find("vorten-run --convert IN OUT.vt4d"), std::string::npos) << usage.Err;
  EXPECT_FALSE(fs::exists(dir / "out.vt4d"));
}

}  // namespace
}  // namespace vorten::test
