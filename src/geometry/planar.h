// Small planar routines on points, with the extended-real arithmetic the
// transforms depend on.
#pragma once

#include <cmath>

#include "geometry/clip.h"
#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/sincos.h"

namespace vellimor {

// to - from.
inline TPoint Vector(TPoint from, TPoint to) {
    return {double(Real(to.X) - from.X), double(Real(to.Y) - from.Y)};
}

inline double Length(TPoint from, TPoint to) {
    return PointDistance(from.X, from.Y, to.X, to.Y);
}

inline double Angle(TPoint from, TPoint to) {
    const TPoint v = Vector(from, to);
    return VectorAngle(v.X, v.Y);
}

// v turned by angle about the origin.
inline TPoint Rotate(TPoint v, double angle) {
    return {RotateX(v.X, v.Y, 0, 0, angle), RotateY(v.X, v.Y, 0, 0, angle)};
}

inline TPoint Offset(TPoint p, TPoint v) {
    return {double(Real(p.X) + v.X), double(Real(p.Y) + v.Y)};
}

// p + length * (cos angle, sin angle).
inline TPoint Polar(TPoint p, Real length, Real angle) {
    Real s, c;
    ExtendedSinCos(angle, s, c);
    return {double(p.X + length * c), double(p.Y + length * s)};
}

// p + length * direction.
inline TPoint Step(TPoint p, Real length, TPoint direction) {
    return {double(p.X + length * direction.X), double(p.Y + length * direction.Y)};
}

} // namespace vellimor
