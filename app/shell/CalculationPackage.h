// VORTEN desktop program: the calculation package, one PDF document of a project and its
// results, drawn by the program's own painters at print resolution (600 dots per inch on
// Letter pages).
//
// The pages, in order:
//   1.  the title block (project title, project file, date, program and version, units,
//       the results and the checks) and the contents with the first page of each section;
//   2.  "Input data": the pile, the analysis switches, and the input tables as the project
//       holds them (every table its switches use, each layer's data and each user t-z
//       curve under its own caption);
//   3.  "Soil and pile profile": the elevation view's drawing with the soil layers;
//   4.  the result plots as the program prints them, one a page: the load-settlement
//       curve with Davisson's offset line and the capacities, the load and displacement
//       distributions (and the displacement beside the soil settlement with down-drag),
//       the t-z curves and the Q-w curve;
//   5.  "Results and checks": the capacities, every check of the review (each naming the
//       section it concerns), the load-settlement records;
//   A.  the report of the run, line for line, as an appendix.
// Every page but the first carries the project's title and the section in its head, and
// the project file and "Page n of N" at its foot. The layout is made twice with the same
// measures: once to count the pages (the contents and the foot need the numbers), once to
// draw.
#pragma once

#include <QDateTime>

#include "app/commands/ProjectCommands.h"

namespace vorten {

/// The package of the commands' project and results (they should be current); `when` is
/// the date of the title block.
TPackageDocument RenderCalculationPackage(const TProjectCommands& commands,
                                          const QDateTime& when = QDateTime::currentDateTime());

/// The titles of the package's sections in order, as the contents lists them (the numbers
/// and pages left out): for a project with or without down-drag.
QStringList PackageSectionTitles(bool downdrag);

}  // namespace vorten
