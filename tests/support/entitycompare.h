// Field-by-field comparison of entity records (reals by their bits, so that
// a NaN read from a file compares equal to itself).
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "document/entitylists.h"
#include "document/records.h"

namespace vellimor::fixture {

inline uint64_t Bits(double x) {
    return std::bit_cast<uint64_t>(x);
}

inline auto Key(const TEntJwwBase& b) {
    return std::tuple(b.Group, b.PenStyle, b.PenColor, b.PenWidth, b.Layer, b.LayerGroup, b.Flags);
}
inline auto Key(const TEntJwwSen& e) {
    return std::tuple(Key(e.Base), Bits(e.StartX), Bits(e.StartY), Bits(e.EndX), Bits(e.EndY));
}
inline auto Key(const TEntJwwEnko& e) {
    return std::tuple(Key(e.Base), Bits(e.CenterX), Bits(e.CenterY), Bits(e.Radius),
                      Bits(e.StartAngle), Bits(e.ArcAngle), Bits(e.Tilt), Bits(e.Flatness),
                      e.FullCircle);
}
inline auto Key(const TEntJwwTen& e) {
    return std::tuple(Key(e.Base), Bits(e.X), Bits(e.Y), e.TempPoint, e.Code, Bits(e.Angle),
                      Bits(e.Scale));
}
inline auto Key(const TEntJwwMoji& e) {
    return std::tuple(Key(e.Base), Bits(e.StartX), Bits(e.StartY), Bits(e.EndX), Bits(e.EndY),
                      e.TextKind, Bits(e.SizeX), Bits(e.SizeY), Bits(e.Spacing), Bits(e.Angle),
                      e.FontName, e.Text);
}
inline auto Key(const TEntJwwSunpou& e) {
    return std::tuple(Key(e.Base), Key(e.DimLine), Key(e.DimText), e.SxfMode, Key(e.AuxLine1),
                      Key(e.AuxLine2), Key(e.Point1), Key(e.Point2), Key(e.AuxPoint1),
                      Key(e.AuxPoint2));
}
inline auto Key(const TEntJwwSolid& e) {
    return std::tuple(Key(e.Base), Bits(e.P1X), Bits(e.P1Y), Bits(e.P2X), Bits(e.P2Y), Bits(e.P3X),
                      Bits(e.P3Y), Bits(e.P4X), Bits(e.P4Y), e.Color);
}
inline auto Key(const TEntJwwBlock& e) {
    return std::tuple(Key(e.Base), Bits(e.X), Bits(e.Y), Bits(e.ScaleX), Bits(e.ScaleY),
                      Bits(e.Angle), e.BlockNumber);
}

// One live entity: its lists and its order entry.
struct TEntityRef {
    const TEntityLists* Lists;
    TEntJwwOrder Order;
};

// The entities of kinds 1 to 6 in drawing order (the first `used` entries).
inline std::vector<TEntityRef> LiveEntities(const TEntityLists& l, int32_t used) {
    std::vector<TEntityRef> out;
    for (int32_t i = 0; i < used && size_t(i) < l.Orders().size(); ++i) {
        const TEntJwwOrder o = l.Orders()[size_t(i)];
        if (o.Kind >= KindSen && o.Kind <= KindSolid)
            out.push_back(TEntityRef{&l, o});
    }
    return out;
}

inline bool SameEntity(const TEntityRef& a, const TEntityRef& b) {
    if (a.Order.Kind != b.Order.Kind)
        return false;
    const size_t i = size_t(a.Order.Index), j = size_t(b.Order.Index);
    const TEntityLists &x = *a.Lists, &y = *b.Lists;
    switch (a.Order.Kind) {
    case KindSen:
        return Key(x.Lines().at(i)) == Key(y.Lines().at(j));
    case KindEnko:
        return Key(x.Arcs().at(i)) == Key(y.Arcs().at(j));
    case KindTen:
        return Key(x.Points().at(i)) == Key(y.Points().at(j));
    case KindMoji:
        return Key(x.Texts().at(i)) == Key(y.Texts().at(j));
    case KindSunpou:
        return Key(x.Dimensions().at(i)) == Key(y.Dimensions().at(j));
    case KindSolid:
        return Key(x.Solids().at(i)) == Key(y.Solids().at(j));
    case KindBlock:
        return Key(x.Inserts().at(i)) == Key(y.Inserts().at(j));
    }
    return false;
}

} // namespace vellimor::fixture
