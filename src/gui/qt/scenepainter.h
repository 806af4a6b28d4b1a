// The picture of a drawing painted with QPainter from its scene (scene.h):
// what the SVG picture shows, drawn natively, at the size of the widget or
// image it is painted into.
#pragma once

class QPainter;
class QRectF;

namespace vellimor {

struct TPictureScene;

// Paints scene into target (in painter's coordinates): the view fitted in,
// its shape kept and centred, on the drawing's background; nothing outside
// the view's rectangle is touched. Lines are one pixel wide, the deleted
// entities dashed in their colour, the solids filled (the deleted ones half
// transparent), texts in a font with Japanese glyphs, and the legend.
void PaintScene(QPainter& painter, const QRectF& target, const TPictureScene& scene);

} // namespace vellimor
