#include "blocks/entitytransforms.h"

#include <cmath>
#include <gtest/gtest.h>

#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "support/placements.h"

namespace vellimor {

using test::Insert;
using test::PiD;

TEST(TransformTen, CodedPointTurnsWithTheMap) {
    const TTenResult turned = TransformTen(100, 7, {1, 0}, 0.25, 3, Insert(5, 5, 1, 1, PiD / 2));
    EXPECT_NEAR(turned.P.X, 5, 1e-15);
    EXPECT_NEAR(turned.P.Y, 6, 1e-15);
    EXPECT_EQ(turned.Code, 7);
    EXPECT_EQ(turned.Scale, 3); // the map's scale is not applied
    EXPECT_NEAR(turned.Angle, 0.25 + PiD / 2, 1e-15);

    const TTenResult mirrored = TransformTen(100, 7, {1, 0}, 0.25, 3, {0, 0, -1, 0, 0, 1});
    EXPECT_EQ(mirrored.P.X, -1);
    EXPECT_NEAR(mirrored.Angle, 0.25 + 2 * PiD, 1e-15); // not reduced

    const TTenResult plain = TransformTen(1, 7, {1, 0}, 0.25, 3, Insert(5, 5, 2, 2, 1));
    EXPECT_EQ(plain.Code, 0);
    EXPECT_EQ(plain.Angle, 0);
    EXPECT_EQ(plain.Scale, 1);
    EXPECT_NEAR(plain.P.X, 5 + 2 * std::cos(1), 1e-15);
}

TEST(TransformMoji, IdentityOnlyRounds) {
    const TMojiPlacement out =
        TransformMoji(10005, {1, 2}, {11, 2}, 3.14159, 0, 0, Insert(10, 0, 1, 1, 0));
    EXPECT_EQ(out.Start.X, 11);
    EXPECT_EQ(out.End.X, 21);
    EXPECT_EQ(out.TextKind, 10005);
    EXPECT_EQ(out.Along, 3.1416);
    EXPECT_EQ(out.Across, 1e-4);
    EXPECT_EQ(out.Spacing, 0);
}

TEST(TransformMoji, RotationKeepsSizesAndClearsKindDigits) {
    const TPlacement turn = Insert(0, 0, 1, 1, PiD / 2);
    const TMojiPlacement out = TransformMoji(10005, {0, 0}, {10, 0}, 2.5, 3, 0.5, turn);
    EXPECT_NEAR(out.End.X, 0, 1e-14);
    EXPECT_NEAR(out.End.Y, 10, 1e-14);
    EXPECT_EQ(out.Along, 2.5);
    EXPECT_EQ(out.Across, 3);
    EXPECT_EQ(out.Spacing, 0.5);
    EXPECT_EQ(out.TextKind, 10000);
    EXPECT_EQ(TransformMoji(5, {0, 0}, {10, 0}, 2.5, 3, 0.5, turn).TextKind, 0);
}

TEST(TransformMoji, ScalesAlongAndAcrossTheBaseline) {
    // A vertical baseline under scales (2, 3): along takes 3, across takes 2.
    const TMojiPlacement out =
        TransformMoji(0, {1, 1}, {1, 5}, 1.23456, 2, 0.1, Insert(0, 0, 2, 3, 0));
    EXPECT_EQ(out.Along, 3.7037);
    EXPECT_EQ(out.Across, 4);
    EXPECT_EQ(out.Spacing, 0.3);
    EXPECT_EQ(out.Start.Y, 3);
    EXPECT_EQ(out.End.Y, 15);
}

TEST(TransformMoji, MirrorExchangesEnds) {
    const TMojiPlacement out = TransformMoji(0, {1, 0}, {5, 0}, 2, 2, 0, {0, 0, -1, 0, 0, 1});
    EXPECT_EQ(out.Start.X, -5);
    EXPECT_EQ(out.End.X, -1);
    EXPECT_EQ(out.Along, 2);
    EXPECT_EQ(out.Across, 2);
}

TEST(TransformSunpouMoji, CentresTheTextOnTheNewBaseline) {
    const TJwwText text("1250");
    const TPlacement twice = Insert(3, 4, 2, 2, 0.5);
    const TPoint start{0, 0}, end{10, 5};
    const TMojiPlacement plain = TransformMoji(0, start, end, 2.5, 3, 0.25, twice);
    const TMojiPlacement out = TransformSunpouMoji(0, text, start, end, 2.5, 3, 0.25, twice);
    EXPECT_EQ(out.Along, 5);
    EXPECT_EQ(out.Across, 6);
    EXPECT_EQ(out.Spacing, 0.5);
    EXPECT_NEAR((out.Start.X + out.End.X) / 2, (plain.Start.X + plain.End.X) / 2, 1e-12);
    EXPECT_NEAR((out.Start.Y + out.End.Y) / 2, (plain.Start.Y + plain.End.Y) / 2, 1e-12);
    EXPECT_NEAR(VectorAngle(out.End.X - out.Start.X, out.End.Y - out.Start.Y),
                VectorAngle(plain.End.X - plain.Start.X, plain.End.Y - plain.Start.Y), 1e-12);
    // Four half-width characters of width 5 with spacing 0.5.
    EXPECT_NEAR(PointDistance(out.Start.X, out.Start.Y, out.End.X, out.End.Y), 4 * 2.5 + 3 * 0.25,
                1e-12);

    const TMojiPlacement same =
        TransformSunpouMoji(7, text, start, end, 2.5, 3, 0.25, TPlacement{});
    const TMojiPlacement moji = TransformMoji(7, start, end, 2.5, 3, 0.25, TPlacement{});
    EXPECT_EQ(same.Start.X, moji.Start.X);
    EXPECT_EQ(same.End.Y, moji.End.Y);
    EXPECT_EQ(same.TextKind, 7);
}

} // namespace vellimor
