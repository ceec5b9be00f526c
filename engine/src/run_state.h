// VORTEN engine: the state of one run.
//
// Everything the deck gives, the curves made from it and the results live in one
// RunState, created zero-filled for each call. Tables are indexed from 1 as the
// analysis describes them; entry 0 and the entry after the last are zero, and some
// lookups rely on that (the tip curve's point after its last one is the origin).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/include/vorten/layer_record.h"
#include "engine/include/vorten/unit_system.h"

namespace vorten::engine {

inline constexpr int kTitleWidth = 72;
inline constexpr int kMaxIncrements = 200;
inline constexpr int kMaxTzCurves = 200;
inline constexpr int kMaxTzPoints = 200;
inline constexpr int kMaxQwPoints = 50;
inline constexpr int kMaxLayers = 30;
inline constexpr int kMaxProfileRows = 2 * kMaxLayers;
inline constexpr int kMaxAePoints = 50;
inline constexpr int kMaxTipMovements = 50;
inline constexpr int kMaxHeadLoads = 50;
inline constexpr int kMaxSettlementPoints = 99;
inline constexpr int kMaxTzFactorRows = 50;
inline constexpr int kGeneratedCurvePoints = 10;
inline constexpr int kMaxPlottedGeneratedCurves = 30;

/// A table indexed from 0 to N + 1 whose entries 1 to N hold the analysis's values.
template <int N, typename T = float>
struct Table1 {
  std::array<T, static_cast<std::size_t>(N) + 2> entries{};
  T& operator[](int i) { return entries[static_cast<std::size_t>(i)]; }
  const T& operator[](int i) const { return entries[static_cast<std::size_t>(i)]; }
};

/// A Table1 whose entries are made when an index is first used through a non-const
/// reference: a run that uses a few of many possible entries clears memory for those only.
/// Entries not made yet read as zero. Room for all of them is reserved (not touched) when
/// the first is made, so a made entry never moves while others are added.
template <int N, typename T>
class GrowingTable1 {
public:
  T& operator[](int i) {
    const auto index = static_cast<std::size_t>(i);
    if (index >= entries_.size()) {
      entries_.reserve(static_cast<std::size_t>(N) + 2);
      entries_.resize(std::min(index + 1, static_cast<std::size_t>(N) + 2));
    }
    return entries_.at(index);
  }
  const T& operator[](int i) const {
    const auto index = static_cast<std::size_t>(i);
    return index < entries_.size() ? entries_[index] : kUnused;
  }

private:
  static constexpr T kUnused{};
  std::vector<T> entries_;
};

// Unit factors of the analysis, in single precision as its formulas use them.
inline constexpr float kPi = 3.1416f;
inline constexpr float kMetresPerInch = 0.0254f;
inline constexpr float kKpaPerPsi = 6.894757f;
inline constexpr float kKnPerKip = 4.448f;
inline constexpr float kPsfPerKpa = 20.88f;
inline constexpr float kSquareInchesPerSquareFoot = 144.0f;

struct Layer {
  int number = 0;
  int type = 0;  ///< soil type 1..6
  float top = 0;
  float bottom = 0;
};

struct TzCurve {
  int number = 0;
  float depth = 0;
  int points = 0;
  Table1<kMaxTzPoints> t{};
  Table1<kMaxTzPoints> z{};
  float friction = 0;  ///< friction angle at the depth of a generated curve
  /// z[1] <= z[2] <= ... <= z[points], found when the solution is prepared; the point of a
  /// movement is then found by halving instead of from the first point.
  bool ascending = false;
};

struct QwCurve {
  int points = 0;
  Table1<kMaxQwPoints> q{};
  Table1<kMaxQwPoints> w{};
};

/// One increment of a distribution, from the tip up (see solution.h).
struct IncrementResult {
  float bottomDepth = 0;  ///< depth of the bottom node in the depth frame
  float bottomLoad = 0;
  float bottomMovement = 0;
  float middleDepth = 0;
  float t = 0;               ///< unit load transfer
  float transfer = 0;        ///< F = t x As
  float averageLoad = 0;     ///< Pa
  float compression = 0;     ///< delta
  float middleMovement = 0;  ///< m' of the last evaluation
};

/// What every solution shares for one increment (see prepareSolution).
struct IncrementGeometry {
  float zb = 0;          ///< distance of the bottom below the head
  float zm = 0;          ///< distance of the middle below the head
  float depth = 0;       ///< depth of the middle in the depth frame
  float settlement = 0;  ///< soil settlement at the middle
  float ae = 0;          ///< axial stiffness at the middle
  int upperCurve = 0;    ///< t-z curves read at the middle (lowerCurve 0: upperCurve alone)
  int lowerCurve = 0;
};

struct TipSolution {
  float tipMovement = 0;
  float tipLoad = 0;
  float headLoad = 0;
  float headMovement = 0;
  bool uplift = false;
  bool finite = true;  ///< every value of the solution is a single-precision number
};

struct RunState {
  // Control records.
  std::string title;
  int increments = 0;   ///< NINC
  int printSwitch = 0;  ///< LSO
  int units = 0;        ///< fUnits: English or, for any other value, S.I.
  int methodTz = 0;     ///< METHODTZ: 2 user curves, otherwise generated
  int methodQw = 0;     ///< METHODQW: 2 user curve, otherwise generated
  bool english() const { return units == kUnitsEnglish; }
  bool userTz() const { return methodTz == 2; }
  bool userQw() const { return methodQw == 2; }
  bool hasSoilLayers() const { return !userTz() || !userQw(); }

