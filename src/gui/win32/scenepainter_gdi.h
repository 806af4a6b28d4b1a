// The picture of a drawing painted with GDI+ and GDI (both part of every
// Windows) from its scene (scene.h): what the SVG picture shows, drawn
// natively at the size of the window or bitmap it is painted into.
#pragma once

#include <windows.h>

namespace vellimor {

struct TPictureScene;

// Paints scene into target (in dc's logical units, which must be pixels):
// the view fitted in, its shape kept and centred, on the drawing's
// background; nothing outside the view's rectangle is touched. Lines are
// lineScale pixels wide (the window's DPI over 96), the deleted entities
// dashed in their colour, the solids filled (the deleted ones half
// transparent), all of it antialiased; texts in a font with Japanese
// glyphs, and the legend. dc's own clip region is kept.
void PaintScene(HDC dc, const RECT& target, const TPictureScene& scene, double lineScale = 1);

} // namespace vellimor
