// VORTEN: the run-control file names.dat, shared by the engine that reads it and the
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

#include "engine/include/vorten/version.h"

namespace vorten {

/// Name of the run-control file in the current directory of the engine's call.
inline constexpr const char* kRunControlFileName = "names.dat";

/// Line end of every text file the program and the engine write.
inline constexpr const char* kLineEnd = "\r\n";

/// The text of names.dat.
inline std::string RunControlText(const std::string& organisation, const std::string& location,
                                  std::int32_t idNumber, const std::string& deck, const std::string& report,
                                  const std::string& plotData, const std::string& notes) {
  std::string text;
  text += kVersionText;
  text += kLineEnd;
  text += organisation + kLineEnd;
  text += location + kLineEnd;
  text += std::to_string(idNumber) + kLineEnd;
  text += deck + kLineEnd;
  text += report + kLineEnd;
  text += plotData + kLineEnd;
  text += notes + kLineEnd;
  return text;
}

}  // namespace vorten
