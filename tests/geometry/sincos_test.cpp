#include "geometry/sincos.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

#include "geometry/constants.h"
#include "support/widereference.h"

namespace vellimor {
namespace {

// The reference: a slow, plain computation of its own in the fixed point of
// widereference.h, with the reduction by a binary long division of the whole
// argument and the Taylor series, so that it shares nothing with the
// functions under test but the rounding rule.
using namespace widereference;

// The exact sine or cosine of x rounded to bits (x finite and not zero):
// x mod pi/2 by a long division bit by bit, then the series with 640 bits.
struct TReference {
    long double Sin = 0, Cos = 0;
};

TReference Reference(long double x, int bits) {
    int exponent;
    const long double m = std::frexp(std::fabs(x), &exponent);
    const auto significand = uint64_t(std::ldexp(m, 64));
    const int s = exponent - 64; // |x| = significand * 2^s
    // Enough fraction for every bit of the argument above it and 400 more
    // than the series needs.
    const std::size_t series = 20, fraction = std::size_t(std::max(0, s) + 64 + 1100) / 32 + series;
    const std::size_t words = fraction + 2;
    const TFixed& halfPi = HalfPiOf(fraction);
    // The remainder r and the quotient's last two bits over the integer bits
    // of |x|, a long division, then its fraction added.
    TFixed r = Zero(words);
    unsigned quarter = 0;
    const int integerBits = s + 64;
    for (int i = integerBits - 1; i >= 0; --i) {
        for (std::size_t w = words; w-- > 1;)
            r.W[w] = (r.W[w] << 1) | (r.W[w - 1] >> 31);
        r.W[0] <<= 1;
        if (i >= s && i - s < 64 && ((significand >> (i - s)) & 1))
            ++r.W[fraction]; // below 5: no carry
        // 2r + 1 may reach pi/2 twice: the quotient's digit is 0, 1 or 2.
        quarter <<= 1;
        while (!Less(r, halfPi)) {
            SubtractFrom(r, halfPi);
            ++quarter;
        }
    }
    if (s < 0) {
        TFixed part = Zero(words);
        for (int b = 0; b < std::min(64, -s); ++b) {
            if ((significand >> b) & 1) {
                const std::size_t at = fraction * 32 - std::size_t(-s) + std::size_t(b);
                part.W[at / 32] |= uint32_t(1) << (at % 32);
            }
        }
        AddTo(r, part);
        if (!Less(r, halfPi)) {
            SubtractFrom(r, halfPi);
            ++quarter;
        }
    }
    // Into [0, pi/4] with the angle's sign.
    TFixed half = halfPi;
    DivideBy(half, 2);
    bool negative = false;
    if (Less(half, r)) {
        TFixed t = halfPi;
        SubtractFrom(t, r);
        r = t;
        negative = true;
        ++quarter;
    }
    // The series in 640 bits (20 words of fraction, two of integer).
    TFixed theta = Zero(series + 2);
    for (std::size_t i = 0; i < series + 2; ++i)
        theta.W[i] = r.W[fraction - series + i];
    if (theta.W[series] || theta.W[series + 1]) {
        ADD_FAILURE() << "the reference's reduction failed for " << std::hexfloat << x;
        return {};
    }
    TFixed sin = theta, cos = Zero(series + 2), term = theta;
    cos.W[series] = 1;
    for (uint32_t k = 1;; ++k) {
        term = Times(term, theta, series);
        if (!DivideBy(term, k + 1))
            break;
        // term = theta^(k+1) / (k+1)!
        const bool minus = ((k + 1) / 2) % 2 == 1;
        TFixed& into = (k + 1) % 2 ? sin : cos;
        minus ? SubtractFrom(into, term) : AddTo(into, term);
    }
    const long double sinTheta = RoundedToBits(sin, series, bits, false);
    const long double cosTheta = RoundedToBits(cos, series, bits, false);
    const long double st = negative ? -sinTheta : sinTheta;
    TReference out;
    switch (quarter % 4) {
    case 0:
        out = {st, cosTheta};
        break;
    case 1:
        out = {cosTheta, -st};
        break;
    case 2:
        out = {-st, -cosTheta};
        break;
    default:
        out = {-cosTheta, st};
        break;
    }
    if (x < 0)
        out.Sin = -out.Sin;
    return out;
}

// Arguments that test the reduction and the rounding: near multiples of pi/2
// (where the result is small and the fast path's fixed point runs short),
// the bounds of the shortcut for small arguments, and the huge.
std::vector<long double> HardArguments() {
    std::vector<long double> xs = {1.0L,
                                   -2.5L,
                                   0x1p-33L,
                                   0x1.0000000000000002p-33L,
                                   -0x1.fffffffffffffffep-34L,
                                   0x1p-20L,
                                   1e-8L,
                                   0.785398163397448309615660845819875721L,
                                   1e22L,
                                   1e300L,
                                   -1e300L,
                                   0x1p64L,
                                   0x1p1000L,
                                   1e4000L,
                                   LDBL_MAX,
                                   -LDBL_MAX,
                                   0x1.921fb54442d18469898cc51701b8p0L,
                                   3.141592653589793238462643383279502884L,
                                   6.283185307179586476925286766559005768L};
    // The long doubles nearest to k pi/2 and their neighbours.
    const TFixed halfPi = HalfPiFixed(8, 6);
    for (uint32_t k : {1u, 2u, 3u, 4u, 7u, 10u, 100u, 355u, 1000u, 12345u, 1u << 20, 987654321u}) {
        TFixed v = halfPi;
        for (auto& w : v.W)
            w = 0;
        uint64_t carry = 0;
        for (std::size_t i = 0; i < v.W.size(); ++i) {
            carry += uint64_t(halfPi.W[i]) * k;
            v.W[i] = uint32_t(carry);
            carry >>= 32;
        }
        long double x = 0;
        for (std::size_t i = 0; i < v.W.size(); ++i)
            x += std::ldexp(static_cast<long double>(v.W[i]), int(i) * 32 - 6 * 32);
        for (long double y : {x, std::nextafter(x, 0.0L), std::nextafter(x, 1e9L)})
            xs.push_back(y);
    }
    return xs;
}

void ExpectSameBits(long double a, long double b, long double x, const char* what) {
    EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b))
        << what << " of " << std::hexfloat << x << ": " << a << " but " << b;
}

