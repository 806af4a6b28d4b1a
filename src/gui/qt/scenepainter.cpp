#include "gui/qt/scenepainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

#include "picture/scene.h"
#include "picture/scenefit.h"

namespace vellimor {

namespace {

// Texts are laid out in a font of this pixel size and scaled to theirs, so
// that sizes of a fraction of a pixel and stretched texts come out exactly.
constexpr int LayoutFontSize = 100;

QColor Colour(TSceneColour c, int alpha = 255) {
    return QColor(int(c >> 16), int((c >> 8) & 0xff), int(c & 0xff), alpha);
}

QPointF Device(TPoint p) {
    return {p.X, p.Y};
}

QPolygonF Polygon(const std::vector<TPoint>& points) {
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (TPoint p : points)
        polygon.append(Device(p));
    return polygon;
}

QFont DrawingFont() {
    QFont font;
    font.setFamilies({"Noto Sans CJK JP", "Yu Gothic UI", "Meiryo UI", "MS UI Gothic", "IPAGothic",
                      "IPAexGothic", "sans-serif"});
    font.setPixelSize(LayoutFontSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPen Stroke(TSceneColour colour, double width, bool dashed, double dash, double gap) {
    QPen pen(Colour(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (dashed)
        pen.setDashPattern({dash / width, gap / width});
    return pen;
}

class TScenePainter {
  public:
    TScenePainter(QPainter& painter, const TPictureScene& scene, const QRectF& target)
        : Painter(painter), Scene(scene),
          Fit(FitScene(scene, target.x(), target.y(), target.width(), target.height())),
          Font(DrawingFont()), Metrics(Font) {}

    void Paint();

  private:
    void PaintFrame();
    void PaintFills();
    void PaintGroup(const TSceneGroup& group);
    void PaintText(TPoint position, double height, double length, double angle, TSceneColour colour,
                   const std::string& utf8);
    // The polyline of device points, cut to what shows.
    void PaintPolyline(const std::vector<TPoint>& points);

    QPainter& Painter;
    const TPictureScene& Scene;
    const TSceneFit Fit;
    const QFont Font;
    const QFontMetricsF Metrics;
    std::vector<std::vector<TPoint>> Runs;
    std::vector<TPoint> Points;
};

void TScenePainter::PaintPolyline(const std::vector<TPoint>& points) {
    VisibleRuns(points, Fit, Runs);
    for (const std::vector<TPoint>& run : Runs)
        Painter.drawPolyline(Polygon(run));
}

void TScenePainter::PaintFrame() {
    Painter.setPen(Stroke(PaperFrameColour, SceneLineWidth, true, SceneFrameDash, SceneFrameGap));
    const double w = Scene.PaperWidth / 2, h = Scene.PaperHeight / 2;
    PaintPolyline({Fit.ToDevice({-w, -h}), Fit.ToDevice({w, -h}), Fit.ToDevice({w, h}),
                   Fit.ToDevice({-w, h}), Fit.ToDevice({-w, -h})});
}

void TScenePainter::PaintFills() {
    Painter.setPen(Qt::NoPen);
    for (const TSceneFill& fill : Scene.Fills) {
        FillOutline(fill, Fit, Points);
        if (Points.empty())
            continue;
        Painter.setBrush(Colour(fill.Colour, fill.Deleted ? 128 : 255));
        Painter.drawPolygon(Polygon(Points), Qt::WindingFill);
    }
    Painter.setBrush(Qt::NoBrush);
}

void TScenePainter::PaintGroup(const TSceneGroup& group) {
    if (group.Kind == TSceneKind::Point) {
        Painter.setPen(Stroke(group.Colour, ScenePointWidth, false, 0, 0));
        QPolygonF dots;
        for (TPoint p : group.Points) {
            const TPoint d = Fit.ToDevice(p);
            if (d.X >= Fit.Clip.XMin && d.X <= Fit.Clip.XMax && d.Y >= Fit.Clip.YMin &&
                d.Y <= Fit.Clip.YMax)
                dots.append(Device(d));
        }
        Painter.drawPoints(dots);
        return;
    }
    Painter.setPen(
        Stroke(group.Colour, SceneLineWidth, group.Deleted, SceneDeletedDash, SceneDeletedGap));
    QList<QLineF> lines;
    auto addLine = [&](const TSceneSegment& s) {
        TPoint a, b;
        if (VisibleSegment(s, Fit, a, b))
            lines.append(QLineF(Device(a), Device(b)));
    };
    for (const TSceneSegment& s : group.Segments)
        addLine(s);
    for (const TSceneArc& arc : group.Arcs) {
        ArcPoints(arc, Fit, Points);
        PaintPolyline(Points);
    }
    for (const TSceneImage& image : group.Images) {
        const TPoint* c = image.Corners;
        PaintPolyline({Fit.ToDevice(c[0]), Fit.ToDevice(c[1]), Fit.ToDevice(c[2]),
                       Fit.ToDevice(c[3]), Fit.ToDevice(c[0])});
        addLine({c[0], c[2]});
        addLine({c[1], c[3]});
    }
    Painter.drawLines(lines);
}

void TScenePainter::PaintText(TPoint position, double height, double length, double angle,
                              TSceneColour colour, const std::string& utf8) {
    TDeviceText place;
    if (utf8.empty() || !PlaceText(position, height, length, angle, utf8.size(), Fit, place))
        return;
    const QString text = QString::fromStdString(utf8);
    const double natural = Metrics.horizontalAdvance(text);
    const double scale = place.Size / LayoutFontSize;
    const double across = place.Length > 0 && natural > 0 ? place.Length / natural : scale;
    Painter.save();
    Painter.translate(place.Origin.X, place.Origin.Y);
    Painter.rotate(-place.Angle);
    Painter.scale(across, scale);
    Painter.setPen(Colour(colour));
    Painter.drawText(QPointF(0, 0), text);
    Painter.restore();
}

void TScenePainter::Paint() {
    const TRect& v = Scene.View;
    const QRectF view(Device(Fit.ToDevice({v.XMin, v.YMax})),
                      Device(Fit.ToDevice({v.XMax, v.YMin})));
    Painter.save();
    Painter.setClipRect(view, Qt::IntersectClip);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Painter.fillRect(view, Colour(Scene.Background));
    Painter.setFont(Font);
    PaintFrame();
    PaintFills();
    for (const TSceneGroup& group : Scene.Groups)
        PaintGroup(group);
    for (const TSceneText& t : Scene.Texts)
        PaintText(t.Position, t.Height, t.Length, t.Angle, t.Colour, t.Utf8);
    for (const TSceneLegendLine& line : Scene.Legend)
        PaintText(line.Position, Scene.LegendSize, 0, 0, line.Colour, line.Utf8);
    Painter.restore();
}

} // namespace

void PaintScene(QPainter& painter, const QRectF& target, const TPictureScene& scene) {
    TScenePainter(painter, scene, target).Paint();
}

} // namespace vellimor
