// The SVG picture of a scene. The drawing's y axis points up, SVG's down:
// everything is drawn inside one group that flips y, so coordinates are
// written as stored; texts flip back locally so that they read upright.
// Lines are one pixel wide at the picture's own size.
#include "picture/svgpicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "geometry/numeric.h"
#include "platform/atomicfile.h"

namespace vellimor {

namespace {

// Turns a drawing into the text of one SVG picture and writes such a text to a file. Draw works in
// three steps: it measures the entities to settle the view, draws them into separate buffers for
// solids, paths and texts, and then joins the buffers between the page's head and the legend. The
// order matters, since the view's size sets how many decimals each number gets, so nothing may be
// written before measuring ends. Deleted entities take the same drawing path as the others, told
// apart by a flag that changes their colour.
constexpr double Pi = std::numbers::pi;

// Subpaths per path element: keeps each element's data (some 60 kB at the
// most) well below the attribute sizes XML readers accept.
constexpr std::size_t SubpathsPerElement = 1000;

constexpr bool SameColour(const char* text, TSceneColour colour) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    TSceneColour value = 0;
    for (int k = 1; k <= 6; ++k)
        value = value * 16 + TSceneColour(digit(text[k]));
    return text[0] == '#' && text[7] == 0 && value == colour;
}
static_assert(SameColour(DeletedColour, DeletedSceneColour));

void AppendHex(std::string& out, TSceneColour colour) {
    static constexpr char Digits[] = "0123456789abcdef";
    out += '#';
    for (int shift = 20; shift >= 0; shift -= 4)
        out += Digits[(colour >> shift) & 15];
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
            // Control characters other than the tab are dropped, line breaks included, as XML 1.0
            // forbids most of them. The cast matters where char is signed: the bytes of a UTF-8
            // sequence from 0x80 up would be negative there and be dropped as well.
            if ((unsigned char)c >= 0x20 || c == '\t')
                out += c;
        }
    }
}

class TSvgWriter {
  public:
    explicit TSvgWriter(const TPictureScene& scene);

    std::string Write();

  private:
    // The svg element's start, the title, the style sheet and the background.
    void WriteHead();
    // The group that flips y: the paper frame, the solids, the paths and the texts.
    void WriteDrawing();
    void WriteFill(const TSceneFill& fill);
    // The group's path elements, each of up to SubpathsPerElement entities.
    void WriteGroup(const TSceneGroup& group);
    // The subpaths of the group's entities first to end.
    void WriteSubpaths(const TSceneGroup& group, std::size_t first, std::size_t end);
    void WriteText(const TSceneText& text);
    // The legend's lines in the band at the top.
    void WriteLegend();
    // A little more than the picture's size in bytes, kept free for it at
    // once: growing the text as it is written would copy it over and over,
    // and for a moment hold it twice.
    std::size_t RoomNeeded() const;

    // n pixels of the picture's own size, in drawing units.
    void Pixels(double n) { Num(n * Pixel); }
    void Num(double v);
    // Writes ` name="v1 v2 ..."`.
    void Attribute(const char* name, std::initializer_list<double> values) {
        Out += ' ';
        Out += name;
        Out += "=\"";
        for (const double* v = values.begin(); v != values.end(); ++v) {
            if (v != values.begin())
                Out += ' ';
            Num(*v);
        }
        Out += '"';
    }
    void Point(char command, TPoint p) {
        Out += command;
        Num(p.X);
        Out += ' ';
        Num(p.Y);
    }
    void Segment(const TSceneSegment& s) {
        Point('M', s.A);
        Point('L', s.B);
    }
    // The arc as SVG arc commands after a move or a line to its start: two
    // halves for a whole turn, since one SVG arc cannot close on itself.
    void EllipseArc(const TSceneArc& arc, bool moveFirst);

    const TPictureScene& Scene;
    int Decimals = 3;
    double Pixel = 0; // one pixel of the picture, in drawing units
    std::string Out;
};

TSvgWriter::TSvgWriter(const TPictureScene& scene) : Scene(scene) {
    // About a hundred-thousandth of the view: finer than any screen shows.
    // 5 - floor(log10(size)) decimals, from exact comparisons with powers of
    // ten rather than the C library's log10, whose last bits differ between
    // systems (and which need not give 3 for 1000).
    const double size = std::max(scene.ViewWidth, scene.ViewHeight);
    Decimals = 6;
    for (double power = 1; power <= 1e5 && size >= power; power *= 10)
        --Decimals;
    // Widths and dashes in pixels of the picture's own size; they grow when
    // zoomed like the drawing does (not every reader knows non-scaling strokes).
    Pixel = scene.ViewWidth / scene.PixelsWide;
}

void TSvgWriter::Num(double v) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, Decimals);
    if (ec != std::errc()) {
        Out += '0';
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
        Out += '0';
    else
        Out.append(text, p);
}

