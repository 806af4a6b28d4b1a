// Carrying entity geometry from a block definition into the drawing through
// a placement map, and rebuilding a dimension's value text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/clip.h"

namespace vellimor {

// Sends (x, y) to (Tx + M11*x + M12*y, Ty + M21*x + M22*y).
struct TPlacement {
    double Tx = 0, Ty = 0;
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1;
};

// All of |M11-1|, |M12|, |M21|, |M22-1| are 1e-14 or less.
bool IsIdentityMatrix(const TPlacement& m);

// T(p) computed as (m11*x + tx) + m12*y, (m21*x + ty) + m22*y.
TPoint TransformPoint(const TPlacement& m, TPoint p);

// Both points through the map.
void TransformPointPair(const TPlacement& m, TPoint& p1, TPoint& p2);

// An elliptic arc as the arc record stores it.
struct TEllipseArc {
    double CenterX = 0, CenterY = 0;
    double Radius = 0;
    double Flatness = 1;
    double StartAngle = 0;
    double ArcAngle = 0;
    double Tilt = 0;
};

// The arc through the map; the new major axis is found by the 16-pass search
// unless the matrix is similar. Always returns finite numbers for finite input.
TEllipseArc TransformEnko(int32_t fullCircle, const TEllipseArc& arc, const TPlacement& m);

// Distance of h from the line through a and b (abs(h.y - a.y) when a == b).
double DistanceFromLine(TPoint h, TPoint a, TPoint b);


} // namespace vellimor
