// The SVG picture of a drawing. The drawing's y axis points up, SVG's down:
// everything is drawn inside one group that flips y, so coordinates are
// written as stored; texts flip back locally so that they read upright.
// Lines are one pixel wide at the picture's own size.
#include "picture/svgpicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <tuple>

#include "document/imagetext.h"
#include "document/jwwdata.h"
#include "messages/messages.h"
#include "platform/atomicfile.h"
#include "text/jwwtext.h"

namespace vellimor {

namespace {

constexpr double Pi = std::numbers::pi;

// Screen colours (COLORREF, 0x00BBGGRR) of pens 0 (the background) to 9 as
// Jw_cad sets them; used when a drawing's own table is empty.
constexpr uint32_t DefaultPenColours[10] = {0xffffff, 0xc0c000, 0x000000, 0x00c000, 0x00c0c0,
                                            0xc000c0, 0xff0000, 0x808000, 0x8000ff, 0xc0c0c0};

// Subpaths per path element: keeps each element's data (some 60 kB at the
// most) well below the attribute sizes XML readers accept.
constexpr int SubpathsPerElement = 1000;

// Entities far from the paper would shrink the paper to a dot: the view is
// kept within this many paper sizes around the frame.
constexpr double ViewLimitInPapers = 50;

// The picture's width in pixels; its height follows the view's shape.
constexpr double PixelsWide = 1600;

std::string Hex(uint32_t colorRef) {
    static constexpr char Digits[] = "0123456789abcdef";
    const uint32_t rgb[3] = {colorRef & 0xff, (colorRef >> 8) & 0xff, (colorRef >> 16) & 0xff};
    std::string text = "#";
    for (uint32_t c : rgb) {
        text += Digits[c >> 4];
        text += Digits[c & 15];
    }
    return text;
}

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if ((unsigned char)c >= 0x20 || c == '\t')
                out += c;
        }
    }
}

// Which colour a pen number shows on screen.
class TPalette {
  public:
    explicit TPalette(const TJwwData& doc) : Doc(doc) {
        // A table whose background equals its black pen was never filled in.
        Own = doc.PenColors[0].Color != doc.PenColors[2].Color;
    }
    uint32_t Background() const { return Pen(0); }
    uint32_t Pen(uint32_t pen) const {
        if (pen <= 9)
            return Own ? uint32_t(Doc.PenColors[pen].Color) : DefaultPenColours[pen];
        if (pen > 100 && pen - 100 < Doc.ColorsEx.size())
            return uint32_t(Doc.ColorsEx[pen - 100].Color);
        return Pen(2);
    }

  private:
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

// Path elements of one kind and colour, filled up to SubpathsPerElement.
struct TPathGroup {
    std::vector<std::string> Elements;
    int InLast = SubpathsPerElement;
    std::string& Next() {
        if (InLast == SubpathsPerElement) {
            Elements.emplace_back();
            InLast = 0;
        }
        ++InLast;
        return Elements.back();
    }
};

// The rectangle of the drawing the picture shows, in drawing units.
struct TView {
    TBounds Box;           // the paper and the entities, a margin and the legend's band
    double Width = 0;      // of Box
    double Height = 0;     // of Box
    double LegendSize = 0; // the font size of the legend's lines
};

class TPictureWriter {
  public:
    TPictureWriter(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted)
        : Doc(doc), Deleted(deleted), Palette(doc) {}

    std::string Draw(const TPictureLegend& legend);

  private:
    // The view of the paper (paperW by paperH, centred on the origin) and of
    // every entity, kept within ViewLimitInPapers.
    TView MeasureView(double paperW, double paperH) const;
    // Draws every entity, the deleted ones after the drawing's own, into
    // Groups, Solids and Texts.
    void DrawEntities();
    // The svg element's start, the title, the style sheet and the background.
    void WriteHead(std::string& svg, const TView& view, const std::string& title) const;
    // The group that flips y: the paper frame, the solids, the paths and the texts.
    void WriteDrawing(std::string& svg, double paperW, double paperH) const;
    // The legend's lines in the band at the top.
    void WriteLegend(std::string& svg, const TView& view, const TPictureLegend& legend) const;
    // n pixels of the picture's own size, in drawing units.
    std::string Pixels(double n) const {
        std::string text;
        Num(text, n * Pixel);
        return text;
    }

