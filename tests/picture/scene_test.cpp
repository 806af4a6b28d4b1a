// The scene of a drawing read back: every entity becomes a primitive of its
// shape in the colour its pen shows, grouped as painters draw them, what the
// trimming deletes marked and in the deletion colour, and the legend above.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "document/settingstexts.h"
#include "jww/jwwfile.h"
#include "picture/scene.h"
#include "support/drawings.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

constexpr double Pi = std::numbers::pi;

using test::Pen;

const TSceneGroup* FindGroup(const TPictureScene& scene, TSceneKind kind, TSceneColour colour) {
    for (const TSceneGroup& g : scene.Groups)
        if (g.Kind == kind && g.Colour == colour)
            return &g;
    return nullptr;
}

TEST(PictureScene, EveryKindIsAPrimitiveInItsColourAndDeletedOnesAreMarked) {
    TJwwData doc;
    doc.Header.Version = 700;
    doc.Header.PaperSize = 4; // A4, 297 by 210
    // The drawing's own table: a dark background, pen 3 green, pen 6 blue.
    const uint32_t table[10] = {0x202020, 0xc0c000, 0x000000, 0x00c000, 0x00c0c0,
                                0xc000c0, 0xff0000, 0x808000, 0x8000ff, 0xc0c0c0};
    for (int i = 0; i < 10; ++i)
        doc.PenColors[size_t(i)].Color = int32_t(table[i]);
    doc.AppendSen(TEntJwwSen{Pen(6), -5, 0, 5, 0});
    doc.AppendSen(TEntJwwSen{Pen(3), 500, 0, 510, 0}); // beyond the paper
    doc.AppendSen(TEntJwwSen{Pen(3), 0, 0, NAN, 1});   // cannot be drawn
    doc.AppendSen(TEntJwwSen{Pen(3), 1, 1, 2, 2});
    doc.AppendEnko(TEntJwwEnko{Pen(6), 20, 0, 5, 1, 0.5, 0.25, 0.5, 0});
    TEntJwwTen point{Pen(2), 7, 8};
    doc.AppendTen(point);
    TEntJwwMoji text;
    text.Base = Pen(6);
    text.StartX = 1, text.StartY = 2, text.EndX = 1, text.EndY = 32; // upwards
    text.SizeX = text.SizeY = 5;
    text.Text = "\x93\xfa\x96\x7b\x01<"; // 日本, a control character and <
    doc.AppendMoji(text);
    TEntJwwSunpou dim;
    dim.DimLine = {Pen(3), NAN, -50, 40, -50};
    dim.SxfMode = 1;
    dim.AuxLine1 = {Pen(3), 0, -45, 0, -55};
    dim.AuxLine2 = {Pen(3), 40, -45, 40, -55};
    dim.DimText = text;
    dim.DimText.Text = "40";
    doc.AppendSunpou(dim);
    TEntJwwSolid solid = test::Solid(0, 0, 4, 4, true);
    solid.Color = 0x0000ff; // red as COLORREF
    doc.AppendSolid(solid);
    doc.AppendSolid(test::Solid(900, 0, 4, 4, true));
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(cut.Status);
    ASSERT_EQ(cut.DeletedEntries.size(), 2u);

    const TPictureScene scene = MakePictureScene(doc, &cut.DeletedEntries, {"t\x02", "p", "gone"});

    // The groups in the painting order: by kind, then colour.
    for (std::size_t k = 1; k < scene.Groups.size(); ++k) {
        const TSceneGroup &a = scene.Groups[k - 1], &b = scene.Groups[k];
        EXPECT_TRUE(a.Kind < b.Kind || (a.Kind == b.Kind && a.Colour < b.Colour));
    }
    const TSceneGroup* green = FindGroup(scene, TSceneKind::Line, 0x00c000);
    const TSceneGroup* blue = FindGroup(scene, TSceneKind::Line, 0x0000ff);
    const TSceneGroup* deleted = FindGroup(scene, TSceneKind::Line, DeletedSceneColour);
    ASSERT_TRUE(green && blue && deleted);
    ASSERT_EQ(green->Segments.size(), 1u); // the line that is not finite is left out
    EXPECT_EQ(green->Segments[0].B.X, 2);
    EXPECT_FALSE(green->Deleted);
    ASSERT_EQ(deleted->Segments.size(), 1u);
    EXPECT_EQ(deleted->Segments[0].A.X, 500);
    EXPECT_TRUE(deleted->Deleted);
    EXPECT_EQ(blue->EntityCount(), 1u);

    const TSceneGroup* arcs = FindGroup(scene, TSceneKind::Arc, 0x0000ff);
    ASSERT_TRUE(arcs && arcs->Arcs.size() == 1);
    const TSceneArc& arc = arcs->Arcs[0];
    EXPECT_EQ(arc.Centre.X, 20);
    EXPECT_EQ(arc.Radius, 5);
    EXPECT_EQ(arc.Start, 1);
    EXPECT_EQ(arc.Sweep, 0.5);
    EXPECT_EQ(arc.Flatness, 0.5);
    EXPECT_EQ(arc.Tilt, 0.25);

    const TSceneGroup* points = FindGroup(scene, TSceneKind::Point, 0x000000);
    ASSERT_TRUE(points && points->Points.size() == 1);
    EXPECT_EQ(points->Points[0].Y, 8);

    // A dimension whose own line cannot be drawn keeps its auxiliary lines.
    const TSceneGroup* dims = FindGroup(scene, TSceneKind::Dimension, 0x00c000);
    ASSERT_TRUE(dims);
    EXPECT_EQ(dims->Segments.size(), 2u);
    EXPECT_EQ(dims->DimensionEnds, std::vector<uint32_t>{2});

    ASSERT_EQ(scene.Fills.size(), 2u);
    EXPECT_EQ(scene.Fills[0].Colour, 0xff0000u);
    EXPECT_FALSE(scene.Fills[0].Deleted);
    EXPECT_EQ(scene.Fills[0].CornerCount, 4);
    EXPECT_EQ(scene.Fills[0].Corners[2].X, 4);
    EXPECT_EQ(scene.Fills[1].Corners[0].X, 900);
    EXPECT_EQ(scene.Fills[1].Colour, DeletedSceneColour);
    EXPECT_TRUE(scene.Fills[1].Deleted);

    ASSERT_EQ(scene.Texts.size(), 2u);
    const TSceneText& t = scene.Texts[0];
    EXPECT_EQ(t.Utf8, "日本<");
    EXPECT_EQ(t.Colour, 0x0000ffu);
    EXPECT_FALSE(t.Dimension);
    EXPECT_DOUBLE_EQ(t.Angle, 90);
    EXPECT_DOUBLE_EQ(t.Length, 30);
    EXPECT_EQ(t.Height, 5);
    EXPECT_EQ(scene.Texts[1].Utf8, "40");
    EXPECT_TRUE(scene.Texts[1].Dimension);

    // The view holds the paper and the far solid; the picture is 1600
    // pixels wide and of the view's shape.
    EXPECT_LT(scene.View.XMin, -148.5);
    EXPECT_GT(scene.View.XMax, 904);
    EXPECT_LT(scene.View.YMin, -105);
    EXPECT_EQ(scene.PixelsWide, 1600);
    EXPECT_NEAR(double(scene.PixelsHigh) / scene.PixelsWide, scene.ViewHeight / scene.ViewWidth,
                0.002);
    EXPECT_EQ(scene.Background, 0x202020u);
    EXPECT_EQ(scene.PaperWidth, 297);

    // The legend in the band above the drawing, light on the dark background.
    ASSERT_EQ(scene.Legend.size(), 3u);
    EXPECT_EQ(scene.Legend[0].Utf8, "t");
    EXPECT_EQ(scene.Legend[0].Colour, 0xffffffu);
    EXPECT_EQ(scene.Legend[2].Utf8, "gone (2)");
    EXPECT_EQ(scene.Legend[2].Colour, DeletedSceneColour);
    for (const TSceneLegendLine& line : scene.Legend) {
        EXPECT_GT(line.Position.Y, 105 + scene.LegendSize);
        EXPECT_LT(line.Position.Y, scene.View.YMax);
    }
    EXPECT_EQ(scene.Title, "t");
    EXPECT_GT(PictureSceneBytes(scene), sizeof scene);
}

