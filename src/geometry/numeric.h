// Numeric and planar helpers shared by the block explosion and the trimming.
// Their results end up in saved coordinates and texts, so each routine keeps
// intermediates in long double (the x87 64-bit significand) and rounds to
// double only where stated.
#pragma once

#include <cstdint>
#include <string>

namespace vellimor {

// How RoundDecimal brings a magnitude to its decimals.
enum class TRounding : uint8_t {
    Cut = 0,    // toward zero
    Raise = 1,  // adds 0.9999999999 of a step before cutting
    HalfUp = 2, // halves away from zero
};

// Rounds |x| to n decimals (n 1..9; any other n rounds to whole numbers) in
// the given mode and restores the sign. The scaled product is not rounded to
// double before the mode's constant is added.
double RoundDecimal(int n, TRounding mode, double x);

// Exchanges the two values bit for bit.
void SwapReal(double& a, double& b);

// x with exactly n decimals, "." as point and "," between thousands, whatever
// the process locale; a value that prints as zero has no "-".
std::string FormatNumber(int n, double x);

// A whole number with "," between thousands ("-2,539"), as messages count
// entities and definitions.
std::string Grouped(int64_t n);

// x with exactly n decimals, "." as point whatever the process locale, no
// separators; a value that prints as zero has no "-".
std::string FormatFixed(int n, double x);

// x and y of (x, y) rotated by angle (radians) about (cx, cy).
double RotateX(double x, double y, double cx, double cy, double angle);
double RotateY(double x, double y, double cx, double cy, double angle);

// Direction of (dx, dy) in [0, 2*pi); 0 when both components are below 1e-14.
double VectorAngle(double dx, double dy);

// Distance of two points, the x term added first.
double PointDistance(double x1, double y1, double x2, double y2);
// Its square before the root is taken and rounded to double; the rounded
// root never falls as the square grows.
inline long double PointDistanceSquare(double x1, double y1, double x2, double y2) {
    const long double dx = (long double)(x2) - x1;
    const long double dy = (long double)(y2) - y1;
    return dx * dx + dy * dy;
}

// General decimal form: at most 15 significant digits, no trailing zeros, "."
// as point whatever the process locale.
std::string FormatGeneral(double x);

// Removes trailing "0"s, stopping at the first other character, which stays
// (so "12.00" becomes "12.").
void DropTrailingZeros(std::string& t);

} // namespace vellimor
