// The picture of a drawing as a scene: the view, the paper frame and every
// entity as a primitive in its colour, the entities the trimming deleted
// marked, and the legend. It is made once from the drawing and then drawn by
// painters of any kind (SVG text, a window's painter) without the drawing.
// Coordinates are the drawing's own: millimetres on the paper, y up, the
// paper centred on the origin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/clip.h"
#include "trim/cutoutside.h"

namespace vellimor {

class TJwwData;

// A colour as 0xRRGGBB.
using TSceneColour = uint32_t;

// The colour deleted entities are drawn in (dashed, so that they stay apart
// from a pen of the same colour).
constexpr TSceneColour DeletedSceneColour = 0xff0060;
// The colour of the paper frame (dashed) and of the legend's caption of it.
constexpr TSceneColour PaperFrameColour = 0x808080;

// The texts of a picture's legend, in the user's language.
struct TPictureLegend {
    std::string Title;   // e.g. the drawing's path
    std::string Paper;   // caption of the paper frame
    std::string Deleted; // caption of the deleted entities (shown with their count)
};

// A legend titled title, its captions in the message catalogue's language.
TPictureLegend CatalogueLegend(const std::string& title);

struct TSceneSegment {
    TPoint A, B;
};

// An elliptic arc: the point at angle t is (Radius cos t, Radius Flatness
// sin t) turned by Tilt about the origin and moved to Centre (angles in
// radians, anticlockwise). It runs from Start through Sweep; a sweep of a
// whole turn or more is the whole ellipse once (see DrawnSweep).
struct TSceneArc {
    TPoint Centre;
    double Radius = 0, Flatness = 1, Tilt = 0, Start = 0, Sweep = 0;
};

// Whether arc is the whole ellipse: its sweep a whole turn or more.
bool IsWholeEllipse(const TSceneArc& arc);
// The sweep arc is drawn through: its own, or a whole turn in its direction
// for a whole ellipse.
double DrawnSweep(const TSceneArc& arc);

// An image the drawing refers to, as its frame: corners 0 to 3 in turn, the
// frame drawn with both of its diagonals.
struct TSceneImage {
    TPoint Corners[4];
};

// What a group of strokes draws. The order is that of the kinds' names
// (SceneKindName), which is the order the groups are drawn in.
enum class TSceneKind : uint8_t { Arc, Dimension, Image, Line, Point };

// "arc", "dimension", "image", "line" or "point".
const char* SceneKindName(TSceneKind kind);

// The strokes of one kind and colour, in the drawing's order (the kept
// entities, then the deleted ones). Lines are one pixel of the picture's own
// size wide, points are dots three pixels across. A group in
// DeletedSceneColour is dashed: it holds the deleted entities (and any kept
// one of that very colour).
struct TSceneGroup {
    TSceneKind Kind = TSceneKind::Line;
    TSceneColour Colour = 0;
    bool Deleted = false; // Colour is DeletedSceneColour: dashed

    std::vector<TSceneSegment> Segments; // Line: one per line; Dimension: its lines
    // Dimension: one past the last of each dimension's lines in Segments
    // (a dimension has none to three).
    std::vector<uint32_t> DimensionEnds;
    std::vector<TSceneArc> Arcs;     // Arc
    std::vector<TPoint> Points;      // Point
    std::vector<TSceneImage> Images; // Image

    // How many entities the group draws.
    std::size_t EntityCount() const;
};

// A solid: a filled outline. The outline starts at the first corner, goes
// straight to each further one, then along each arc, joined by a straight
// line to the arc's start when something precedes it, and closes straight
// back to its start. Shapes: four corners; one arc (a whole ellipse, or an
// arc closed by its chord); a corner (the centre, or where the end tangents
// meet) and an arc; two arcs (a ring: out along the outer, back along the
// inner).
struct TSceneFill {
    TSceneColour Colour = 0;
    bool Deleted = false; // drawn half transparent, in DeletedSceneColour
    uint8_t CornerCount = 0;
    uint8_t ArcCount = 0;
    TPoint Corners[4];
    TSceneArc Arcs[2];
};

// A text on one baseline from Position in direction Angle (degrees,
// anticlockwise), Height the font size. With Length above 0 its glyphs and
// spacing are stretched or squeezed to exactly that length, as the drawing
// places the text; otherwise it keeps the font's own width.
struct TSceneText {
    TPoint Position;
    double Height = 0;
    double Angle = 0;
    double Length = 0;
    TSceneColour Colour = 0;
    bool Deleted = false;
    bool Dimension = false; // a dimension's value
    std::string Utf8;       // no control characters but tabs
};

// A line of the legend: its baseline starts at Position; the font size is
// the scene's LegendSize.
struct TSceneLegendLine {
    TPoint Position;
    TSceneColour Colour = 0;
    std::string Utf8;
};

struct TPictureScene {
    // The rectangle shown: the paper and the entities drawn (within fifty paper
    // sizes around the frame), a margin, and a band above for the legend.
    TRect View;
    double ViewWidth = 0, ViewHeight = 0; // of View
    // The picture's own size in pixels, of View's shape within limits.
    int PixelsWide = 0, PixelsHigh = 0;
    TSceneColour Background = 0;
    double PaperWidth = 0, PaperHeight = 0; // the frame, centred on the origin

    // Drawn in this order over the background: the paper frame, the fills,
    // the groups, the texts and the legend.
    std::vector<TSceneFill> Fills;   // in the drawing's order
    std::vector<TSceneGroup> Groups; // by kind, then colour (as a number)
    std::vector<TSceneText> Texts;   // in the drawing's order

    std::string Title;                    // the legend's title, no control characters
    double LegendSize = 0;                // the legend's font size
    std::vector<TSceneLegendLine> Legend; // its lines that are not empty
};

// The scene of doc. When deleted is given, the entries it names (deleted
// from doc by the trimming pass, their records still stored) are drawn in
// DeletedSceneColour, after the drawing's own, and the legend counts them.
// Live settings texts (IsSettingsText) are not drawn and take no room in the
// view. The scene cannot tell a copy of a block's text from the drawing's
// own texts: a copy is left out as well when it matches the rule, which it
// can only do standing exactly where the settings texts stand, outside every
// paper up to 3A (where the trimming deletes it and it is drawn as deleted).
TPictureScene MakePictureScene(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted,
                               const TPictureLegend& legend);

// How many entities a scene of doc and deleted draws: the live ones and the
// deleted ones, which is what its time and size grow with.
int64_t PictureEntityCount(const TJwwData& doc, const std::vector<TDeletedEntry>* deleted);

// About how many bytes of memory scene holds.
std::size_t PictureSceneBytes(const TPictureScene& scene);

// The most bytes making the scene of a drawing takes, for a drawing of
// entities entities (kept and deleted) with textBytes bytes of text in all.
int64_t PictureSceneBound(int64_t entities, int64_t textBytes);

} // namespace vellimor
