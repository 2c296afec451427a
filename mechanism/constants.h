// Numbers the mechanism model is defined by, named once.
#pragma once

#include <cstdint>
#include <numbers>

#include "elementary/exact_arithmetic.h"

namespace trimbol {

// Full-precision pi, used everywhere except the crank angle.
inline constexpr double kPi = std::numbers::pi;

// The crank angle is formed with this eight-decimal value, not with kPi, so that the
// texts read digit for digit as required (Fi at step 360 reads 6.2831853).
inline constexpr double kCrankPi = 3.14159265;
inline constexpr double kDegreesPerHalfTurn = 180.0;

// One revolution in crank steps of one degree.
inline constexpr std::int32_t kStepsPerRevolution = 360;
// The step at which a revolution captures its reference pose.
inline constexpr std::int32_t kCaptureStep = 1;

// Rocker angle used in the closure coefficients [rad]. The solution reads the rocker angle
// before it computes it, so some value has to be chosen. Carrying the previous tick's Psi
// over would make every step depend on history (with the design-time values Psi then jumps
// between unrelated roots from one degree to the next); with 0 each step depends on its
// crank angle and the parameters alone, and the motion is smooth and periodic.
inline constexpr double kPsiStar = 0.0;

// Slider block, model units: length along its turned x axis and width across it.
inline constexpr double kSliderHalfLength = 0.5;
inline constexpr double kSliderHalfWidth = 0.2;
// The block is turned by Ksi minus this angle [rad] (60 degrees).
inline constexpr double kSliderTurnOffset = kPi / 3.0;

// Design-time values of the eight parameter fields and of the hidden scale field.
inline constexpr std::int32_t kDesignL1 = 1;
inline constexpr std::int32_t kDesignL2 = 4;
inline constexpr std::int32_t kDesignL3 = 4;
inline constexpr std::int32_t kDesignL4 = 2;
inline constexpr std::int32_t kDesignA1 = 3;
inline constexpr std::int32_t kDesignB1 = 0;
inline constexpr std::int32_t kDesignA2 = 2;
inline constexpr std::int32_t kDesignB2 = 0;
inline constexpr std::int32_t kDesignViewScale = 10;

// The timer's interval, one tick [ms]: about 64 steps a second, the pace the crank is
// watched at. A 1 ms timer would spin it 15 times faster, faster than a screen can show.
inline constexpr int kTickMilliseconds = 16;
// The faces the pictures' and charts' texts are drawn in, as SVG's font-family names them:
// DejaVu Sans has Cyrillic and Debian always has it; the others stand in where it is missing.
inline constexpr char kTextFonts[] = "DejaVu Sans, Liberation Sans, Arial, sans-serif";

// Revolutions a minute to radians a second: 2 pi / this.
inline constexpr double kSecondsPerMinute = 60.0;

// Significant digits of the value texts.
inline constexpr int kValueTextPrecision = 15;
// Value texts are fixed-point for decimal exponents in this range (value = 0.d1d2... * 10^e).
inline constexpr int kFixedMinExponent = -3;
inline constexpr int kFixedMaxExponent = 15;

}  // namespace trimbol
