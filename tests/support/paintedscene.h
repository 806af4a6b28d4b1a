// The scene of a small drawing for the tests of the painters, and the checks
// that every painter's picture of it passes: one set of checks holds the
// painters of every toolkit to the same picture.
#pragma once

#include <cstdint>
#include <functional>

#include "picture/scene.h"

namespace vellimor::test {

// A4 on a white background: a green line across the paper above its middle,
// a red solid square in the middle inside a blue circle, a black text left
// of them, and a blue line beyond the paper's right edge that the trimming
// deletes; the legend titled in Japanese.
TPictureScene PainterTestScene();

// The colour (0xRRGGBB) of the pixel at x, y of a painted image.
using TPixelAt = std::function<TSceneColour(int x, int y)>;

// The grey an image holds before the scene is painted into it.
constexpr TSceneColour PainterUnderlay = 0x405060;

// Checks a picture of PainterTestScene painted into the whole of an image
// width by height, which held PainterUnderlay before: the picture fitted
// and centred, its shape kept, the underlay untouched around it; the
// background white, the paper frame dashed in its grey, the kept line green
// and about a pixel thick, the deleted one dashed in the deletion colour,
// the circle blue through its four extreme points, the square filled red,
// and dark pixels where the text and the legend's title are (and none where
// the text would be upside down).
void CheckPaintedScene(int width, int height, const TPixelAt& pixel);

} // namespace vellimor::test
