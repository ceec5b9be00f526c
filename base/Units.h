// VORTEN base: unit systems, unit codes and unit conversion.
//
// A unit text such as "F/L^2" or "F1" is built from force codes (F, F1, F2, F4, F5, F6)
// and length codes (L, L1, L2, L3). Each code has a label in each unit system and a
// factor: the number of English units in one S.I. unit. A unit text has a numerator and,
// after the first "/", a denominator; each side is an optional force term ("F", a code
// digit, optionally "^" and a one-digit exponent, then one separator character) followed
// by an optional length term ("L", a code digit, optionally "^" and a one-digit exponent).
//
// Two families of unit texts use this grammar with different code sets: the plain tables
// and the numeric entry fields know every code; the chart-bearing tables and the plots
// know only F, F1, F2, L, L1 and L2 (TUnitCodeSet::Restricted).
#pragma once

#include <string>
#include <string_view>

#include "engine/include/vorten/unit_system.h"  // kUnitsEnglish, kUnitsSI, kUnitsSymbolic

namespace vorten {

/// Which unit codes a family of unit texts knows.
enum class TUnitCodeSet {
  Full,        ///< F, F1, F2, F4, F5, F6, L, L1, L2, L3 (plain tables, entry fields)
  Restricted,  ///< F, F1, F2, L, L1, L2 (chart-bearing tables, plots)
};

/// One unit code with its labels and its factor (English units per S.I. unit).
struct TUnitCode {
  const char* Code;
  const char* EnglishLabel;
  const char* SILabel;
  const char* SymbolicLabel;
  double Factor;
};

/// The unit code named code ("F", "F0" and "F" are the same code), or nullptr when the
/// code set does not know it.
const TUnitCode* FindUnitCode(std::string_view code, TUnitCodeSet set = TUnitCodeSet::Full);

/// Label of a unit code in a unit system (clamped to 1..3); empty for an unknown code.
std::string UnitLabel(std::string_view code, int units, TUnitCodeSet set = TUnitCodeSet::Full);

/// Factor of one side of a unit text: the force term's factor to its exponent times the
/// length term's factor to its exponent; 1 for an empty side and for every part that
/// does not follow the grammar.
long double UnitFactor(std::string_view side, TUnitCodeSet set = TUnitCodeSet::Full);

/// Factor by which a value in unitText is multiplied when it goes from one unit system to
/// another: UnitFactor(numerator) / UnitFactor(denominator) from S.I. to English, its
/// reciprocal from English to S.I., and 1 in every other case (same system, system 3).
long double UnitConversionFactor(int fromUnits, int toUnits, std::string_view unitText,
                                 TUnitCodeSet set = TUnitCodeSet::Full);

/// Heading text of a unit text: every code replaced by its label in the unit system
/// (clamped to 1..3; system 3 gives the symbolic labels). Powers such as "^3" stay.
std::string UnitDisplayText(std::string_view unitText, int units, TUnitCodeSet set = TUnitCodeSet::Full);

/// Label text of an entry field (Full) or a plot axis (Restricted): one kind of force
/// code and one kind of length code are replaced. The first force code present in the
/// order F6, F5, F4, F2, F1 (Restricted: F2, F1) has all its occurrences replaced, else
/// every "F"; likewise for length in the order L2, L1, L3 (Restricted: L2, L1), else every
/// "L". System 3 (and above) returns the text unchanged; systems below 1 count as 1.
std::string ExpandUnitCodes(std::string_view unitText, int units, TUnitCodeSet set = TUnitCodeSet::Full);

}  // namespace vorten
