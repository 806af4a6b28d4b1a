// Pictures as real readers draw them: the window's own renderer (Qt SVG) and
// rsvg-convert. Each must fill solids in their colour, draw lines about a
// pixel wide at the picture's size, and dash what the trimming deletes.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "document/jwwdata.h"
#include "picture/svgpicture.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor::test {
namespace {

TEntJwwBase Pen(uint16_t colour) {
    TEntJwwBase b;
    b.PenStyle = 1;
    b.PenColor = colour;
    return b;
}

// A4: a red solid in the middle, a green line across the paper and a
// second one beyond its right edge, which the trimming deletes.
std::string Picture() {
    TJwwData doc;
    doc.Header.Version = 700;
    doc.Header.PaperSize = 4;
    doc.PenColors[3].Color = 0x00c000;
    TEntJwwSolid solid;
    solid.Base = Pen(10);
    solid.Color = 0x0000ff; // red as COLORREF
    solid.P1X = -20, solid.P1Y = -20, solid.P2X = 20, solid.P2Y = -20;
    solid.P3X = 20, solid.P3Y = 20, solid.P4X = -20, solid.P4Y = 20;
    doc.AppendSolid(solid);
    doc.AppendSen(TEntJwwSen{Pen(3), -140, 60, 140, 60});
    doc.AppendSen(TEntJwwSen{Pen(3), 160, 0, 400, 0});
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    EXPECT_TRUE(cut.Status);
    EXPECT_EQ(cut.Deleted, 1);
    return DrawSvgPicture(doc, &cut.DeletedEntries, {"t", "p", "d"});
}

bool HueNear(const QColor& c, int hue) {
    const int d = std::abs(c.hue() - hue);
    return c.saturation() > 60 && std::min(d, 360 - d) < 4;
}

// Below the legend band at the top, which has the deletion colour too.
template <class F> void ForDrawingPixels(const QImage& image, F&& f) {
    for (int y = image.height() / 6; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            f(x, y, image.pixelColor(x, y));
}

void CheckPicture(const QImage& image) {
    ASSERT_FALSE(image.isNull());
    int red = 0;
    std::vector<int> greenPerColumn(std::size_t(image.width()), 0);
    std::vector<int> deletedPerRow(std::size_t(image.height()), 0);
    ForDrawingPixels(image, [&](int x, int y, const QColor& c) {
        red += HueNear(c, 0);
        greenPerColumn[std::size_t(x)] += HueNear(c, 120);
        deletedPerRow[std::size_t(y)] += HueNear(c, QColor(DeletedColour).hue());
    });
    // The picture shows 560 mm (the paper and the deleted line) in 1600
    // pixels: the 40 mm solid is over 100 pixels a side.
    EXPECT_GT(red, 100 * 100) << "the solid is not filled";
    const int thickest = *std::max_element(greenPerColumn.begin(), greenPerColumn.end());
    EXPECT_GE(thickest, 1) << "the kept line is missing";
    EXPECT_LE(thickest, 3) << "the kept line is " << thickest << " pixels wide";

    // The row through the deleted line has gaps between its first and its
    // last pixel of the deletion colour.
    const auto row = std::max_element(deletedPerRow.begin(), deletedPerRow.end());
    ASSERT_GT(*row, 100) << "the deleted line is missing";
    const int y = int(row - deletedPerRow.begin());
    int first = -1, last = -1, gaps = 0;
    for (int x = 0; x < image.width(); ++x)
        if (HueNear(image.pixelColor(x, y), QColor(DeletedColour).hue())) {
            if (first < 0)
                first = x;
            last = x;
        }
    for (int x = first; x <= last; ++x)
        gaps += !HueNear(image.pixelColor(x, y), QColor(DeletedColour).hue());
    EXPECT_GT(gaps, (last - first) / 5) << "the deleted line is not dashed";
}

TEST(PictureRendering, QtSvgFillsSolidsAndDrawsThinAndDashedLines) {
    QSvgRenderer renderer(QByteArray::fromStdString(Picture()));
    ASSERT_TRUE(renderer.isValid());
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    CheckPicture(image);
}

TEST(PictureRendering, RsvgConvertFillsSolidsAndDrawsThinAndDashedLines) {
    VELLIMOR_SKIP_ON_WINDOWS("rsvg-convert is a program of the build machine");
    std::string out;
    if (RunCommand("command -v rsvg-convert", out) != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    TempDir dir;
    const std::string svg = (dir / "picture.svg").string(), png = (dir / "picture.png").string();
    ASSERT_TRUE(WritePictureFile(svg, Picture()));
    ASSERT_EQ(RunCommand("rsvg-convert -b white -o " + ShellQuote(png) + " " + ShellQuote(svg), out,
                         true),
              0)
        << out;
    CheckPicture(QImage(QString::fromStdString(png)));
}

} // namespace
} // namespace vellimor::test
