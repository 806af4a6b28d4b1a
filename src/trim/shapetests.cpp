// The shape tests of the trimming pass: each answers Outside when a shape
// lies entirely outside the test frame and Inside otherwise. Curves are
// judged by a polygon of 72 chords, boxes by their four edges.
#include <cmath>
#include <string_view>
#include <vector>

#include "document/imagetext.h"
#include "geometry/clip.h"
#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/sincos.h"
#include "text/textrules.h"
#include "trim/cutoutside.h"

namespace vellimor {

namespace {

// A whole turn as the arc sweeps are stored.
constexpr double WholeTurn = double(TwoPi);

TFrameTest OutsideWhen(bool outside) {
    return outside ? TFrameTest::Outside : TFrameTest::Inside;
}

TPoint Offset(TPoint p, double length, long double angle) {
    Real s, c;
    ExtendedSinCos(angle, s, c);
    return TPoint{double(p.X + length * c), double(p.Y + length * s)};
}

// The sweep of an arc reduced into [-2pi, 2pi], with a (nearly) empty or
// (nearly) full sweep taken as the whole ellipse. A sweep that is not finite,
// or so large that reducing it step by step would never end, is taken as the
// whole ellipse too: that tests every point the arc could cover.
double Sweep(int32_t fullCircle, double arcAngle) {
    if (fullCircle != 0)
        return WholeTurn;
    double s = arcAngle;
    if (!std::isfinite(s) || std::fabs(s) > 1e6)
        return WholeTurn;
    while (s < -WholeTurn)
        s += WholeTurn;
    while (s > WholeTurn)
        s -= WholeTurn;
    if (std::fabs(s) < 1e-14 || std::fabs(s - WholeTurn) < 1e-14)
        s = WholeTurn;
    return s;
}

} // namespace

TEllipse::TEllipse(TPoint center, double radius, double flatness, double tilt)
    : Center(center), Radius(radius), Flatness(flatness) {
    ExtendedSinCos(tilt, SinTilt, CosTilt);
}

TPoint TEllipse::At(double t) const {
    // RotateX and RotateY about the origin, with the tilt's cosine and sine
    // taken once for all 73 points of an arc.
    double s, c;
    DoubleSinCos(t, s, c);
    const double x = Radius * c;
    const double y = Radius * Flatness * s;
    const double rx = double(CosTilt * x - SinTilt * y);
    const double ry = double(SinTilt * x + CosTilt * y);
    return TPoint{rx + Center.X, ry + Center.Y};
}

TFrameTest ArcOutside(const TRect& frame, int32_t fullCircle, TPoint center, double radius,
                      double flatness, double startAngle, double arcAngle, double tilt) {
    const TEllipse ellipse(center, radius, flatness, tilt);
    const double step = Sweep(fullCircle, arcAngle) / 72;
    double t = startAngle;
    TPoint prev = ellipse.At(t);
    for (int k = 1; k <= 72; ++k) {
        t += step;
        const TPoint p = ellipse.At(t);
        if (!SegmentOutside(frame, prev, p))
            return TFrameTest::Inside;
        prev = p;
    }
    return TFrameTest::Outside;
}

TFrameTest TextBoxOutside(const TRect& frame, double across, TPoint start, TPoint end) {
    if (!SegmentOutside(frame, start, end))
        return TFrameTest::Inside;
    const double d = double(VectorAngle(end.X - start.X, end.Y - start.Y) + Pi / 2);
    const TPoint s2 = Offset(start, across, d);
    const TPoint e2 = Offset(end, across, d);
    return OutsideWhen(SegmentOutside(frame, start, s2) && SegmentOutside(frame, end, e2) &&
                       SegmentOutside(frame, s2, e2));
}

TFrameTest ImageOutside(const TRect& frame, const TJwwText& text, double across, TPoint start,
                        TPoint end) {
    const std::vector<double> fields = ImageTextNumbers(text);
    if (fields.empty())
        return TextBoxOutside(frame, across, start, end);

    double w = fields[0];
    double h = w;
    double degrees = 0;
    if (fields.size() > 1) {
        if (std::fabs(w) <= 1e-14)
            w = 100;
        h = w * (fields[1] / w);
        if (fields.size() > 5)
            degrees = fields[5];
    }

    const long double theta = degrees / 180.0L * Pi;
    const TPoint p1 = start;
    const TPoint p2 = Offset(p1, w, theta);
    const TPoint p4 = Offset(p1, h, theta + Pi / 2);
    const TPoint p3 = Offset(p2, h, theta + Pi / 2);
    return OutsideWhen(SegmentOutside(frame, p1, p2) && SegmentOutside(frame, p1, p4) &&
                       SegmentOutside(frame, p2, p3) && SegmentOutside(frame, p4, p3));
}

TFrameTest SolidOutside(const TRect& frame, const TEntJwwSolid& e) {
    const uint8_t s = e.Base.PenStyle;
    const TPoint p1{e.P1X, e.P1Y}, p2{e.P2X, e.P2Y}, p3{e.P3X, e.P3Y}, p4{e.P4X, e.P4Y};
    if (s < 101) {
        if (std::fabs(e.P2X - e.P3X) < 1e-14 && std::fabs(e.P2Y - e.P3Y) < 1e-14)
            return OutsideWhen(SegmentOutside(frame, p1, p2));
        if (std::fabs(e.P4X - e.P3X) < 1e-14 && std::fabs(e.P4Y - e.P3Y) < 1e-14)
            return OutsideWhen(SegmentOutside(frame, p1, p2) && SegmentOutside(frame, p2, p3) &&
                               SegmentOutside(frame, p3, p1));
        return OutsideWhen(SegmentOutside(frame, p1, p2) && SegmentOutside(frame, p2, p3) &&
                           SegmentOutside(frame, p3, p4) && SegmentOutside(frame, p4, p1));
    }

    // Arc solids: centre P1, radius x2, flatness y2, tilt x3, start y3, sweep
    // x4, and in y4 the circle mark (or a ring's inner radius).
    const TPoint c = p1;
    const double r = e.P2X, f = e.P2Y, tilt = e.P3X, a = e.P3Y, sweep = e.P4X;
    const double m = std::trunc(e.P4Y);
    const auto arcOut = [&](int32_t full, double radius, double flatness) {
        return ArcOutside(frame, full, c, radius, flatness, a, sweep, tilt) == TFrameTest::Outside;
    };
    const TEllipse outer(c, r, f, tilt);
    const TPoint sp = outer.At(a);
    const TPoint ep = outer.At(a + sweep);

    if (s == 111)
        return OutsideWhen(arcOut(m != 0 ? 1 : 0, r, f));
    if (s == 101) {
        if (m == 100)
            return OutsideWhen(arcOut(1, r, f));
        if (!arcOut(0, r, f))
            return TFrameTest::Inside;
        if (m == 0)
            return OutsideWhen(SegmentOutside(frame, c, sp) && SegmentOutside(frame, c, ep));
        if (m == 5)
            return OutsideWhen(SegmentOutside(frame, sp, ep));
        TPoint s2, e2, t;
        ArcCornerPoint(c, r, f, a, sweep, tilt, s2, e2, t);
        return OutsideWhen(SegmentOutside(frame, t, sp) && SegmentOutside(frame, t, ep));
    }

    // Rings: style 106 gives the inner ellipse a flatness of its own; a
    // ring whose inner ellipse is only its centre is judged by its outer
    // arc, its centre and the two radial edges.
    const double inner = e.P4Y;
    const double innerFlatness = s == 106 ? RingInnerFlatness(r, f, inner) : f;
    const TEllipse innerEllipse(c, inner, innerFlatness, tilt);
    const TPoint isp = innerEllipse.At(a);
    const TPoint iep = innerEllipse.At(a + sweep);
    return OutsideWhen(arcOut(0, r, f) && arcOut(0, inner, innerFlatness) &&
                       SegmentOutside(frame, sp, isp) && SegmentOutside(frame, ep, iep));
}

} // namespace vellimor
