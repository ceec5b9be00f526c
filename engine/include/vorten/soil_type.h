// VORTEN: the soil types of the input deck's layers, shared by the engine and the project.
//
// Each type names the method by which the t-z and Q-w curves of a layer are generated;
// the odd types are clays, the even ones sands, and types 5 and 6 follow the API method.
#pragma once

namespace vorten {

enum SoilType : int {
  kDrivenPileInClay = 1,
  kDrivenPileInSand = 2,
  kDrilledShaftInClay = 3,
  kDrilledShaftInSand = 4,
  kDrivenPileInClayApi = 5,
  kDrivenPileInSandApi = 6,
};

inline constexpr int kSoilTypeCount = 6;

constexpr bool isSoilType(int type) { return type >= kDrivenPileInClay && type <= kDrivenPileInSandApi; }
constexpr bool isClay(int type) { return isSoilType(type) && type % 2 == 1; }
constexpr bool isSand(int type) { return isSoilType(type) && type % 2 == 0; }
constexpr bool isApi(int type) { return type == kDrivenPileInClayApi || type == kDrivenPileInSandApi; }

}  // namespace vorten
