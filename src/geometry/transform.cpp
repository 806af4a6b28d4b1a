#include "geometry/transform.h"

#include <cmath>
#include <utility>

#include "geometry/constants.h"
#include "geometry/numeric.h"

namespace vellimor {

namespace {

constexpr Real MatrixTolerance = 1e-14L;

// Equal scales along the axes, with or without mirroring, and no rotation:
// such a map keeps the axes of an ellipse where they were.
bool IsSimilarMatrix(const TPlacement& m) {
    return fabsl(fabsl(m.M11) - fabsl(m.M22)) <= MatrixTolerance &&
           fabsl(m.M12) <= MatrixTolerance && fabsl(m.M21) <= MatrixTolerance;
}

TPoint Vector(TPoint from, TPoint to) {
    return {double(Real(to.X) - from.X), double(Real(to.Y) - from.Y)};
}

double Length(TPoint from, TPoint to) {
    return PointDistance(from.X, from.Y, to.X, to.Y);
}

double Angle(TPoint from, TPoint to) {
    const TPoint v = Vector(from, to);
    return VectorAngle(v.X, v.Y);
}

// v turned by angle about the origin.
TPoint Rotate(TPoint v, double angle) {
    return {RotateX(v.X, v.Y, 0, 0, angle), RotateY(v.X, v.Y, 0, 0, angle)};
}

TPoint Offset(TPoint p, TPoint v) {
    return {double(Real(p.X) + v.X), double(Real(p.Y) + v.Y)};
}

// p + length * (cos angle, sin angle).
TPoint Polar(TPoint p, Real length, Real angle) {
    return {double(p.X + length * cosl(angle)), double(p.Y + length * sinl(angle))};
}

// p + length * direction.
TPoint Step(TPoint p, Real length, TPoint direction) {
    return {double(p.X + length * direction.X), double(p.Y + length * direction.Y)};
}

// Points of an arc's ellipse at given parameters (not polar angles). The
// tilt's sine and cosine are taken once; the arithmetic is that of Rotate
// about the origin, so the points are the same to the bit.
class TEllipsePoints {
  public:
    explicit TEllipsePoints(const TEllipseArc& arc)
        : Arc(arc), CosTilt(cosl(Real(arc.Tilt))), SinTilt(sinl(Real(arc.Tilt))) {}

    TPoint At(double phi) const {
        const double x = double(Real(Arc.Radius) * cosl(phi));
        const double y = double(Real(Arc.Radius) * Arc.Flatness * sinl(phi));
        const TPoint turned{double((Real(0) + CosTilt * (Real(x) - 0)) - SinTilt * (Real(y) - 0)),
                            double((Real(0) + SinTilt * (Real(x) - 0)) + CosTilt * (Real(y) - 0))};
        return Offset({Arc.CenterX, Arc.CenterY}, turned);
    }

