// VORTEN engine header: the call guard shared by the analysis engine and the programs that call it.
//
// The engine's entry point refuses every call whose first argument is not this value,
// so that only VORTEN's own desktop program and runner drive it.
#pragma once

#include <cstdint>

namespace vorten {

/// Value passed as the first argument of IVORTEN by the desktop program and vorten-run.
inline constexpr std::int32_t kCallGuard = 0x56543231;  // "VT21"

/// Second argument of IVORTEN as the desktop program passes it (the engine ignores it).
inline constexpr std::int32_t kCallMode = 2;

/// Name of the exported entry point and of the library file beside the program.
inline constexpr const char* kEntryPointName = "IVORTEN";
inline constexpr const char* kEngineLibraryName = "VORTEN2021_DLL.so";

/// Result codes of IVORTEN.
enum RunResult : std::int32_t {
  kRunFinished = 0,        ///< the run went through to its end
  kRunRefused = 1,         ///< wrong call guard: nothing was read, written or opened
  kRunFileError = 2,       ///< a file of names.dat is not named, cannot be opened or written
  kRunDeckError = 3,       ///< the input deck is damaged, ends early or breaks a capacity
  kStopUnitWeight = 4,     ///< tip below the unit-weight profile (sand tip curve)
  kStopTipStrength = 5,    ///< tip below the strength profile (clay tip curve)
  kStopTzStrength = 6,     ///< a t-z curve below the strength profile
  kStopTipResistance = 7,  ///< unit tip resistance cannot be looked up at the tip
  kStopProperty = 8,       ///< friction angle, blow count, z peak or tres/tmax out of the profile
};

}  // namespace vorten