void ExpectSameView(const TPictureScene& a, const TPictureScene& b) {
    EXPECT_EQ(a.View.XMin, b.View.XMin);
    EXPECT_EQ(a.View.YMin, b.View.YMin);
    EXPECT_EQ(a.View.XMax, b.View.XMax);
    EXPECT_EQ(a.View.YMax, b.View.YMax);
    EXPECT_EQ(a.PixelsHigh, b.PixelsHigh);
}

// The settings texts far below the paper are not drawn and take no room: the
// picture frames the paper and what is drawn, trimmed or not. The same texts
// in a version-600 drawing are content, drawn where they lie.
TEST(PictureScene, SettingsTextsAreNotDrawnAndTheViewFramesThePaper) {
    for (const int32_t version : {700, 600}) {
        SCOPED_TRACE(version);
        TJwwData plain;
        test::MakeDrawing(plain, version, 3); // A3, 420 by 297
        plain.AppendSen(test::Line(-100, 0, 100, 0));
        const TPictureScene plainScene = MakePictureScene(plain, nullptr, {});
        TJwwData doc;
        test::MakeDrawing(doc, version, 3);
        doc.AppendSen(test::Line(-100, 0, 100, 0));
        test::AddSettingsTexts(doc);

        const TPictureScene untrimmed = MakePictureScene(doc, nullptr, {});
        const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(cut.Status);
        const TPictureScene trimmed = MakePictureScene(doc, &cut.DeletedEntries, {"t", "p", "d"});
        if (version == 700) {
            for (const TPictureScene* scene : {&untrimmed, &trimmed}) {
                EXPECT_TRUE(scene->Texts.empty());
                ExpectSameView(*scene, plainScene);
            }
            EXPECT_GT(trimmed.View.YMin, -148.5 - 420 * 0.05);
            EXPECT_EQ(trimmed.Legend.back().Utf8, "d (0)");
        } else {
            EXPECT_EQ(untrimmed.Texts.size(), 6u);
            EXPECT_EQ(trimmed.Texts.size(), 6u);
            EXPECT_TRUE(trimmed.Texts[0].Deleted);
            EXPECT_LT(trimmed.View.YMin, -1000);
        }
    }
}

