// The copy operations of the block explosion: each answers the transformed
// copy of one entity of a block definition, placed by one node of the tree.
#include "blocks/entitycopies.h"

#include "blocks/entitytransforms.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "document/imagetext.h"
#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "text/drawnwidth.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

constexpr uint16_t SettingsRewriteValue = 0x0002;

// The copy keeps the definition entity's head, except that it moves onto the
// node's layer and layer group unless the insert keeps the entities' own.
TEntJwwBase CopyHead(const TEntJwwBase& head, const TCopyPlacement& at) {
    TEntJwwBase b = head;
    if (!at.KeepLayers) {
        b.Layer = at.Layer;
        b.LayerGroup = at.LayerGroup;
    }
    return b;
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
    return double(a * 180 / Pi);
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

// The text of an image copy: "^@BM" name "," W ["," H ["," N3 "," N4 "," N5
// "," angle]]. W is the image width carried through the matrix, H the width
// times the image's height ratio; a turn of the baseline is added to the
// image's own angle.
TJwwText ImageText(const TJwwText& text, const TEntJwwMoji& def, const TMojiPlacement& p,
                   const TPlacement& m, TTextForm textForm) {
    const std::vector<double> f = ImageTextNumbers(text);
    const auto number = [&f](std::size_t i, double& value) {
        if (i < f.size())
            value = f[i];
    };

    // Width, then height, three further numbers and the angle; the form
    // says how many of them the text has (width only, width and height,
    // or all six).
    double n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 1, n6 = 0;
    int form = 0;
    double ratio = 1;
    number(0, n1);
    if (f.size() >= 2) {
        form = 1;
        if (std::fabs(n1) <= 1e-14)
            n1 = 100;
        number(1, n2);
        number(2, n3);
        number(3, n4);
        number(4, n5);
        if (f.size() >= 6) {
            form = 2;
            number(5, n6);
        }
        ratio = n2 / n1;
    }

    const double w = RoundSize(PointDistance(0, 0, m.M11 * n1, m.M21 * n1));
    std::string out;
    const auto field = [&out](double x) {
        out += ',';
        out += FormatGeneral(x);
    };
    field(w);
    if (form != 0) {
        const double h = RoundSize(w * ratio);
        const double turn = RoundDecimal(
            2, TRounding::HalfUp,
            BaselineDegrees(p.Start, p.End) -
                BaselineDegrees(TPoint{def.StartX, def.StartY}, TPoint{def.EndX, def.EndY}));
        if (std::fabs(turn) > 1e-12)
            form = 2;
        field(h);
        if (form == 2) {
            double angle = n6 + turn;
            if (angle < 0)
                angle += 360;
            if (angle > 360)
                angle -= 360;
            for (double x : {n3, n4, n5, angle})
                field(x);
        }
    }
    TJwwText result = TJwwText::Ascii(ImageTextPrefix, textForm);
    result.Append(ImageTextName(text));
    result.AppendAscii(out);
    if (result.Bytes.size() > MaxMojiBytes)
        result = CutToSjisBytes(result, MaxMojiBytes);
    return result;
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

TEntJwwSen ExplodeSen(const TEntJwwSen& e, const TCopyPlacement& at) {
    TEntJwwSen c = e;
    c.Base = CopyHead(e.Base, at);
    CopyLine(c, e, at.Map);
    return c;
}

TEntJwwEnko ExplodeEnko(const TEntJwwEnko& e, const TCopyPlacement& at) {
    TEntJwwEnko c = e;
    c.Base = CopyHead(e.Base, at);
    const TEllipseArc a = TransformEnko(
        e.FullCircle,
        ArcOf(e.CenterX, e.CenterY, e.Radius, e.Flatness, e.StartAngle, e.ArcAngle, e.Tilt), at.Map);
    c.CenterX = a.CenterX;
    c.CenterY = a.CenterY;
    c.Radius = a.Radius;
    c.Flatness = a.Flatness;
    c.StartAngle = a.StartAngle;
    c.ArcAngle = a.ArcAngle;
    c.Tilt = a.Tilt;
    return c;
}

TEntJwwTen ExplodeTen(const TEntJwwTen& e, const TCopyPlacement& at) {
    TEntJwwTen c = e;
    c.Base = CopyHead(e.Base, at);
    CopyTen(c, e, at.Map);
    return c;
}

TEntJwwMoji ExplodeMoji(const TEntJwwMoji& e, const TCopyPlacement& at) {
    TEntJwwMoji c = e;
    c.Base = CopyHead(e.Base, at);
    const TMojiPlacement p = PlaceText(e, at.Map);
    ApplyPlacement(c, p);
    if (IsImageText(e.Text)) {
        // An image stays upright: its own angle field carries the turn, and
        // the text runs horizontally over the new text's width.
        c.Text = ImageText(e.Text, e, p, at.Map, at.TextForm);
        c.EndX = p.Start.X + TextWidth(c.Text, p.Along, p.Spacing);
        c.EndY = p.Start.Y;
        c.Angle = 0;
    }
    return c;
}

TEntJwwSunpou ExplodeSunpou(const TEntJwwSunpou& e, const TCopyPlacement& at, const TLayerGroupTable& groups) {
    TEntJwwSunpou c = e;
    c.Base = CopyHead(e.Base, at);
    for (TEntJwwBase* b :
         {&c.DimLine.Base, &c.DimText.Base, &c.AuxLine1.Base, &c.AuxLine2.Base, &c.Point1.Base,
          &c.Point2.Base, &c.AuxPoint1.Base, &c.AuxPoint2.Base})
        *b = CopyHead(*b, at);

    if (c.SxfMode == 0) {
        for (TEntJwwSen* l : {&c.AuxLine1, &c.AuxLine2})
            l->StartX = l->StartY = l->EndX = l->EndY = 0;
        for (TEntJwwTen* p : {&c.Point1, &c.Point2, &c.AuxPoint1, &c.AuxPoint2}) {
            p->X = p->Y = p->Angle = p->Scale = 0;
            p->TempPoint = p->Code = 0;
        }
    } else {
        CopyLine(c.AuxLine1, e.AuxLine1, at.Map);
        CopyLine(c.AuxLine2, e.AuxLine2, at.Map);
        CopyTen(c.Point1, e.Point1, at.Map);
        CopyTen(c.Point2, e.Point2, at.Map);
        CopyTen(c.AuxPoint1, e.AuxPoint1, at.Map);
        CopyTen(c.AuxPoint2, e.AuxPoint2, at.Map);
    }
    CopyLine(c.DimLine, e.DimLine, at.Map);

    const TEntJwwMoji& t = e.DimText;
    const uint16_t settings = t.Base.PenWidth;
    TMojiPlacement p;
    if (!IsIdentityMatrix(at.Map) && (settings & SettingsRewriteValue) != 0 &&
        !HasImagePrefix(t.Text)) {
        // The scale of the layer group the definition's line names; a group
        // number outside the table counts as scale 1, the value the value
        // formatting uses for no scale.
        const uint16_t g = e.DimLine.Base.LayerGroup;
        const double scale = g < groups.size() ? groups[g].Scale : 1.0;
        TJwwText v =
            FormatSunpouValue(settings, t.Base.Flags, TPoint{e.DimLine.StartX, e.DimLine.StartY},
                              TPoint{e.DimLine.EndX, e.DimLine.EndY}, at.Map, scale, at.TextForm);
        if (v.Bytes.size() > MaxMojiBytes)
            v = CutToSjisBytes(v, MaxMojiBytes);
        p = TransformSunpouMoji(t.TextKind, v, TPoint{t.StartX, t.StartY},
                                TPoint{t.EndX, t.EndY}, AlongSize(t), AcrossSize(t), t.Spacing,
                                at.Map);
        c.DimText.Text = std::move(v);
    } else {
        p = PlaceText(t, at.Map);
    }
    ApplyPlacement(c.DimText, p);
    return c;
}

TEntJwwSolid ExplodeSolid(const TEntJwwSolid& e, const TCopyPlacement& at) {
    TEntJwwSolid c = e;
    c.Base = CopyHead(e.Base, at);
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
        store(TransformEnko(full ? 1 : 0, arc(e.P2X, e.P2Y), at.Map));
    } else if (s == 105 || s == 106) {
        const double sweep = std::fabs(e.P4X);
        const bool full = sweep <= 1e-14 || sweep >= double(TwoPi - 1e-14L);
        const double innerFlatness = s == 106 ? RingInnerFlatness(e.P2X, e.P2Y, e.P4Y) : e.P2Y;
        const TEllipseArc inner = TransformEnko(full ? 1 : 0, arc(e.P4Y, innerFlatness), at.Map);
        store(TransformEnko(full ? 1 : 0, arc(e.P2X, e.P2Y), at.Map));
        c.P4Y = inner.Radius;
    } else {
        // Plain quadrilaterals; solid styles above 100 without a defined
        // meaning are carried as four corners too, so they at least move
        // with the insert.
        TPoint p1{e.P1X, e.P1Y}, p2{e.P2X, e.P2Y}, p3{e.P3X, e.P3Y}, p4{e.P4X, e.P4Y};
        TransformPointPair(at.Map, p1, p2);
        TransformPointPair(at.Map, p3, p4);
        c.P1X = p1.X;
        c.P1Y = p1.Y;
        c.P2X = p2.X;
        c.P2Y = p2.Y;
        c.P3X = p3.X;
        c.P3Y = p3.Y;
        c.P4X = p4.X;
        c.P4Y = p4.Y;
    }
    return c;
}

} // namespace vellimor
