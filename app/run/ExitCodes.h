// The exit codes of the command-line programs (vorten-run, the desktop program's package
// export) and the failure codes of a scripted study, beside the engine's result codes 0 to 8
// (see the README's table).
#pragma once

namespace vorten {

inline constexpr int kExitUsage = 64;        ///< wrong arguments; a path the run cannot take
inline constexpr int kExitDataError = 65;    ///< results or a project that cannot be read
inline constexpr int kExitNoInput = 66;      ///< the deck or the list file is missing
inline constexpr int kExitNoLibrary = 69;    ///< the engine library or the workbook module is missing
inline constexpr int kExitCannotWrite = 73;  ///< names.dat, a workbook or a converted deck cannot be written

}  // namespace vorten