    void Measure(int32_t kind, int32_t index, TBounds& b) const;
    void DrawEntity(int32_t kind, int32_t index, bool deleted);
    void DrawText(const TEntJwwMoji& t, const char* kind, const std::string& colour);
    void DrawImage(const TEntJwwMoji& t, const std::string& colour);
    void DrawSolid(const TEntJwwSolid& s, const std::string& colour, bool deleted);

    std::string& Path(const char* kind, const std::string& colour) {
        return Groups[{kind, colour}].Next();
    }
    std::string Colour(const TEntJwwBase& b) const {
        return Current ? DeletedColour : Hex(Palette.Pen(b.PenColor));
    }

    void Num(std::string& out, double v) const;
    // Writes ` name="v1 v2 ..."`.
    void Attribute(std::string& out, const char* name, std::initializer_list<double> values) const {
        out += ' ';
        out += name;
        out += "=\"";
        for (const double* v = values.begin(); v != values.end(); ++v) {
            if (v != values.begin())
                out += ' ';
            Num(out, *v);
        }
        out += '"';
    }
    void Point(std::string& out, char command, double x, double y) const {
        out += command;
        Num(out, x);
        out += ' ';
        Num(out, y);
    }
    void Segment(std::string& out, double x1, double y1, double x2, double y2) const {
        Point(out, 'M', x1, y1);
        Point(out, 'L', x2, y2);
    }
    void EllipseArc(std::string& out, TPoint c, double r, double f, double tilt, double start,
                    double sweep, bool moveFirst) const;

    const TJwwData& Doc;
    const std::vector<TDeletedEntry>* Deleted;
    TPalette Palette;
    int Decimals = 3;
    double Pixel = 0;     // one pixel of the picture, in drawing units
    bool Current = false; // drawing a deleted entity
    std::map<std::tuple<std::string, std::string>, TPathGroup> Groups;
    std::string Solids; // one element each, drawn below everything
    std::string Texts;  // one element each, drawn above the paths
};

void TPictureWriter::Num(std::string& out, double v) const {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, Decimals);
    if (ec != std::errc()) {
        out += '0';
        return;
    }
    char* p = end;
    if (Decimals > 0) {
        while (p[-1] == '0')
            --p;
        if (p[-1] == '.')
            --p;
    }
    if (p - text == 2 && text[0] == '-' && text[1] == '0')
        out += '0';
    else
        out.append(text, p);
}

// An elliptic arc of the trimming's shape (the point at angle t is (r cos t,
// r f sin t) turned by the tilt and moved to c), as SVG arc commands: two
// halves for a whole turn, since one SVG arc cannot close on itself.
void TPictureWriter::EllipseArc(std::string& out, TPoint c, double r, double f, double tilt,
                                double start, double sweep, bool moveFirst) const {
    const TEllipse e(c, r, f, tilt);
    const bool whole = std::fabs(sweep) >= 2 * Pi - 1e-9;
    const int pieces = whole ? 2 : 1;
    const double step = whole ? (sweep < 0 ? -Pi : Pi) : sweep;
    const double rx = std::fabs(r), ry = std::fabs(r * f);
    // A negative flatness mirrors the ellipse and so turns its direction.
    const bool positive = (step > 0) != (f < 0);
    const TPoint s = e.At(start);
    if (moveFirst)
        Point(out, 'M', s.X, s.Y);
    else
        Point(out, 'L', s.X, s.Y);
    for (int k = 1; k <= pieces; ++k) {
        const TPoint p = e.At(start + step * k);
        out += 'A';
        Num(out, rx);
        out += ' ';
        Num(out, ry);
        out += ' ';
        Num(out, tilt * 180 / Pi);
        out += std::fabs(step) > Pi ? " 1" : " 0";
        out += positive ? " 1 " : " 0 ";
        Num(out, p.X);
        out += ' ';
        Num(out, p.Y);
    }
}

