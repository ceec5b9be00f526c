// Fuzz target: a whole analysis run on an arbitrary input deck. Whatever the deck holds,
// the run ends with one of its result codes (0 finished, 2 files, 3 damaged deck, 4 to 8
// a stop) and closes its files; a crash, a sanitizer report or a hang is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/include/vorten/engine.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string deck = folder() + "/deck.vt4d";
  if (std::FILE* f = std::fopen(deck.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  vorten::engine::RunControl rc;
  rc.version = "2021.4.2";
  rc.deckPath = deck;
  rc.reportPath = folder() + "/deck.vt4o";
  rc.plotPath = folder() + "/deck.vt4p";
  rc.notesPath = folder() + "/deck.vt4r";
  const int result = vorten::engine::runAnalysis(rc);
  if (result < 0 || result == 1 || result > 8) __builtin_trap();
  return 0;
}
