// Placement maps for the tests that carry entities through block inserts.
#pragma once

#include <cmath>

#include "geometry/transform.h"

namespace vellimor::test {

// The double nearest to pi.
constexpr double PiD = 3.141592653589793;

// The map of an insert at (x, y) with scales sx, sy and rotation r.
inline TPlacement Insert(double x, double y, double sx, double sy, double r) {
    return {x, y, sx * std::cos(r), -sy * std::sin(r), sx * std::sin(r), sy * std::cos(r)};
}

} // namespace vellimor::test