void TPictureWriter::Measure(int32_t kind, int32_t index, TBounds& b) const {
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

void TPictureWriter::DrawText(const TEntJwwMoji& t, const char* kind, const std::string& colour) {
    const double dx = t.EndX - t.StartX, dy = t.EndY - t.StartY;
    const double length = std::hypot(dx, dy);
    const double height = IsVertical(t) ? t.SizeX : t.SizeY;
    if (!Finite({t.StartX, t.StartY, length, height}) || height <= 0 || t.Text.IsEmpty())
        return;
    const double angle = length > 0 ? std::atan2(dy, dx) * 180 / Pi : t.Angle;
    std::string& out = Texts;
    out += "<text data-kind=\"";
    out += kind;
    out += "\" fill=\"" + colour + "\"";
    Attribute(out, "font-size", {height});
    out += " transform=\"translate(";
    Num(out, t.StartX);
    out += ' ';
    Num(out, t.StartY);
    out += ')';
    if (std::isfinite(angle) && std::fabs(angle) >= 0.005) {
        char degrees[32];
        std::snprintf(degrees, sizeof degrees, " rotate(%.2f)", angle);
        out += degrees;
    }
    out += " scale(1 -1)\"";
    if (length > 0) {
        Attribute(out, "textLength", {length});
        out += " lengthAdjust=\"spacingAndGlyphs\"";
    }
    out += '>';
    AppendEscaped(out, JwwTextToUtf8(t.Text));
    out += "</text>\n";
}

// An image text as its frame with a cross, placed as the trimming places it.
void TPictureWriter::DrawImage(const TEntJwwMoji& t, const std::string& colour) {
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
    const double ux = std::cos(theta), uy = std::sin(theta);
    const double x1 = t.StartX, y1 = t.StartY;
    const double x2 = x1 + w * ux, y2 = y1 + w * uy;
    const double x4 = x1 - h * uy, y4 = y1 + h * ux;
    const double x3 = x2 - h * uy, y3 = y2 + h * ux;
    if (!Finite({x1, y1, x2, y2, x3, y3, x4, y4}))
        return;
    std::string& out = Path("image", colour);
    Point(out, 'M', x1, y1);
    Point(out, 'L', x2, y2);
    Point(out, 'L', x3, y3);
    Point(out, 'L', x4, y4);
    out += 'Z';
    Segment(out, x1, y1, x3, y3);
    Segment(out, x2, y2, x4, y4);
}

void TPictureWriter::DrawSolid(const TEntJwwSolid& s, const std::string& colour, bool deleted) {
    std::string d;
    const uint8_t style = s.Base.PenStyle;
    if (style < 101) {
        if (!Finite({s.P1X, s.P1Y, s.P2X, s.P2Y, s.P3X, s.P3Y, s.P4X, s.P4Y}))
            return;
        Point(d, 'M', s.P1X, s.P1Y);
        Point(d, 'L', s.P2X, s.P2Y);
        Point(d, 'L', s.P3X, s.P3Y);
        Point(d, 'L', s.P4X, s.P4Y);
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
            EllipseArc(d, c, r, f, tilt, a, 2 * Pi, true);
        } else if (style == 101 && m == 0) { // a sector
            Point(d, 'M', c.X, c.Y);
            EllipseArc(d, c, r, f, tilt, a, sweep, false);
        } else if (style == 111 || (style == 101 && m == 5)) { // arc and chord
            EllipseArc(d, c, r, f, tilt, a, sweep, true);
        } else if (style == 101) { // arc and its end tangents
            TPoint sp, ep, corner;
            ArcCornerPoint(c, r, f, a, sweep, tilt, sp, ep, corner);
            Point(d, 'M', corner.X, corner.Y);
            EllipseArc(d, c, r, f, tilt, a, sweep, false);
        } else { // a ring: outer arc out, inner arc back
            const double inner = s.P4Y;
            const double innerFlatness = style == 106 ? RingInnerFlatness(r, f, inner) : f;
            EllipseArc(d, c, r, f, tilt, a, sweep, true);
            EllipseArc(d, c, inner, innerFlatness, tilt, a + sweep, -sweep, false);
        }
    }
    d += 'Z';
    Solids += "<path data-kind=\"solid\" fill=\"" + colour + "\"";
    if (deleted)
        Solids += " class=\"del\" fill-opacity=\"0.5\"";
    Solids += " d=\"" + d + "\"/>\n";
}

