// VORTEN engine header: the run-control file names.dat, shared by the engine that reads it and the
// analysis run that writes it.
//
// Eight lines, each ended by CR LF:
//   1 version text          5 input deck (read)
//   2 organisation          6 report ".vt4o" (written)
//   3 city ", " state       7 plot data ".vt4p" (written)
//   4 identification number 8 run notes ".vt4r" (created when missing)
// The four paths are written and read whole, exactly as given.
#pragma once

#include <cstdint>
#include <string>

#include "engine/include/vorten/engine.h"
#include "engine/include/vorten/version.h"

namespace vorten {

/// Name of the run-control file in the current directory of the engine's call.
inline constexpr const char* kRunControlFileName = "names.dat";

/// Line end of every text file the program and the engine write.
inline constexpr const char* kLineEnd = "\r\n";

/// The text of names.dat that holds the run control's values, as readRunControl reads
/// them back (pathReadError is the reader's own and is not written).
inline std::string RunControlText(const engine::RunControl& control) {
  std::string text;
  for (const std::string* line : {&control.version, &control.organisation, &control.location}) text += *line + kLineEnd;
  text += std::to_string(control.idNumber) + kLineEnd;
  for (const std::string* path : {&control.deckPath, &control.reportPath, &control.plotPath, &control.notesPath})
    text += *path + kLineEnd;
  return text;
}

}  // namespace vorten
