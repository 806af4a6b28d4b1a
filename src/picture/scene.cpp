// The scene of a drawing: each entity becomes a primitive of its shape in
// the colour its pen shows, the deleted ones after the drawing's own in the
// deletion colour; what cannot be drawn (a coordinate not finite, an empty
// text) is left out, and so are the settings texts, which are not drawing
// content.
#include "picture/scene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "document/imagetext.h"
#include "document/jwwdata.h"
#include "document/settingstexts.h"
#include "geometry/atan2.h"
#include "geometry/sincos.h"
#include "messages/messages.h"
#include "text/jwwtext.h"

namespace vellimor {

namespace {

constexpr double Pi = std::numbers::pi;

// Screen colours (COLORREF, 0x00BBGGRR) of pens 0 (the background) to 9 as
// Jw_cad sets them; used when a drawing's own table is empty.
constexpr uint32_t DefaultPenColours[10] = {0xffffff, 0xc0c000, 0x000000, 0x00c000, 0x00c0c0,
                                            0xc000c0, 0xff0000, 0x808000, 0x8000ff, 0xc0c0c0};

// Entities far from the paper would shrink the paper to a dot: the view is
// kept within this many paper sizes around the frame.
constexpr double ViewLimitInPapers = 50;

// The picture's width in pixels; its height follows the view's shape.
constexpr double PixelsWide = 1600;

TSceneColour FromColorRef(uint32_t colorRef) {
    return ((colorRef & 0xff) << 16) | (colorRef & 0xff00) | ((colorRef >> 16) & 0xff);
}

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// text without the control characters no picture shows, but tabs.
std::string Displayed(std::string text) {
    std::erase_if(text, [](char c) { return (unsigned char)c < 0x20 && c != '\t'; });
    return text;
}

// Which colour a pen number shows on screen.
class TPalette {
  public:
    explicit TPalette(const TJwwData& doc) : Doc(doc) {
        // A table whose background equals its black pen was never filled in.
        Own = doc.PenColors[0].Color != doc.PenColors[2].Color;
    }
    TSceneColour Background() const { return Pen(0); }
    TSceneColour Pen(uint32_t pen) const { return FromColorRef(PenColorRef(pen)); }

  private:
    uint32_t PenColorRef(uint32_t pen) const {
        if (pen <= 9)
            return Own ? uint32_t(Doc.PenColors[pen].Color) : DefaultPenColours[pen];
        if (pen > 100 && pen - 100 < Doc.ColorsEx.size())
            return uint32_t(Doc.ColorsEx[pen - 100].Color);
        return PenColorRef(2);
    }

    const TJwwData& Doc;
    bool Own = false;
};

struct TBounds {
    double XMin = HUGE_VAL, YMin = HUGE_VAL, XMax = -HUGE_VAL, YMax = -HUGE_VAL;
    void Add(double x, double y) {
        if (!Finite({x, y}))
            return;
        XMin = std::min(XMin, x);
        XMax = std::max(XMax, x);
        YMin = std::min(YMin, y);
        YMax = std::max(YMax, y);
    }
    void AddCircle(double x, double y, double r) {
        Add(x - std::fabs(r), y - std::fabs(r));
        Add(x + std::fabs(r), y + std::fabs(r));
    }
};

class TSceneMaker {
  public:
    TSceneMaker(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted)
        : Doc(doc), Deleted(deleted), Palette(doc) {}

    TPictureScene Make(const TPictureLegend& legend);

  private:
    // Whether the live entry o is drawn: every entry but a settings text.
    bool Drawn(const TEntJwwOrder& o) const {
        return o.Kind != KindMoji || !IsSettingsText(Doc, Doc.Texts()[std::size_t(o.Index)]);
    }
    // The view of the paper and of every entity drawn, kept within
    // ViewLimitInPapers, and the picture's size.
    void MeasureView();
    void Measure(int32_t kind, int32_t index, TBounds& b) const;
    // Every entity, the deleted ones after the drawing's own.
    void AddEntities();
    void AddEntity(int32_t kind, int32_t index);
    void AddText(const TEntJwwMoji& t, bool dimension);
    void AddImage(const TEntJwwMoji& t);
    void AddSolid(const TEntJwwSolid& s);
    void AddLegend(const TPictureLegend& legend);

