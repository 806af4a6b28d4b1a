#include "geometry/clip.h"

#include <algorithm>
#include <cmath>

#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/sincos.h"

namespace vellimor {

namespace {

constexpr long double EdgeTolerance = 1e-12L;
constexpr long double LineTolerance = 1e-14L;

// A difference snapped to the grid of the line tolerance, cutting toward zero
// after adding half a step.
long double Quantise(long double d) {
    return truncl(d / LineTolerance + 0.5L) * LineTolerance;
}

bool WithinBox(TPoint x, TPoint p1, TPoint p2) {
    return x.X >= std::min(p1.X, p2.X) - LineTolerance &&
           x.X <= std::max(p1.X, p2.X) + LineTolerance &&
           x.Y >= std::min(p1.Y, p2.Y) - LineTolerance &&
           x.Y <= std::max(p1.Y, p2.Y) + LineTolerance;
}

// Moves one end point onto the edges its code names, in the order left,
// right, below, above. Every step works from the segment as it was passed in
// (x1, y1, dx, dy), never from the point moved by the step before.
void MoveOntoEdges(const TRect& r, TPoint& p, TOutCode c, double x1, double y1, double dx,
                   double dy) {
    const bool xSlope = fabsl(dx) > EdgeTolerance;
    const bool ySlope = fabsl(dy) > EdgeTolerance;
    if (Any(c & TOutCode::Left) && xSlope) {
        p = {r.XMin, double(y1 + (Real(r.XMin) - x1) * dy / dx)};
        c = OutCode(r, p);
    }
    if (Any(c & TOutCode::Right) && xSlope) {
        p = {r.XMax, double(y1 + (Real(r.XMax) - x1) * dy / dx)};
        c = OutCode(r, p);
    }
    if (Any(c & TOutCode::Below) && ySlope) {
        p = {double(x1 + (Real(r.YMin) - y1) * dx / dy), r.YMin};
        c = OutCode(r, p);
    }
    if (Any(c & TOutCode::Above) && ySlope)
        p = {double(x1 + (Real(r.YMax) - y1) * dx / dy), r.YMax};
}

// How far from an edge a point must lie for plain double comparisons to
// decide its side as the extended-precision codes do: far beyond the
// rounding of the edge and the edge tolerance.
double ClearMargin(double edge) {
    return 1e-6 + std::fabs(edge) * 1e-9;
}

// Both ends lie well inside the rectangle: both codes None.
bool ClearlyInside(const TRect& r, TPoint a, TPoint b) {
    const double left = r.XMin + ClearMargin(r.XMin), right = r.XMax - ClearMargin(r.XMax);
    const double below = r.YMin + ClearMargin(r.YMin), above = r.YMax - ClearMargin(r.YMax);
    return a.X > left && a.X < right && a.Y > below && a.Y < above && b.X > left && b.X < right &&
           b.Y > below && b.Y < above;
}

// Both ends lie well beyond the same edge: codes that share an edge.
bool ClearlyBeyondOneEdge(const TRect& r, TPoint a, TPoint b) {
    const double left = r.XMin - ClearMargin(r.XMin), right = r.XMax + ClearMargin(r.XMax);
    const double below = r.YMin - ClearMargin(r.YMin), above = r.YMax + ClearMargin(r.YMax);
    return (a.X < left && b.X < left) || (a.X > right && b.X > right) ||
           (a.Y < below && b.Y < below) || (a.Y > above && b.Y > above);
}

} // namespace

TOutCode OutCode(const TRect& r, TPoint p) {
    TOutCode code = TOutCode::None;
    if (Real(p.X) - r.XMin < EdgeTolerance)
        code |= TOutCode::Left;
    if (Real(p.X) - r.XMax > -EdgeTolerance)
        code |= TOutCode::Right;
    if (Real(p.Y) - r.YMin < EdgeTolerance)
        code |= TOutCode::Below;
    if (Real(p.Y) - r.YMax > -EdgeTolerance)
        code |= TOutCode::Above;
    return code;
}

TFrameTest PointCode(const TRect& r, TPoint p) {
    return Any(OutCode(r, p)) ? TFrameTest::Outside : TFrameTest::Inside;
}

TFrameTest ClipSegment(const TRect& r, TPoint& p1, TPoint& p2) {
    // Most segments of a drawing are decided by these two tests alone.
    if (ClearlyInside(r, p1, p2))
        return TFrameTest::Inside;
    if (ClearlyBeyondOneEdge(r, p1, p2))
        return TFrameTest::Outside;
    const TOutCode c1 = OutCode(r, p1);
    const TOutCode c2 = OutCode(r, p2);
    if (!Any(c1) && !Any(c2))
        return TFrameTest::Inside;
    if (Any(c1 & c2))
        return TFrameTest::Outside;
    const double x1 = p1.X;
    const double y1 = p1.Y;
    const double dx = double(Real(p2.X) - x1);
    const double dy = double(Real(p2.Y) - y1);
    MoveOntoEdges(r, p1, c1, x1, y1, dx, dy);
    MoveOntoEdges(r, p2, c2, x1, y1, dx, dy);
    // A line passing a corner outside the rectangle leaves both ends moved
    // onto the same intersection with an edge's line.
    if (fabsl(Real(p2.X) - p1.X) < EdgeTolerance && fabsl(Real(p2.Y) - p1.Y) < EdgeTolerance)
        return TFrameTest::Outside;
    return TFrameTest::Crossing;
}

TFrameTest SegmentCode(const TRect& r, TPoint p1, TPoint p2) {
    return ClipSegment(r, p1, p2);
}

TCrossing CrossPoint(TPoint a1, TPoint a2, TPoint b1, TPoint b2, TPoint& x) {
    const bool aVertical = Quantise(Real(a1.X) - a2.X) == 0;
    const bool bVertical = Quantise(Real(b1.X) - b2.X) == 0;
    if (aVertical && bVertical)
        return TCrossing::Parallel;
    TPoint cross;
    if (aVertical) {
        const double mb = double((Real(b2.Y) - b1.Y) / (Real(b2.X) - b1.X));
        cross = {a1.X, double((Real(a1.X) - b1.X) * mb + b1.Y)};
    } else if (bVertical) {
        const double ma = double((Real(a2.Y) - a1.Y) / (Real(a2.X) - a1.X));
        cross = {b1.X, double((Real(b1.X) - a1.X) * ma + a1.Y)};
    } else {
        const double ma = double((Real(a2.Y) - a1.Y) / (Real(a2.X) - a1.X));
        const double ca = double(a1.Y - Real(ma) * a1.X);
        const double mb = double((Real(b2.Y) - b1.Y) / (Real(b2.X) - b1.X));
        const double cb = double(b1.Y - Real(mb) * b1.X);
        if (Quantise(Real(ma) - mb) == 0)
            return TCrossing::Parallel;
        cross.X = double((Real(cb) - ca) / (Real(ma) - mb));
        cross.Y = double(Real(ma) * cross.X + ca);
    }
    x = cross;
    return WithinBox(cross, a1, a2) && WithinBox(cross, b1, b2) ? TCrossing::WithinBoth
                                                                : TCrossing::Beyond;
}

void ArcCornerPoint(TPoint c, double r, double f, double a, double s, double tilt, TPoint& sp,
                    TPoint& ep, TPoint& t) {
    const long double rl = r;
    const long double rf = rl * f;
    const long double end = Real(a) + s;
    Real sa, ca, se, ce, sa1, ca1, se1, ce1;
    ExtendedSinCos(a, sa, ca);
    ExtendedSinCos(end, se, ce);
    ExtendedSinCos(a + HalfPi, sa1, ca1);
    ExtendedSinCos(end - HalfPi, se1, ce1);
    const TPoint s0{double(rl * ca), double(rf * sa)};
    const TPoint e0{double(rl * ce), double(rf * se)};
    const TPoint s1{double(s0.X + rl * ca1), double(s0.Y + rf * sa1)};
    const TPoint e1{double(e0.X + rl * ce1), double(e0.Y + rf * se1)};
    TPoint t0;
    // Parallel end tangents (a half circle, say) have no corner; the centre
    // stands in for it.
    if (CrossPoint(s0, s1, e0, e1, t0) == TCrossing::Parallel)
        t0 = {0, 0};
    auto toDrawing = [&](TPoint p) {
        return TPoint{double(c.X + Real(RotateX(p.X, p.Y, 0, 0, tilt))),
                      double(c.Y + Real(RotateY(p.X, p.Y, 0, 0, tilt)))};
    };
    sp = toDrawing(s0);
    ep = toDrawing(e0);
    t = toDrawing(t0);
}

} // namespace vellimor
