// The GDI painter of a picture's scene, painted into real bitmaps (DIB
// sections on a memory DC) of shapes both taller and wider than the
// picture's.
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/win32/scenepainter_gdi.h"
#include "support/paintedscene.h"

namespace vellimor::test {
namespace {

// A 32-bit top-down bitmap selected into a memory DC, filled with the
// underlay.
class TBitmap {
  public:
    TBitmap(int width, int height) : Width(width), Height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits),
                                  nullptr, 0);
        Old = SelectObject(Dc, Bitmap);
        for (int k = 0; k < width * height; ++k)
            Bits[k] = PainterUnderlay;
    }
    ~TBitmap() {
        SelectObject(Dc, Old);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    bool Valid() const { return Dc && Bitmap && Bits; }
    // Pixels are stored as 0x00RRGGBB.
    TSceneColour At(int x, int y) const {
        GdiFlush();
        return Bits[y * Width + x] & 0xffffff;
    }

    const int Width, Height;
    HDC Dc = nullptr;

  private:
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    uint32_t* Bits = nullptr;
};

TEST(GdiScenePainter, PaintsTheSceneFittedIntoItsTarget) {
    const TPictureScene scene = PainterTestScene();
    for (const SIZE size : {SIZE{800, 600}, SIZE{1000, 300}}) {
        SCOPED_TRACE(testing::Message() << size.cx << " by " << size.cy);
        TBitmap bitmap(size.cx, size.cy);
        ASSERT_TRUE(bitmap.Valid());
        PaintScene(bitmap.Dc, RECT{0, 0, size.cx, size.cy}, scene);
        CheckPaintedScene(size.cx, size.cy, [&bitmap](int x, int y) { return bitmap.At(x, y); });
    }
}

TEST(GdiScenePainter, KeepsTheClipOfItsDc) {
    TBitmap bitmap(400, 300);
    ASSERT_TRUE(bitmap.Valid());
    // Only the left half is to be painted, as in a partly covered window.
    IntersectClipRect(bitmap.Dc, 0, 0, 200, 300);
    PaintScene(bitmap.Dc, RECT{0, 0, 400, 300}, PainterTestScene());
    int leftPainted = 0, rightPainted = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            (x < 200 ? leftPainted : rightPainted) += bitmap.At(x, y) != PainterUnderlay;
    EXPECT_GT(leftPainted, 200 * 100);
    EXPECT_EQ(rightPainted, 0);
}

} // namespace
} // namespace vellimor::test