    // The group of kind in colour, made when it is the first.
    TSceneGroup& Group(TSceneKind kind, TSceneColour colour);
    TSceneColour Colour(const TEntJwwBase& b) const {
        return Current ? DeletedSceneColour : Palette.Pen(b.PenColor);
    }

    const TJwwData& Doc;
    const std::vector<TDeletedEntry>* Deleted;
    TPalette Palette;
    bool Current = false; // adding a deleted entity
    TPictureScene Scene;
    // The groups by kind and colour; the last one used is looked up first,
    // as neighbouring entities often share their pen.
    std::map<std::pair<TSceneKind, TSceneColour>, TSceneGroup> Groups;
    std::pair<TSceneKind, TSceneColour> LastKey{};
    TSceneGroup* Last = nullptr;
};

TSceneGroup& TSceneMaker::Group(TSceneKind kind, TSceneColour colour) {
    const std::pair key{kind, colour};
    if (Last && key == LastKey)
        return *Last;
    TSceneGroup& group = Groups[key];
    group.Kind = kind;
    group.Colour = colour;
    group.Deleted = colour == DeletedSceneColour;
    LastKey = key;
    Last = &group;
    return group;
}

void TSceneMaker::Measure(int32_t kind, int32_t index, TBounds& b) const {
    const auto i = std::size_t(index);
    switch (kind) {
    case KindSen: {
        const TEntJwwSen& l = Doc.Lines()[i];
        b.Add(l.StartX, l.StartY);
        b.Add(l.EndX, l.EndY);
        break;
    }
    case KindEnko: {
        const TEntJwwEnko& a = Doc.Arcs()[i];
        b.AddCircle(a.CenterX, a.CenterY, a.Radius);
        break;
    }
    case KindTen:
        b.Add(Doc.Points()[i].X, Doc.Points()[i].Y);
        break;
    case KindMoji: {
        const TEntJwwMoji& t = Doc.Texts()[i];
        b.Add(t.StartX, t.StartY);
        b.Add(t.EndX, t.EndY);
        break;
    }
    case KindSunpou: {
        const TEntJwwSen& l = Doc.Dimensions()[i].DimLine;
        b.Add(l.StartX, l.StartY);
        b.Add(l.EndX, l.EndY);
        break;
    }
    case KindSolid: {
        const TEntJwwSolid& s = Doc.Solids()[i];
        if (s.Base.PenStyle >= 101) {
            b.AddCircle(s.P1X, s.P1Y, s.P2X);
        } else {
            b.Add(s.P1X, s.P1Y);
            b.Add(s.P2X, s.P2Y);
            b.Add(s.P3X, s.P3Y);
            b.Add(s.P4X, s.P4Y);
        }
        break;
    }
    default:
        break;
    }
}

void TSceneMaker::MeasureView() {
    double paperW = 0, paperH = 0;
    PaperSizeMM(Doc.Header.PaperSize, paperW, paperH);
    Scene.PaperWidth = paperW;
    Scene.PaperHeight = paperH;
    TBounds b;
    b.Add(-paperW / 2, -paperH / 2);
    b.Add(paperW / 2, paperH / 2);
    for (const TEntJwwOrder& o : Doc.Orders())
        if (Drawn(o))
            Measure(o.Kind, o.Index, b);
    if (Deleted)
        for (const TDeletedEntry& d : *Deleted)
            Measure(d.Entry.Kind, d.Entry.Index, b);
    const double limitX = paperW * ViewLimitInPapers, limitY = paperH * ViewLimitInPapers;
    b.XMin = std::max(b.XMin, -limitX);
    b.XMax = std::min(b.XMax, limitX);
    b.YMin = std::max(b.YMin, -limitY);
    b.YMax = std::min(b.YMax, limitY);
    const double margin = std::max(b.XMax - b.XMin, b.YMax - b.YMin) * 0.03;
    b.XMin -= margin;
    b.XMax += margin;
    b.YMin -= margin;
    b.YMax += margin;
    // A band above the drawing for the legend's three lines.
    Scene.LegendSize = (b.XMax - b.XMin) / 70;
    b.YMax += Scene.LegendSize * 5;
    Scene.View = TRect{b.XMin, b.YMin, b.XMax, b.YMax};
    Scene.ViewWidth = b.XMax - b.XMin;
    Scene.ViewHeight = b.YMax - b.YMin;
    Scene.PixelsWide = int(PixelsWide);
    Scene.PixelsHigh =
        int(std::round(std::clamp(PixelsWide * Scene.ViewHeight / Scene.ViewWidth, 200.0, 4800.0)));
}

void TSceneMaker::AddText(const TEntJwwMoji& t, bool dimension) {
    const double dx = t.EndX - t.StartX, dy = t.EndY - t.StartY;
    // hypot and atan2 answer differently in their last bits on different
    // systems; the extended square root is exact to the rounding and the
    // geometry's own atan2 is correctly rounded.
    const double length =
        double(sqrtl(static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy));
    const double height = IsVertical(t) ? t.SizeX : t.SizeY;
    if (!Finite({t.StartX, t.StartY, length, height}) || height <= 0 || t.Text.IsEmpty())
        return;
    const double angle = length > 0 ? double(ExtendedAtan2(dy, dx)) * 180 / Pi : t.Angle;
    TSceneText& text = Scene.Texts.emplace_back();
    text.Position = {t.StartX, t.StartY};
    text.Height = height;
    text.Angle = std::isfinite(angle) ? angle : 0;
    text.Length = length;
    text.Colour = Colour(t.Base);
    text.Deleted = Current;
    text.Dimension = dimension;
    text.Utf8 = Displayed(JwwTextToUtf8(t.Text));
}

// An image text as its frame, placed as the trimming places it.
void TSceneMaker::AddImage(const TEntJwwMoji& t) {
    const std::vector<double> fields = ImageTextNumbers(t.Text);
    double w = fields.empty() ? 0 : fields[0];
    double h = w, theta = 0;
    if (fields.size() >= 2) {
        if (std::fabs(w) <= 1e-14)
            w = 100;
        h = w * (fields[1] / w);
        if (fields.size() >= 6)
            theta = fields[5] / 180 * Pi;
    }
    double uy, ux;
    DoubleSinCos(theta, uy, ux);
    const double x1 = t.StartX, y1 = t.StartY;
    const double x2 = x1 + w * ux, y2 = y1 + w * uy;
    const double x4 = x1 - h * uy, y4 = y1 + h * ux;
    const double x3 = x2 - h * uy, y3 = y2 + h * ux;
    if (!Finite({x1, y1, x2, y2, x3, y3, x4, y4}))
        return;
    Group(TSceneKind::Image, Colour(t.Base))
        .Images.push_back(TSceneImage{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}});
}

void TSceneMaker::AddSolid(const TEntJwwSolid& s) {
    TSceneFill fill;
    fill.Deleted = Current;
    fill.Colour = Current                               ? DeletedSceneColour
                  : s.Base.PenColor == PenColorAnySolid ? FromColorRef(uint32_t(s.Color))
                                                        : Colour(s.Base);
    auto corner = [&fill](TPoint p) { fill.Corners[fill.CornerCount++] = p; };
    auto arc = [&fill](TPoint c, double r, double f, double tilt, double start, double sweep) {
        fill.Arcs[fill.ArcCount++] = TSceneArc{c, r, f, tilt, start, sweep};
    };
    const uint8_t style = s.Base.PenStyle;
    if (style < 101) {
        if (!Finite({s.P1X, s.P1Y, s.P2X, s.P2Y, s.P3X, s.P3Y, s.P4X, s.P4Y}))
            return;
        corner({s.P1X, s.P1Y});
        corner({s.P2X, s.P2Y});
        corner({s.P3X, s.P3Y});
        corner({s.P4X, s.P4Y});
    } else {
        // Centre P1, radius x2, flatness y2, tilt x3, start y3, sweep x4;
        // y4 the circle mark or a ring's inner radius.
        const TPoint c{s.P1X, s.P1Y};
        const double r = s.P2X, f = s.P2Y, tilt = s.P3X, a = s.P3Y, sweep = s.P4X;
        if (!Finite({c.X, c.Y, r, f, tilt, a, sweep, s.P4Y}))
            return;
        const double m = std::trunc(s.P4Y);
        const bool whole = (style == 111 && m != 0) || (style == 101 && m == 100);
        if (whole) {
            arc(c, r, f, tilt, a, 2 * Pi);
        } else if (style == 101 && m == 0) { // a sector
            corner(c);
            arc(c, r, f, tilt, a, sweep);
        } else if (style == 111 || (style == 101 && m == 5)) { // arc and chord
            arc(c, r, f, tilt, a, sweep);
        } else if (style == 101) { // arc and its end tangents
            TPoint sp, ep, meet;
            ArcCornerPoint(c, r, f, a, sweep, tilt, sp, ep, meet);
            corner(meet);
            arc(c, r, f, tilt, a, sweep);
        } else { // a ring: outer arc out, inner arc back
            const double inner = s.P4Y;
            const double innerFlatness = style == 106 ? RingInnerFlatness(r, f, inner) : f;
            arc(c, r, f, tilt, a, sweep);
            arc(c, inner, innerFlatness, tilt, a + sweep, -sweep);
        }
    }
    Scene.Fills.push_back(fill);
}

void TSceneMaker::AddEntity(int32_t kind, int32_t index) {
    const auto i = std::size_t(index);
    switch (kind) {
    case KindSen: {
        const TEntJwwSen& l = Doc.Lines()[i];
        if (Finite({l.StartX, l.StartY, l.EndX, l.EndY}))
            Group(TSceneKind::Line, Colour(l.Base))
                .Segments.push_back({{l.StartX, l.StartY}, {l.EndX, l.EndY}});
        break;
    }
    case KindEnko: {
        const TEntJwwEnko& a = Doc.Arcs()[i];
        const double sweep = a.FullCircle ? 2 * Pi : a.ArcAngle;
        if (Finite({a.CenterX, a.CenterY, a.Radius, a.Flatness, a.Tilt, a.StartAngle, sweep}))
            Group(TSceneKind::Arc, Colour(a.Base))
                .Arcs.push_back(TSceneArc{
                    {a.CenterX, a.CenterY}, a.Radius, a.Flatness, a.Tilt, a.StartAngle, sweep});
        break;
    }
    case KindTen: {
        const TEntJwwTen& p = Doc.Points()[i];
        if (Finite({p.X, p.Y}))
            Group(TSceneKind::Point, Colour(p.Base)).Points.push_back({p.X, p.Y});
        break;
    }
    case KindMoji: {
        const TEntJwwMoji& t = Doc.Texts()[i];
        if (IsImageText(t.Text))
            AddImage(t);
        else
            AddText(t, false);
        break;
    }
    case KindSunpou: {
        // The dimension counts as one entity of its group even when none of
        // its lines can be drawn.
        const TEntJwwSunpou& d = Doc.Dimensions()[i];
        TSceneGroup& group = Group(TSceneKind::Dimension, Colour(d.DimLine.Base));
        auto add = [&group](const TEntJwwSen& l) {
            if (Finite({l.StartX, l.StartY, l.EndX, l.EndY}))
                group.Segments.push_back({{l.StartX, l.StartY}, {l.EndX, l.EndY}});
        };
        add(d.DimLine);
        if (d.SxfMode != 0) {
            add(d.AuxLine1);
            add(d.AuxLine2);
        }
        group.DimensionEnds.push_back(uint32_t(group.Segments.size()));
        AddText(d.DimText, true);
        break;
    }
    case KindSolid:
        AddSolid(Doc.Solids()[i]);
        break;
    default:
        break;
    }
}

void TSceneMaker::AddEntities() {
    for (const TEntJwwOrder& o : Doc.Orders())
        if (Drawn(o))
            AddEntity(o.Kind, o.Index);
    Current = true;
    if (Deleted)
        for (const TDeletedEntry& d : *Deleted)
            AddEntity(d.Entry.Kind, d.Entry.Index);
    Current = false;
    Scene.Groups.reserve(Groups.size());
    for (auto& [key, group] : Groups)
        Scene.Groups.push_back(std::move(group));
    Groups.clear();
    Last = nullptr;
}

void TSceneMaker::AddLegend(const TPictureLegend& legend) {
    // Ink that shows on the background.
    const TSceneColour b = Scene.Background;
    const bool dark = ((b >> 16) + ((b >> 8) & 0xff) + (b & 0xff)) < 3 * 128;
    const std::string lines[3] = {
        legend.Title, legend.Paper,
        Deleted ? legend.Deleted + " (" + std::to_string(Deleted->size()) + ")" : ""};
    const TSceneColour colours[3] = {dark ? 0xffffffu : 0x000000u, PaperFrameColour,
                                     DeletedSceneColour};
    const double size = Scene.LegendSize;
    for (int k = 0; k < 3; ++k)
        if (!lines[k].empty())
            Scene.Legend.push_back(
                TSceneLegendLine{{Scene.View.XMin + size, Scene.View.YMax - size * 1.5 * (k + 1)},
                                 colours[k],
                                 Displayed(lines[k])});
    Scene.Title = Displayed(legend.Title);
}

TPictureScene TSceneMaker::Make(const TPictureLegend& legend) {
    Scene.Background = Palette.Background();
    MeasureView();
    AddEntities();
    AddLegend(legend);
    return std::move(Scene);
}

} // namespace

