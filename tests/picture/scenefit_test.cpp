// A scene laid onto a device as the painters lay it: fitted and centred
// with its shape kept, y turned down, arcs close to their ellipse, and
// shapes reaching far beyond the target cut to what shows.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/jwwdata.h"
#include "picture/scenefit.h"

namespace vellimor {
namespace {

constexpr double Pi = std::numbers::pi;

TPictureScene A4Scene() {
    TJwwData doc;
    doc.Header.PaperSize = 4;
    return MakePictureScene(doc, nullptr, {});
}

bool Within(const TRect& r, TPoint p) {
    return p.X >= r.XMin - 1e-9 && p.X <= r.XMax + 1e-9 && p.Y >= r.YMin - 1e-9 &&
           p.Y <= r.YMax + 1e-9;
}

TEST(SceneFit, TheViewIsCentredInTheTargetWithItsShapeKeptAndYDown) {
    const TPictureScene scene = A4Scene();
    const double aspect = scene.ViewWidth / scene.ViewHeight;
    // A target twice as wide as the view's shape: bands left and right.
    const TSceneFit fit = FitScene(scene, 10, 20, 400 * aspect * 2, 400);
    EXPECT_DOUBLE_EQ(fit.Scale, 400 / scene.ViewHeight);
    const TPoint topLeft = fit.ToDevice({scene.View.XMin, scene.View.YMax});
    const TPoint bottomRight = fit.ToDevice({scene.View.XMax, scene.View.YMin});
    EXPECT_NEAR(topLeft.X, 10 + 400 * aspect / 2, 1e-9);
    EXPECT_NEAR(topLeft.Y, 20, 1e-9);
    EXPECT_NEAR(bottomRight.X, 10 + 400 * aspect * 1.5, 1e-9);
    EXPECT_NEAR(bottomRight.Y, 420, 1e-9);
    EXPECT_GT(fit.Clip.XMin, 10 + 400 * aspect / 2 - 10);
}

TEST(SceneFit, ArcsAreWithinAQuarterPixelOfTheirEllipse) {
    const TSceneFit fit = FitScene(A4Scene(), 0, 0, 1600, 1600);
    std::vector<TPoint> points;
    for (const TSceneArc& arc :
         {TSceneArc{{10, 5}, 50, 1, 0, 0.5, 2 * Pi}, TSceneArc{{10, 5}, 50, 1, 0, 0.5, -1}}) {
        ArcPoints(arc, fit, points);
        ASSERT_GT(points.size(), 8u);
        const TPoint c = fit.ToDevice(arc.Centre);
        const double r = 50 * fit.Scale;
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(std::hypot(points[k].X - c.X, points[k].Y - c.Y), r, 1e-6);
            if (k > 0) { // the chord's middle strays at most a quarter pixel
                const TPoint m{(points[k].X + points[k - 1].X) / 2,
                               (points[k].Y + points[k - 1].Y) / 2};
                EXPECT_LE(r - std::hypot(m.X - c.X, m.Y - c.Y), 0.25);
            }
        }
        // From the start to the end; a negative sweep runs clockwise, which
        // y down shows as a step to larger y from the start at 0.5 rad.
        const TPoint start = fit.ToDevice({10 + 50 * std::cos(0.5), 5 + 50 * std::sin(0.5)});
        EXPECT_NEAR(points.front().X, start.X, 1e-9);
        EXPECT_NEAR(points.front().Y, start.Y, 1e-9);
        if (arc.Sweep < 0) {
            EXPECT_GT(points[1].Y, points[0].Y);
        } else {
            EXPECT_NEAR(points.back().X, start.X, 1e-9);
        }
    }
}

TEST(SceneFit, ShapesBeyondTheTargetAreCutToWhatShows) {
    const TSceneFit fit = FitScene(A4Scene(), 0, 0, 800, 600);
    // A solid far larger than the view is cut to the clip rectangle.
    TSceneFill huge;
    huge.CornerCount = 4;
    huge.Corners[0] = {-1e9, -1e9}, huge.Corners[1] = {1e9, -1e9};
    huge.Corners[2] = {1e9, 1e9}, huge.Corners[3] = {-1e9, 1e9};
    std::vector<TPoint> outline;
    FillOutline(huge, fit, outline);
    ASSERT_GE(outline.size(), 4u);
    for (TPoint p : outline)
        EXPECT_TRUE(Within(fit.Clip, p)) << p.X << " " << p.Y;
    TSceneFill away = huge;
    for (TPoint& c : away.Corners)
        c.X += 3e9;
    FillOutline(away, fit, outline);
    EXPECT_TRUE(outline.empty());

    // A line from far away across the view, and one that misses it.
    TPoint a, b;
    ASSERT_TRUE(VisibleSegment({{-1e12, 0}, {1e12, 0}}, fit, a, b));
    EXPECT_TRUE(Within(fit.Clip, a) && Within(fit.Clip, b));
    EXPECT_NEAR(a.Y, fit.ToDevice({0, 0}).Y, 1e-6);
    EXPECT_FALSE(VisibleSegment({{-1e12, 1e6}, {1e12, 1e6}}, fit, a, b));

    // A polyline that leaves the view and comes back is two runs; one that
    // stays inside is itself.
    const TPoint o = fit.ToDevice({0, 0});
    const std::vector<TPoint> out = {o, {o.X + 1e5, o.Y}, {o.X + 1e5, o.Y + 10}, {o.X, o.Y + 10}};
    std::vector<std::vector<TPoint>> runs;
    VisibleRuns(out, fit, runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].front().X, o.X);
    EXPECT_EQ(runs[1].back().Y, o.Y + 10);
    const std::vector<TPoint> in = {o, {o.X + 5, o.Y}, {o.X + 5, o.Y + 5}};
    VisibleRuns(in, fit, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].size(), 3u);
}

TEST(SceneFit, TextsArePlacedWhereTheyCanShow) {
    const TSceneFit fit = FitScene(A4Scene(), 0, 0, 800, 600);
    TDeviceText place;
    ASSERT_TRUE(PlaceText({10, 20}, 5, 30, 45, 4, fit, place));
    EXPECT_NEAR(place.Origin.X, fit.ToDevice({10, 20}).X, 1e-9);
    EXPECT_NEAR(place.Size, 5 * fit.Scale, 1e-9);
    EXPECT_NEAR(place.Length, 30 * fit.Scale, 1e-9);
    EXPECT_EQ(place.Angle, 45);
    EXPECT_FALSE(PlaceText({10, 20}, 0.1 / fit.Scale, 0, 0, 4, fit, place)); // a tenth of a pixel
    EXPECT_FALSE(PlaceText({1e6, 20}, 5, 30, 0, 4, fit, place));             // far to the right
    // Beyond the left edge by less than its length: its end shows.
    const double left = (fit.Clip.XMin - fit.OriginX) / fit.Scale;
    EXPECT_TRUE(PlaceText({left - 200, 0}, 5, 300, 0, 4, fit, place));
    EXPECT_FALSE(PlaceText({left - 400, 0}, 5, 300, 0, 4, fit, place));
}

} // namespace
} // namespace vellimor
