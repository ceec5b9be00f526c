// VORTEN desktop program: the calculation package from the command line, without a
// display.
//
//   VORTEN2021 --export-package PROJECT.vt4d OUT.pdf
//
// Runs the analysis of the deck as it stands on disk (never saving it) when its plot data
// or report is missing or older than the deck, or the report ends with a warning; then
// opens the project with its results as the desktop program does and writes the package
// (CalculationPackage.h) through the safe-file writer. Messages go to standard error, the
// run's result and the package's name to standard output. The exit status is vorten-run's:
// 0 when the package was written, the engine's result code when the run did not finish
// (no package is written then), and the codes below for everything else.
#pragma once

#include <QStringList>
#include <iosfwd>

namespace vorten {

/// The option's name on the command line.
inline constexpr const char* kExportPackageOption = "--export-package";

/// Writes the package of the project given by arguments (PROJECT and OUT) with the engine
/// library libraryPath; returns the exit status.
int ExportPackageFromCommandLine(const QStringList& arguments, const std::string& libraryPath, std::ostream& out,
                                 std::ostream& err);

}  // namespace vorten
