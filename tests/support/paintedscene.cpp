#include "support/paintedscene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "support/drawings.h"
#include "trim/cutoutside.h"

namespace vellimor::test {

namespace {

// Hue in degrees and saturation (0 to 255) as HSV has them. A thin line
// blended with the background keeps its hue.
int Hue(TSceneColour c) {
    const int r = int(c >> 16), g = int((c >> 8) & 0xff), b = int(c & 0xff);
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max == min)
        return 0;
    double h = max == r   ? double(g - b) / (max - min)
               : max == g ? 2 + double(b - r) / (max - min)
                          : 4 + double(r - g) / (max - min);
    h *= 60;
    return int(std::lround(h < 0 ? h + 360 : h)) % 360;
}
int Saturation(TSceneColour c) {
    const int r = int(c >> 16), g = int((c >> 8) & 0xff), b = int(c & 0xff);
    const int max = std::max({r, g, b}), min = std::min({r, g, b});
    return max == 0 ? 0 : (max - min) * 255 / max;
}
bool HueNear(TSceneColour c, TSceneColour of) {
    const int d = std::abs(Hue(c) - Hue(of));
    return Saturation(c) > 60 && std::min(d, 360 - d) < 6;
}
bool Dark(TSceneColour c) {
    return std::max({c >> 16, (c >> 8) & 0xff, c & 0xff}) < 150;
}
// Ink of any grey: small texts are antialiased to light greys.
bool Ink(TSceneColour c) {
    return std::max({c >> 16, (c >> 8) & 0xff, c & 0xff}) < 200 && Saturation(c) < 60;
}
// The frame's grey, or the grey it makes blended with white.
bool FrameGrey(TSceneColour c) {
    const int r = int(c >> 16), g = int((c >> 8) & 0xff), b = int(c & 0xff);
    return std::max({r, g, b}) - std::min({r, g, b}) < 10 && r > 0x60 && r < 0xf0;
}

constexpr TSceneColour Green = 0x00c000, Blue = 0x0000ff, Red = 0xff0000;

// Where a point of the drawing lands in the picture.
struct TPlace {
    double Scale, Left, Top;
    const TPictureScene* Scene;
    int X(double x) const { return int(std::floor(Left + (x - Scene->View.XMin) * Scale)); }
    int Y(double y) const { return int(std::floor(Top + (Scene->View.YMax - y) * Scale)); }
};

// The dark pixels of the character cell x0, y0 to x1, y1 (excluded), from
// the top left corner of their own box, row by row in a square of the
// cell's width: two glyphs compare alike wherever the cell starts.
std::vector<bool> Glyph(const TPixelAt& pixel, int x0, int y0, int x1, int y1) {
    int left = x1, top = y1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Dark(pixel(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    const int side = x1 - x0;
    std::vector<bool> mask(std::size_t(side * side), false);
    for (int y = top; y < std::min(y1, top + side); ++y)
        for (int x = left; x < std::min(x1, left + side); ++x)
            mask[std::size_t((y - top) * side + (x - left))] = Dark(pixel(x, y));
    return mask;
}

} // namespace

TPictureScene PainterTestScene() {
    TJwwData doc;
    doc.Header.Version = 700;
    doc.Header.PaperSize = 4; // A4, 297 by 210; the default pens, on white
    doc.AppendSen(TEntJwwSen{Pen(3), -140, 60, 140, 60});
    doc.AppendSen(TEntJwwSen{Pen(6), 160, 0, 400, 0});
    doc.AppendEnko(TEntJwwEnko{Pen(6), 0, 0, 30, 0, 0, 0, 1, 1});
    TEntJwwSolid solid = Solid(-20, -20, 40, 40, true);
    solid.Color = 0x0000ff; // red as COLORREF
    doc.AppendSolid(solid);
    TEntJwwMoji text;
    text.Base = Pen(2);
    text.StartX = -100, text.StartY = 20, text.EndX = -68, text.EndY = 20;
    text.SizeX = text.SizeY = 16;
    text.Text = "\x90\x7d\x96\xca"; // 図面 in Shift-JIS
    doc.AppendMoji(text);
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    EXPECT_TRUE(cut.Status);
    EXPECT_EQ(cut.Deleted, 1);
    return MakePictureScene(doc, &cut.DeletedEntries, {"図面 title", "paper", "deleted"});
}

void CheckPaintedScene(int width, int height, const TPixelAt& pixel) {
    const TPictureScene scene = PainterTestScene();
    const double scale = std::min(width / scene.ViewWidth, height / scene.ViewHeight);
    const TPlace at{scale, (width - scene.ViewWidth * scale) / 2,
                    (height - scene.ViewHeight * scale) / 2, &scene};
    auto count = [&](int x0, int y0, int x1, int y1, auto&& is) {
        int n = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, height - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, width - 1); ++x)
                n += is(pixel(x, y));
        return n;
    };

