// The shared library through its one entry point, and the vorten-run command.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "tests/engine/engine_fixture.h"
#include "engine/include/vorten/call_guard.h"

namespace fs = std::filesystem;
using namespace vorten::test;

namespace {

const fs::path kBin = fs::path(VORTEN_BINARY_DIR) / "bin";
const fs::path kExamples = fs::path(VORTEN_SOURCE_DIR) / "examples";

using Entry = std::int32_t (*)(std::int32_t, std::int32_t);

// Runs the entry point with the current directory set to `folder`.
std::int32_t callIn(const fs::path& folder, Entry entry, std::int32_t guard, std::int32_t mode) {
  const fs::path saved = fs::current_path();
  fs::current_path(folder);
  const std::int32_t result = entry(guard, mode);
  fs::current_path(saved);
  return result;
}

struct Command {
  int status;
  std::string output;
};

// Runs a command line built by the test itself (no outside input), capturing stdout and stderr.
Command run(const std::string& commandLine) {
  Command c{-1, {}};
  FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return c;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) c.output += buf.data();
  const int raw = pclose(p);
  c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return c;
}

}  // namespace

class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen((kBin / vorten::kEngineLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    entry_ = reinterpret_cast<Entry>(dlsym(handle_, vorten::kEntryPointName));
    ASSERT_NE(entry_, nullptr);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
  }
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
};

TEST_F(Library, ExportsOnlyItsEntryPoint) {
  EXPECT_EQ(dlsym(handle_, "_ZN6vorten6engine11runAnalysisERKNS0_10RunControlERKNS0_10RunOptionsE"), nullptr);
}

TEST_F(Library, TheCallGuardRefusesStrangersAndTheModeIsIgnored) {
  TempDir dir;
  fs::copy_file(kExamples / "01-driven-pile-clay-english.vt4d", dir / "p.vt4d");
  writeFile(dir / "names.dat", crlf("2021.4.2\n\n\n0\n" + (dir / "p.vt4d").string() + "\n" + (dir / "p.vt4o").string() +
                                    "\n" + (dir / "p.vt4p").string() + "\n" + (dir / "p.vt4r").string() + "\n"));
  const auto before = fs::last_write_time(dir / "names.dat");

  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard + 1, 2), vorten::kRunRefused);
  EXPECT_FALSE(fs::exists(dir / "p.vt4o"));
  EXPECT_FALSE(fs::exists(dir / "p.vt4p"));
  EXPECT_FALSE(fs::exists(dir / "p.vt4r"));
  EXPECT_EQ(fs::last_write_time(dir / "names.dat"), before);

  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 12345), vorten::kRunFinished);
  EXPECT_TRUE(fs::exists(dir / "p.vt4o"));
  EXPECT_TRUE(fs::exists(dir / "p.vt4r"));
  EXPECT_GT(fs::file_size(dir / "p.vt4p"), 0u);
}

TEST_F(Library, ShortOrMissingRunControlFileIsNoCrash) {
  TempDir dir;
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 2), vorten::kRunFileError);  // no names.dat
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
  writeFile(dir / "names.dat", crlf("2021.4.2\n\n\n0\n"));
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 2), vorten::kRunFileError);
}

TEST(Runner, RunsADeckAndPrintsItsSummary) {
  TempDir dir;
  fs::copy_file(kExamples / "03-drilled-shaft-english.vt4d", dir / "shaft.vt4d");
  const Command c = run((kBin / "vorten-run").string() + " " + (dir / "shaft.vt4d").string());
  EXPECT_EQ(c.status, 0) << c.output;
  EXPECT_NE(c.output.find("Result 0: the analysis is complete"), std::string::npos) << c.output;
  EXPECT_NE(c.output.find("Report:    " + (dir / "shaft.vt4o").string()), std::string::npos);
  EXPECT_NE(c.output.find("Head load (lb)"), std::string::npos);
  EXPECT_NE(c.output.find("      -5.4799E+05      -5.0639E+00      -5.0000E+00       0.0000E+00"), std::string::npos)
      << c.output;
  EXPECT_NE(c.output.find("       3.0000E+05"), std::string::npos);  // the head-load results
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
}

TEST(Runner, ReportsStopsAndItsOwnFailures) {
  TempDir dir;
  writeFile(dir / "long.vt4d", replaced(baseClayDeck(), "0.0001 120 0 12", "0.0001 130 0 12"));
  const Command stop = run((kBin / "vorten-run").string() + " " + (dir / "long.vt4d").string());
  EXPECT_EQ(stop.status, vorten::kStopTzStrength);
  EXPECT_NE(stop.output.find("THE VALUE OF X = 0.12E+03IS BEYOND THE EXTENT OF/     THE INPUT STRENGTH CURVE"),
            std::string::npos)
      << stop.output;

  const Command missing = run((kBin / "vorten-run").string() + " " + (dir / "nothing.vt4d").string());
  EXPECT_EQ(missing.status, 66);
  EXPECT_EQ(missing.output, "vorten-run: the input deck " + (dir / "nothing.vt4d").string() +
                                " does not exist or is not a file\n");

  // A runner without the engine library beside it.
  fs::copy_file(kBin / "vorten-run", dir / "vorten-run");
  const Command noLibrary = run((dir / "vorten-run").string() + " " + (dir / "long.vt4d").string());
  EXPECT_EQ(noLibrary.status, 69);
  EXPECT_EQ(noLibrary.output.rfind("vorten-run: cannot load the engine library " + (dir / "VORTEN2021_DLL.so").string(), 0),
            0u)
      << noLibrary.output;
  EXPECT_EQ(std::count(noLibrary.output.begin(), noLibrary.output.end(), '\n'), 1);
}