void TSvgWriter::EllipseArc(const TSceneArc& arc, bool moveFirst) {
    const TEllipse e(arc.Centre, arc.Radius, arc.Flatness, arc.Tilt);
    const bool whole = IsWholeEllipse(arc);
    const int pieces = whole ? 2 : 1;
    const double step = DrawnSweep(arc) / pieces;
    const double rx = std::fabs(arc.Radius), ry = std::fabs(arc.Radius * arc.Flatness);
    // A negative flatness mirrors the ellipse and so turns its direction.
    const bool positive = (step > 0) != (arc.Flatness < 0);
    Point(moveFirst ? 'M' : 'L', e.At(arc.Start));
    for (int k = 1; k <= pieces; ++k) {
        const TPoint p = e.At(arc.Start + step * k);
        Out += 'A';
        Num(rx);
        Out += ' ';
        Num(ry);
        Out += ' ';
        Num(arc.Tilt * 180 / Pi);
        Out += std::fabs(step) > Pi ? " 1" : " 0";
        Out += positive ? " 1 " : " 0 ";
        Num(p.X);
        Out += ' ';
        Num(p.Y);
    }
}

void TSvgWriter::WriteHead() {
    const TRect& v = Scene.View;
    Out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    Attribute("width", {double(Scene.PixelsWide)});
    Attribute("height", {double(Scene.PixelsHigh)});
    Attribute("viewBox", {v.XMin, -v.YMax, Scene.ViewWidth, Scene.ViewHeight});
    Out += ">\n<title>";
    AppendEscaped(Out, Scene.Title);
    Out += "</title>\n<style>\n"
           "text{font-family:sans-serif;white-space:pre}\n"
           "</style>\n";
    Out += "<rect data-kind=\"background\" fill=\"";
    AppendHex(Out, Scene.Background);
    Out += '"';
    Attribute("x", {v.XMin});
    Attribute("y", {-v.YMax});
    Attribute("width", {Scene.ViewWidth});
    Attribute("height", {Scene.ViewHeight});
    Out += "/>\n";
}

void TSvgWriter::WriteFill(const TSceneFill& fill) {
    Out += "<path data-kind=\"solid\" fill=\"";
    AppendHex(Out, fill.Colour);
    Out += '"';
    if (fill.Deleted)
        Out += " class=\"del\" fill-opacity=\"0.5\"";
    Out += " d=\"";
    for (int k = 0; k < fill.CornerCount; ++k)
        Point(k == 0 ? 'M' : 'L', fill.Corners[k]);
    for (int k = 0; k < fill.ArcCount; ++k)
        EllipseArc(fill.Arcs[k], k == 0 && fill.CornerCount == 0);
    Out += "Z\"/>\n";
}

void TSvgWriter::WriteSubpaths(const TSceneGroup& group, std::size_t first, std::size_t end) {
    switch (group.Kind) {
    case TSceneKind::Line:
        for (std::size_t i = first; i < end; ++i)
            Segment(group.Segments[i]);
        break;
    case TSceneKind::Dimension: {
        const std::size_t from = first == 0 ? 0 : group.DimensionEnds[first - 1];
        for (std::size_t i = from; i < group.DimensionEnds[end - 1]; ++i)
            Segment(group.Segments[i]);
        break;
    }
    case TSceneKind::Arc:
        for (std::size_t i = first; i < end; ++i)
            EllipseArc(group.Arcs[i], true);
        break;
    case TSceneKind::Point:
        for (std::size_t i = first; i < end; ++i) {
            Point('M', group.Points[i]);
            Out += "h0";
        }
        break;
    case TSceneKind::Image:
        for (std::size_t i = first; i < end; ++i) {
            const TPoint* c = group.Images[i].Corners;
            Point('M', c[0]);
            Point('L', c[1]);
            Point('L', c[2]);
            Point('L', c[3]);
            Out += 'Z';
            Segment({c[0], c[2]});
            Segment({c[1], c[3]});
        }
        break;
    }
}

void TSvgWriter::WriteGroup(const TSceneGroup& group) {
    const std::size_t count = group.EntityCount();
    for (std::size_t first = 0; first < count; first += SubpathsPerElement) {
        Out += "<path data-kind=\"";
        Out += SceneKindName(group.Kind);
        Out += "\" stroke=\"";
        AppendHex(Out, group.Colour);
        Out += '"';
        if (group.Kind == TSceneKind::Point) {
            Out += " stroke-width=\"";
            Pixels(3);
            Out += '"';
        }
        if (group.Deleted) {
            Out += " class=\"del\" stroke-dasharray=\"";
            Pixels(6);
            Out += ' ';
            Pixels(3);
            Out += '"';
        }
        Out += " d=\"";
        WriteSubpaths(group, first, std::min(count, first + SubpathsPerElement));
        Out += "\"/>\n";
    }
}

