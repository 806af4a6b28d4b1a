#include "geometry/nearsincos.h"
#include "geometry/sincos.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace vellimor {
namespace {

// Angles the arc axis search takes: a centre anywhere in a few turns, or just
// beside an axis where the sine or cosine nearly vanishes, and a sample up to
// NearAngleReach away from it, at every scale down to a few units of the
// centre's last place.
struct TAngles {
    std::mt19937_64 Random{20261222};
    double Centre = 0, Angle = 0;

    void Next() {
        std::uniform_real_distribution<double> turns(-7, 7), unit(-1, 1), scale(1.5, 17);
        Centre = turns(Random);
        if (Random() % 3 == 0)
            Centre = double(std::round(Centre / HalfPi) * HalfPi) + unit(Random) * 1e-12;
        Angle = double(Centre + unit(Random) * NearAngleReach * std::pow(10.0, -scale(Random)));
    }
};

TEST(NearSinCos, StaysWithinItsBoundOfTheRoundedPair) {
    TAngles a;
    for (int i = 0; i < 200000; ++i) {
        a.Next();
        TNearSinCos t;
        ASSERT_TRUE(NearSinCos(ExtendedSin(a.Centre), ExtendedCos(a.Centre), Real(a.Angle) - a.Centre, t));
        ASSERT_LE(fabsl(t.Sin - ExtendedSin(a.Angle)), t.SinError) << a.Centre << " " << a.Angle;
        ASSERT_LE(fabsl(t.Cos - ExtendedCos(a.Angle)), t.CosError) << a.Centre << " " << a.Angle;
    }
    TNearSinCos t;
    EXPECT_FALSE(NearSinCos(0, 1, NearAngleReach * 1.01L, t));
    EXPECT_FALSE(NearSinCos(0, 1, std::numeric_limits<Real>::quiet_NaN(), t));
}

// The coordinates the search computes from the turned pair are those it would
// compute from ExtendedSin and ExtendedCos, and the turned pair is taken for most of them.
TEST(NearSinCos, ItsProductsRoundAsThoseOfTheRoundedPair) {
    TAngles a;
    std::uniform_real_distribution<double> magnitude(-4, 5), unit(0.5, 1);
    int taken = 0, tried = 0;
    for (int i = 0; i < 200000; ++i) {
        a.Next();
        TNearSinCos t;
        ASSERT_TRUE(NearSinCos(ExtendedSin(a.Centre), ExtendedCos(a.Centre), Real(a.Angle) - a.Centre, t));
        const Real factor = Real(unit(a.Random) * std::pow(10.0, magnitude(a.Random))) * 0.75;
        double x, y;
        if (SureRoundedProduct(factor, t.Cos, t.CosError, x)) {
            ++taken;
            ASSERT_EQ(x, double(factor * ExtendedCos(a.Angle))) << a.Angle;
        }
        if (SureRoundedProduct(factor, t.Sin, t.SinError, y)) {
            ++taken;
            ASSERT_EQ(y, double(factor * ExtendedSin(a.Angle))) << a.Angle;
        }
        tried += 2;
    }
    EXPECT_GT(taken, tried * 8 / 10);
}

Real WithSignificand(Real x, int64_t units) {
    int e;
    frexpl(x, &e);
    return x + ldexpl(Real(units), e - 64);
}

// Every product within the error of the one computed rounds to the double
// answered: checked at both ends, which is enough since rounding never falls
// as its argument grows.
TEST(SureRoundedProduct, AnswersOnlyWhatEveryNearbyProductRoundsTo) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> magnitude(-30, 30), unit(1, 2);
    int taken = 0;
    for (int i = 0; i < 200000; ++i) {
        // Values anywhere, next to the midpoints of doubles, next to powers of
        // two and next to the nearer midpoint below one.
        Real value = Real(unit(random)) * ldexpl(1, int(magnitude(random)));
        switch (i % 5) {
        case 1: value = WithSignificand(Real(double(value)), 1024 + int(random() % 64) - 32); break;
        case 2: value = WithSignificand(ldexpl(1, int(magnitude(random))), int(random() % 64) - 32); break;
        case 3: // below a power of two, by about half the gap to the double below it
            value = WithSignificand(ldexpl(1, int(magnitude(random))), int(random() % 32) - 528);
            break;
        default: break;
        }
        const Real factor = (i % 8 < 4) ? 1 : Real(unit(random));
        const int64_t units = int64_t(random() % 40);
        const Real error = WithSignificand(value, units) - value;
        double d;
        if (!SureRoundedProduct(factor, value, error, d))
            continue;
        ++taken;
        ASSERT_EQ(d, double(factor * (value - error))) << double(value);
        ASSERT_EQ(d, double(factor * (value + error))) << double(value);
    }
    EXPECT_GT(taken, 100000);

    double d;
    const Real midpoint = 1 + ldexpl(1, -53); // halfway between 1 and the next double
    EXPECT_FALSE(SureRoundedProduct(1, midpoint, 0, d));
    EXPECT_TRUE(SureRoundedProduct(1, 1 + ldexpl(1, -60), 0, d));
    EXPECT_EQ(d, 1.0);
    EXPECT_FALSE(SureRoundedProduct(1, 0, 0, d));
    EXPECT_FALSE(SureRoundedProduct(1, std::numeric_limits<Real>::infinity(), 0, d));
    EXPECT_FALSE(SureRoundedProduct(1, std::numeric_limits<Real>::quiet_NaN(), 0, d));
}

} // namespace
} // namespace vellimor
