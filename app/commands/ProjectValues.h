// VORTEN project commands: the values each data window shows and stores, one record a
// window (see TProjectCommands' Title, PileProperties and QwFactors).
#pragma once

#include <string>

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

/// "Enter Modifications Factors for Tip Resistance".
struct TQwFactors {
  long double Q = 1;  ///< Q-multiplier
  long double W = 1;  ///< w-multiplier
  bool operator==(const TQwFactors&) const = default;
};

}  // namespace vorten
