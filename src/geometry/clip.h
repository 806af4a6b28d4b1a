// Region codes and segment tests against an axis-parallel rectangle, used by
// the trimming pass to decide what lies outside the paper.
#pragma once

namespace vellimor {

struct TRect {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct TPoint {
    double X = 0, Y = 0;
};

// Region code bits; 0 means inside.
enum : int { OutLeft = 1, OutRight = 2, OutBelow = 4, OutAbove = 8 };

// Region code of a point; a point on an edge or less than 1e-12 inside it
// counts as outside that edge.
int OutCode(const TRect& r, TPoint p);

// 2 when OutCode is not 0, else 0.
int PointCode(const TRect& r, TPoint p);

// One-pass Cohen-Sutherland clip: 0 both ends inside, 1 crossing, 2 outside.
// Moves p1 and p2 onto the rectangle's edges as it goes.
int ClipSegment(const TRect& r, TPoint& p1, TPoint& p2);

// ClipSegment on copies of the end points.
int SegmentCode(const TRect& r, TPoint p1, TPoint p2);

// Intersection of the line through a1, a2 with the line through b1, b2:
// 0 parallel (x untouched), 1 within both segments' boxes, 2 outside one.
int CrossPoint(TPoint a1, TPoint a2, TPoint b1, TPoint b2, TPoint& x);

// Start point s, end point e and the corner t where the end tangents of the
// elliptic arc meet (t is the centre when the tangents are parallel).
void ArcCornerPoint(TPoint c, double r, double f, double a, double s, double tilt, TPoint& sp,
                    TPoint& ep, TPoint& t);

} // namespace vellimor
