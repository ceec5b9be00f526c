// The engine-deck fuzz target, called once outside libFuzzer: a set-up that fails stops
// the fuzz run instead of testing nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "tests/engine/engine_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;
using namespace vorten::test;

namespace {

std::string scratchFolder() { return "/dev/shm/vorten-fuzz-" + std::to_string(getpid()); }

}  // namespace

TEST(FuzzTargetDeathTest, RunsADeckAndAbortsWhenItCannotWriteItsScratchDeck) {
  const std::string deck = baseClayDeck();
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(deck.data()), deck.size()), 0);
  EXPECT_GT(fs::file_size(scratchFolder() + "/deck.vt4o"), 0u);
  fs::remove_all(scratchFolder());

  // In the child the scratch deck's place is taken by a folder.
  TempDir dir;
  EXPECT_DEATH(
      {
        writeFile(dir / "folder", scratchFolder());
        fs::create_directories(scratchFolder() + "/deck.vt4d");
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(deck.data()), deck.size());
      },
      "fuzz_engine_deck: cannot create the scratch deck /dev/shm/vorten-fuzz-[0-9]+/deck.vt4d");
  const std::string childFolder = readFile(dir / "folder");
  ASSERT_EQ(childFolder.rfind("/dev/shm/vorten-fuzz-", 0), 0u);
  fs::remove_all(childFolder);
}