const char* SceneKindName(TSceneKind kind) {
    switch (kind) {
    case TSceneKind::Arc:
        return "arc";
    case TSceneKind::Dimension:
        return "dimension";
    case TSceneKind::Image:
        return "image";
    case TSceneKind::Line:
        return "line";
    case TSceneKind::Point:
        return "point";
    }
    return "";
}

bool IsWholeEllipse(const TSceneArc& arc) {
    return std::fabs(arc.Sweep) >= 2 * Pi - 1e-9;
}

double DrawnSweep(const TSceneArc& arc) {
    return IsWholeEllipse(arc) ? (arc.Sweep < 0 ? -2 * Pi : 2 * Pi) : arc.Sweep;
}

std::size_t TSceneGroup::EntityCount() const {
    switch (Kind) {
    case TSceneKind::Arc:
        return Arcs.size();
    case TSceneKind::Dimension:
        return DimensionEnds.size();
    case TSceneKind::Image:
        return Images.size();
    case TSceneKind::Line:
        return Segments.size();
    case TSceneKind::Point:
        return Points.size();
    }
    return 0;
}

TPictureLegend CatalogueLegend(const std::string& title) {
    return {title, Message(TMessage::PicturePaperFrame), Message(TMessage::PictureDeleted)};
}

TPictureScene MakePictureScene(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                               const TPictureLegend& legend) {
    return TSceneMaker(doc, deleted).Make(legend);
}