// The real drawings' pictures: their settings texts change nothing of the
// view, which ends above them.
TEST(PictureScene, RealDrawingsAreFramedWithoutTheirSettingsTexts) {
    VELLIMOR_REQUIRE_CORPUS();
    for (const auto& file : test::CorpusFiles()) {
        SCOPED_TRACE(file.filename().string());
        TJwwData doc, without;
        ASSERT_TRUE(LoadFromFile(doc, file.string()));
        ASSERT_TRUE(LoadFromFile(without, file.string()));
        if (doc.Header.Version < FirstSettingsTextVersion)
            continue;
        for (std::size_t i = 0; i < std::size_t(without.ObjectCount()); ++i) {
            const TEntJwwOrder o = without.Orders()[i];
            if (o.Kind == KindMoji &&
                IsSettingsText(without, without.Texts()[std::size_t(o.Index)]))
                without.DeleteEntry(i);
        }
        ASSERT_EQ(doc.TextCount() - without.TextCount(), 6);
        ASSERT_TRUE(ExplodeBlocks(doc));
        ASSERT_TRUE(ExplodeBlocks(without));
        const TPictureScene scene = MakePictureScene(doc, nullptr, {});
        ExpectSameView(scene, MakePictureScene(without, nullptr, {}));
        EXPECT_GT(scene.View.YMin, SettingsTextY);
    }
}

// Arc solids by their mark: which corners and arcs make the outline.
TEST(PictureScene, ArcSolidsAreOutlinesOfCornersAndArcs) {
    struct TCase {
        uint8_t Style;
        double Mark;
        int Corners, Arcs;
        double FirstSweep;
    } cases[] = {
        {101, 0, 1, 1, Pi / 2},   // a sector from the centre
        {101, 100, 0, 1, 2 * Pi}, // the whole ellipse
        {111, 1, 0, 1, 2 * Pi},   // the whole ellipse
        {101, 5, 0, 1, Pi / 2},   // arc and chord
        {111, 0, 0, 1, Pi / 2},   // arc and chord
        {101, 3, 1, 1, Pi / 2},   // arc and its end tangents
        {105, 4, 0, 2, Pi / 2},   // a ring of inner radius 4
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Style) << " " << c.Mark);
        TJwwData doc;
        doc.Header.PaperSize = 4;
        TEntJwwSolid s;
        s.Base = Pen(3, c.Style);
        s.P1X = 10, s.P1Y = 20, s.P2X = 10, s.P2Y = 1, s.P3X = 0, s.P3Y = 0;
        s.P4X = Pi / 2, s.P4Y = c.Mark;
        doc.AppendSolid(s);
        const TPictureScene scene = MakePictureScene(doc, nullptr, {});
        ASSERT_EQ(scene.Fills.size(), 1u);
        const TSceneFill& f = scene.Fills[0];
        EXPECT_EQ(f.CornerCount, c.Corners);
        ASSERT_EQ(f.ArcCount, c.Arcs);
        EXPECT_EQ(f.Arcs[0].Sweep, c.FirstSweep);
        EXPECT_EQ(f.Arcs[0].Radius, 10);
        EXPECT_EQ(f.Arcs[0].Centre.Y, 20);
        if (c.Mark == 0 && c.Style == 101) {
            EXPECT_EQ(f.Corners[0].X, 10);
            EXPECT_EQ(f.Corners[0].Y, 20);
        }
        if (c.Mark == 3) { // the tangents of a quarter circle meet at (20, 30)
            EXPECT_NEAR(f.Corners[0].X, 20, 1e-9);
            EXPECT_NEAR(f.Corners[0].Y, 30, 1e-9);
        }
        if (c.Arcs == 2) { // back along the inner arc
            EXPECT_EQ(f.Arcs[1].Radius, 4);
            EXPECT_EQ(f.Arcs[1].Start, Pi / 2);
            EXPECT_EQ(f.Arcs[1].Sweep, -Pi / 2);
        }
    }
    EXPECT_TRUE(IsWholeEllipse(TSceneArc{{}, 1, 1, 0, 0, -2 * Pi}));
    EXPECT_EQ(DrawnSweep(TSceneArc{{}, 1, 1, 0, 0, -7}), -2 * Pi);
    EXPECT_EQ(DrawnSweep(TSceneArc{{}, 1, 1, 0, 0, 3}), 3);
}

} // namespace
} // namespace vellimor