void TSvgWriter::WriteText(const TSceneText& text) {
    Out += "<text data-kind=\"";
    Out += text.Dimension ? "dimension" : "text";
    Out += "\" fill=\"";
    AppendHex(Out, text.Colour);
    Out += '"';
    Attribute("font-size", {text.Height});
    Out += " transform=\"translate(";
    Num(text.Position.X);
    Out += ' ';
    Num(text.Position.Y);
    Out += ')';
    // "." as the point whatever the process locale: a window runs in the
    // user's, and renderers drop a transform written "rotate(30,00)".
    if (std::fabs(text.Angle) >= 0.005)
        Out += " rotate(" + FormatFixed(2, text.Angle) + ")";
    Out += " scale(1 -1)\"";
    if (text.Length > 0) {
        Attribute("textLength", {text.Length});
        Out += " lengthAdjust=\"spacingAndGlyphs\"";
    }
    Out += '>';
    AppendEscaped(Out, text.Utf8);
    Out += "</text>\n";
}

void TSvgWriter::WriteDrawing() {
    // Widths and dashes are presentation attributes, inherited from the
    // drawing's group: a style sheet would outrank each solid's own fill in
    // some readers, and others read no style sheet for paths at all.
    Out += "<g transform=\"scale(1 -1)\" fill=\"none\" stroke-width=\"";
    Pixels(1);
    Out += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    Out += "<path data-kind=\"paper\" stroke=\"";
    AppendHex(Out, PaperFrameColour);
    Out += "\" stroke-dasharray=\"";
    Pixels(8);
    Out += ' ';
    Pixels(4);
    Out += "\" d=\"";
    const double w = Scene.PaperWidth, h = Scene.PaperHeight;
    Point('M', {-w / 2, -h / 2});
    Point('L', {w / 2, -h / 2});
    Point('L', {w / 2, h / 2});
    Point('L', {-w / 2, h / 2});
    Out += "Z\"/>\n";
    for (const TSceneFill& fill : Scene.Fills)
        WriteFill(fill);
    for (const TSceneGroup& group : Scene.Groups)
        WriteGroup(group);
    for (const TSceneText& text : Scene.Texts)
        WriteText(text);
    Out += "</g>\n";
}

void TSvgWriter::WriteLegend() {
    Out += "<g data-kind=\"legend\"";
    Attribute("font-size", {Scene.LegendSize});
    Out += ">\n";
    for (const TSceneLegendLine& line : Scene.Legend) {
        Out += "<text fill=\"";
        AppendHex(Out, line.Colour);
        Out += '"';
        Attribute("x", {line.Position.X});
        Attribute("y", {-line.Position.Y});
        Out += ">";
        AppendEscaped(Out, line.Utf8);
        Out += "</text>\n";
    }
    Out += "</g>\n";
}

std::size_t TSvgWriter::RoomNeeded() const {
    // A number within the view takes a sign, at most seven digits before the
    // point (the view spans less than 10^(6 - Decimals) units, or 10^6 when
    // there are no decimals) and Decimals after it; an entity far outside
    // the view makes the text grow as it is written.
    const std::size_t number = 9 + std::size_t(Decimals);
    const std::size_t point = 2 * number + 2, arc = 4 * point + 3 * number + 8;
    std::size_t bytes = 4096 + Scene.Title.size();
    for (const TSceneFill& fill : Scene.Fills)
        bytes += 100 + fill.CornerCount * point + fill.ArcCount * arc;
    for (const TSceneGroup& group : Scene.Groups)
        bytes += (group.EntityCount() / SubpathsPerElement + 1) * 120 +
                 group.Segments.size() * 2 * point + group.Arcs.size() * arc +
                 group.Points.size() * (point + 2) + group.Images.size() * 8 * point;
    for (const TSceneText& text : Scene.Texts)
        bytes += 160 + 5 * number + 6 * text.Utf8.size();
    for (const TSceneLegendLine& line : Scene.Legend)
        bytes += 40 + 2 * number + 6 * line.Utf8.size();
    return bytes;
}

std::string TSvgWriter::Write() {
    Out.reserve(RoomNeeded());
    WriteHead();
    WriteDrawing();
    WriteLegend();
    Out += "</svg>\n";
    return std::move(Out);
}

} // namespace

std::string DrawSvgPicture(const TPictureScene& scene) {
    return TSvgWriter(scene).Write();
}

std::string DrawSvgPicture(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                           const TPictureLegend& legend) {
    return DrawSvgPicture(MakePictureScene(doc, deleted, legend));
}

TStatus WritePictureFile(const std::string& path, const std::string& svg) {
    platform::TAtomicFile file;
    if (!file.Create(path, false) || !file.Write(svg.data(), svg.size()) || !file.Commit(false))
        return TStatus::Failure(
            TPhrase(TMessage::PathFailed, {path, SystemText(file.FailedText())}));
    return TStatus::Success();
}

} // namespace vellimor
