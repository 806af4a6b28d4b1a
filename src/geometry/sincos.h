// The sine and cosine of the geometry, the project's own and correctly
// rounded: the exact value rounded to the nearest extended real (64-bit
// significand) or double. The system's sinl and cosl differ between C
// libraries in the last bits, and a coordinate rounded from their products
// then differs too; these functions depend on integer arithmetic alone, so a
// drawing gives the same bytes wherever it is converted.
#pragma once

namespace vellimor {

// The arguments and results are long double, the geometry's Real, spelled out
// so that the header brings no constants into the files that include it.

// sin x and cos x rounded to the 64-bit significand, to nearest. For an
// infinity or a value that is no number both are not numbers.
void ExtendedSinCos(long double x, long double& sin, long double& cos);
long double ExtendedSin(long double x);
long double ExtendedCos(long double x);

// The same rounded to double.
void DoubleSinCos(double x, double& sin, double& cos);
double DoubleSin(double x);
double DoubleCos(double x);

// The two ways the functions above take, for tests. Bits is 64 or 53, the
// significand the results are rounded to. The fast one answers for nearly
// every argument, with 128-bit fixed-point arithmetic, and is false where its
// error bound leaves the rounding in doubt; the exact one widens its
// precision until the rounding is certain. Neither takes the shortcut for
// arguments too small or not finite.
namespace sincospaths {
bool Fast(long double x, int bits, long double& sin, long double& cos);
void Exact(long double x, int bits, long double& sin, long double& cos);
} // namespace sincospaths

} // namespace vellimor
