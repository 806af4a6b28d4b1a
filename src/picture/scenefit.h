// How a painter lays a scene onto a device of its own (a window, a bitmap):
// the scene's view fitted into a target rectangle in device units (pixels,
// y down), and the scene's shapes as device points, cut to what can show.
// Painters of any toolkit share it, so that they draw the same picture.
#pragma once

#include <vector>

#include "geometry/clip.h"
#include "picture/scene.h"

namespace vellimor {

// Widths and dashes in device pixels; the SVG picture has the same ones in
// pixels of its own size.
constexpr double SceneLineWidth = 1;
constexpr double ScenePointWidth = 3;
constexpr double SceneDeletedDash = 6, SceneDeletedGap = 3;
constexpr double SceneFrameDash = 8, SceneFrameGap = 4;

struct TSceneFit {
    double Scale = 1;                // device units per drawing unit
    double OriginX = 0, OriginY = 0; // where the drawing's origin lands
    // The target and a few pixels around it, beyond which nothing shows;
    // XMin/YMin are its left and top.
    TRect Clip;

    TPoint ToDevice(TPoint p) const { return {OriginX + p.X * Scale, OriginY - p.Y * Scale}; }
};

// The whole view of scene within the target (left, top, width, height), its
// shape kept, centred.
TSceneFit FitScene(const TPictureScene& scene, double left, double top, double width,
                   double height);

// The device points along arc from its start to its end, each chord within
// a quarter pixel of the ellipse; replaces points.
void ArcPoints(const TSceneArc& arc, const TSceneFit& fit, std::vector<TPoint>& points);

// The device outline of fill (closed: the last point joins the first), cut
// to fit's Clip; empty when none of it shows. Replaces points.
void FillOutline(const TSceneFill& fill, const TSceneFit& fit, std::vector<TPoint>& points);

// The stretches of the device polyline points that lie within fit's Clip,
// each as a polyline of two or more points; replaces runs. A polyline that
// shows whole is one run of its own points.
void VisibleRuns(const std::vector<TPoint>& points, const TSceneFit& fit,
                 std::vector<std::vector<TPoint>>& runs);

// The device points of segment cut to fit's Clip; false when none of it shows.
bool VisibleSegment(const TSceneSegment& segment, const TSceneFit& fit, TPoint& a, TPoint& b);

// Where a text goes on the device: its baseline's start, its font size and
// length in device units, its angle in degrees anticlockwise on the screen.
struct TDeviceText {
    TPoint Origin;
    double Size = 0;
    double Length = 0; // 0: the font's own width
    double Angle = 0;
};

// The device place of a text at position, of height, length and angle as
// a scene's text has them, of bytes bytes of UTF-8; false when it cannot
// show: under half a pixel high, many times the target's size, or beyond the
// target by more than its own extent.
bool PlaceText(TPoint position, double height, double length, double angle, std::size_t bytes,
               const TSceneFit& fit, TDeviceText& place);

} // namespace vellimor
