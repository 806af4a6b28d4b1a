#include "picture/scenefit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/atan2.h"

namespace vellimor {

namespace {

// How far a chord of an arc may stray from the ellipse, in pixels.
constexpr double ArcTolerance = 0.25;
// Chords per arc: at least one per eighth of a turn, at most this many.
constexpr int MaxArcChords = 4096;

// Pixels around the view's rectangle that shapes are kept for: the half
// width of a point and a line's join.
constexpr double ClipMargin = 4;

bool Finite(TPoint p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

bool Inside(const TRect& r, TPoint p) {
    return p.X >= r.XMin && p.X <= r.XMax && p.Y >= r.YMin && p.Y <= r.YMax;
}

// One step of the polygon clip: the part of polygon on the inner side of one
// edge of the clip rectangle (inside(p) true), the crossing points put in.
template <class Inside, class Cross>
void ClipByEdge(std::vector<TPoint>& polygon, std::vector<TPoint>& out, Inside inside,
                Cross cross) {
    out.clear();
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const TPoint p = polygon[k], q = polygon[(k + 1) % polygon.size()];
        const bool pIn = inside(p), qIn = inside(q);
        if (pIn)
            out.push_back(p);
        if (pIn != qIn)
            out.push_back(cross(p, q));
    }
    polygon.swap(out);
}

// Sutherland and Hodgman's clip of a polygon (any, convex or not) to a
// rectangle: what is cut away becomes stretches of the rectangle's edges,
// which add no area.
void ClipPolygon(std::vector<TPoint>& polygon, const TRect& r) {
    std::vector<TPoint> out;
    auto atX = [](double x) {
        return [x](TPoint p, TPoint q) {
            return TPoint{x, p.Y + (q.Y - p.Y) * (x - p.X) / (q.X - p.X)};
        };
    };
    auto atY = [](double y) {
        return [y](TPoint p, TPoint q) {
            return TPoint{p.X + (q.X - p.X) * (y - p.Y) / (q.Y - p.Y), y};
        };
    };
    ClipByEdge(
        polygon, out, [&](TPoint p) { return p.X >= r.XMin; }, atX(r.XMin));
    ClipByEdge(
        polygon, out, [&](TPoint p) { return p.X <= r.XMax; }, atX(r.XMax));
    ClipByEdge(
        polygon, out, [&](TPoint p) { return p.Y >= r.YMin; }, atY(r.YMin));
    ClipByEdge(
        polygon, out, [&](TPoint p) { return p.Y <= r.YMax; }, atY(r.YMax));
}

// Appends the device points of arc; the first only when withStart.
void AppendArc(const TSceneArc& arc, const TSceneFit& fit, bool withStart,
               std::vector<TPoint>& points) {
    const TEllipse e(arc.Centre, arc.Radius, arc.Flatness, arc.Tilt);
    const double sweep = DrawnSweep(arc);
    const double radius = std::max(std::fabs(arc.Radius), std::fabs(arc.Radius * arc.Flatness));
    const double pixels = radius * fit.Scale;
    double step = std::numbers::pi / 4;
    if (pixels > ArcTolerance) {
        // 2 acos(1 - e) as 2 atan2(sqrt(e (2 - e)), 1 - e) in extended
        // precision with the geometry's own correctly rounded atan2: the C
        // libraries' acos answers differ in the last bits, and with them the
        // number of chords.
        const long double e = static_cast<long double>(ArcTolerance) / pixels;
        step = std::min(step, 2 * double(ExtendedAtan2(sqrtl(e * (2 - e)), 1 - e)));
    }
    const int chords =
        int(std::clamp(std::ceil(std::fabs(sweep) / step), 1.0, double(MaxArcChords)));
    for (int k = withStart ? 0 : 1; k <= chords; ++k)
        points.push_back(fit.ToDevice(e.At(arc.Start + sweep * k / chords)));
}

} // namespace

TSceneFit FitScene(const TPictureScene& scene, double left, double top, double width,
                   double height) {
    TSceneFit fit;
    fit.Scale = std::min(width / scene.ViewWidth, height / scene.ViewHeight);
    const double viewLeft = left + (width - scene.ViewWidth * fit.Scale) / 2;
    const double viewTop = top + (height - scene.ViewHeight * fit.Scale) / 2;
    fit.OriginX = viewLeft - scene.View.XMin * fit.Scale;
    fit.OriginY = viewTop + scene.View.YMax * fit.Scale;
    fit.Clip = TRect{viewLeft - ClipMargin, viewTop - ClipMargin,
                     viewLeft + scene.ViewWidth * fit.Scale + ClipMargin,
                     viewTop + scene.ViewHeight * fit.Scale + ClipMargin};
    return fit;
}

void ArcPoints(const TSceneArc& arc, const TSceneFit& fit, std::vector<TPoint>& points) {
    points.clear();
    AppendArc(arc, fit, true, points);
}

void FillOutline(const TSceneFill& fill, const TSceneFit& fit, std::vector<TPoint>& points) {
    points.clear();
    for (int k = 0; k < fill.CornerCount; ++k)
        points.push_back(fit.ToDevice(fill.Corners[k]));
    for (int k = 0; k < fill.ArcCount; ++k)
        AppendArc(fill.Arcs[k], fit, true, points);
    if (!std::all_of(points.begin(), points.end(), Finite)) {
        points.clear();
        return;
    }
    if (!std::all_of(points.begin(), points.end(),
                     [&fit](TPoint p) { return Inside(fit.Clip, p); }))
        ClipPolygon(points, fit.Clip);
    if (points.size() < 3)
        points.clear();
}

void VisibleRuns(const std::vector<TPoint>& points, const TSceneFit& fit,
                 std::vector<std::vector<TPoint>>& runs) {
    runs.clear();
    if (std::all_of(points.begin(), points.end(),
                    [&fit](TPoint p) { return Finite(p) && Inside(fit.Clip, p); })) {
        if (points.size() >= 2)
            runs.push_back(points);
        return;
    }
    bool open = false; // the last run goes on from the last segment
    for (std::size_t k = 1; k < points.size(); ++k) {
        TPoint a = points[k - 1], b = points[k];
        if (!Finite(a) || !Finite(b) || ClipSegment(fit.Clip, a, b) == TFrameTest::Outside ||
            !Finite(a) || !Finite(b)) {
            open = false;
            continue;
        }
        const bool startsHere = a.X == points[k - 1].X && a.Y == points[k - 1].Y;
        if (!open || !startsHere)
            runs.push_back({a});
        runs.back().push_back(b);
        open = b.X == points[k].X && b.Y == points[k].Y;
    }
}

bool VisibleSegment(const TSceneSegment& segment, const TSceneFit& fit, TPoint& a, TPoint& b) {
    a = fit.ToDevice(segment.A);
    b = fit.ToDevice(segment.B);
    if (!Finite(a) || !Finite(b) || ClipSegment(fit.Clip, a, b) == TFrameTest::Outside)
        return false;
    return Finite(a) && Finite(b);
}

bool PlaceText(TPoint position, double height, double length, double angle, std::size_t bytes,
               const TSceneFit& fit, TDeviceText& place) {
    place.Origin = fit.ToDevice(position);
    place.Size = height * fit.Scale;
    place.Length = length * fit.Scale;
    place.Angle = angle;
    const TRect& c = fit.Clip;
    if (!Finite(place.Origin) || !(place.Size >= 0.5) ||
        place.Size > 8 * (c.XMax - c.XMin + c.YMax - c.YMin))
        return false;
    // A glyph is no wider than its font size, and a character takes at least
    // one byte.
    const double reach =
        (place.Length > 0 ? place.Length : place.Size * double(bytes)) + place.Size;
    return place.Origin.X >= c.XMin - reach && place.Origin.X <= c.XMax + reach &&
           place.Origin.Y >= c.YMin - reach && place.Origin.Y <= c.YMax + reach;
}

} // namespace vellimor
