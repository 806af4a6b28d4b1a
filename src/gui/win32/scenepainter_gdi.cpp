// Shapes go through GDI+ (its flat interface), which antialiases, dashes in
// pixels and blends; texts through GDI, which finds a Japanese font on
// every Windows and links fonts for characters one lacks.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "gui/win32/scenepainter_gdi.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "picture/scene.h"
#include "picture/scenefit.h"

namespace vellimor {

namespace {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpGraphics;
using Gdiplus::GpPath;
using Gdiplus::GpPen;
using Gdiplus::GpPointF;
using Gdiplus::GpSolidFill;

// Texts are drawn in a font of their size in whole pixels, hinted for it,
// and scaled by a world transform to their exact size and length.

// Figures per path handed to GDI+ at once: a path of a whole drawing's
// lines would be held twice, in ours and in its copy.
constexpr std::size_t FiguresPerPath = 4096;

// GDI+ is started once for the process, on the first picture, and stays.
bool GdiplusStarted() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

Gdiplus::ARGB Argb(TSceneColour c, unsigned alpha = 255) {
    return (Gdiplus::ARGB(alpha) << 24) | c;
}

COLORREF ColorRef(TSceneColour c) {
    return RGB(c >> 16, (c >> 8) & 0xff, c & 0xff);
}

struct TGraphicsDeleter {
    void operator()(GpGraphics* g) const { gp::GdipDeleteGraphics(g); }
};
struct TPenDeleter {
    void operator()(GpPen* p) const { gp::GdipDeletePen(p); }
};
struct TBrushDeleter {
    void operator()(GpSolidFill* b) const { gp::GdipDeleteBrush(b); }
};
struct TPathDeleter {
    void operator()(GpPath* p) const { gp::GdipDeletePath(p); }
};
using TPenHandle = std::unique_ptr<GpPen, TPenDeleter>;
using TBrushHandle = std::unique_ptr<GpSolidFill, TBrushDeleter>;

TBrushHandle Brush(TSceneColour colour, unsigned alpha = 255) {
    GpSolidFill* brush = nullptr;
    gp::GdipCreateSolidFill(Argb(colour, alpha), &brush);
    return TBrushHandle(brush);
}

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), n);
    return text;
}

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) {
    // Outlines scale to any size (TrueType or OpenType); faces starting with
    // @ are the same fonts turned for vertical writing.
    if (!(type & RASTER_FONTTYPE) && font->lfFaceName[0] != L'@') {
        *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
        return 0;
    }
    return 1;
}

