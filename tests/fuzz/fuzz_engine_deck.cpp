// Fuzz target: a whole analysis run on an arbitrary input deck. Whatever the deck holds,
// the run ends with one of its result codes (0 finished, 2 files, 3 damaged deck, 4 to 8
// a stop) and closes its files; a crash, a sanitizer report or a hang is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/version.h"

namespace {

// Files live in memory-backed storage, one folder per process.
const std::string& folder() {
  static const std::string dir = [] {
    std::string d = "/dev/shm/vorten-fuzz-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

// A set-up that fails would test nothing for every input: the fuzz run stops instead.
[[noreturn]] void setUpFailed(const std::string& what) {
  std::fprintf(stderr, "fuzz_engine_deck: %s: %s\n", what.c_str(), std::strerror(errno));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string deck = folder() + "/deck.vt4d";
  std::FILE* f = std::fopen(deck.c_str(), "wb");
  if (!f) setUpFailed("cannot create the scratch deck " + deck);
  const bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) setUpFailed("cannot write the scratch deck " + deck);
  vorten::engine::RunControl rc;
  rc.version = vorten::kVersionText;
  rc.deckPath = deck;
  rc.reportPath = folder() + "/deck.vt4o";
  rc.plotPath = folder() + "/deck.vt4p";
  rc.notesPath = folder() + "/deck.vt4r";
  const int result = vorten::engine::runAnalysis(rc);
  if (result < 0 || result == 1 || result > 8) __builtin_trap();
  return 0;
}
