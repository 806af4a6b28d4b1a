#include "geometry/transform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/planar.h"
#include "geometry/sincos.h"
#include "support/placements.h"

namespace vellimor {
namespace {

using test::Insert;
using test::PiD;
constexpr double Tol = 1e-9;

TPoint OnEllipse(const TEllipseArc& e, double phi) {
    const double lx = e.Radius * std::cos(phi);
    const double ly = e.Radius * e.Flatness * std::sin(phi);
    return {e.CenterX + lx * std::cos(e.Tilt) - ly * std::sin(e.Tilt),
            e.CenterY + lx * std::sin(e.Tilt) + ly * std::cos(e.Tilt)};
}

bool AllFinite(const TEllipseArc& e) {
    return std::isfinite(e.CenterX) && std::isfinite(e.CenterY) && std::isfinite(e.Radius) &&
           std::isfinite(e.Flatness) && std::isfinite(e.StartAngle) && std::isfinite(e.ArcAngle) &&
           std::isfinite(e.Tilt);
}

TEST(TransformPointPair, AppliesTheMap) {
    TPoint p1{1, 2}, p2{-3, 0.5};
    TransformPointPair({10, 20, 2, -1, 0.5, 3}, p1, p2);
    EXPECT_EQ(p1.X, 10 + 2 * 1 - 1 * 2);
    EXPECT_EQ(p1.Y, 20 + 0.5 * 1 + 3 * 2);
    EXPECT_EQ(p2.X, 10 + 2 * -3 - 1 * 0.5);
    EXPECT_EQ(p2.Y, 20 + 0.5 * -3 + 3 * 0.5);
}

TEST(TransformEnko, IdentityWithTranslationReducesAngles) {
    const TEllipseArc arc{1, 2, 5, 0.6, -1, 2, -0.5};
    const TEllipseArc out = TransformEnko(0, arc, Insert(100, -50, 1, 1, 0));
    EXPECT_NEAR(out.CenterX, 101, Tol);
    EXPECT_NEAR(out.CenterY, -48, Tol);
    EXPECT_NEAR(out.Radius, 5, Tol);
    EXPECT_NEAR(out.Flatness, 0.6, Tol);
    EXPECT_NEAR(out.Tilt, 2 * PiD - 0.5, Tol);
    EXPECT_NEAR(out.StartAngle, 2 * PiD - 1, Tol);
    EXPECT_NEAR(out.ArcAngle, 2, Tol);
}

TEST(TransformEnko, NegativeArcAngleBecomesCounterClockwise) {
    const TEllipseArc out = TransformEnko(0, {0, 0, 3, 1, 1, -0.5, 0}, TPlacement{});
    EXPECT_NEAR(out.StartAngle, 0.5, Tol);
    EXPECT_NEAR(out.ArcAngle, 0.5, Tol);
}

TEST(TransformEnko, MirroredQuarterCircle) {
    const TEllipseArc out = TransformEnko(0, {0, 0, 1, 1, 0, PiD / 2, 0}, {0, 0, -1, 0, 0, 1});
    EXPECT_NEAR(out.Radius, 1, Tol);
    EXPECT_NEAR(out.Flatness, 1, Tol);
    EXPECT_NEAR(out.Tilt, PiD, Tol);
    EXPECT_NEAR(out.StartAngle, 3 * PiD / 2, Tol);
    EXPECT_NEAR(out.ArcAngle, PiD / 2, Tol);
}

TEST(TransformEnko, FullCircleUnderUnequalScales) {
    const TEllipseArc circle{0, 0, 1, 1, 0.25, 2 * PiD, 0};
    const TEllipseArc wide = TransformEnko(1, circle, Insert(0, 0, 2, 1, 0));
    EXPECT_NEAR(wide.Radius, 2, Tol);
    EXPECT_NEAR(wide.Flatness, 0.5, Tol);
    EXPECT_NEAR(wide.Tilt, 0, Tol);
    EXPECT_EQ(wide.StartAngle, 0.25);
    EXPECT_EQ(wide.ArcAngle, 2 * PiD);

    const TEllipseArc tall = TransformEnko(1, circle, Insert(0, 0, 1, 2, 0));
    EXPECT_NEAR(tall.Radius, 2, Tol);
    EXPECT_NEAR(tall.Flatness, 0.5, Tol);
    EXPECT_NEAR(tall.Tilt, PiD / 2, Tol);
    EXPECT_EQ(tall.StartAngle, 0.25);
}

TEST(TransformEnko, RotationRunsTheSearch) {
    const TEllipseArc out = TransformEnko(1, {0, 0, 1, 1, 0, 2 * PiD, 0}, Insert(0, 0, 1, 1, 0.3));
    EXPECT_NEAR(out.Radius, 1, Tol);
    EXPECT_NEAR(out.Flatness, 1, Tol);
}

// Under any regular map the image of an arc is again an arc of an ellipse,
// and the parameter carries over linearly: the images of the start, middle
// and end of the input lie at the start, middle and end of the output (in
// reverse order for a mirroring map). The search finds the axis direction
// from a maximum of the distance, which is flat there, so its angle is good
// to about 1e-8 only: positions are compared to 1e-6.
TEST(TransformEnko, ImageLiesOnTheNewArc) {
    const TEllipseArc arcs[] = {
        {3, -2, 10, 0.4, 0.7, 2.1, 0.9},
        {0, 0, 5, 1, 5.5, 1.5, 0},
        {-1, 4, 2, 0.25, 1, -2.5, 4},
    };
    const TPlacement maps[] = {
        Insert(10, 5, 1.5, 0.7, 0.3),
        Insert(-4, 2, -2, 1, 1.2),
        Insert(0, 0, 3, 3, 2.5),
        {1, 1, 1, 0.8, 0, 1}, // shear
    };
    for (const TEllipseArc& arc : arcs) {
        for (const TPlacement& m : maps) {
            const TEllipseArc out = TransformEnko(0, arc, m);
            ASSERT_TRUE(AllFinite(out));
            EXPECT_GE(out.StartAngle, 0);
            EXPECT_LT(out.StartAngle, 2 * PiD);
            EXPECT_GE(out.ArcAngle, 0);
            EXPECT_LT(out.ArcAngle, 2 * PiD);
            EXPECT_LE(out.Flatness, 1 + Tol);
            const bool reversed = m.M11 * m.M22 - m.M12 * m.M21 < 0;
            for (double t : {0.0, 0.3, 0.5, 1.0}) {
                const TPoint want =
                    TransformPoint(m, OnEllipse(arc, arc.StartAngle + arc.ArcAngle * t));
                const double ct = (arc.ArcAngle < 0) != reversed ? 1 - t : t;
                const TPoint got = OnEllipse(out, out.StartAngle + out.ArcAngle * ct);
                EXPECT_NEAR(got.X, want.X, 1e-6) << "t=" << t;
                EXPECT_NEAR(got.Y, want.Y, 1e-6) << "t=" << t;
            }
        }
    }
}

// Degenerate arcs must come back as finite numbers. Where the new axes cannot
// be measured the input flatness and angles are kept.
TEST(TransformEnko, DegenerateInputStaysFinite) {
    struct Case {
        const char* Name;
        TEllipseArc Arc;
        TPlacement Map;
    };
    const Case cases[] = {
        {"radius 0", {1, 1, 0, 0.5, 0.5, 1, 0.2}, Insert(0, 0, 2, 1, 0.3)},
        {"radius 0 similar", {1, 1, 0, 0.5, 0.5, 1, 0.2}, TPlacement{}},
        {"flatness 0", {0, 0, 4, 0, 0.5, 1, 0.2}, TPlacement{}},
        {"flatness 0 scaled", {0, 0, 4, 0, 0.5, 1, 0.2}, Insert(0, 0, 2, 1, 0.4)},
        {"zero matrix", {2, 3, 4, 0.5, 0.5, 1, 0.2}, {7, 8, 0, 0, 0, 0}},
        {"collapsing matrix", {2, 3, 4, 0.5, 0.5, 1, 0.2}, {0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TEllipseArc out = TransformEnko(0, c.Arc, c.Map);
        EXPECT_TRUE(AllFinite(out)) << c.Name;
        if (out.Flatness == 0 || out.Radius == 0) {
            EXPECT_EQ(out.StartAngle, c.Arc.StartAngle) << c.Name;
            EXPECT_EQ(out.ArcAngle, c.Arc.ArcAngle) << c.Name;
        }
    }
    const TEllipseArc point = TransformEnko(0, cases[0].Arc, cases[0].Map);
    EXPECT_EQ(point.Radius, 0);
    EXPECT_EQ(point.Flatness, 0.5);
    const TEllipseArc zero = TransformEnko(0, cases[4].Arc, cases[4].Map);
    EXPECT_EQ(zero.CenterX, 7);
    EXPECT_EQ(zero.CenterY, 8);
    EXPECT_EQ(zero.Flatness, 0.5);
}

// The axis search as plainly written: every sample's point from ExtendedSin
// and ExtendedCos, every distance rounded. The search's shortcuts must find the very
// same best parameter, so the new radius and tilt (taken at it) keep every
// bit.
TPoint PlainImage(const TEllipseArc& a, const TPlacement& m, double phi) {
    const double x = double(Real(a.Radius) * ExtendedCos(phi));
    const double y = double(Real(a.Radius) * a.Flatness * ExtendedSin(phi));
    return TransformPoint(m, Offset({a.CenterX, a.CenterY}, Rotate({x, y}, a.Tilt)));
}

double PlainSearch(const TEllipseArc& a, const TPlacement& m) {
    const TPoint c = TransformPoint(m, {a.CenterX, a.CenterY});
    double best = 0, bestDistance = 0, step = 1, phi = 0;
    for (int pass = 0; pass < 16; ++pass) {
        for (int i = 0; i < (pass == 0 ? 11 : 21); ++i) {
            const double d = Length(c, PlainImage(a, m, phi));
            if (d > bestDistance) {
                bestDistance = d;
                best = phi;
            }
            phi = double(phi + TenthPi * step);
        }
        phi = double(best - TenthPi * step);
        step = double(step / 10.0L);
    }
    return best;
}

TEST(TransformEnko, TheSearchFindsWhatThePlainSearchFinds) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> unit(-1, 1), magnitude(-3, 4);
    for (int i = 0; i < 3000; ++i) {
        TEllipseArc a;
        const double size = std::pow(10.0, std::floor(magnitude(random)));
        a.CenterX = unit(random) * 100 * size;
        a.CenterY = unit(random) * 100 * size;
        a.Radius = (1.5 + unit(random)) * size;
        a.Flatness = i % 3 == 0 ? 1 : 1 + unit(random) * 0.95;
        a.Tilt = i % 3 == 0 ? 0 : unit(random) * 4;
        a.StartAngle = unit(random) * 7;
        a.ArcAngle = unit(random) * 6;
        // Turned, unevenly scaled, now and then mirrored or sheared.
        TPlacement m = Insert(unit(random) * 500, unit(random) * 500, 0.1 + 2 * std::fabs(unit(random)),
                              0.1 + 2 * std::fabs(unit(random)), unit(random) * 7);
        if (i % 5 == 0)
            m.M11 = -m.M11;
        if (i % 7 == 0)
            m.M12 += 0.3;
        const TEllipseArc out = TransformEnko(0, a, m);
        const double best = PlainSearch(a, m);
        const TPoint c = TransformPoint(m, {a.CenterX, a.CenterY});
        const TPoint major = PlainImage(a, m, best);
        ASSERT_EQ(out.Radius, Length(c, major)) << i;
        ASSERT_EQ(out.Tilt, Angle(c, major)) << i;
    }
}

TEST(DistanceFromLine, PerpendicularDistance) {
    EXPECT_NEAR(DistanceFromLine({3, 4}, {0, 0}, {10, 0}), 4, 1e-15);
    EXPECT_NEAR(DistanceFromLine({3, -4}, {0, 0}, {10, 0}), 4, 1e-15);
    EXPECT_NEAR(DistanceFromLine({0, 2}, {0, 0}, {1, 1}), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(DistanceFromLine({0, 2}, {1, 1}, {0, 0}), std::sqrt(2.0), 1e-15);
    // Coincident points: the line counts as horizontal.
    EXPECT_EQ(DistanceFromLine({7, -3}, {1, 2}, {1, 2}), 5);
}

} // namespace
} // namespace vellimor
