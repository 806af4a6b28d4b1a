// The block explosion: every node of the block tree adds transformed copies
// of its definition's entities to the drawing; then the inserts, the
// definitions and the tree are dropped.
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <string_view>

#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "jww/jwwdata.h"
#include "text/sjis.h"

namespace vellimor {

namespace {

constexpr long double PiL = std::numbers::pi_v<long double>;
constexpr long double TwoPiL = 2 * PiL;
constexpr std::string_view ImagePrefix = "^@BM";
constexpr uint16_t SettingsRewriteValue = 0x0002;

// The copy keeps the definition entity's head, except that it moves onto the
// node's layer and layer group unless the insert keeps the entities' own.
TEntJwwBase CopyHead(const TEntJwwBase& head, bool keepLayers, uint16_t layer, uint16_t group) {
    TEntJwwBase b = head;
    if (!keepLayers) {
        b.Layer = layer;
        b.LayerGroup = group;
    }
    return b;
}

// Appends a finished copy to its array and an Orders entry naming it. The
// arrays grow geometrically (push_back), so appending stays linear overall.
// The record goes behind every stored record of its kind, which on a freshly
// loaded drawing is position count - 1. On running out of memory nothing is
// left changed and the answer is false.
template <class T>
bool AppendCopy(TJwwData& doc, std::vector<T>& array, int32_t& count, int32_t kind, T&& e) {
    const size_t used = size_t(std::max(doc.Header.ObjectCount, 0));
    try {
        if (doc.Orders.size() != used)
            doc.Orders.resize(used);
        array.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
        return false;
    }
    ++count;
    try {
        doc.Orders.push_back(TEntJwwOrder{kind, int32_t(array.size() - 1)});
    } catch (const std::bad_alloc&) {
        array.pop_back();
        --count;
        return false;
    }
    doc.Header.ObjectCount = int32_t(used + 1);
    return true;
}

TEllipseArc ArcOf(double cx, double cy, double radius, double flatness, double start, double sweep,
                  double tilt) {
    TEllipseArc a;
    a.CenterX = cx;
    a.CenterY = cy;
    a.Radius = radius;
    a.Flatness = flatness;
    a.StartAngle = start;
    a.ArcAngle = sweep;
    a.Tilt = tilt;
    return a;
}

// Direction of (end - start) in degrees, in [0, 360).
double BaselineDegrees(TPoint s, TPoint e) {
    const long double a = VectorAngle(e.X - s.X, e.Y - s.Y);
    return double(a * 180 / PiL);
}

// Along and across sizes of a text: a vertical text runs along its SizeY.
bool IsVertical(const TEntJwwMoji& t) {
    return (t.Base.Flags & FlagVerticalText) != 0;
}
double AlongSize(const TEntJwwMoji& t) {
    return IsVertical(t) ? t.SizeY : t.SizeX;
}
double AcrossSize(const TEntJwwMoji& t) {
    return IsVertical(t) ? t.SizeX : t.SizeY;
}

// Stores a transformed placement into a text copy as a plain text keeps it.
void ApplyPlacement(TEntJwwMoji& t, const TMojiPlacement& p) {
    const bool vertical = IsVertical(t);
    t.StartX = p.Start.X;
    t.StartY = p.Start.Y;
    t.EndX = p.End.X;
    t.EndY = p.End.Y;
    t.TextKind = p.TextKind;
    t.SizeX = vertical ? p.Across : p.Along;
    t.SizeY = vertical ? p.Along : p.Across;
    t.Spacing = p.Spacing;
    t.Angle = BaselineDegrees(p.Start, p.End);
}

TMojiPlacement PlaceText(const TEntJwwMoji& t, const TPlacement& m) {
    return TransformMoji(t.TextKind, TPoint{t.StartX, t.StartY}, TPoint{t.EndX, t.EndY},
                         AlongSize(t), AcrossSize(t), t.Spacing, m);
}

bool IsImageText(std::string_view text) {
    return text.starts_with(ImagePrefix) && text.find(',') != std::string_view::npos;
}

// Image size rounded to 4 decimals half up and never below 1e-4.
double ImageSize(double x) {
    const double r = RoundDecimal(4, 2, x);
    return r <= 1e-4 ? 1e-4 : r;
}

// The text of an image copy: "^@BM" name "," W ["," H ["," N3 "," N4 "," N5
// "," angle]]. W is the image width carried through the matrix, H the width
// times the image's height ratio; a turn of the baseline is added to the
// image's own angle.
std::string ImageText(std::string_view text, const TEntJwwMoji& def, const TMojiPlacement& p,
                      const TPlacement& m) {
    std::string_view rest = text.substr(ImagePrefix.size());
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    rest = rest.substr(comma + 1);

    // Takes the next comma-separated field; answers whether a comma followed.
    auto next = [&rest](double& value) {
        const size_t c = rest.find(',');
        value = ToFloat(rest.substr(0, c));
        if (c == std::string_view::npos) {
            rest = {};
            return false;
        }
        rest = rest.substr(c + 1);
        return true;
    };

    double n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 1, n6 = 0;
    int form = 0;
    double ratio = 1;
    if (next(n1)) {
        form = 1;
        if (std::fabs(n1) <= 1e-14)
            n1 = 100;
        if (next(n2) && next(n3) && next(n4) && next(n5)) {
            form = 2;
            next(n6);
        }
        ratio = n2 / n1;
    }

    const double w = ImageSize(PointDistance(0, 0, m.M11 * n1, m.M21 * n1));
    std::string out = std::string(ImagePrefix) + std::string(name) + "," + FormatGeneral(w);
    if (form != 0) {
        const double h = ImageSize(w * ratio);
        const double turn = RoundDecimal(
            2, 2,
            BaselineDegrees(p.Start, p.End) -
                BaselineDegrees(TPoint{def.StartX, def.StartY}, TPoint{def.EndX, def.EndY}));
        if (std::fabs(turn) > 1e-12)
            form = 2;
        out += "," + FormatGeneral(h);
        if (form == 2) {
            double angle = n6 + turn;
            if (angle < 0)
                angle += 360;
            if (angle > 360)
                angle -= 360;
            out += "," + FormatGeneral(n3) + "," + FormatGeneral(n4) + "," + FormatGeneral(n5) +
                   "," + FormatGeneral(angle);
        }
    }
    if (out.size() > MaxMojiBytes)
        out.resize(MaxMojiBytes);
    return out;
}

// Fraction cut off, as the arc solids store their circle mark.
bool WholePartIs(double x, double whole) {
    return std::trunc(x) == whole;
}

void CopyTen(TEntJwwTen& c, const TEntJwwTen& e, const TPlacement& m) {
    const TTenResult r =
        TransformTen(e.Base.PenStyle, e.Code, TPoint{e.X, e.Y}, e.Angle, e.Scale, m);
    c.X = r.P.X;
    c.Y = r.P.Y;
    c.Code = r.Code;
    c.Angle = r.Angle;
    c.Scale = r.Scale;
}

void CopyLine(TEntJwwSen& c, const TEntJwwSen& e, const TPlacement& m) {
    TPoint p1{e.StartX, e.StartY}, p2{e.EndX, e.EndY};
    TransformPointPair(m, p1, p2);
    c.StartX = p1.X;
    c.StartY = p1.Y;
    c.EndX = p2.X;
    c.EndY = p2.Y;
}

} // namespace

bool TJwwData::ExplodeSen(const TEntJwwSen& e, bool keepLayers, uint16_t layer, uint16_t group,
                          const TPlacement& m) {
    try {
        TEntJwwSen c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        CopyLine(c, e, m);
        return AppendCopy(*this, Lines, LineCount, KindSen, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TJwwData::ExplodeEnko(const TEntJwwEnko& e, bool keepLayers, uint16_t layer, uint16_t group,
                           const TPlacement& m) {
    try {
        TEntJwwEnko c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        const TEllipseArc a = TransformEnko(
            e.FullCircle,
            ArcOf(e.CenterX, e.CenterY, e.Radius, e.Flatness, e.StartAngle, e.ArcAngle, e.Tilt), m);
        c.CenterX = a.CenterX;
        c.CenterY = a.CenterY;
        c.Radius = a.Radius;
        c.Flatness = a.Flatness;
        c.StartAngle = a.StartAngle;
        c.ArcAngle = a.ArcAngle;
        c.Tilt = a.Tilt;
        return AppendCopy(*this, Arcs, ArcCount, KindEnko, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TJwwData::ExplodeTen(const TEntJwwTen& e, bool keepLayers, uint16_t layer, uint16_t group,
                          const TPlacement& m) {
    try {
        TEntJwwTen c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        CopyTen(c, e, m);
        return AppendCopy(*this, Points, PointCount, KindTen, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TJwwData::ExplodeMoji(const TEntJwwMoji& e, bool keepLayers, uint16_t layer, uint16_t group,
                           const TPlacement& m) {
    try {
        TEntJwwMoji c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        const TMojiPlacement p = PlaceText(e, m);
        ApplyPlacement(c, p);
        if (IsImageText(e.Text)) {
            // An image stays upright: its own angle field carries the turn, and
            // the text runs horizontally over the new text's width.
            c.Text = ImageText(e.Text, e, p, m);
            c.EndX = p.Start.X + TextWidth(c.Text, p.Along, p.Spacing);
            c.EndY = p.Start.Y;
            c.Angle = 0;
        }
        return AppendCopy(*this, Texts, TextCount, KindMoji, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TJwwData::ExplodeSunpou(const TEntJwwSunpou& e, bool keepLayers, uint16_t layer,
                             uint16_t group, const TPlacement& m) {
    try {
        TEntJwwSunpou c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        for (TEntJwwBase* b :
             {&c.DimLine.Base, &c.DimText.Base, &c.AuxLine1.Base, &c.AuxLine2.Base, &c.Point1.Base,
              &c.Point2.Base, &c.AuxPoint1.Base, &c.AuxPoint2.Base})
            *b = CopyHead(*b, keepLayers, layer, group);

        if (c.SxfMode == 0) {
            for (TEntJwwSen* l : {&c.AuxLine1, &c.AuxLine2})
                l->StartX = l->StartY = l->EndX = l->EndY = 0;
            for (TEntJwwTen* p : {&c.Point1, &c.Point2, &c.AuxPoint1, &c.AuxPoint2}) {
                p->X = p->Y = p->Angle = p->Scale = 0;
                p->TempPoint = p->Code = 0;
            }
        } else {
            CopyLine(c.AuxLine1, e.AuxLine1, m);
            CopyLine(c.AuxLine2, e.AuxLine2, m);
            CopyTen(c.Point1, e.Point1, m);
            CopyTen(c.Point2, e.Point2, m);
            CopyTen(c.AuxPoint1, e.AuxPoint1, m);
            CopyTen(c.AuxPoint2, e.AuxPoint2, m);
        }
        CopyLine(c.DimLine, e.DimLine, m);

        const TEntJwwMoji& t = e.DimText;
        const uint16_t settings = t.Base.PenWidth;
        TMojiPlacement p;
        if (!IsIdentityMatrix(m) && (settings & SettingsRewriteValue) != 0 &&
            !std::string_view(t.Text).starts_with(ImagePrefix)) {
            // The scale of the layer group the definition's line names; a group
            // number outside the table (or a drawing without tables) counts as
            // scale 1, the value the value formatting uses for no scale.
            const uint16_t g = e.DimLine.Base.LayerGroup;
            const double scale = g < LayerGroups.size() ? LayerGroups[g].Scale : 1.0;
            std::string v = FormatSunpouValue(settings, t.Base.Flags,
                                              TPoint{e.DimLine.StartX, e.DimLine.StartY},
                                              TPoint{e.DimLine.EndX, e.DimLine.EndY}, m, scale);
            if (v.size() > MaxMojiBytes)
                v.resize(MaxMojiBytes);
            p = TransformSunpouMoji(t.TextKind, v, TPoint{t.StartX, t.StartY},
                                    TPoint{t.EndX, t.EndY}, AlongSize(t), AcrossSize(t), t.Spacing,
                                    m);
            c.DimText.Text = std::move(v);
        } else {
            p = PlaceText(t, m);
        }
        ApplyPlacement(c.DimText, p);
        return AppendCopy(*this, Dimensions, DimensionCount, KindSunpou, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TJwwData::ExplodeSolid(const TEntJwwSolid& e, bool keepLayers, uint16_t layer, uint16_t group,
                            const TPlacement& m) {
    try {
        TEntJwwSolid c = e;
        c.Base = CopyHead(e.Base, keepLayers, layer, group);
        const uint8_t s = e.Base.PenStyle;

        // Writes an arc result back into the arc solid's point fields.
        auto store = [&c](const TEllipseArc& a) {
            c.P1X = a.CenterX;
            c.P1Y = a.CenterY;
            c.P2X = a.Radius;
            c.P2Y = a.Flatness;
            c.P3X = a.Tilt;
            c.P3Y = a.StartAngle;
            c.P4X = a.ArcAngle;
        };
        auto arc = [&e](double radius, double flatness) {
            return ArcOf(e.P1X, e.P1Y, radius, flatness, e.P3Y, e.P4X, e.P3X);
        };

        if (s == 101 || s == 111) {
            const bool full = s == 101 ? WholePartIs(e.P4Y, 100) : !WholePartIs(e.P4Y, 0);
            store(TransformEnko(full ? 1 : 0, arc(e.P2X, e.P2Y), m));
        } else if (s == 105 || s == 106) {
            const double sweep = std::fabs(e.P4X);
            const bool full = sweep <= 1e-14 || sweep >= double(TwoPiL - 1e-14L);
            double innerFlatness = e.P2Y;
            if (s == 106) {
                // The inner ellipse keeps the outer one's distance between the
                // minor ends. An inner radius of 0 makes that quotient infinite
                // or undefined; the inner ring then shrinks to the centre,
                // where any flatness gives the same point, and the outer
                // flatness is used.
                const double q = 1 + e.P2X * (e.P2Y - 1) / e.P4Y;
                if (std::isfinite(q) && q > 1e-14)
                    innerFlatness = q;
            }
            const TEllipseArc inner = TransformEnko(full ? 1 : 0, arc(e.P4Y, innerFlatness), m);
            store(TransformEnko(full ? 1 : 0, arc(e.P2X, e.P2Y), m));
            c.P4Y = inner.Radius;
        } else {
            // Plain quadrilaterals; solid styles above 100 without a defined
            // meaning are carried as four corners too, so they at least move
            // with the insert.
            TPoint p1{e.P1X, e.P1Y}, p2{e.P2X, e.P2Y}, p3{e.P3X, e.P3Y}, p4{e.P4X, e.P4Y};
            TransformPointPair(m, p1, p2);
            TransformPointPair(m, p3, p4);
            c.P1X = p1.X;
            c.P1Y = p1.Y;
            c.P2X = p2.X;
            c.P2Y = p2.Y;
            c.P3X = p3.X;
            c.P3Y = p3.Y;
            c.P4X = p4.X;
            c.P4Y = p4.Y;
        }
        return AppendCopy(*this, Solids, SolidCount, KindSolid, std::move(c));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {

// Makes room for the copies to come; failing here is as failing later.
template <class T> void ReserveMore(std::vector<T>& v) {
    v.reserve(v.size() + 1000);
}

template <class T> bool InRange(const std::vector<T>& v, int32_t index) {
    return index >= 0 && size_t(index) < v.size();
}

} // namespace

bool TJwwData::ExplodeBlocks() {
    if (BlockTreeCount <= 0)
        return true;

    try {
        ReserveMore(Lines);
        ReserveMore(Arcs);
        ReserveMore(Points);
        ReserveMore(Texts);
        ReserveMore(Dimensions);
        ReserveMore(Solids);
        ReserveMore(Orders);
    } catch (const std::bad_alloc&) {
        return false;
    }

    const size_t nodes = std::min(size_t(BlockTreeCount), BlockTree.size());
    const size_t defs = std::min(size_t(std::max(BlockDefCount, 0)), BlockDefs.size());
    for (size_t k = 0; k < nodes; ++k) {
        const TEntJwwBlockTree& node = BlockTree[k];
        if (node.DefIndex < 0 || size_t(node.DefIndex) >= defs)
            continue;
        const TEntJwwBlockDef& def = BlockDefs[size_t(node.DefIndex)];
        const bool keep = (node.Base.PenStyle & PenStyleKeepOwnLayers) != 0;
        const uint16_t layer = node.Base.Layer;
        const uint16_t group = node.Base.LayerGroup;
        const TPlacement m{node.Tx, node.Ty, node.M11, node.M12, node.M21, node.M22};
        const size_t orders = std::min(size_t(std::max(def.OrderCount, 0)), def.Orders.size());
        for (size_t j = 0; j < orders; ++j) {
            // Entries that name no stored record (left by a damaged definition)
            // are passed over like kind 0.
            const TEntJwwOrder o = def.Orders[j];
            bool ok = true;
            switch (o.Kind) {
            case KindSen:
                if (InRange(def.Lines, o.Index))
                    ok = ExplodeSen(def.Lines[size_t(o.Index)], keep, layer, group, m);
                break;
            case KindEnko:
                if (InRange(def.Arcs, o.Index))
                    ok = ExplodeEnko(def.Arcs[size_t(o.Index)], keep, layer, group, m);
                break;
            case KindTen:
                if (InRange(def.Points, o.Index))
                    ok = ExplodeTen(def.Points[size_t(o.Index)], keep, layer, group, m);
                break;
            case KindMoji:
                if (InRange(def.Texts, o.Index))
                    ok = ExplodeMoji(def.Texts[size_t(o.Index)], keep, layer, group, m);
                break;
            case KindSunpou:
                if (InRange(def.Dimensions, o.Index))
                    ok = ExplodeSunpou(def.Dimensions[size_t(o.Index)], keep, layer, group, m);
                break;
            case KindSolid:
                if (InRange(def.Solids, o.Index))
                    ok = ExplodeSolid(def.Solids[size_t(o.Index)], keep, layer, group, m);
                break;
            default: // nothing, or a nested insert dissolved through its own node
                break;
            }
            if (!ok)
                return false;
        }
    }

    const size_t used = size_t(std::max(Header.ObjectCount, 0));
    if (Orders.size() > used)
        Orders.resize(used);
    Orders.shrink_to_fit();
    Lines.shrink_to_fit();
    Arcs.shrink_to_fit();
    Points.shrink_to_fit();
    Texts.shrink_to_fit();
    Dimensions.shrink_to_fit();
    Solids.shrink_to_fit();

    BlockTree.clear();
    BlockTree.shrink_to_fit();
    BlockTreeCount = 0;
    UsedBlockDefCount = 0;
    for (TEntJwwBlockDef& d : BlockDefs)
        d.ClearLists();
    BlockDefs.clear();
    BlockDefs.shrink_to_fit();
    BlockDefCount = 0;
    Header.BlockDefListCount = 0;
    Inserts.clear();
    Inserts.shrink_to_fit();
    InsertCount = 0;
    for (size_t i = 0; i < std::min(used, Orders.size()); ++i) {
        if (Orders[i].Kind == KindBlock)
            Orders[i] = TEntJwwOrder{KindNone, 0};
    }
    return true;
}

} // namespace vellimor
