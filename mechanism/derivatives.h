// The values' derivatives with respect to the crank angle Fi (the model's own Fi), by dual
// numbers through the very operations SolveStep performs: exact to rounding, no step size.
// Where Psi jumps by 2 pi or Tetta changes branch, these are the smooth motion's derivatives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mechanism/animation_tick.h"
#include "mechanism/dual.h"
#include "mechanism/mechanism_state.h"

namespace trimbol {

// Each value with dX/dFi [rad/rad or model units/rad] and d2X/dFi2 [per rad^2]; NaN
// derivatives where the value is not finite. The values are SolveStep's, bit for bit; the
// derivatives are the exact ones (to about 8 digits where the doubles are within rounding of
// a limit, and double-double takes over), infinite or NaN where those are.
struct StepDerivatives {
  Dual2 Psi, Ksi, Tetta, Lt;
};
StepDerivatives SolveStepDerivatives(const MechanismState& state, std::int32_t n, double psiStar);
// The same at any crank angle [rad], between steps too.
StepDerivatives DerivativesAtCrankAngle(const MechanismState& state, double fi, double psiStar);
// The values as well as the derivatives those of the exact solution at the crank angle,
// rounded to double: from double-double throughout (slower; for the summary's figures).
StepDerivatives PreciseAtCrankAngle(const MechanismState& state, double fi, double psiStar);

// The limits where a part of the mechanism stops assembling: the closure's radicand (crank,
// coupler and rocker in a change point) or the slider's (the link P2-X tangent to the line
// along Ksi) passing through zero.
enum class AssemblyLimit { Closure, Reach };
// The exact solution's values at that limit, its radicand taken as zero, for a crank angle
// within rounding of it: beside the limit the values move as a root of the crank angle's
// distance, so that even the nearest double's are off in their eighth digit. No derivatives.
StepDerivatives PreciseAtLimit(const MechanismState& state, double fi, double psiStar,
                               AssemblyLimit limit);

// The values that have derivatives (Fi's would be 1 and 0), in the order they are given.
inline constexpr ValueLabel kDerivedValues[] = {ValueLabel::Psi, ValueLabel::Ksi, ValueLabel::Tetta,
                                                ValueLabel::Lt};
// One value's derivatives (for Fi: 1 and 0).
Dual2 DerivativesOf(const StepDerivatives& d, ValueLabel label);

// The derivatives taken: the first and the second.
inline constexpr int kDerivativeOrders[] = {1, 2};
// By the crank angle, or by time for a crank turning steadily.
enum class DerivativeVariable { Fi, Time };
// A quantity's name: order 0 the value's own ("Psi"), else "dPsi", "d2Psi"; with the
// variable, "dPsi/dFi", "d2Lt/dt2".
std::string DerivativeName(std::string_view name, int order);
std::string DerivativeName(std::string_view name, int order, DerivativeVariable by);
// Its unit from the value's: "rad", "rad/rad", "model units/s^2".
std::string DerivativeUnit(std::string_view unit, int order, DerivativeVariable by);

// The crank's angular speed [rad/s] at rpm revolutions a minute: a derivative by Fi times it
// is one by time, a second derivative times its square (the crank turns steadily).
double CrankSpeed(double rpm);

}  // namespace trimbol
