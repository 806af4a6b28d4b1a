// Region codes and segment tests against an axis-parallel rectangle, used by
// the trimming pass to decide what lies outside the paper.
#pragma once

#include <cstdint>

namespace vellimor {

struct TRect {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct TPoint {
    double X = 0, Y = 0;
};

// Region code of a point: the set of the rectangle's edges it lies beyond
// (or on), as flags; None means inside.
enum class TOutCode : uint8_t { None = 0, Left = 1, Right = 2, Below = 4, Above = 8 };

constexpr TOutCode operator|(TOutCode a, TOutCode b) {
    return TOutCode(uint8_t(a) | uint8_t(b));
}
constexpr TOutCode operator&(TOutCode a, TOutCode b) {
    return TOutCode(uint8_t(a) & uint8_t(b));
}
constexpr TOutCode& operator|=(TOutCode& a, TOutCode b) {
    return a = a | b;
}
// Whether the set holds any edge.
constexpr bool Any(TOutCode c) {
    return c != TOutCode::None;
}

// How a segment or shape lies against a frame. A segment is Inside when both
// of its ends are, Crossing when some of it is inside and Outside when none
// of it is; a point is Inside or Outside. The shape tests of the trimming
// pass tell only Outside from the rest and answer Inside for a shape that is
// not entirely outside.
enum class TFrameTest : uint8_t { Inside = 0, Crossing = 1, Outside = 2 };

// Region code of a point; a point on an edge or less than 1e-12 inside it
// counts as outside that edge.
TOutCode OutCode(const TRect& r, TPoint p);

// Outside when OutCode is not None, else Inside.
TFrameTest PointCode(const TRect& r, TPoint p);

// One-pass Cohen-Sutherland clip: Inside, Crossing or Outside. Moves p1 and
// p2 onto the rectangle's edges as it goes.
TFrameTest ClipSegment(const TRect& r, TPoint& p1, TPoint& p2);

// ClipSegment on copies of the end points.
TFrameTest SegmentCode(const TRect& r, TPoint p1, TPoint p2);

// Whether none of the segment lies inside the rectangle.
inline bool SegmentOutside(const TRect& r, TPoint p1, TPoint p2) {
    return SegmentCode(r, p1, p2) == TFrameTest::Outside;
}

// Where the crossing point of two lines lies.
enum class TCrossing : uint8_t {
    Parallel = 0,   // the lines do not meet
    WithinBoth = 1, // within both segments' boxes
    Beyond = 2,     // outside at least one of them
};

// Intersection x of the line through a1, a2 with the line through b1, b2;
// x stays untouched when the lines are parallel.
TCrossing CrossPoint(TPoint a1, TPoint a2, TPoint b1, TPoint b2, TPoint& x);

// Start point s, end point e and the corner t where the end tangents of the
// elliptic arc meet (t is the centre when the tangents are parallel).
void ArcCornerPoint(TPoint c, double r, double f, double a, double s, double tilt, TPoint& sp,
                    TPoint& ep, TPoint& t);

} // namespace vellimor
