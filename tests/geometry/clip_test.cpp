#include "geometry/clip.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellimor {
namespace {

constexpr double PiD = 3.141592653589793;
const TRect A4{-148.5, -105, 148.5, 105};

TEST(OutCode, EdgesCountAsOutside) {
    EXPECT_EQ(OutCode(A4, {0, 0}), TOutCode::None);
    EXPECT_EQ(OutCode(A4, {-200, 0}), TOutCode::Left);
    EXPECT_EQ(OutCode(A4, {200, 200}), TOutCode::Right | TOutCode::Above);
    EXPECT_EQ(OutCode(A4, {-200, -200}), TOutCode::Left | TOutCode::Below);
    EXPECT_EQ(OutCode(A4, {0, -105}), TOutCode::Below);
    EXPECT_EQ(PointCode(A4, {148.5, 0}), TFrameTest::Outside);
    EXPECT_EQ(PointCode(A4, {148.5 - 1e-11, 0}), TFrameTest::Inside);
    EXPECT_EQ(PointCode(A4, {148.5 - 1e-13, 0}), TFrameTest::Outside);
    EXPECT_EQ(PointCode(A4, {0, 0}), TFrameTest::Inside);
}

struct ClipCase {
    TPoint P1, P2;
    TFrameTest Expected;
    TPoint Moved1, Moved2; // where ClipSegment leaves the end points
};

TEST(ClipSegment, ClassifiesAndMovesEndPoints) {
    const ClipCase cases[] = {
        // Both ends inside: untouched.
        {{0, 0}, {0, 0}, TFrameTest::Inside, {0, 0}, {0, 0}},
        {{-10, 5}, {20, -7}, TFrameTest::Inside, {-10, 5}, {20, -7}},
        // Crossing the whole frame.
        {{-1000, 0}, {1000, 0}, TFrameTest::Crossing, {-148.5, 0}, {148.5, 0}},
        // Past the top-left corner: both ends land on (-195, 105).
        {{-300, 0}, {0, 300}, TFrameTest::Outside, {-195, 105}, {-195, 105}},
        // Entering through the left edge at y = 51.5, leaving through the top.
        {{-200, 0}, {0, 200}, TFrameTest::Crossing, {-148.5, 51.5}, {-95, 105}},
        // A single point outside.
        {{200, 0}, {200, 0}, TFrameTest::Outside, {200, 0}, {200, 0}},
        // Both ends left of the frame: rejected before any move.
        {{-200, -300}, {-200, 300}, TFrameTest::Outside, {-200, -300}, {-200, 300}},
        // One end inside: only the outer end moves.
        {{0, 0}, {0, 500}, TFrameTest::Crossing, {0, 0}, {0, 105}},
    };
    for (const ClipCase& c : cases) {
        TPoint p1 = c.P1, p2 = c.P2;
        EXPECT_EQ(ClipSegment(A4, p1, p2), c.Expected)
            << "(" << c.P1.X << "," << c.P1.Y << ")-(" << c.P2.X << "," << c.P2.Y << ")";
        EXPECT_DOUBLE_EQ(p1.X, c.Moved1.X);
        EXPECT_DOUBLE_EQ(p1.Y, c.Moved1.Y);
        EXPECT_DOUBLE_EQ(p2.X, c.Moved2.X);
        EXPECT_DOUBLE_EQ(p2.Y, c.Moved2.Y);
        EXPECT_EQ(SegmentCode(A4, c.P1, c.P2), c.Expected);
    }
}

// Segments with ends at every distance from the edges, down to below the
// edge tolerance: wherever both codes already decide the answer (both None,
// or a shared edge), ClipSegment gives it, for a small and a huge frame.
TEST(ClipSegment, AgreesWithTheCodesAtEveryDistanceFromTheEdges) {
    const TRect frames[] = {A4, {-50000 - 1e-8, -35366 - 1e-8, 50000 + 1e-8, 35366 + 1e-8}};
    const double offsets[] = {-10, -1e-5, -1e-6, -2e-7, -1e-11, -1e-12, -1e-13, 0,
                              1e-13, 1e-12, 1e-11, 2e-7,  1e-6,   1e-5,   10};
    for (const TRect& r : frames) {
        const double xs[] = {r.XMin, r.XMax, (r.XMin + r.XMax) / 2};
        const double ys[] = {r.YMin, r.YMax, (r.YMin + r.YMax) / 2};
        std::vector<TPoint> points;
        for (double x : xs)
            for (double y : ys)
                for (double d : offsets)
                    points.push_back({x + d, y - d});
        for (const TPoint a : points)
            for (const TPoint b : points) {
                const TOutCode ca = OutCode(r, a), cb = OutCode(r, b);
                if (!Any(ca) && !Any(cb))
                    ASSERT_EQ(SegmentCode(r, a, b), TFrameTest::Inside)
                        << a.X << "," << a.Y << " " << b.X << "," << b.Y;
                else if (Any(ca & cb))
                    ASSERT_EQ(SegmentCode(r, a, b), TFrameTest::Outside)
                        << a.X << "," << a.Y << " " << b.X << "," << b.Y;
                else
                    ASSERT_NE(SegmentCode(r, a, b), TFrameTest::Inside)
                        << a.X << "," << a.Y << " " << b.X << "," << b.Y;
            }
    }
}

TEST(CrossPoint, IntersectionAndSegmentBoxes) {
    TPoint x{-7, -7};
    EXPECT_EQ(CrossPoint({0, 0}, {1, 0}, {5, -1}, {5, 1}, x), TCrossing::Beyond);
    EXPECT_DOUBLE_EQ(x.X, 5);
    EXPECT_DOUBLE_EQ(x.Y, 0);
    x = {-7, -7};
    EXPECT_EQ(CrossPoint({0, 0}, {10, 0}, {5, -1}, {5, 1}, x), TCrossing::WithinBoth);
    EXPECT_DOUBLE_EQ(x.X, 5);
    EXPECT_DOUBLE_EQ(x.Y, 0);
    // First line vertical.
    EXPECT_EQ(CrossPoint({2, -5}, {2, 5}, {0, 0}, {4, 4}, x), TCrossing::WithinBoth);
    EXPECT_DOUBLE_EQ(x.X, 2);
    EXPECT_DOUBLE_EQ(x.Y, 2);
    // Two sloped lines.
    EXPECT_EQ(CrossPoint({0, 0}, {4, 4}, {0, 4}, {4, 0}, x), TCrossing::WithinBoth);
    EXPECT_DOUBLE_EQ(x.X, 2);
    EXPECT_DOUBLE_EQ(x.Y, 2);
    // Parallel lines leave the output alone.
    x = {-7, -7};
    EXPECT_EQ(CrossPoint({0, 0}, {0, 1}, {3, 0}, {3, 1}, x), TCrossing::Parallel);
    EXPECT_EQ(CrossPoint({0, 0}, {1, 1}, {0, 1}, {1, 2}, x), TCrossing::Parallel);
    EXPECT_EQ(x.X, -7);
    EXPECT_EQ(x.Y, -7);
}

TEST(ArcCornerPoint, QuarterAndHalfCircle) {
    TPoint s, e, t;
    ArcCornerPoint({0, 0}, 10, 1, 0, PiD / 2, 0, s, e, t);
    EXPECT_NEAR(s.X, 10, 1e-15);
    EXPECT_NEAR(s.Y, 0, 1e-15);
    EXPECT_NEAR(e.X, 0, 1e-15);
    EXPECT_NEAR(e.Y, 10, 1e-15);
    EXPECT_NEAR(t.X, 10, 1e-12);
    EXPECT_NEAR(t.Y, 10, 1e-12);

    // Tilted and moved: the same quarter turned by pi/2 about its centre.
    ArcCornerPoint({5, 7}, 10, 1, 0, PiD / 2, PiD / 2, s, e, t);
    EXPECT_NEAR(s.X, 5, 1e-12);
    EXPECT_NEAR(s.Y, 17, 1e-12);
    EXPECT_NEAR(e.X, -5, 1e-12);
    EXPECT_NEAR(e.Y, 7, 1e-12);
    EXPECT_NEAR(t.X, -5, 1e-12);
    EXPECT_NEAR(t.Y, 17, 1e-12);

    // Half circle: parallel end tangents, the corner is the centre.
    ArcCornerPoint({3, -4}, 10, 1, 0, PiD, 0, s, e, t);
    EXPECT_EQ(t.X, 3);
    EXPECT_EQ(t.Y, -4);
    EXPECT_NEAR(e.X, -7, 1e-12);

    // Flattened quarter: the corner sits at (r, r*f).
    ArcCornerPoint({0, 0}, 10, 0.5, 0, PiD / 2, 0, s, e, t);
    EXPECT_NEAR(t.X, 10, 1e-12);
    EXPECT_NEAR(t.Y, 5, 1e-12);
}

} // namespace
} // namespace vellimor
