#include "geometry/atan2.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "geometry/constants.h"
#include "support/widereference.h"

namespace vellimor {
namespace {

// The reference: a slow, plain computation of its own in the fixed point of
// widereference.h, with quotients by a binary long division, the reduction
// atan r = pi/4 - atan((1 - r)/(1 + r)) above 0.4 and the Taylor series, so
// that it shares nothing with the function under test but the rounding rule.
using namespace widereference;
using u128 = unsigned __int128;

// n/d (n < 4d) in words words with fraction words of fraction, bit by bit.
TFixed Quotient(u128 n, u128 d, std::size_t words, std::size_t fraction) {
    TFixed q = Zero(words);
    q.W[fraction] = uint32_t(n / d);
    u128 rest = n % d;
    for (std::size_t bit = 32 * fraction; bit-- > 0;) {
        rest <<= 1;
        if (rest >= d) {
            rest -= d;
            q.W[bit / 32] |= uint32_t(1) << (bit % 32);
        }
    }
    return q;
}

TFixed ShiftedRight(const TFixed& a, std::size_t bits) {
    TFixed out = Zero(a.W.size());
    for (std::size_t i = 0; i < a.W.size(); ++i) {
        const std::size_t from = i * 32 + bits;
        for (std::size_t b = 0; b < 32; ++b) {
            const std::size_t at = from + b;
            if (at / 32 < a.W.size() && ((a.W[at / 32] >> (at % 32)) & 1))
                out.W[i] |= uint32_t(1) << b;
        }
    }
    return out;
}

// The sum of (-1)^n x u^n / (2n + 1), u < 1/4.
TFixed OddSeries(const TFixed& x, const TFixed& u, std::size_t fraction) {
    TFixed sum = Zero(x.W.size()), power = x;
    for (uint32_t n = 0;; ++n) {
        TFixed term = power;
        if (!DivideBy(term, 2 * n + 1))
            break;
        n % 2 ? SubtractFrom(sum, term) : AddTo(sum, term);
        power = Times(power, u, fraction);
    }
    return sum;
}

// atan2(y, x) rounded to the 64-bit significand for finite y and x, not
// zero, where |y/x| or |x/y| is at least 2^-400 or the angle is not atan of
// the quotient alone.
long double ReferenceAtan2(long double y, long double x) {
    long double a = std::fabs(y), b = std::fabs(x);
    const bool swapped = a > b;
    if (swapped)
        std::swap(a, b);
    int ea, eb;
    const auto A = uint64_t(std::ldexp(std::frexp(a, &ea), 64));
    const auto B = uint64_t(std::ldexp(std::frexp(b, &eb), 64));
    // r = a/b = A/B 2^-d; the value computed is atan r 2^d, 800 bits and
    // those r^2 takes.
    const int d = eb - ea;
    const std::size_t fraction = 26 + std::size_t(2 * std::min(d, 400) + 31) / 32;
    const std::size_t words = fraction + 2;
    const TFixed& halfPi = HalfPiOf(fraction);
    TFixed scaled;
    if (d >= 3 || 5 * u128(A) <= 2 * (u128(B) << d)) {
        // r <= 0.4: rho = A/B, atan r 2^d = sum (-1)^n rho (rho^2 2^-2d)^n / (2n + 1).
        const TFixed rho = Quotient(A, B, words, fraction);
        const TFixed u = ShiftedRight(Times(rho, rho, fraction), std::size_t(2 * d));
        scaled = OddSeries(rho, u, fraction);
    } else {
        // atan r = pi/4 - atan t, t = (b - a)/(b + a) below 0.43.
        const u128 bb = u128(B) << d;
        const TFixed t = Quotient(bb - A, bb + A, words, fraction);
        TFixed quarter = halfPi;
        DivideBy(quarter, 2);
        SubtractFrom(quarter, OddSeries(t, Times(t, t, fraction), fraction));
        scaled = quarter;
        for (int i = 0; i < d; ++i)
            AddTo(scaled, scaled);
    }
    long double angle;
    if (!swapped && !std::signbit(x)) {
        angle = std::ldexp(RoundedToBits(scaled, fraction, 64, false), -d);
    } else {
        // pi/2 - atan r, pi/2 + atan r or pi - atan r.
        TFixed base = halfPi;
        if (!swapped)
            AddTo(base, halfPi);
        const TFixed atan = ShiftedRight(scaled, std::size_t(d));
        swapped != std::signbit(x) ? SubtractFrom(base, atan) : AddTo(base, atan);
        angle = RoundedToBits(base, fraction, 64, false);
    }
    return std::signbit(y) ? -angle : angle;
}

void ExpectSameBits(long double a, long double b, long double y, long double x) {
    EXPECT_TRUE(a == b && std::signbit(a) == std::signbit(b) && std::isnan(a) == std::isnan(b))
        << "atan2(" << std::hexfloat << y << ", " << x << "): " << a << " but " << b;
}

// The pairs in all four quadrants and swapped.
std::vector<std::pair<long double, long double>> Around(long double y, long double x) {
    return {{y, x}, {-y, x}, {y, -x}, {-y, -x}, {x, y}, {-x, y}, {x, -y}, {-x, -y}};
}

// Quotients at and beside the table points k/64 and half way between them,
// at 1 and beside it, at the bounds of the small quotients' series (2^-7)
// and of the shortcut for the smallest (2^-69), the tiny and huge of both
// formats; the exact path as well as the function.
TEST(Atan2, RoundsTheExactValueToNearestOnHardArguments) {
    const long double up = 1e9L;
    std::vector<std::pair<long double, long double>> pairs;
    for (int k = 1; k <= 129; ++k) {
        const long double y = k, x = 128;
        for (long double yy : {y, std::nextafter(y, 0.0L), std::nextafter(y, up)})
            pairs.push_back({yy, x});
    }
    for (long double y : {0x1p-7L, 0x1.0000000000000002p-7L, 0x1.fffffffffffffffep-8L, 0x1p-69L,
                          0x1.fffffffffffffffep-70L, 0x1p-70L, 0x1.5555555555555556p-69L, 1e-20L,
                          1e-100L, 0x1p-390L})
        pairs.push_back({y, 1});
    pairs.push_back({1, std::nextafter(1.0L, up)});
    pairs.push_back({std::nextafter(1.0L, 0.0L), 1});
    pairs.push_back({LDBL_MAX, LDBL_MAX});
    pairs.push_back({LDBL_TRUE_MIN, LDBL_TRUE_MIN});
    pairs.push_back({LDBL_TRUE_MIN, 3 * LDBL_TRUE_MIN});
    pairs.push_back({LDBL_MIN, 0x1.8p-16380L});
    pairs.push_back({3.0, 0.1});
    pairs.push_back({DBL_MAX, DBL_TRUE_MIN});
    pairs.push_back({1, LDBL_MAX});
    pairs.push_back({LDBL_TRUE_MIN, 1});
    pairs.push_back({LDBL_MIN, LDBL_MAX});
    for (const auto& [y0, x0] : pairs) {
        for (const auto& [y, x] : Around(y0, x0)) {
            // Below 2^-400 only the angles with an offset have a reference.
            if (std::fabs(y) < std::fabs(x) * 0x1p-400L && !std::signbit(x))
                continue;
            const long double reference = ReferenceAtan2(y, x);
            ExpectSameBits(ExtendedAtan2(y, x), reference, y, x);
            ExpectSameBits(atan2paths::Exact(y, x), reference, y, x);
        }
    }
}

// Random pairs at every scale, in every quadrant, against the reference.
TEST(Atan2, RoundsTheExactValueToNearestAtEveryScale) {
    std::mt19937_64 random(2027);
    auto draw = [&](int range) {
        return std::ldexp(static_cast<long double>(random() | (uint64_t(1) << 63)),
                          int(random() % unsigned(2 * range)) - range - 64) *
               (random() % 2 ? -1 : 1);
    };
    for (int i = 0; i < 400; ++i) {
        const long double y = draw(i < 300 ? 8 : 150), x = draw(i < 300 ? 8 : 150);
        ExpectSameBits(ExtendedAtan2(y, x), ReferenceAtan2(y, x), y, x);
    }
}

// Below 2^-69 atan of a quotient is the quotient rounded (the division is
// correctly rounded), but where the quotient lies half way: atan lies below
// it and rounds down; in the denormal range the halves are frequent.
TEST(Atan2, RoundsTinyQuotientsAsTheQuotientBelowItsHalves) {
    const long double m = LDBL_TRUE_MIN;
    struct TCase {
        long double Y, X, Angle;
    } cases[] = {
        {m, 1, m},         {m, 2, 0},           {3 * m, 2, m},          {5 * m, 2, 2 * m},
        {7 * m, 2, 3 * m}, {-7 * m, 2, -3 * m}, {1e-4000L, 1e4000L, 0},
    };
    for (const TCase& c : cases)
        ExpectSameBits(ExtendedAtan2(c.Y, c.X), c.Angle, c.Y, c.X);
    for (const auto& [y, x] :
         std::vector<std::pair<long double, long double>>{{1, 0x1p70L},
                                                          {1, 0x3p70L},
                                                          {-1, 0x3p80L},
                                                          {LDBL_MIN, 3},
                                                          {LDBL_MIN, 0x1.3p60L},
                                                          {1e-300L, 7e4000L},
                                                          {-0x1.23456789abcdefp-16000L, 1e-4L},
                                                          {1, LDBL_MAX}})
        ExpectSameBits(ExtendedAtan2(y, x), y / x, y, x);
}

// Zeros, infinities and no-numbers: the rules of the C library's atan2.
TEST(Atan2, AnswersTheSpecialArgumentsAsTheCLibraryRules) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double pi = ReferenceAtan2(0x1p-100L, -1), half = ReferenceAtan2(1, 0x1p-100L);
    const long double quarter = ReferenceAtan2(1, 1), threeQuarters = ReferenceAtan2(1, -1);
    struct TCase {
        long double Y, X, Angle;
    } cases[] = {
        {0.0L, 0.0L, 0.0L},
        {-0.0L, 0.0L, -0.0L},
        {0.0L, -0.0L, pi},
        {-0.0L, -0.0L, -pi},
        {0.0L, 5, 0.0L},
        {-0.0L, LDBL_TRUE_MIN, -0.0L},
        {0.0L, -5, pi},
        {-0.0L, -inf, -pi},
        {0.0L, inf, 0.0L},
        {3, 0.0L, half},
        {-3, -0.0L, -half},
        {LDBL_TRUE_MIN, -0.0L, half},
        {inf, 1, half},
        {-inf, -1e4000L, -half},
        {inf, 0.0L, half},
        {inf, inf, quarter},
        {-inf, inf, -quarter},
        {inf, -inf, threeQuarters},
        {-inf, -inf, -threeQuarters},
        {1, inf, 0.0L},
        {-LDBL_MAX, inf, -0.0L},
        {1, -inf, pi},
        {-LDBL_TRUE_MIN, -inf, -pi},
    };
    for (const TCase& c : cases) {
        ExpectSameBits(ExtendedAtan2(c.Y, c.X), c.Angle, c.Y, c.X);
        ExpectSameBits(atan2paths::Exact(c.Y, c.X), c.Angle, c.Y, c.X);
    }
    EXPECT_EQ(pi, Pi);
    EXPECT_EQ(half, HalfPi);
    for (const auto& [y, x] : std::vector<std::pair<long double, long double>>{
             {nan, 1}, {1, nan}, {nan, nan}, {inf, nan}, {nan, 0.0L}, {0.0L, nan}})
        EXPECT_TRUE(std::isnan(ExtendedAtan2(y, x)) && std::isnan(atan2paths::Exact(y, x)));
}

// The fast path answers nearly always and then as the exact one does; the
// angle is odd in y, the same for a pair scaled by a power of two, and grows
// with y along a line x = const and with the angle around the circle.
TEST(Atan2, TheFastPathAgreesWithTheExactOne) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    int declined = 0;
    const int count = 1'500'000;
    for (int i = 0; i < count; ++i) {
        long double y, x;
        switch (i % 4) {
        case 0: // drawing coordinates
            y = unit(random) * 1e4, x = unit(random) * 1e4;
            break;
        case 1: // beside a table point
            x = std::ldexp(unit(random), int(random() % 40) - 20);
            y = x * (std::round(unit(random) * 64) / 64) * (1 + unit(random) * 1e-12);
            break;
        case 2: // beside the diagonals and the axes
            x = unit(random);
            y = i % 8 == 2 ? x * (1 + unit(random) * 1e-15) : x * unit(random) * 1e-18L;
            break;
        default: // any scale
            y = std::ldexp(static_cast<long double>(random() | (uint64_t(1) << 63)),
                           int(random() % 600) - 300) *
                (random() % 2 ? -1 : 1);
            x = std::ldexp(static_cast<long double>(random() | (uint64_t(1) << 63)),
                           int(random() % 600) - 300) *
                (random() % 2 ? -1 : 1);
            break;
        }
        long double fast;
        if (!atan2paths::Fast(y, x, fast)) {
            ++declined;
            continue;
        }
        ASSERT_EQ(fast, atan2paths::Exact(y, x)) << std::hexfloat << y << ", " << x;
        long double turned;
        ASSERT_TRUE(!atan2paths::Fast(-y, x, turned) || turned == -fast)
            << std::hexfloat << y << ", " << x;
        ASSERT_EQ(ExtendedAtan2(y * 0x1p-40L, x * 0x1p-40L), fast)
            << std::hexfloat << y << ", " << x;
    }
    EXPECT_LT(declined, count / 100000);
    long double previous = -4;
    for (long double y = -1000; y < 1000; y += 0.0123456789L) {
        const long double a = ExtendedAtan2(y, 3);
        ASSERT_LE(previous, a) << y;
        previous = a;
    }
    previous = -4;
    for (long double t = -3.1415926L; t < 3.1415926L; t += 0.0001234567L) {
        const long double a = ExtendedAtan2(std::sin(double(t)) * 7, std::cos(double(t)) * 7);
        ASSERT_LE(previous, a) << t;
        previous = a;
    }
}

} // namespace
} // namespace vellimor