TEST(SinCos, RoundTheExactValueToNearestOnHardArguments) {
    for (long double x : HardArguments()) {
        for (int bits : {64, 53}) {
            if (bits == 53 && static_cast<long double>(static_cast<double>(x)) != x)
                continue;
            const TReference r = Reference(x, bits);
            long double s, c;
            if (bits == 64) {
                ExtendedSinCos(x, s, c);
            } else {
                double ds, dc;
                DoubleSinCos(double(x), ds, dc);
                s = ds, c = dc;
            }
            ExpectSameBits(s, r.Sin, x, bits == 64 ? "sin" : "double sin");
            ExpectSameBits(c, r.Cos, x, bits == 64 ? "cos" : "double cos");
        }
    }
}

// Random arguments of every size from 2^-33 to the largest: the functions
// against the reference, one by one.
TEST(SinCos, RoundTheExactValueToNearestAtEveryScale) {
    std::mt19937_64 random(2024);
    for (int i = 0; i < 400; ++i) {
        const int exponent = i < 300 ? int(random() % 120) - 33 : int(random() % 16380) - 33;
        const long double x =
            std::ldexp(static_cast<long double>(random() | (uint64_t(1) << 63)), exponent - 64) *
            (random() % 2 ? -1 : 1);
        const TReference r = Reference(x, 64);
        ExpectSameBits(ExtendedSin(x), r.Sin, x, "sin");
        ExpectSameBits(ExtendedCos(x), r.Cos, x, "cos");
        const double d = double(x);
        if (!std::isfinite(d))
            continue;
        const TReference rd = Reference(d, 53);
        ExpectSameBits(DoubleSin(d), rd.Sin, d, "double sin");
        ExpectSameBits(DoubleCos(d), rd.Cos, d, "double cos");
    }
}

TEST(SinCos, AnswerTheSpecialArguments) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double x : {inf, -inf, std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(ExtendedSin(x)) && std::isnan(ExtendedCos(x)));
        EXPECT_TRUE(std::isnan(DoubleSin(double(x))) && std::isnan(DoubleCos(double(x))));
    }
    for (long double x :
         {0.0L, -0.0L, LDBL_TRUE_MIN, -LDBL_MIN, 1e-30L, -0x1.fffffffffffffffep-34L}) {
        ExpectSameBits(ExtendedSin(x), x, x, "sin");
        ExpectSameBits(ExtendedCos(x), 1, x, "cos");
    }
    ExpectSameBits(DoubleSin(-0.0), -0.0, 0, "double sin");
    ExpectSameBits(DoubleCos(-1e-300), 1, 0, "double cos");
}

// The fast path answers nearly always and then as the exact one does; sine
// is odd, cosine even, both monotonic between the extremes, and the pair on
// the unit circle to the rounding.
TEST(SinCos, TheFastPathAgreesWithTheExactOne) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> turns(-8, 8), unit(-1, 1);
    int declined = 0;
    const int count = 2'000'000;
    for (int i = 0; i < count; ++i) {
        long double x;
        switch (i % 4) {
        case 0:
            x = turns(random);
            break;
        case 1: // just beside a multiple of pi/2
            x = std::round(turns(random)) * HalfPi + unit(random) * 1e-9L;
            break;
        case 2:
            x = std::ldexp(unit(random), int(random() % 200) - 30);
            break;
        default:
            x = std::ldexp(static_cast<long double>(random() | (uint64_t(1) << 63)),
                           int(random() % 16000) - 64);
            break;
        }
        const int bits = i % 8 < 6 ? 64 : 53;
        long double fs, fc, es, ec;
        if (!sincospaths::Fast(x, bits, fs, fc)) {
            ++declined;
            continue;
        }
        sincospaths::Exact(x, bits, es, ec);
        ASSERT_EQ(fs, es) << std::hexfloat << x;
        ASSERT_EQ(fc, ec) << std::hexfloat << x;
        long double ns, nc;
        sincospaths::Fast(-x, bits, ns, nc);
        ASSERT_EQ(ns, -fs) << std::hexfloat << x;
        ASSERT_EQ(nc, fc) << std::hexfloat << x;
        ASSERT_LE(std::fabs(fs * fs + fc * fc - 1), bits == 64 ? 0x1p-62L : 0x1p-51L)
            << std::hexfloat << x;
    }
    EXPECT_LT(declined, count / 10000);
    // Monotonic across [-pi/2, pi/2] for sine and [0, pi] for cosine, step
    // by step over neighbouring arguments.
    long double previousSin = -2, previousCos = 2;
    for (long double x = -1.5707963L; x < 1.5707963L; x += 0.0001234567L) {
        const long double s = ExtendedSin(x), c = ExtendedCos(x + 1.5707964L);
        ASSERT_LE(previousSin, s) << x;
        ASSERT_GE(previousCos, c) << x;
        previousSin = s, previousCos = c;
    }
}

} // namespace
} // namespace vellimor
