// The sine and cosine of an angle a little way from one whose ExtendedSin and
// ExtendedCos are known, without calling either function again, and the
// rounding of a product to double where that approximation is sure to give
// the bits the exact pair would.
//
// The arc axis search evaluates hundreds of angles per arc, each within a few
// hundredths of a radian of the pass's centre. The pair of such an angle costs
// an argument reduction and two series in 128-bit arithmetic; turning the
// centre's known pair by the small difference costs a few multiplications.
// Since saved coordinates must not change by a bit, the turned pair is used
// only where a bound on its distance from ExtendedSinCos's answers shows that
// the coordinate rounds to the same double either way; everywhere else the
// caller asks ExtendedSinCos.
// Both run in the innermost loop of the explosion, so they live here in line.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/constants.h"

namespace vellimor {

static_assert(LDBL_MANT_DIG == 64, "the x87 extended format: a 64-bit significand");

// The largest difference NearSinCos turns by.
constexpr Real NearAngleReach = 0.04L;

// sin and cos of phi0 + delta, each with a bound on its distance from
// ExtendedSin and ExtendedCos of that angle.
struct TNearSinCos {
    Real Sin = 0, Cos = 1;
    Real SinError = 0, CosError = 0;
};

// The pair of phi0 + delta from ExtendedSinCos(phi0, s0, c0); delta may
// miss the difference by half a unit in its last place. False when |delta|
// exceeds NearAngleReach or is not a number.
inline bool NearSinCos(Real s0, Real c0, Real delta, TNearSinCos& out) {
    if (!(fabsl(delta) <= NearAngleReach))
        return false;
    // Series to the terms below 2^-64 of the first for |delta| <= 0.04.
    constexpr Real r6 = 1.0L / 6, r20 = 1.0L / 20, r42 = 1.0L / 42, r72 = 1.0L / 72,
                   r110 = 1.0L / 110;
    constexpr Real r2 = 1.0L / 2, r12 = 1.0L / 12, r30 = 1.0L / 30, r56 = 1.0L / 56,
                   r90 = 1.0L / 90;
    const Real d2 = delta * delta;
    const Real sinDelta =
        delta * (1 - d2 * r6 * (1 - d2 * r20 * (1 - d2 * r42 * (1 - d2 * r72 * (1 - d2 * r110)))));
    const Real cosDelta =
        1 - d2 * r2 * (1 - d2 * r12 * (1 - d2 * r30 * (1 - d2 * r56 * (1 - d2 * r90))));
    out.Sin = s0 * cosDelta + c0 * sinDelta;
    out.Cos = c0 * cosDelta - s0 * sinDelta;
    // How far the pair may stray, in units of 2^-64 of its terms, all
    // roundings counted: s0 and c0 are correctly rounded, within half a unit
    // of their last place (at most 2^-64 of them) of the exact values, as is
    // the answer compared with, which makes 1 unit of each of |s0|, |c0| *
    // |delta| and the result; delta's half unit moves the pair by at most
    // |delta| 2^-64 (|s0| + |c0|); the series' cut-off is below a unit of the
    // first term, their roundings and those of the turn a dozen. Below 16
    // units in all, taken as 64.
    constexpr Real Units = 64.0L / 18446744073709551616.0L; // 64 * 2^-64
    const Real turned = fabsl(delta);
    out.SinError = Units * (fabsl(s0) + fabsl(c0) * turned + fabsl(out.Sin));
    out.CosError = Units * (fabsl(c0) + fabsl(s0) * turned + fabsl(out.Cos));
    return true;
}

// out = double(factor * v), the product rounded to the 64-bit significand
// first, for every v within error of value; false when some v so near would
// round to another double, or the product is far from the normal doubles.
inline bool SureRoundedProduct(Real factor, Real value, Real error, double& out) {
    const Real p = factor * value;
    const double d = double(p);
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const auto exponent = int((bits >> 52) & 0x7FF);
    // Far from the ends of the double range; zero and the values that are no
    // numbers fall out here too.
    if (exponent < 60 || exponent > 2000)
        return false;
    // Half the gap to the next double away from zero and towards it; the gap
    // towards zero is half as wide below a power of two.
    const uint64_t halfGapBits = uint64_t(exponent - 53) << 52; // 2^(exponent - 1076)
    double halfGap;
    std::memcpy(&halfGap, &halfGapBits, sizeof halfGap);
    const Real off = p - Real(d); // exact: both share the top 53 bits
    const bool towardsZero = (off < 0) == (d > 0);
    const bool powerOfTwo = (bits & ((uint64_t(1) << 52) - 1)) == 0;
    const Real room = (towardsZero && powerOfTwo ? Real(halfGap) / 2 : Real(halfGap)) - fabsl(off);
    // The exact product moved by the error, and the roundings to the 64-bit
    // significand on both sides.
    const Real bound = fabsl(factor) * error + 4 * fabsl(p) / 18446744073709551616.0L;
    if (!(bound < room))
        return false;
    out = d;
    return true;
}

} // namespace vellimor
