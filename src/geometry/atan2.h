// The angle of a vector, the project's own and correctly rounded: atan2 of
// the exact quotient rounded to the nearest extended real (64-bit
// significand). The C libraries compute atan2l with the processor's FPATAN,
// whose last bits are not the same on every maker's processor; this function
// depends on integer arithmetic alone, so a drawing gives the same bytes on
// every machine.
#pragma once

namespace vellimor {

// atan2(y, x) in [-pi, pi], rounded to the 64-bit significand, to nearest,
// with the C library's rules: y = +-0 gives +-0 for x > 0 or x = +0 and +-pi
// for x < 0 or x = -0; x = +-0 (y not zero) gives +-pi/2; y infinite gives
// +-pi/2, or +-pi/4 and +-3pi/4 when x is infinite too; x infinite (y finite)
// gives +-0 or +-pi; a value that is no number gives no number.
long double ExtendedAtan2(long double y, long double x);

// The two ways the function takes, for tests. The fast one answers for
// nearly every argument pair, with 128-bit fixed-point arithmetic, and is
// false where its error bound leaves the rounding in doubt; the exact one
// widens its precision until the rounding is certain. Both answer the zeros,
// infinities, no-numbers and the quotients below 2^-69 alike.
namespace atan2paths {
bool Fast(long double y, long double x, long double& angle);
long double Exact(long double y, long double x);
} // namespace atan2paths

} // namespace vellimor
