// The JWW data versions and the layout switches that depend on them.
#pragma once

#include <cstdint>

namespace vellimor {

// Oldest version the reader accepts; older files are refused.
constexpr int32_t MinJwwVersion = 220;

constexpr bool HasEditTime(int32_t v) {
    return v >= 223;
} // EditTime, View25D
constexpr bool HasLastSizes(int32_t v) {
    return v >= 225;
} // last line/box/circle
constexpr bool HasSolidColor(int32_t v) {
    return v >= 230;
} // SolidColorMode/Color
constexpr bool HasEightZoomMarks(int32_t v) {
    return v >= 231;
} // 8 marks + spare values
constexpr bool HasSkyChart(int32_t v) {
    return v >= 300;
} // SkyChartLevel/Radius
constexpr bool HasPenWidth(int32_t v) {
    return v >= 351;
} // 15-byte entity heads
constexpr bool HasSxf(int32_t v) {
    return v >= 420;
} // SXF colours, dimension fields
constexpr bool HasMaxLineWidthFloor(int32_t v) {
    return v <= 420;
} // MaxLineWidth no lower than the floor
constexpr bool HasPrintWordTens(int32_t v) {
    return v >= 600;
} // print word units + tens
constexpr bool HasImages(int32_t v) {
    return v >= 700;
} // bound-image section

// The lowest MaxLineWidth of a version that has the floor; a lower value is
// written as the floor.
constexpr int32_t MaxLineWidthFloor = -101;

// Size of an entity attribute head in the file.
constexpr int EntityHeadSize(int32_t v) {
    return HasPenWidth(v) ? 15 : 13;
}

} // namespace vellimor