void TPictureWriter::DrawEntity(int32_t kind, int32_t index, bool deleted) {
    Current = deleted;
    const auto i = std::size_t(index);
    switch (kind) {
    case KindSen: {
        const TEntJwwSen& l = Doc.Lines()[i];
        if (Finite({l.StartX, l.StartY, l.EndX, l.EndY}))
            Segment(Path("line", Colour(l.Base)), l.StartX, l.StartY, l.EndX, l.EndY);
        break;
    }
    case KindEnko: {
        const TEntJwwEnko& a = Doc.Arcs()[i];
        const double sweep = a.FullCircle ? 2 * Pi : a.ArcAngle;
        if (Finite({a.CenterX, a.CenterY, a.Radius, a.Flatness, a.Tilt, a.StartAngle, sweep}))
            EllipseArc(Path("arc", Colour(a.Base)), TPoint{a.CenterX, a.CenterY}, a.Radius,
                       a.Flatness, a.Tilt, a.StartAngle, sweep, true);
        break;
    }
    case KindTen: {
        const TEntJwwTen& p = Doc.Points()[i];
        if (Finite({p.X, p.Y})) {
            std::string& out = Path("point", Colour(p.Base));
            Point(out, 'M', p.X, p.Y);
            out += "h0";
        }
        break;
    }
    case KindMoji: {
        const TEntJwwMoji& t = Doc.Texts()[i];
        if (IsImageText(t.Text))
            DrawImage(t, Colour(t.Base));
        else
            DrawText(t, "text", Colour(t.Base));
        break;
    }
    case KindSunpou: {
        const TEntJwwSunpou& d = Doc.Dimensions()[i];
        const std::string colour = Colour(d.DimLine.Base);
        std::string& out = Path("dimension", colour);
        const TEntJwwSen& l = d.DimLine;
        if (Finite({l.StartX, l.StartY, l.EndX, l.EndY}))
            Segment(out, l.StartX, l.StartY, l.EndX, l.EndY);
        if (d.SxfMode != 0)
            for (const TEntJwwSen* aux : {&d.AuxLine1, &d.AuxLine2})
                if (Finite({aux->StartX, aux->StartY, aux->EndX, aux->EndY}))
                    Segment(out, aux->StartX, aux->StartY, aux->EndX, aux->EndY);
        DrawText(d.DimText, "dimension", Colour(d.DimText.Base));
        break;
    }
    case KindSolid: {
        const TEntJwwSolid& s = Doc.Solids()[i];
        const std::string colour = deleted                               ? DeletedColour
                                   : s.Base.PenColor == PenColorAnySolid ? Hex(uint32_t(s.Color))
                                                                         : Colour(s.Base);
        DrawSolid(s, colour, deleted);
        break;
    }
    default:
        break;
    }
}

TView TPictureWriter::MeasureView(double paperW, double paperH) const {
    TView view;
    TBounds& b = view.Box;
    b.Add(-paperW / 2, -paperH / 2);
    b.Add(paperW / 2, paperH / 2);
    for (const TEntJwwOrder& o : Doc.Orders())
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
    view.LegendSize = (b.XMax - b.XMin) / 70;
    b.YMax += view.LegendSize * 5;
    view.Width = b.XMax - b.XMin;
    view.Height = b.YMax - b.YMin;
    return view;
}

void TPictureWriter::DrawEntities() {
    for (const TEntJwwOrder& o : Doc.Orders())
        DrawEntity(o.Kind, o.Index, false);
    if (Deleted)
        for (const TDeletedEntry& d : *Deleted)
            DrawEntity(d.Entry.Kind, d.Entry.Index, true);
    Current = false;
}

void TPictureWriter::WriteHead(std::string& svg, const TView& view,
                               const std::string& title) const {
    const TBounds& b = view.Box;
    const double pixelsHigh = std::clamp(PixelsWide * view.Height / view.Width, 200.0, 4800.0);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    Attribute(svg, "width", {PixelsWide});
    Attribute(svg, "height", {std::round(pixelsHigh)});
    Attribute(svg, "viewBox", {b.XMin, -b.YMax, view.Width, view.Height});
    svg += ">\n<title>";
    AppendEscaped(svg, title);
    svg += "</title>\n<style>\n"
           "text{font-family:sans-serif;white-space:pre}\n"
           "</style>\n";
    svg += "<rect data-kind=\"background\" fill=\"" + Hex(Palette.Background()) + "\"";
    Attribute(svg, "x", {b.XMin});
    Attribute(svg, "y", {-b.YMax});
    Attribute(svg, "width", {view.Width});
    Attribute(svg, "height", {view.Height});
    svg += "/>\n";
}