int64_t PictureEntityCount(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted) {
    return doc.EntityCount() + (deleted ? int64_t(deleted->size()) : 0);
}

std::size_t PictureSceneBytes(const TPictureScene& scene) {
    std::size_t bytes = sizeof scene + scene.Fills.capacity() * sizeof(TSceneFill) +
                        scene.Groups.capacity() * sizeof(TSceneGroup) +
                        scene.Texts.capacity() * sizeof(TSceneText) + scene.Title.capacity();
    for (const TSceneGroup& g : scene.Groups)
        bytes += g.Segments.capacity() * sizeof(TSceneSegment) +
                 g.DimensionEnds.capacity() * sizeof(uint32_t) +
                 g.Arcs.capacity() * sizeof(TSceneArc) + g.Points.capacity() * sizeof(TPoint) +
                 g.Images.capacity() * sizeof(TSceneImage);
    for (const TSceneText& t : scene.Texts)
        bytes += t.Utf8.capacity();
    for (const TSceneLegendLine& l : scene.Legend)
        bytes += sizeof l + l.Utf8.capacity();
    return bytes;
}

int64_t PictureSceneBound(int64_t entities, int64_t textBytes) {
    // An entity's strokes take at most a dimension's three segments, its end
    // and its text (or a fill), in arrays that grow by doubling and so hold
    // up to 3 times that while they move; an entity of a colour of its own
    // adds a group and the node that sorts it. A text's UTF-8 takes up to 3
    // bytes per byte of the drawing's Shift-JIS, in a string that may double.
    constexpr int64_t Strokes =
        int64_t(std::max(3 * sizeof(TSceneSegment) + sizeof(uint32_t) + sizeof(TSceneText) + 32,
                         sizeof(TSceneFill)));
    constexpr int64_t Group = 2 * int64_t(sizeof(TSceneGroup)) + 64;
    constexpr int64_t PerEntity = 3 * Strokes + Group;
    constexpr int64_t PerTextByte = 6;
    return PerEntity * std::max<int64_t>(entities, 0) +
           PerTextByte * std::max<int64_t>(textBytes, 0) + (int64_t(1) << 20);
}

} // namespace vellimor
