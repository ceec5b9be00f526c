// VORTEN project commands: the values each data window shows and stores, one record a
// window (see TProjectCommands' Title, PileProperties and QwFactors).
#pragma once

#include <string>

#include "tables/EntryCheck.h"

namespace vorten {

/// "Project Title": the title is saved with the project; designer and date are not, and
/// do not count as a change.
struct TProjectTitle {
  std::string Title;
  std::string Designer;
  std::string Date;
};

/// "Pile Properties", in the project's units.
struct TPileProperties {
  long double Length = 0;     ///< total pile length
  long double HeadCoord = 0;  ///< pile-head coordinate
  long double Diameter = 0;   ///< outer diameter
  long double TipArea = 0;    ///< area of the pile tip
  long double Tolerance = 0;  ///< convergence tolerance
  int Increments = 0;         ///< number of pile increments
  bool operator==(const TPileProperties&) const = default;
};

/// The limits of the fields of "Pile Properties", as the window and the Python module check
/// entries (the tip coordinate is shown, never entered).
namespace pile_limits {
/// A pile of no length gives no analysis.
inline constexpr TEntryLimits kLength{.Min = 0, .Max = 1e6L, .MinExclusive = true};
inline constexpr TEntryLimits kHeadCoord{.Max = 1e6L};
inline constexpr TEntryLimits kTipArea{.Max = 1e9L};
inline constexpr TEntryLimits kDiameter{.Max = 1e6L};
inline constexpr TEntryLimits kTolerance{.Min = 1e-9L, .Max = 1};
/// Most pile increments the analysis holds: the field refuses more at entry.
inline constexpr TEntryLimits kIncrements{.Min = 10, .Max = 200, .IntegerOnly = true};
}  // namespace pile_limits

/// "Enter Modifications Factors for Tip Resistance".
struct TQwFactors {
  long double Q = 1;  ///< Q-multiplier
  long double W = 1;  ///< w-multiplier
  bool operator==(const TQwFactors&) const = default;
};

}  // namespace vorten
