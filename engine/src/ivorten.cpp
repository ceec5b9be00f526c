// VORTEN engine: the one exported entry point of VORTEN2021_DLL.so.
//
// IVORTEN(guard, mode) reads the run-control file in the current directory and runs the analysis
// it names. A wrong guard returns 1 before anything is read, written or opened.
#include <cstdint>
#include <cstdio>

#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/run_control.h"

extern "C" __attribute__((visibility("default"))) std::int32_t IVORTEN(std::int32_t guard, std::int32_t /*mode*/) {
  if (guard != vorten::kCallGuard) return vorten::kRunRefused;
  try {
    vorten::engine::writeConsoleBanner(stderr);
    vorten::engine::RunControl control = vorten::engine::readRunControl(vorten::kRunControlFileName);
    if (control.pathReadError) std::fputs("  FILE ERRORS!\n", stderr);
    vorten::engine::RunOptions options;
    options.console = stderr;
    return vorten::engine::runAnalysis(control, options);
  } catch (...) {
    return vorten::kRunFileError;
  }
}
