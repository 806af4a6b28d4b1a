#include "geometry/numeric.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace vellimor {
namespace {

constexpr double PiD = 3.141592653589793;

struct RoundCase {
    int N;
    TRounding Mode;
    double X;
    double Expected;
};

TEST(RoundDecimal, CutRaiseAndHalfUp) {
    const RoundCase cases[] = {
        {2, TRounding::Cut, 1.239, 1.23},
        {2, TRounding::Raise, 1.231, 1.24},
        {2, TRounding::Raise, 1.23, 1.23},
        {2, TRounding::HalfUp, 1.235, 1.24},
        {1, TRounding::Cut, -2.57, -2.5},
        {1, TRounding::HalfUp, -2.45, -2.5},
        {0, TRounding::HalfUp, 2.5, 3},
        {0, TRounding::HalfUp, -2.5, -3},
        // 2.55 is stored just below 2.55; the product 25.4999... must not be
        // rounded to double before 0.5 is added.
        {1, TRounding::HalfUp, 2.55, 2.5},
        // The raise constant leaves an excess of about 1e-10 of a step alone.
        {0, TRounding::Raise, 2.00000000001, 2},
        {0, TRounding::Raise, 2.0000000001, 3},
        // Decimals outside 1..9 round to whole numbers.
        {10, TRounding::HalfUp, 1.6, 2},
        {-1, TRounding::HalfUp, 1.6, 2},
        {9, TRounding::Cut, 0.1234567891234, 0.123456789},
        {4, TRounding::HalfUp, 0.00005, 0.0001},
    };
    for (const RoundCase& c : cases) {
        EXPECT_EQ(RoundDecimal(c.N, c.Mode, c.X), c.Expected)
            << "n=" << c.N << " mode=" << int(c.Mode) << " x=" << c.X;
    }
}

TEST(SwapReal, ExchangesBitPatterns) {
    double a = std::numeric_limits<double>::quiet_NaN();
    double b = -0.0;
    std::uint64_t bitsA, bitsB;
    std::memcpy(&bitsA, &a, 8);
    std::memcpy(&bitsB, &b, 8);
    SwapReal(a, b);
    std::uint64_t afterA, afterB;
    std::memcpy(&afterA, &a, 8);
    std::memcpy(&afterB, &b, 8);
    EXPECT_EQ(afterA, bitsB);
    EXPECT_EQ(afterB, bitsA);
}

TEST(FormatNumber, DecimalsAndThousands) {
    struct Case {
        int N;
        double X;
        const char* Number;
        const char* Fixed;
    };
    const Case cases[] = {
        {2, 1234567.891, "1,234,567.89", "1234567.89"},
        {2, -1234567.891, "-1,234,567.89", "-1234567.89"},
        {0, 999, "999", "999"},
        {0, 1000, "1,000", "1000"},
        {0, -100000, "-100,000", "-100000"},
        {3, 2, "2.000", "2.000"},
        {1, 123456.5, "123,456.5", "123456.5"},
        {9, 0.5, "0.500000000", "0.500000000"},
        // A value cut to zero from below prints without a sign.
        {2, -0.0, "0.00", "0.00"},
        {0, -0.0, "0", "0"},
        {0, -0.5, "0", "0"},
        {2, -0.004, "0.00", "0.00"},
        // Exact halves round to even; 1.005 is stored below the half.
        {2, 0.125, "0.12", "0.12"},
        {2, 0.375, "0.38", "0.38"},
        {0, 2.5, "2", "2"},
        {2, 1.005, "1.00", "1.00"},
        // A carry into a new digit gets its separator.
        {2, -999.995, "-1,000.00", "-1000.00"},
        // Every digit of the exact binary value, far beyond 17 significant.
        {0, 1e23, "99,999,999,999,999,991,611,392", "99999999999999991611392"},
        {9, 4.9e-324, "0.000000000", "0.000000000"},
        {3, std::numeric_limits<double>::infinity(), "inf", "inf"},
        {3, -std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        {3, std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
        {3, -std::numeric_limits<double>::quiet_NaN(), "-nan", "-nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber(c.N, c.X), c.Number) << c.X;
        EXPECT_EQ(FormatFixed(c.N, c.X), c.Fixed) << c.X;
    }
}

TEST(Grouped, WholeNumbersGetTheSameSeparators) {
    struct Case {
        int64_t N;
        const char* Text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {2539, "2,539"},
        {-100000, "-100,000"},
        {4294967295, "4,294,967,295"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grouped(c.N), c.Text) << c.N;
}

TEST(Rotate, QuarterTurnAboutOriginAndCentre) {
    EXPECT_NEAR(RotateX(1, 0, 0, 0, PiD / 2), 0, 1e-16);
    EXPECT_NEAR(RotateY(1, 0, 0, 0, PiD / 2), 1, 1e-16);
    EXPECT_DOUBLE_EQ(RotateX(3, 2, 1, 2, PiD), -1);
    EXPECT_NEAR(RotateY(3, 2, 1, 2, PiD), 2, 1e-15);
    EXPECT_NEAR(RotateX(2, 3, 1, 1, PiD / 2), -1, 1e-15);
    EXPECT_NEAR(RotateY(2, 3, 1, 1, PiD / 2), 2, 1e-15);
}

TEST(VectorAngle, RangeAndThreshold) {
    struct Case {
        double Dx, Dy, Expected;
    };
    const double twoPiD = 6.283185307179586; // the double nearest to 2*pi
    const Case cases[] = {
        {0, 0, 0},
        {-1, 0, PiD},
        {0, -1, 3 * PiD / 2},
        {1e-15, -1e-15, 0},
        // The double 1e-14 lies below the extended threshold.
        {1e-14, -1e-14, 0},
        {0, 2e-14, PiD / 2},
        {1, 1, PiD / 4},
        // A tiny negative angle plus 2*pi rounds up to the double nearest 2*pi.
        {1, -1e-17, twoPiD},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VectorAngle(c.Dx, c.Dy), c.Expected) << c.Dx << ", " << c.Dy;
}

TEST(PointDistance, PythagoreanAndSymmetric) {
    EXPECT_EQ(PointDistance(1, 2, 4, 6), 5);
    EXPECT_EQ(PointDistance(4, 6, 1, 2), 5);
    EXPECT_EQ(PointDistance(0, 0, 0, 0), 0);
    // Squares formed in extended range do not overflow.
    EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3e200, 4e200), 5e200);
}

} // namespace
} // namespace vellimor
