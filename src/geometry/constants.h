// The extended real type of the geometry formulas and the angle constants
// held in it.
#pragma once

namespace vellimor {

// The 80-bit x87 format on x86-64: a 64-bit significand.
using Real = long double;

constexpr long double Pi = 3.141592653589793238462643383279502884L;
constexpr long double HalfPi = Pi / 2;
constexpr long double TenthPi = Pi / 10;
constexpr long double TwoPi = Pi * 2;

} // namespace vellimor
