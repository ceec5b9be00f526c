// VORTEN engine header: the report's warning block and the texts of the stop codes that end an
// analysis, shared by the engine (warning block of the report) and the programs that
// report a run's result.
#pragma once

#include <cstdint>

#include "engine/include/vorten/call_guard.h"

namespace vorten {

/// The line that opens the report's warning block; the next line holds the warning's
/// message (the programs that report a run's result look for it).
inline constexpr const char* kReportWarningMarker = "**** WARNING ****";

/// Ending text of the report's warning for stop codes 4 to 8; nullptr for other codes.
inline const char* stopWarningEnding(std::int32_t code) {
  switch (code) {
    case kStopUnitWeight:
      return "THE INPUT CURVE FOR UNIT WEIGHT";
    case kStopTipStrength:
    case kStopTzStrength:
    case kStopProperty:
      return "THE INPUT STRENGTH CURVE";
    case kStopTipResistance:
      return "THE INPUT MAX. LOAD TRANSFER";
    default:
      return nullptr;
  }
}

/// One-line description of a result code for people.
inline const char* runResultText(std::int32_t code) {
  switch (code) {
    case kRunFinished:
      return "the analysis is complete";
    case kRunRefused:
      return "the engine refused the call";
    case kRunFileError:
      return "a file of the run is not named, cannot be opened or cannot be written";
    case kRunDeckError:
      return "the input deck cannot be read";
    case kStopUnitWeight:
    case kStopTipStrength:
    case kStopTzStrength:
    case kStopTipResistance:
    case kStopProperty:
      return "the analysis stopped: a depth lies outside the soil profile";
    default:
      return "unknown result";
  }
}

}  // namespace vorten