  // Soil layers and profiles.
  int layerCount = 0;
  Table1<kMaxLayers, Layer> layers{};
  int profileRows = 0;                                                      ///< two per layer: its top, then its bottom
  Table1<kMaxProfileRows> profileDepth{};                                   ///< XSTR (= XG1)
  std::array<Table1<kMaxProfileRows>, layer_record::kSlotCount> profile{};  ///< by property

  // t-z curves: user curves, the printed set, then the analysis set.
  int curveCount = 0;
  GrowingTable1<kMaxTzCurves, TzCurve> curves;

  QwCurve tipCurve;

  // Axial stiffness: AE against distance below the head.
  int aeCount = 0;
  Table1<kMaxAePoints> ae{};
  Table1<kMaxAePoints> aeDepth{};

  // Pile record.
  float tolerance = 0;
  float length = 0;
  float headCoord = 0;
  float diameter = 0;
  float tipArea = 0;

  // Tip movements (the search replaces them by its starting values) and results.
  int tipMovementCount = 0;
  Table1<kMaxTipMovements> tipMovements{};
  Table1<kMaxTipMovements, TipSolution> results{};

  int headLoadCount = 0;
  Table1<kMaxHeadLoads> headLoads{};

  int settlementCount = 0;
  Table1<kMaxSettlementPoints> settlementDepth{};
  Table1<kMaxSettlementPoints> settlement{};

  int modTz = 0;
  int factorCount = 0;
  Table1<kMaxTzFactorRows> factorDepth{};
  Table1<kMaxTzFactorRows> tMultiplier{};
  Table1<kMaxTzFactorRows> zMultiplier{};

  int modQw = 0;
  float qFactor = 0;
  float wFactor = 0;

  // Per-increment values shared by all solutions (see prepareSolution).
  Table1<kMaxIncrements, IncrementGeometry> geometry{};

  // Work space of one tip solution.
  Table1<kMaxIncrements, IncrementResult> distribution{};

  // Solutions of the head-load search by the bits of their tip movement: once the run is
  // prepared a solution depends on its tip movement alone, and the searches of several
  // loads pass through the same tip movements again and again.
  std::unordered_map<std::uint32_t, TipSolution> solved;
};

}  // namespace vorten::engine
