// The transforms of the block explosion that carry the drawing's own meaning:
// coded points (pen style 100), text baselines with their text kind, the
// dimension's value text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/transform.h"
#include "text/jwwtext.h"

namespace vellimor {

// A text or image size rounded to 4 decimals, half up, and never below 1e-4.
double RoundSize(double size);

struct TTenResult {
    TPoint P;
    int32_t Code = 0;
    double Angle = 0;
    double Scale = 1;
};

// A point through the map; PenStyle 100 keeps its code and scale and turns its
// angle with the map, any other pen style gets code 0, angle 0, scale 1.
TTenResult TransformTen(uint8_t penStyle, int32_t code, TPoint p, double angle, double scale,
                        const TPlacement& m);

struct TMojiPlacement {
    TPoint Start, End;
    int32_t TextKind = 0;
    double Along = 0, Across = 0, Spacing = 0; // rounded to 4 decimals
};

// A text baseline with its sizes through the map.
TMojiPlacement TransformMoji(int32_t textKind, TPoint start, TPoint end, double along,
                             double across, double spacing, const TPlacement& m);

// As TransformMoji, then (for a non-identity matrix) the baseline is centred
// on its midpoint with the drawn width of text.
TMojiPlacement TransformSunpouMoji(int32_t textKind, const TJwwText& text, TPoint start, TPoint end,
                                   double along, double across, double spacing,
                                   const TPlacement& m);

// The value text of a dimension from its settings word, its text flags, the
// end points of its line, the map and the layer group's scale, in the given
// text form ("." as point whatever the process locale).
TJwwText FormatSunpouValue(uint16_t settings, uint16_t textFlags, TPoint p1, TPoint p2,
                           const TPlacement& m, double scale, TTextForm form);

} // namespace vellimor
