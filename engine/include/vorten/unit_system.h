// VORTEN engine header: the unit systems of a project and of the input deck's control record.
//
// The engine knows only English units; it treats every other value as S.I.
#pragma once

namespace vorten {

inline constexpr int kUnitsEnglish = 1;   ///< pounds, inches
inline constexpr int kUnitsSI = 2;        ///< kilonewtons, metres
inline constexpr int kUnitsSymbolic = 3;  ///< nothing converted; symbolic labels

}  // namespace vorten
