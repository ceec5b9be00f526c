// VORTEN engine header: the layer-property record of the input deck, shared by the engine that reads it
// and the project file that writes and reads it.
//
// Two records per soil layer (its top, then its bottom), each of nine values in the order
// of Property. What a slot holds depends on the layer's soil method: each method's row in
// soil_type.h gives its nine slots (Slot). The engine reads all nine values of a record
// into its profiles, whatever its soil type; the project writes and reads them by the
// method's slots.
#pragma once

namespace vorten::layer_record {

/// The nine slots of a record, in their order: effective unit weight, undrained shear
/// strength, friction angle, e50, blow count, z peak, tres/tmax, unit side friction, unit tip
/// resistance.
enum Property {
  kUnitWeight,
  kShearStrength,
  kFrictionAngle,
  kE50,
  kBlowCount,
  kZPeak,
  kResidualRatio,
  kUnitSide,
  kUnitTip,
  kSlotCount
};

/// Names of the values in the engine's messages.
inline constexpr const char* kPropertyNames[kSlotCount] = {
    "UNIT WEIGHT",     "SHEAR STRENGTH",     "FRICTION ANGLE",     "E50", "BLOW COUNT", "Z PEAK",
    "TRES/TMAX RATIO", "UNIT SIDE FRICTION", "UNIT TIP RESISTANCE"};

/// What a slot of a record holds.
enum Slot : unsigned char {
  kValue,            ///< the property's value
  kPlaceholder,      ///< kPlaceholderText; the project reads the value over and sets the property 0
  kSkipped,          ///< the value, unused by the soil type; the project reads it over (only when the
                     ///< record holds nine values: it also reads eight-value records) and sets 0
  kKeptPlaceholder,  ///< kPlaceholderText, yet the project reads the value into the property
};

/// A value that the layer's soil type does not use.
inline constexpr const char* kPlaceholderText = "0.0  ";

}  // namespace vorten::layer_record