    // Around the picture the image is untouched; its shape is the view's.
    if (at.Top >= 4) {
        EXPECT_EQ(pixel(width / 2, int(at.Top / 2)), PainterUnderlay) << "above the picture";
        EXPECT_EQ(pixel(width / 2, height - 1 - int(at.Top / 2)), PainterUnderlay);
    }
    if (at.Left >= 4) {
        EXPECT_EQ(pixel(int(at.Left / 2), height / 2), PainterUnderlay) << "left of the picture";
    }
    EXPECT_EQ(pixel(at.X(100), at.Y(-60)), 0xffffffu) << "the background";

    // The paper frame's left edge, dashed: grey in most rows, not in all.
    const int frameX = at.X(-148.5);
    int grey = 0, rows = 0;
    for (int y = at.Y(100); y <= at.Y(-100); ++y, ++rows)
        grey += count(frameX - 1, y, frameX + 1, y, FrameGrey) > 0;
    EXPECT_GT(grey, rows / 2) << "the paper frame is missing";
    EXPECT_LT(grey, rows * 19 / 20) << "the paper frame is not dashed";

    // The kept line where it is (y up: above the middle, not below), about
    // a pixel thick.
    auto isGreen = [](TSceneColour c) { return HueNear(c, Green); };
    for (double x : {-100.0, 0.0, 100.0}) {
        const int thick = count(at.X(x), at.Y(60) - 5, at.X(x), at.Y(60) + 5, isGreen);
        EXPECT_GE(thick, 1) << "the kept line is missing at x " << x;
        EXPECT_LE(thick, 3) << "the kept line is " << thick << " pixels thick";
    }
    EXPECT_EQ(count(at.X(-100), at.Y(-60) - 5, at.X(100), at.Y(-60) + 5, isGreen), 0)
        << "the picture is upside down";

    // The circle in its pen colour, through its four extreme points.
    auto isBlue = [](TSceneColour c) { return HueNear(c, Blue); };
    EXPECT_GT(count(at.X(30) - 2, at.Y(0) - 2, at.X(30) + 2, at.Y(0) + 2, isBlue), 0);
    EXPECT_GT(count(at.X(-30) - 2, at.Y(0) - 2, at.X(-30) + 2, at.Y(0) + 2, isBlue), 0);
    EXPECT_GT(count(at.X(0) - 2, at.Y(30) - 2, at.X(0) + 2, at.Y(30) + 2, isBlue), 0);
    EXPECT_GT(count(at.X(0) - 2, at.Y(-30) - 2, at.X(0) + 2, at.Y(-30) + 2, isBlue), 0);

    // The deleted line in the deletion colour, dashed.
    auto isDeleted = [](TSceneColour c) { return HueNear(c, DeletedSceneColour); };
    int dashed = 0, columns = 0;
    for (int x = at.X(170); x <= at.X(390); ++x, ++columns)
        dashed += count(x, at.Y(0) - 1, x, at.Y(0) + 1, isDeleted) > 0;
    EXPECT_GT(dashed, columns / 3) << "the deleted line is missing";
    EXPECT_LT(dashed, columns * 9 / 10) << "the deleted line is not dashed";

    // The solid filled.
    auto isRed = [](TSceneColour c) { return HueNear(c, Red) && Saturation(c) > 200; };
    const int inside = count(at.X(-18), at.Y(18), at.X(18), at.Y(-18), isRed);
    const int area = (at.X(18) - at.X(-18) + 1) * (at.Y(-18) - at.Y(18) + 1);
    EXPECT_GT(inside, area * 9 / 10) << "the solid is not filled";

    // The text and the legend's title drawn in black, the text's two
    // characters in glyphs of their own: a font without them shows the
    // same box twice.
    EXPECT_GT(count(at.X(-100), at.Y(36), at.X(-68), at.Y(20), Dark), 20) << "the text is missing";
    const std::vector<bool> first = Glyph(pixel, at.X(-100), at.Y(36), at.X(-84), at.Y(20));
    const std::vector<bool> second = Glyph(pixel, at.X(-84), at.Y(36), at.X(-68), at.Y(20));
    std::size_t differing = 0;
    for (std::size_t k = 0; k < std::min(first.size(), second.size()); ++k)
        differing += first[k] != second[k];
    EXPECT_GT(differing, std::size_t(std::count(first.begin(), first.end(), true) / 4))
        << "the text's characters look alike: no font with Japanese glyphs";
    EXPECT_EQ(count(at.X(-100), at.Y(-20), at.X(-68), at.Y(-36), Dark), 0);
    const int legendTop = at.Y(scene.View.YMax), legendBottom = at.Y(scene.Legend[0].Position.Y);
    EXPECT_GT(count(at.X(scene.View.XMin), legendTop, at.X(scene.View.XMin) + width / 3,
                    legendBottom + 2, Ink),
              8)
        << "the legend's title is missing";
}

} // namespace vellimor::test
