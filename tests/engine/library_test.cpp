// The shared library through its one entry point.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/include/vorten/call_guard.h"
#include "tests/engine/engine_fixture.h"

namespace fs = std::filesystem;
using namespace vorten::test;

namespace {

// Both roots come from build-time macros; the shared library is loaded from the build's bin
// folder.
const fs::path kBin = fs::path(VORTEN_BINARY_DIR) / "bin";
const fs::path kExamples = fs::path(VORTEN_SOURCE_DIR) / "examples";

using Entry = std::int32_t (*)(std::int32_t, std::int32_t);

// Runs the entry point with the current directory set to `folder`.
std::int32_t callIn(const fs::path& folder, Entry entry, std::int32_t guard, std::int32_t mode) {
  // The entry point finds names.dat in the current directory, so the directory is switched for the
  // call and restored afterwards. This changes it for the whole process.
  const fs::path saved = fs::current_path();
  fs::current_path(folder);
  const std::int32_t result = entry(guard, mode);
  fs::current_path(saved);
  return result;
}

}  // namespace

class Library : public ::testing::Test {
protected:
  void SetUp() override {
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than mid-run.
    // RTLD_LOCAL keeps the library's symbols out of the global lookup. A failed ASSERT in SetUp
    // skips the test body.
    handle_ = dlopen((kBin / vorten::kEngineLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    entry_ = reinterpret_cast<Entry>(dlsym(handle_, vorten::kEntryPointName));
    ASSERT_NE(entry_, nullptr);
  }
  void TearDown() override {
    // handle_ stays null when dlopen failed.
    if (handle_) dlclose(handle_);
  }
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
};

TEST_F(Library, ExportsOnlyItsEntryPoint) {
  // This is the mangled name of vorten::engine::runAnalysis(const RunControl&, const RunOptions&):
  // the C++ entry must not be visible from the library.
  EXPECT_EQ(dlsym(handle_, "_ZN6vorten6engine11runAnalysisERKNS0_10RunControlERKNS0_10RunOptionsE"), nullptr);
}

TEST_F(Library, TheCallGuardRefusesStrangersAndTheModeIsIgnored) {
  TempDir dir;
  fs::copy_file(kExamples / "01-driven-pile-clay-english.vt4d", dir / "p.vt4d");
  WriteFile(dir / "names.dat", Crlf("2021.4.2\n\n\n0\n" + (dir / "p.vt4d").string() + "\n" + (dir / "p.vt4o").string() +
                                    "\n" + (dir / "p.vt4p").string() + "\n" + (dir / "p.vt4r").string() + "\n"));
  const auto before = fs::last_write_time(dir / "names.dat");

  // A guard off by one is refused before anything is touched: no output file exists and names.dat
  // keeps its write time.
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard + 1, 2), vorten::kRunRefused);
  EXPECT_FALSE(fs::exists(dir / "p.vt4o"));
  EXPECT_FALSE(fs::exists(dir / "p.vt4p"));
  EXPECT_FALSE(fs::exists(dir / "p.vt4r"));
  EXPECT_EQ(fs::last_write_time(dir / "names.dat"), before);

  // Modes 2 and 12345 both run to the end, which shows the mode is not looked at.
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 12345), vorten::kRunFinished);
  EXPECT_TRUE(fs::exists(dir / "p.vt4o"));
  EXPECT_TRUE(fs::exists(dir / "p.vt4r"));
  EXPECT_GT(fs::file_size(dir / "p.vt4p"), 0u);
}

TEST_F(Library, ShortOrMissingRunControlFileIsNoCrash) {
  TempDir dir;
  // Without names.dat the call is a file error and creates none. A names.dat that ends after four
  // lines, naming no files, is a file error too.
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 2), vorten::kRunFileError);  // no names.dat
  EXPECT_FALSE(fs::exists(dir / "names.dat"));
  WriteFile(dir / "names.dat", Crlf("2021.4.2\n\n\n0\n"));
  EXPECT_EQ(callIn(dir.path(), entry_, vorten::kCallGuard, 2), vorten::kRunFileError);
}

TEST_F(Library, AFifoAtNamesDatOrAtARunFileNameDoesNotHoldTheCall) {
  // names.dat itself a FIFO: read as missing, without waiting for a writer.
  TempDir dir;
  // runWithin gets the FIFO's path, so a call stuck opening it fails the test and is then released
  // instead of hanging it.
  ASSERT_EQ(mkfifo((dir / "names.dat").c_str(), 0666), 0);
  EXPECT_EQ(runWithin([&] { return callIn(dir.path(), entry_, vorten::kCallGuard, 2); }, {dir / "names.dat"},
                      std::chrono::seconds(3)),
            vorten::kRunFileError);
  fs::remove(dir / "names.dat");

  // The plot data's name taken by a FIFO: the run is refused and nothing is written.
  fs::copy_file(kExamples / "01-driven-pile-clay-english.vt4d", dir / "p.vt4d");
  WriteFile(dir / "names.dat", Crlf("2021.4.2\n\n\n0\n" + (dir / "p.vt4d").string() + "\n" + (dir / "p.vt4o").string() +
                                    "\n" + (dir / "p.vt4p").string() + "\n" + (dir / "p.vt4r").string() + "\n"));
  // The other run files are absent before the call, so their absence afterwards shows the refusal
  // came first.
  ASSERT_EQ(mkfifo((dir / "p.vt4p").c_str(), 0666), 0);
  EXPECT_EQ(runWithin([&] { return callIn(dir.path(), entry_, vorten::kCallGuard, 2); }, {dir / "p.vt4p"},
                      std::chrono::seconds(3)),
            vorten::kRunFileError);
  EXPECT_FALSE(fs::exists(dir / "p.vt4o"));
  EXPECT_FALSE(fs::exists(dir / "p.vt4r"));
}
