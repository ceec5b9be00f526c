// vorten-run: the workbook of a finished run, written by a module of its own.
//
// Writing a workbook needs the spreadsheet and zip libraries, and loading them costs a
// plain run more than its analysis. vorten-run therefore loads this module from its own
// folder only for --xlsx and --xlsx-each. The entry is plain C: the program and the module
// share nothing but the call, so each keeps its own C++ runtime.
#pragma once

#include <cstddef>

namespace vorten::runner {

inline constexpr const char* kWorkbookModuleName = "vorten-run-workbook.so";
inline constexpr const char* kWorkbookEntryName = "VortenRunWorkbook";

/// Reads DECK as a project, loads its results as the desktop program does after a run and
/// writes the workbook of every plot that has results to BOOK (markers on). Returns 0
/// when written; 65 when the deck or its results cannot be read; 73 when the workbook
/// cannot be written. The reason goes to message (cut to size, always ended). Thread-safe.
using TWorkbookEntry = int (*)(const char* deck, const char* book, char* message, std::size_t size);

}  // namespace vorten::runner