// The first installed of the Japanese faces Windows brings (by version and
// language) or Wine finds among a Linux machine's fonts, else any outline
// face with Japanese characters, else none (GDI's default, which font
// linking helps out).
std::wstring JapaneseFace(HDC dc) {
    for (const wchar_t* face :
         {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"Noto Sans CJK JP"}) {
        LOGFONTW font{};
        font.lfCharSet = DEFAULT_CHARSET;
        wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
        std::wstring found;
        EnumFontFamiliesExW(dc, &font, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
        if (!found.empty())
            return found;
    }
    LOGFONTW font{};
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::wstring found;
    EnumFontFamiliesExW(dc, &font, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The fonts of one face by their size in pixels, made as texts need them.
class TFonts {
  public:
    explicit TFonts(HDC dc) : Face(JapaneseFace(dc)) {}
    TFonts(const TFonts&) = delete;
    ~TFonts() {
        for (const auto& [size, font] : Fonts)
            DeleteObject(font);
    }
    HFONT Of(int pixels) {
        HFONT& font = Fonts[pixels];
        if (!font)
            font = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_OUTLINE_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                               DEFAULT_PITCH | FF_SWISS, Face.empty() ? nullptr : Face.c_str());
        return font;
    }

  private:
    const std::wstring Face;
    std::map<int, HFONT> Fonts;
};

class TGdiScenePainter {
  public:
    TGdiScenePainter(HDC dc, const RECT& target, const TPictureScene& scene, double lineScale)
        : Dc(dc), Scene(scene),
          Fit(FitScene(scene, target.left, target.top, target.right - target.left,
                       target.bottom - target.top)),
          LineScale(lineScale) {}

    void Paint();

  private:
    // The shapes, through GDI+ on graphics.
    void PaintShapes(GpGraphics* graphics);
    void PaintGroup(const TSceneGroup& group);
    // Adds the visible runs of the device polyline points to the path.
    void AddPolyline(const std::vector<TPoint>& points);
    void AddSegment(const TSceneSegment& segment);
    // Draws the path with pen once it holds FiguresPerPath figures, or
    // whatever it holds when flush.
    void DrawPath(GpPen* pen, bool flush);
    TPenHandle Pen(TSceneColour colour, double width, bool dashed, double dash, double gap) const;
    // The texts, through GDI.
    void PaintTexts();
    void PaintText(TPoint position, double height, double length, double angle, TSceneColour colour,
                   const std::string& utf8);

    HDC Dc;
    const TPictureScene& Scene;
    const TSceneFit Fit;
    const double LineScale;
    RECT View{}; // the view's rectangle on the device
    GpGraphics* Graphics = nullptr;
    std::unique_ptr<GpPath, TPathDeleter> Path;
    std::size_t Figures = 0;
    std::vector<TPoint> Points;
    std::vector<std::vector<TPoint>> Runs;
    std::vector<GpPointF> DevicePoints;
    TFonts* Fonts = nullptr; // while the texts are painted
};

TPenHandle TGdiScenePainter::Pen(TSceneColour colour, double width, bool dashed, double dash,
                                 double gap) const {
    GpPen* pen = nullptr;
    gp::GdipCreatePen1(Argb(colour), Gdiplus::REAL(width * LineScale), Gdiplus::UnitPixel, &pen);
    gp::GdipSetPenLineCap197819(pen, Gdiplus::LineCapRound, Gdiplus::LineCapRound,
                                Gdiplus::DashCapRound);
    gp::GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
    if (dashed) {
        // In widths of the pen, as GDI+ counts them.
        const Gdiplus::REAL pattern[2] = {Gdiplus::REAL(dash / width), Gdiplus::REAL(gap / width)};
        gp::GdipSetPenDashArray(pen, pattern, 2);
    }
    return TPenHandle(pen);
}

void TGdiScenePainter::AddPolyline(const std::vector<TPoint>& points) {
    VisibleRuns(points, Fit, Runs);
    for (const std::vector<TPoint>& run : Runs) {
        DevicePoints.clear();
        for (TPoint p : run)
            DevicePoints.push_back({Gdiplus::REAL(p.X), Gdiplus::REAL(p.Y)});
        gp::GdipStartPathFigure(Path.get());
        gp::GdipAddPathLine2(Path.get(), DevicePoints.data(), INT(DevicePoints.size()));
        ++Figures;
    }
}

void TGdiScenePainter::AddSegment(const TSceneSegment& segment) {
    TPoint a, b;
    if (!VisibleSegment(segment, Fit, a, b))
        return;
    gp::GdipStartPathFigure(Path.get());
    gp::GdipAddPathLine(Path.get(), Gdiplus::REAL(a.X), Gdiplus::REAL(a.Y), Gdiplus::REAL(b.X),
                        Gdiplus::REAL(b.Y));
    ++Figures;
}

void TGdiScenePainter::DrawPath(GpPen* pen, bool flush) {
    if (Figures == 0 || (!flush && Figures < FiguresPerPath))
        return;
    gp::GdipDrawPath(Graphics, pen, Path.get());
    gp::GdipResetPath(Path.get());
    Figures = 0;
}

void TGdiScenePainter::PaintGroup(const TSceneGroup& group) {
    if (group.Kind == TSceneKind::Point) {
        const TBrushHandle brush = Brush(group.Colour);
        const double d = ScenePointWidth * LineScale;
        for (TPoint p : group.Points) {
            const TPoint c = Fit.ToDevice(p);
            if (c.X >= Fit.Clip.XMin && c.X <= Fit.Clip.XMax && c.Y >= Fit.Clip.YMin &&
                c.Y <= Fit.Clip.YMax)
                gp::GdipFillEllipse(Graphics, brush.get(), Gdiplus::REAL(c.X - d / 2),
                                    Gdiplus::REAL(c.Y - d / 2), Gdiplus::REAL(d), Gdiplus::REAL(d));
        }
        return;
    }
    const TPenHandle pen =
        Pen(group.Colour, SceneLineWidth, group.Deleted, SceneDeletedDash, SceneDeletedGap);
    for (const TSceneSegment& s : group.Segments) {
        AddSegment(s);
        DrawPath(pen.get(), false);
    }
    for (const TSceneArc& arc : group.Arcs) {
        ArcPoints(arc, Fit, Points);
        AddPolyline(Points);
        DrawPath(pen.get(), false);
    }
    for (const TSceneImage& image : group.Images) {
        const TPoint* c = image.Corners;
        AddPolyline({Fit.ToDevice(c[0]), Fit.ToDevice(c[1]), Fit.ToDevice(c[2]), Fit.ToDevice(c[3]),
                     Fit.ToDevice(c[0])});
        AddSegment({c[0], c[2]});
        AddSegment({c[1], c[3]});
        DrawPath(pen.get(), false);
    }
    DrawPath(pen.get(), true);
}

void TGdiScenePainter::PaintShapes(GpGraphics* graphics) {
    Graphics = graphics;
    gp::GdipSetSmoothingMode(Graphics, Gdiplus::SmoothingModeAntiAlias);
    // Pixel centres at half coordinates, as SVG and Qt have them.
    gp::GdipSetPixelOffsetMode(Graphics, Gdiplus::PixelOffsetModeHalf);
    gp::GdipSetClipRectI(Graphics, View.left, View.top, View.right - View.left,
                         View.bottom - View.top, Gdiplus::CombineModeIntersect);
    gp::GdipFillRectangleI(Graphics, Brush(Scene.Background).get(), View.left, View.top,
                           View.right - View.left, View.bottom - View.top);
    GpPath* path = nullptr;
    gp::GdipCreatePath(Gdiplus::FillModeWinding, &path);
    Path.reset(path);

    const TPenHandle frame =
        Pen(PaperFrameColour, SceneLineWidth, true, SceneFrameDash, SceneFrameGap);
    const double w = Scene.PaperWidth / 2, h = Scene.PaperHeight / 2;
    AddPolyline({Fit.ToDevice({-w, -h}), Fit.ToDevice({w, -h}), Fit.ToDevice({w, h}),
                 Fit.ToDevice({-w, h}), Fit.ToDevice({-w, -h})});
    DrawPath(frame.get(), true);

    for (const TSceneFill& fill : Scene.Fills) {
        FillOutline(fill, Fit, Points);
        if (Points.empty())
            continue;
        DevicePoints.clear();
        for (TPoint p : Points)
            DevicePoints.push_back({Gdiplus::REAL(p.X), Gdiplus::REAL(p.Y)});
        gp::GdipFillPolygon(Graphics, Brush(fill.Colour, fill.Deleted ? 128 : 255).get(),
                            DevicePoints.data(), INT(DevicePoints.size()),
                            Gdiplus::FillModeWinding);
    }
    for (const TSceneGroup& group : Scene.Groups)
        PaintGroup(group);
    Path.reset();
    Graphics = nullptr;
}

void TGdiScenePainter::PaintText(TPoint position, double height, double length, double angle,
                                 TSceneColour colour, const std::string& utf8) {
    TDeviceText place;
    if (utf8.empty() || !PlaceText(position, height, length, angle, utf8.size(), Fit, place))
        return;
    const std::wstring text = Wide(utf8);
    const int pixels = std::max(1, int(std::lround(place.Size)));
    SelectObject(Dc, Fonts->Of(pixels));
    SIZE natural{};
    GetTextExtentPoint32W(Dc, text.c_str(), int(text.size()), &natural);
    const double scale = place.Size / pixels;
    const double along =
        place.Length > 0 && natural.cx > 0 ? place.Length / double(natural.cx) : scale;
    // Glyph coordinates (right, down) turned by the angle, anticlockwise as
    // seen, and scaled along and across the baseline.
    const double a = place.Angle * std::acos(-1.0) / 180, c = std::cos(a), s = std::sin(a);
    const XFORM transform{FLOAT(along * c), FLOAT(-along * s),     FLOAT(scale * s),
                          FLOAT(scale * c), FLOAT(place.Origin.X), FLOAT(place.Origin.Y)};
    SetWorldTransform(Dc, &transform);
    SetTextColor(Dc, ColorRef(colour));
    TextOutW(Dc, 0, 0, text.c_str(), int(text.size()));
}

void TGdiScenePainter::PaintTexts() {
    const int saved = SaveDC(Dc);
    IntersectClipRect(Dc, View.left, View.top, View.right, View.bottom);
    SetGraphicsMode(Dc, GM_ADVANCED);
    SetBkMode(Dc, TRANSPARENT);
    SetTextAlign(Dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    TFonts fonts(Dc);
    Fonts = &fonts;
    for (const TSceneText& t : Scene.Texts)
        PaintText(t.Position, t.Height, t.Length, t.Angle, t.Colour, t.Utf8);
    for (const TSceneLegendLine& line : Scene.Legend)
        PaintText(line.Position, Scene.LegendSize, 0, 0, line.Colour, line.Utf8);
    // The DC lets go of the last font before the fonts are deleted.
    RestoreDC(Dc, saved);
    Fonts = nullptr;
}

void TGdiScenePainter::Paint() {
    const TRect& v = Scene.View;
    const TPoint topLeft = Fit.ToDevice({v.XMin, v.YMax});
    const TPoint bottomRight = Fit.ToDevice({v.XMax, v.YMin});
    View = {LONG(std::lround(topLeft.X)), LONG(std::lround(topLeft.Y)),
            LONG(std::lround(bottomRight.X)), LONG(std::lround(bottomRight.Y))};
    if (View.right <= View.left || View.bottom <= View.top || !GdiplusStarted())
        return;
    GpGraphics* graphics = nullptr;
    if (gp::GdipCreateFromHDC(Dc, &graphics) != Gdiplus::Ok)
        return;
    {
        const std::unique_ptr<GpGraphics, TGraphicsDeleter> owner(graphics);
        PaintShapes(graphics);
    }
    PaintTexts();
}

} // namespace

void PaintScene(HDC dc, const RECT& target, const TPictureScene& scene, double lineScale) {
    TGdiScenePainter(dc, target, scene, lineScale).Paint();
}

} // namespace vellimor