void TPictureWriter::WriteDrawing(std::string& svg, double paperW, double paperH) const {
    // Widths and dashes are presentation attributes, inherited from the
    // drawing's group: a style sheet would outrank each solid's own fill in
    // some readers, and others read no style sheet for paths at all.
    svg += "<g transform=\"scale(1 -1)\" fill=\"none\" stroke-width=\"" + Pixels(1) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    svg += "<path data-kind=\"paper\" stroke=\"#808080\" stroke-dasharray=\"" + Pixels(8) + " " +
           Pixels(4) + "\" d=\"";
    Point(svg, 'M', -paperW / 2, -paperH / 2);
    Point(svg, 'L', paperW / 2, -paperH / 2);
    Point(svg, 'L', paperW / 2, paperH / 2);
    Point(svg, 'L', -paperW / 2, paperH / 2);
    svg += "Z\"/>\n";
    svg += Solids;
    for (const auto& [key, group] : Groups) {
        const auto& [kind, colour] = key;
        for (const std::string& d : group.Elements) {
            svg += "<path data-kind=\"" + kind + "\" stroke=\"" + colour + "\"";
            if (kind == "point")
                svg += " stroke-width=\"" + Pixels(3) + "\"";
            if (colour == DeletedColour)
                svg += " class=\"del\" stroke-dasharray=\"" + Pixels(6) + " " + Pixels(3) + "\"";
            svg += " d=\"" + d + "\"/>\n";
        }
    }
    svg += Texts;
    svg += "</g>\n";
}

void TPictureWriter::WriteLegend(std::string& svg, const TView& view,
                                 const TPictureLegend& legend) const {
    const uint32_t background = Palette.Background();
    const bool dark =
        ((background & 0xff) + ((background >> 8) & 0xff) + ((background >> 16) & 0xff)) < 3 * 128;
    const char* ink = dark ? "#ffffff" : "#000000";
    std::string lines[3] = {legend.Title, legend.Paper, ""};
    if (Deleted)
        lines[2] = legend.Deleted + " (" + std::to_string(Deleted->size()) + ")";
    const char* colours[3] = {ink, "#808080", DeletedColour};
    const double size = view.LegendSize;
    svg += "<g data-kind=\"legend\"";
    Attribute(svg, "font-size", {size});
    svg += ">\n";
    for (int k = 0; k < 3; ++k) {
        if (lines[k].empty())
            continue;
        svg += "<text fill=\"";
        svg += colours[k];
        svg += '"';
        Attribute(svg, "x", {view.Box.XMin + size});
        Attribute(svg, "y", {-view.Box.YMax + size * 1.5 * (k + 1)});
        svg += ">";
        AppendEscaped(svg, lines[k]);
        svg += "</text>\n";
    }
    svg += "</g>\n";
}

std::string TPictureWriter::Draw(const TPictureLegend& legend) {
    double paperW = 0, paperH = 0;
    PaperSizeMM(Doc.Header.PaperSize, paperW, paperH);
    const TView view = MeasureView(paperW, paperH);
    // About a hundred-thousandth of the view: finer than any screen shows.
    Decimals = std::clamp(int(std::ceil(5 - std::log10(std::max(view.Width, view.Height)))), 0, 6);
    // Widths and dashes in pixels of the picture's own size; they grow when
    // zoomed like the drawing does (not every reader knows non-scaling strokes).
    Pixel = view.Width / PixelsWide;
    DrawEntities();

    std::string svg;
    WriteHead(svg, view, legend.Title);
    WriteDrawing(svg, paperW, paperH);
    WriteLegend(svg, view, legend);
    svg += "</svg>\n";
    return svg;
}

} // namespace

std::string DrawSvgPicture(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                           const TPictureLegend& legend) {
    return TPictureWriter(doc, deleted).Draw(legend);
}

int64_t PictureEntityCount(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted) {
    return doc.EntityCount() + (deleted ? int64_t(deleted->size()) : 0);
}

TPictureLegend CatalogueLegend(const std::string& title) {
    return {title, Message(TMessage::PicturePaperFrame), Message(TMessage::PictureDeleted)};
}

TStatus WritePictureFile(const std::string& path, const std::string& svg) {
    platform::TAtomicFile file;
    if (!file.Create(path, false) || !file.Write(svg.data(), svg.size()) || !file.Commit(false))
        return TStatus::Failure(path + ": " + file.FailedText());
    return TStatus::Success();
}

} // namespace vellimor