  private:
    const TEllipseArc& Arc;
    const Real CosTilt, SinTilt;
};

double AddTurnWhenNegative(double angle) {
    return angle < 0 ? double(angle + TwoPi) : angle;
}

} // namespace

bool IsIdentityMatrix(const TPlacement& m) {
    return fabsl(Real(m.M11) - 1) <= MatrixTolerance && fabsl(m.M12) <= MatrixTolerance &&
           fabsl(m.M21) <= MatrixTolerance && fabsl(Real(m.M22) - 1) <= MatrixTolerance;
}

TPoint TransformPoint(const TPlacement& m, TPoint p) {
    return {double((Real(m.M11) * p.X + m.Tx) + Real(m.M12) * p.Y),
            double((Real(m.M21) * p.X + m.Ty) + Real(m.M22) * p.Y)};
}

void TransformPointPair(const TPlacement& m, TPoint& p1, TPoint& p2) {
    p1 = TransformPoint(m, p1);
    p2 = TransformPoint(m, p2);
}

TEllipseArc TransformEnko(int32_t fullCircle, const TEllipseArc& arc, const TPlacement& m) {
    const TPoint c = TransformPoint(m, {arc.CenterX, arc.CenterY});
    const TEllipsePoints ellipse(arc);
    auto image = [&](double phi) { return TransformPoint(m, ellipse.At(phi)); };
    const bool similar = IsSimilarMatrix(m);

    // The parameter whose image ends the new major axis: a coarse scan of the
    // upper half of the ellipse, then 15 passes each ten times finer around the
    // best sample so far. Ties keep the earlier sample; the best distance
    // carries over from pass to pass.
    double best = 0;
    if (!similar) {
        double bestDistance = 0;
        double step = 1;
        double phi = 0;
        for (int pass = 0; pass < 16; ++pass) {
            const int samples = pass == 0 ? 11 : 21;
            for (int i = 0; i < samples; ++i) {
                const double d = Length(c, image(phi));
                if (d > bestDistance) {
                    bestDistance = d;
                    best = phi;
                }
                phi = double(phi + TenthPi * step);
            }
            phi = double(best - TenthPi * step);
            step = double(step / 10.0L);
        }
    }

    TEllipseArc out;
    out.CenterX = c.X;
    out.CenterY = c.Y;
    const TPoint major = image(best);
    out.Radius = Length(c, major);
    out.Tilt = Angle(c, major);

    // In the similar case the end of the minor axis is taken exactly rather
    // than through cos(pi/2).
    const TPoint minor =
        similar ? TransformPoint(
                      m, Offset({arc.CenterX, arc.CenterY},
                                Rotate({0, double(Real(arc.Radius) * arc.Flatness)}, arc.Tilt)))
                : image(double(best + HalfPi));
    const TPoint q = Rotate(Vector(c, minor), -out.Tilt);
    const Real across = sqrtl(fabsl(Real(out.Radius) * out.Radius - Real(q.X) * q.X));
    // A point-sized result (radius 0, or a map that collapses the plane) has
    // no axes to measure: it keeps the input flatness and angles instead of
    // dividing 0 by 0.
    const double flatness = across != 0 ? double(fabsl(q.Y) / across) : arc.Flatness;
    const bool axesKnown = across != 0 && std::isfinite(flatness);
    out.Flatness = axesKnown ? flatness : arc.Flatness;
    out.StartAngle = arc.StartAngle;
    out.ArcAngle = arc.ArcAngle;
    if (fullCircle == 1 || !axesKnown)
        return out;

    const double a1 =
        arc.ArcAngle >= 0 ? arc.StartAngle : double(Real(arc.StartAngle) + arc.ArcAngle);
    const double a2 =
        arc.ArcAngle >= 0 ? double(Real(arc.StartAngle) + arc.ArcAngle) : arc.StartAngle;
    const double am = double(arc.StartAngle + Real(arc.ArcAngle) / 2);
    // Parameter on the new ellipse of the image of the old parameter. A
    // flatness of 0 (the arc collapsed onto its axis) makes the parameter
    // undefined; then the input angles are kept.
    bool parametersKnown = true;
    auto parameter = [&](double alpha) {
        const TPoint w = Rotate(Vector(c, image(alpha)), -out.Tilt);
        const double v = out.Flatness != 0 ? double(w.Y / Real(out.Flatness)) : 0;
        if (out.Flatness == 0 || !std::isfinite(v))
            parametersKnown = false;
        return VectorAngle(w.X, v);
    };
    const double psi1 = parameter(a1);
    const double psi2 = parameter(a2);
    const double psim = parameter(am);
    if (!parametersKnown)
        return out;
    const double d = AddTurnWhenNegative(double(Real(psi2) - psi1));
    const double dm = AddTurnWhenNegative(double(Real(psim) - psi1));
    if (d >= dm) {
        out.StartAngle = psi1;
        out.ArcAngle = d;
    } else {
        // The map reverses the direction of travel.
        out.StartAngle = psi2;
        out.ArcAngle = AddTurnWhenNegative(double(Real(psi1) - psi2));
    }
    return out;
}

TTenResult TransformTen(uint8_t penStyle, int32_t code, TPoint p, double angle, double scale,
                        const TPlacement& m) {
    TTenResult out;
    out.P = TransformPoint(m, p);
    if (penStyle != 100)
        return out;
    out.Code = code;
    out.Scale = scale;
    double rho = Angle(out.P, TransformPoint(m, {double(Real(p.X) + 10), p.Y}));
    if (m.M11 < 0)
        rho = double(rho + Pi);
    out.Angle = double(Real(angle) + rho);
    return out;
}

namespace {

// Rounded text size: 4 decimals, half up, and never below 1e-4.
double RoundSize(double size) {
    const double r = RoundDecimal(4, 2, size);
    return r < 1e-4 ? 1e-4 : r;
}

} // namespace

TMojiPlacement TransformMoji(int32_t textKind, TPoint start, TPoint end, double along,
                             double across, double spacing, const TPlacement& m) {
    TMojiPlacement out;
    out.Start = TransformPoint(m, start);
    out.End = TransformPoint(m, end);
    double newAlong = along;
    double newAcross = across;
    double newSpacing = spacing;
    out.TextKind = textKind;
    if (!IsIdentityMatrix(m)) {
        // Each size is measured as the image of a vector from the start point,
        // along the baseline (u) or across it (n).
        const double theta = Angle(start, end);
        const TPoint u{double(cosl(theta)), double(sinl(theta))};
        const TPoint n{double(cosl(theta + HalfPi)), double(sinl(theta + HalfPi))};
        newAlong = Length(out.Start, TransformPoint(m, Step(start, along, u)));
        newSpacing = Length(out.Start, TransformPoint(m, Step(start, spacing, u)));
        newAcross = DistanceFromLine(TransformPoint(m, Step(start, across, n)), out.Start, out.End);
        // A mirroring map would make the text read backwards along its
        // baseline; exchanging the ends keeps it readable.
        if (Real(m.M11) * m.M22 < 0)
            std::swap(out.Start, out.End);
        out.TextKind = textKind / 1000 * 1000;
    }
    out.Along = RoundSize(newAlong);
    out.Across = RoundSize(newAcross);
    out.Spacing = RoundDecimal(4, 2, newSpacing);
    return out;
}

TMojiPlacement TransformSunpouMoji(int32_t textKind, std::string_view text, TPoint start,
                                   TPoint end, double along, double across, double spacing,
                                   const TPlacement& m) {
    TMojiPlacement out = TransformMoji(textKind, start, end, along, across, spacing, m);
    if (IsIdentityMatrix(m))
        return out;
    // The value text is centred on the transformed baseline with its drawn
    // width at the new sizes.
    const TPoint mid{double((Real(out.Start.X) + out.End.X) / 2),
                     double((Real(out.Start.Y) + out.End.Y) / 2)};
    const double beta = Angle(out.Start, out.End);
    const double width = TextWidth(text, out.Along, out.Spacing);
    out.Start = Polar(mid, Real(width) / 2, Real(beta) + Pi);
    out.End = Polar(mid, Real(width) / 2, beta);
    return out;
}

double DistanceFromLine(TPoint h, TPoint a, TPoint b) {
    const Real beta = Angle(a, b);
    return double(fabsl(-sinl(beta) * (Real(h.X) - a.X) + cosl(beta) * (Real(h.Y) - a.Y)));
}

} // namespace vellimor
