#include "geometry/transform.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "geometry/constants.h"
#include "geometry/nearsincos.h"
#include "geometry/numeric.h"
#include "geometry/planar.h"
#include "geometry/sincos.h"

namespace vellimor {

namespace {

constexpr Real MatrixTolerance = 1e-14L;

// Equal scales along the axes, with or without mirroring, and no rotation:
// such a map keeps the axes of an ellipse where they were.
bool IsSimilarMatrix(const TPlacement& m) {
    return fabsl(fabsl(m.M11) - fabsl(m.M22)) <= MatrixTolerance &&
           fabsl(m.M12) <= MatrixTolerance && fabsl(m.M21) <= MatrixTolerance;
}

// ExtendedSinCos of an angle, remembered per thread. The axis search
// evaluates the same parameters again and again: its first passes always
// sample the same values, and the arcs of one block placed alike follow the
// same path; the tilts and angles of the arcs of one definition come back with
// every copy. The pair depends on the argument's bits alone, so a remembered
// pair is the pair computed anew, and a table of a few thousand entries saves
// most of the time the extended-precision calls take.
class TSinCosMemo {
  public:
    void Get(double phi, Real& s, Real& c) {
        uint64_t key;
        std::memcpy(&key, &phi, sizeof key);
        TEntry& e = Entries[(key * 0x9E3779B97F4A7C15ull) >> (64 - IndexBits)];
        if (!e.Filled || e.Key != key) {
            e.Key = key;
            ExtendedSinCos(phi, e.Sin, e.Cos);
            e.Filled = true;
        }
        s = e.Sin;
        c = e.Cos;
    }

  private:
    static constexpr int IndexBits = 12;
    struct TEntry {
        Real Sin = 0, Cos = 0;
        uint64_t Key = 0;
        bool Filled = false;
    };
    std::array<TEntry, std::size_t(1) << IndexBits> Entries{};
};

// Made on a thread's first arc, not with every thread: a table in the
// thread's own storage would be cleared for each thread started.
TSinCosMemo& ParameterSinCos() {
    thread_local std::unique_ptr<TSinCosMemo> memo;
    if (!memo)
        memo = std::make_unique<TSinCosMemo>();
    return *memo;
}

// The sine and cosine of one turning angle, taken once for every vector
// turned by it.
struct TTurn {
    Real Sin = 0, Cos = 1;
};

TTurn TurnBy(TSinCosMemo& memo, double angle) {
    TTurn t;
    memo.Get(angle, t.Sin, t.Cos);
    return t;
}

// v turned about the origin: the arithmetic of Rotate, so the result is the
// same to the bit.
TPoint Turned(TPoint v, const TTurn& t) {
    return {double((Real(0) + t.Cos * (Real(v.X) - 0)) - t.Sin * (Real(v.Y) - 0)),
            double((Real(0) + t.Sin * (Real(v.X) - 0)) + t.Cos * (Real(v.Y) - 0))};
}

// Points of an arc's ellipse at given parameters (not polar angles).
class TEllipsePoints {
  public:
    TEllipsePoints(const TEllipseArc& arc, TSinCosMemo& memo)
        : Tilt(TurnBy(memo, arc.Tilt)), Arc(arc), Memo(memo) {}

    TPoint At(double phi) const {
        Real s, c;
        Memo.Get(phi, s, c);
        const double x = double(Real(Arc.Radius) * c);
        const double y = double(Real(Arc.Radius) * Arc.Flatness * s);
        return Offset({Arc.CenterX, Arc.CenterY}, Turned({x, y}, Tilt));
    }

    // The same point, its sine and cosine turned from those of a nearby
    // centre, ExtendedSinCos(centre, s0, c0), where that is sure
    // to round to the same coordinates.
    TPoint AtNear(double phi, double centre, Real s0, Real c0) const {
        TNearSinCos t;
        double x, y;
        if (NearSinCos(s0, c0, Real(phi) - centre, t) &&
            SureRoundedProduct(Real(Arc.Radius), t.Cos, t.CosError, x) &&
            SureRoundedProduct(Real(Arc.Radius) * Arc.Flatness, t.Sin, t.SinError, y))
            return Offset({Arc.CenterX, Arc.CenterY}, Turned({x, y}, Tilt));
        return At(phi);
    }

    // The arc's own tilt.
    const TTurn Tilt;

  private:
    const TEllipseArc& Arc;
    TSinCosMemo& Memo;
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
    TSinCosMemo& memo = ParameterSinCos();
    const TEllipsePoints ellipse(arc, memo);
    auto image = [&](double phi) { return TransformPoint(m, ellipse.At(phi)); };
    const bool similar = IsSimilarMatrix(m);

    // The parameter whose image ends the new major axis: a coarse scan of the
    // upper half of the ellipse, then 15 passes each ten times finer around the
    // best sample so far. Ties keep the earlier sample; the best distance
    // carries over from pass to pass.
    double best = 0;
    if (!similar) {
        double bestDistance = 0;
        // Squares of distances up to this one round to at most bestDistance,
        // so that their square root need not be taken: the rounded root
        // never falls as its argument grows.
        Real enough = 0;
        double step = 1;
        double phi = 0;
        for (int pass = 0; pass < 16; ++pass) {
            const int samples = pass == 0 ? 11 : 21;
            // The samples of the first two passes come from a few hundred
            // values shared by every arc, which the memo remembers; from the
            // third pass on they lie within a few hundredths of a radian of
            // the best sample so far.
            const double centre = best;
            Real s0 = 0, c0 = 1;
            if (pass >= 2)
                memo.Get(centre, s0, c0);
            for (int i = 0; i < samples; ++i) {
                const TPoint p =
                    pass < 2 ? image(phi) : TransformPoint(m, ellipse.AtNear(phi, centre, s0, c0));
                // Length(c, p) is the root of this square.
                const Real square = PointDistanceSquare(c.X, c.Y, p.X, p.Y);
                if (square > enough) {
                    const double d = double(sqrtl(square));
                    if (d > bestDistance) {
                        bestDistance = d;
                        best = phi;
                    }
                    enough = square;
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
                                Turned({0, double(Real(arc.Radius) * arc.Flatness)}, ellipse.Tilt)))
                : image(double(best + HalfPi));
    // Everything measured on the new ellipse is turned back by its tilt.
    const TTurn untilt = TurnBy(memo, -out.Tilt);
    const TPoint q = Turned(Vector(c, minor), untilt);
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
        const TPoint w = Turned(Vector(c, image(alpha)), untilt);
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

double DistanceFromLine(TPoint h, TPoint a, TPoint b) {
    const Real beta = Angle(a, b);
    Real s, c;
    ExtendedSinCos(beta, s, c);
    return double(fabsl(-s * (Real(h.X) - a.X) + c * (Real(h.Y) - a.Y)));
}

} // namespace vellimor
