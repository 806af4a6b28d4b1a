#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "blocks/blocktree.h"
#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "geometry/numeric.h"
#include "support/entityfixtures.h"
#include "support/testsupport.h"
#include "text/drawnwidth.h"

namespace vellimor {
namespace {

using namespace vellimor::fixture;
constexpr double Pi = std::numbers::pi;

TEST(ExplodeBlocks, DrawingWithoutInsertsKeepsEverything) {
    TJwwData doc;
    StartDrawing(doc);
    doc.AppendSen(Line(0, 0, 1, 1));
    DefLine(AddDefinition(doc, 1, "A"), Line(0, 0, 10, 0));

    EXPECT_TRUE(ExplodeBlocks(doc));
    EXPECT_EQ(doc.ObjectCount(), 1);
    EXPECT_EQ(doc.BlockDefCount(), 1);
    EXPECT_EQ(doc.BlockDefs.at(0).LineCount(), 1);
}

TEST(ExplodeBlocks, LineGoesThroughScaleAndRotation) {
    // The head keeps the line's own attributes; only layer and group follow
    // the insert unless the insert keeps its entities' own layers.
    struct Case {
        uint8_t insertPenStyle;
        uint16_t layer, group;
    } cases[] = {{1, 5, 6}, {1 | PenStyleKeepOwnLayers, 9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.insertPenStyle));
        TJwwData doc;
        StartDrawing(doc);
        TEntJwwSen line = Line(0, 0, 10, 0);
        line.Base = TEntJwwBase{7, 2, 3, 4, 9, 3, 0x11};
        DefLine(AddDefinition(doc, 1, "A"), line);
        TEntJwwBlock b = Insert(1, 100, 50, 2, 1, Pi / 2);
        b.Base.PenStyle = c.insertPenStyle;
        doc.AppendBlock(b);

        ASSERT_TRUE(ExplodeBlocks(doc));
        ASSERT_EQ(doc.LineCount(), 1);
        const TEntJwwSen& copy = doc.Lines().at(0);
        EXPECT_NEAR(copy.StartX, 100, 1e-12);
        EXPECT_NEAR(copy.StartY, 50, 1e-12);
        EXPECT_NEAR(copy.EndX, 100, 1e-12);
        EXPECT_NEAR(copy.EndY, 70, 1e-12);
        EXPECT_EQ(copy.Base.Group, 7);
        EXPECT_EQ(copy.Base.PenStyle, 2);
        EXPECT_EQ(copy.Base.PenColor, 3);
        EXPECT_EQ(copy.Base.PenWidth, 4);
        EXPECT_EQ(copy.Base.Flags, 0x11);
        EXPECT_EQ(copy.Base.Layer, c.layer);
        EXPECT_EQ(copy.Base.LayerGroup, c.group);
    }
}

TEST(ExplodeBlocks, CopiesFollowTheDrawingInTreeAndDefinitionOrder) {
    TJwwData doc;
    StartDrawing(doc);
    doc.AppendSen(Line(0, 0, 1, 0));
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    DefLine(def, Line(0, 0, 1, 0));
    DefText(def, Text("ab", 0, 0, 5, 0));
    DefLine(def, Line(0, 0, 2, 0));
    DefLine(def, Line(0, 0, 3, 0));
    def.DeleteEntry(3); // a deleted entry: passed over
    // Two inserts: the second of a number no definition has.
    doc.AppendBlock(Insert(1, 10, 0));
    doc.AppendBlock(Insert(99, 0, 0));
    std::vector<TEntJwwBlockTree> tree;
    ASSERT_TRUE(BuildBlockTree(doc, tree));
    ASSERT_EQ(tree.size(), 2u);
    ASSERT_EQ(tree[1].DefIndex, -1);
    doc.AppendTen(Point(3, 3));
    ASSERT_EQ(doc.ObjectCount(), 4);

    ASSERT_TRUE(ExplodeBlocks(doc));
    EXPECT_EQ(doc.ObjectCount(), 4 + 3);
    const std::vector<TEntJwwOrder> want = {{KindSen, 0}, {KindNone, 0}, {KindNone, 0},
                                            {KindTen, 0}, {KindSen, 1},  {KindMoji, 0},
                                            {KindSen, 2}};
    ASSERT_EQ(doc.Orders().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(doc.Orders()[i].Kind, want[i].Kind) << i;
        EXPECT_EQ(doc.Orders()[i].Index, want[i].Index) << i;
    }
    EXPECT_DOUBLE_EQ(doc.Lines()[2].EndX, 12);
    EXPECT_EQ(doc.LineCount(), 3);
    EXPECT_EQ(doc.TextCount(), 1);
    EXPECT_EQ(doc.InsertCount(), 0);
    EXPECT_TRUE(doc.Inserts().empty());
    EXPECT_EQ(doc.BlockDefCount(), 0);
    EXPECT_TRUE(doc.BlockDefs.empty());
    EXPECT_EQ(doc.Lines().capacity(), doc.Lines().size());
    EXPECT_EQ(doc.Orders().capacity(), doc.Orders().size());

    // A second pass finds nothing to do.
    EXPECT_TRUE(ExplodeBlocks(doc));
    EXPECT_EQ(doc.ObjectCount(), 7);
}

TEST(ExplodeBlocks, NestedInsertsTakeComposedMapsAndContainingDefinitionsLayer) {
    // Drawing -> A at (100, 100) turned by pi/2 -> B twice: at (10, 0) scaled
    // 2 and at (20, 0) unscaled -> a line.
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwBlockDef& a = AddDefinition(doc, 1, "A");
    a.Base.Layer = 12;
    a.Base.LayerGroup = 13;
    DefInsert(a, Insert(2, 10, 0, 2, 2));
    DefInsert(a, Insert(2, 20, 0));
    TEntJwwBlockDef& b = AddDefinition(doc, 2, "B");
    DefLine(b, Line(0, 0, 1, 0));
    doc.AppendBlock(Insert(1, 100, 100, 1, 1, Pi / 2));
    std::vector<TEntJwwBlockTree> tree;
    ASSERT_TRUE(BuildBlockTree(doc, tree));
    ASSERT_EQ(tree.size(), 3u);

    ASSERT_TRUE(ExplodeBlocks(doc));
    ASSERT_EQ(doc.LineCount(), 2); // A's inserts are dissolved through B's nodes only
    const double want[2][4] = {{100, 110, 100, 112}, {100, 120, 100, 121}};
    for (int k = 0; k < 2; ++k) {
        const TEntJwwSen& l = doc.Lines()[size_t(k)];
        EXPECT_NEAR(l.StartX, want[k][0], 1e-12) << k;
        EXPECT_NEAR(l.StartY, want[k][1], 1e-12) << k;
        EXPECT_NEAR(l.EndX, want[k][2], 1e-12) << k;
        EXPECT_NEAR(l.EndY, want[k][3], 1e-12) << k;
        EXPECT_EQ(l.Base.Layer, 12) << k;
        EXPECT_EQ(l.Base.LayerGroup, 13) << k;
    }
}

TEST(ExplodeBlocks, TextSizesFollowEachTextsVerticalBit) {
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    DefText(def, Text("ab", 0, 0, 10, 0, 4, 6, 0));
    DefText(def, Text("ab", 0, 0, 0, -10, 4, 6, FlagVerticalText));
    doc.AppendBlock(Insert(1, 0, 0, 2, 3));

    ASSERT_TRUE(ExplodeBlocks(doc));
    ASSERT_EQ(doc.TextCount(), 2);
    // Horizontal: along x (scale 2), across y (scale 3).
    EXPECT_DOUBLE_EQ(doc.Texts()[0].SizeX, 8);
    EXPECT_DOUBLE_EQ(doc.Texts()[0].SizeY, 18);
    EXPECT_DOUBLE_EQ(doc.Texts()[0].Angle, 0);
    // Vertical: along -y (scale 3) is SizeY, across x (scale 2) is SizeX.
    EXPECT_DOUBLE_EQ(doc.Texts()[1].SizeX, 8);
    EXPECT_DOUBLE_EQ(doc.Texts()[1].SizeY, 18);
    EXPECT_DOUBLE_EQ(doc.Texts()[1].Angle, 270);
}

TEST(ExplodeBlocks, ImageTextsAreRewrittenForTheirNewSizeAndTurn) {
    struct Case {
        const char* text;
        double scale, angle;
        const char* want;
    } cases[] = {
        {"^@BMpic.bmp,100,50", 2, 0, "^@BMpic.bmp,200,100"},
        {"^@BMpic.bmp,100,50", 1, Pi / 2, "^@BMpic.bmp,100,50,0,0,1,90"},
        {"^@BMpic.bmp,0,50", 1, 0, "^@BMpic.bmp,100,50"},
        {"^@BMpic.bmp,80", 1, Pi / 2, "^@BMpic.bmp,80"},
        {"^@BMpic.bmp,80", 0.5, 0, "^@BMpic.bmp,40"},
        {"^@BMpic.bmp,100,50,1,2,3,350,extra", 1, Pi / 6, "^@BMpic.bmp,100,50,1,2,3,20"},
        {"^@BMpic.bmp,100,50,1,2,3,10", 1, -Pi / 6, "^@BMpic.bmp,100,50,1,2,3,340"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " scale " + std::to_string(c.scale) + " angle " +
                     std::to_string(c.angle));
        TJwwData doc;
        StartDrawing(doc);
        DefText(AddDefinition(doc, 1, "A"), Text(c.text, 0, 0, 30, 0, 2, 2));
        doc.AppendBlock(Insert(1, 10, 20, c.scale, c.scale, c.angle));

        ASSERT_TRUE(ExplodeBlocks(doc));
        ASSERT_EQ(doc.TextCount(), 1);
        const TEntJwwMoji& t = doc.Texts()[0];
        EXPECT_EQ(t.Text, c.want);
        EXPECT_EQ(t.Angle, 0);
        EXPECT_NEAR(t.StartX, 10, 1e-12);
        EXPECT_NEAR(t.StartY, 20, 1e-12);
        EXPECT_DOUBLE_EQ(t.EndX, t.StartX + TextWidth(t.Text, t.SizeX, t.Spacing));
        EXPECT_EQ(t.EndY, t.StartY);
    }
}

TEntJwwSunpou Dimension(double length, uint16_t settings, uint16_t sxfMode) {
    TEntJwwSunpou d;
    d.Base = Head();
    d.DimLine = Line(0, 0, length, 0);
    d.DimLine.Base.LayerGroup = 2;
    d.DimText = Text("old", 0, 1, 10, 1, 2.5, 2.5);
    d.DimText.Base.PenWidth = settings;
    d.DimText.Spacing = 0.5;
    d.DimText.TextKind = 10005;
    d.SxfMode = sxfMode;
    d.AuxLine1 = Line(0, 0, 0, 5);
    d.AuxLine2 = Line(length, 0, length, 5);
    d.Point1 = Point(1, 1);
    d.Point1.TempPoint = 1;
    d.Point1.Scale = 3;
    d.Point2 = d.AuxPoint1 = d.AuxPoint2 = d.Point1;
    return d;
}

TEST(ExplodeBlocks, DimensionValueIsRewrittenOnlyThroughAMatrix) {
    struct Case {
        double scale;
        uint16_t settings;
        const char* text;
    } cases[] = {
        {1, 0x0002, "old"},  // translation only: the text stays
        {2, 0x0000, "old"},  // no rewrite bit
        {2, 0x0002, "2500"}, // 12.5 doubled, times the group's scale 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        TJwwData doc;
        StartDrawing(doc);
        doc.LayerGroups[2].Scale = 100;
        DefDimension(AddDefinition(doc, 1, "A"), Dimension(12.5, c.settings, 1));
        doc.AppendBlock(Insert(1, 50, 60, c.scale, c.scale));

        ASSERT_TRUE(ExplodeBlocks(doc));
        ASSERT_EQ(doc.DimensionCount(), 1);
        const TEntJwwSunpou& d = doc.Dimensions()[0];
        EXPECT_EQ(d.DimText.Text, c.text);
        EXPECT_DOUBLE_EQ(d.DimLine.StartX, 50);
        EXPECT_DOUBLE_EQ(d.DimLine.EndX, 50 + 12.5 * c.scale);
        EXPECT_DOUBLE_EQ(d.AuxLine2.EndY, 60 + 5 * c.scale);
        EXPECT_DOUBLE_EQ(d.Point1.X, 50 + c.scale);
        EXPECT_EQ(d.Point1.TempPoint, 1);
        EXPECT_EQ(d.Point1.Scale, 1); // a plain point gets scale 1
        EXPECT_DOUBLE_EQ(d.DimText.SizeX, 2.5 * c.scale);
        EXPECT_DOUBLE_EQ(d.DimText.Spacing, 0.5 * c.scale);
        EXPECT_EQ(d.DimText.TextKind, c.scale == 1 ? 10005 : 10000);
        EXPECT_EQ(d.DimLine.Base.Layer, 5);
        EXPECT_EQ(d.DimText.Base.LayerGroup, 6);
        if (std::string(c.text) == "2500") {
            // Centred on the transformed baseline's midpoint (60, 62).
            const double half = TextWidth("2500", 5, 1) / 2;
            EXPECT_NEAR(d.DimText.StartX, 60 - half, 1e-9);
            EXPECT_NEAR(d.DimText.EndX, 60 + half, 1e-9);
            EXPECT_NEAR(d.DimText.StartY, 62, 1e-9);
        }
    }
}

TEST(ExplodeBlocks, DimensionWithoutSxfPartGetsZeroAuxiliaries) {
    TJwwData doc;
    StartDrawing(doc);
    DefDimension(AddDefinition(doc, 1, "A"), Dimension(10, 0, 0));
    doc.AppendBlock(Insert(1, 50, 60));

    ASSERT_TRUE(ExplodeBlocks(doc));
    const TEntJwwSunpou& d = doc.Dimensions().at(0);
    for (const TEntJwwSen* l : {&d.AuxLine1, &d.AuxLine2}) {
        EXPECT_EQ(l->StartX, 0);
        EXPECT_EQ(l->EndY, 0);
    }
    for (const TEntJwwTen* p : {&d.Point1, &d.Point2, &d.AuxPoint1, &d.AuxPoint2}) {
        EXPECT_EQ(p->X, 0);
        EXPECT_EQ(p->Y, 0);
        EXPECT_EQ(p->TempPoint, 0);
        EXPECT_EQ(p->Scale, 0);
    }
    EXPECT_EQ(d.Point1.Base.Layer, 5); // heads still follow the insert
}

TEST(ExplodeBlocks, DimensionWithGroupOutsideTheTableUsesScaleOne) {
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwSunpou dim = Dimension(12.5, 0x0002, 1);
    dim.DimLine.Base.LayerGroup = 40;
    DefDimension(AddDefinition(doc, 1, "A"), dim);
    doc.AppendBlock(Insert(1, 0, 0, 2, 2));

    ASSERT_TRUE(ExplodeBlocks(doc));
    EXPECT_EQ(doc.Dimensions().at(0).DimText.Text, "25");
}

TEST(ExplodeBlocks, TextsMadeForAUnicodeDrawingAreUnicode) {
    TJwwData doc;
    StartDrawing(doc);
    doc.Header.Memo = test::UnicodeText("");
    doc.LayerGroups[2].Scale = 100;
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    TEntJwwMoji image = Text("", 0, 0, 30, 0, 2, 2);
    image.Text = test::UnicodeText("^@BM図面.bmp,100,50");
    DefText(def, image);
    // A Shift-JIS image text of a file that mixes the forms.
    DefText(def, Text(test::SjisText("^@BM図面.bmp,80").Bytes, 0, 0, 30, 0, 2, 2));
    TEntJwwSunpou dim = Dimension(12.5, 0x0402, 1); // value rewritten, mark before it
    dim.DimText.Base.Flags = 0x0200;                // the diameter mark
    dim.DimText.Text = test::UnicodeText("old");
    DefDimension(def, dim);
    doc.AppendBlock(Insert(1, 10, 20, 2, 2));

    ASSERT_TRUE(ExplodeBlocks(doc));
    ASSERT_EQ(doc.TextCount(), 2);
    EXPECT_EQ(doc.Texts()[0].Text, test::UnicodeText("^@BM図面.bmp,200,100"));
    EXPECT_EQ(doc.Texts()[1].Text, test::UnicodeText("^@BM図面.bmp,160"));
    for (const TEntJwwMoji& t : doc.Texts())
        EXPECT_DOUBLE_EQ(t.EndX, t.StartX + TextWidth(t.Text, t.SizeX, t.Spacing));
    // Drawn as wide as the same characters in Shift-JIS.
    EXPECT_DOUBLE_EQ(doc.Texts()[0].EndX - doc.Texts()[0].StartX,
                     TextWidth(test::SjisText("^@BM図面.bmp,200,100"), 4, 0));

    const TEntJwwSunpou& d = doc.Dimensions().at(0);
    EXPECT_EQ(d.DimText.Text, test::UnicodeText("φ2500"));
    // Centred with the drawn width of one double-byte and four single-byte
    // characters at size 5 and spacing 1.
    EXPECT_NEAR(d.DimText.EndX - d.DimText.StartX, 5 + 1 + 4 * 2.5 + 3 * 0.5, 1e-9);
}

bool AllFinite(const TEntJwwEnko& a) {
    for (double v : {a.CenterX, a.CenterY, a.Radius, a.Flatness, a.StartAngle, a.ArcAngle, a.Tilt})
        if (!std::isfinite(v))
            return false;
    return true;
}

bool AllFinite(const TEntJwwSolid& s) {
    for (double v : {s.P1X, s.P1Y, s.P2X, s.P2Y, s.P3X, s.P3Y, s.P4X, s.P4Y})
        if (!std::isfinite(v))
            return false;
    return true;
}

TEST(ExplodeBlocks, DegenerateArcsGiveFiniteCopies) {
    const TEntJwwEnko arcs[] = {
        Arc(0, 0, 0, 0.5, 1),        // radius 0
        Arc(0, 0, 10, 0.5, 1, 0, 0), // flatness 0, partial
        Arc(0, 0, 10, 0, 0, 1, 0),   // flatness 0, full
        Arc(0, 0, 0, 0, 0, 1, 0),    // radius and flatness 0
    };
    const double maps[][2] = {{1, 1}, {2, 1}, {0, 1}, {0, 0}, {1, -1}};
    for (const double* sc : maps) {
        for (const TEntJwwEnko& a : arcs) {
            SCOPED_TRACE(std::to_string(sc[0]) + "," + std::to_string(sc[1]) + " r " +
                         std::to_string(a.Radius) + " f " + std::to_string(a.Flatness));
            TJwwData doc;
            StartDrawing(doc);
            DefArc(AddDefinition(doc, 1, "A"), a);
            DefSolid(doc.BlockDefs[0], Solid(101, 0, 0, a.Radius, a.Flatness, 0, 0.5, 1, 0));
            DefSolid(doc.BlockDefs[0], Solid(106, 0, 0, a.Radius, a.Flatness, 0, 0.5, 1, 0));
            doc.AppendBlock(Insert(1, 5, 5, sc[0], sc[1], 0.3));
            ASSERT_TRUE(ExplodeBlocks(doc));
            ASSERT_EQ(doc.ArcCount(), 1);
            EXPECT_TRUE(AllFinite(doc.Arcs()[0]));
            ASSERT_EQ(doc.SolidCount(), 2);
            EXPECT_TRUE(AllFinite(doc.Solids()[0]));
            EXPECT_TRUE(AllFinite(doc.Solids()[1]));
        }
    }
}

TEST(ExplodeBlocks, RingKeepsTheOuterFlatnessWhenTheInnerOneIsOutOfRange) {
    // Style 106 gives the inner ellipse the flatness 1 + r (f - 1) / inner.
    // Stretched three times upwards, an inner ellipse of flatness q becomes
    // inner * max(1, 3 q) long; the outer flatness 0.5 makes that 1.5 * inner.
    struct Case {
        const char* Name;
        double Radius, Flatness, Inner, Expected;
    } cases[] = {
        {"inner radius 0, q infinite", 10, 2, 0, 0},
        {"inner radius 0, q undefined", 10, 1, 0, 0},
        {"q of 2e-16", 10, 0.5, std::nextafter(5.0, 6.0), 7.5},
        {"negative q", 10, 0.5, 4, 6},
        {"q of 0.75 kept", 10, 0.5, 20, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TJwwData doc;
        StartDrawing(doc);
        DefSolid(AddDefinition(doc, 1, "A"),
                 Solid(106, 0, 0, c.Radius, c.Flatness, 0, 0, 1, c.Inner));
        doc.AppendBlock(Insert(1, 0, 0, 1, 3));
        ASSERT_TRUE(ExplodeBlocks(doc));
        ASSERT_EQ(doc.SolidCount(), 1);
        EXPECT_NEAR(doc.Solids()[0].P4Y, c.Expected, 1e-9);
    }
}

TEST(ExplodeBlocks, SolidsMoveByTheirStyle) {
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    TEntJwwSolid quad = Solid(1, 0, 0, 1, 0, 1, 1, 0, 1);
    quad.Color = 0x123456;
    DefSolid(def, quad);
    DefSolid(def, Solid(101, 1, 2, 3, 1, 0, 0.5, 1, 100.7)); // circle mark kept
    DefSolid(def, Solid(105, 1, 2, 4, 1, 0, 0, 2 * Pi, 2));  // full ring
    DefSolid(def, Solid(103, 1, 2, 3, 4, 5, 6, 7, 8));       // style without a rule
    doc.AppendBlock(Insert(1, 10, 20));

    ASSERT_TRUE(ExplodeBlocks(doc));
    ASSERT_EQ(doc.SolidCount(), 4);
    const TEntJwwSolid& q = doc.Solids()[0];
    EXPECT_DOUBLE_EQ(q.P3X, 11);
    EXPECT_DOUBLE_EQ(q.P4Y, 21);
    EXPECT_EQ(q.Color, 0x123456);
    const TEntJwwSolid& circle = doc.Solids()[1];
    EXPECT_DOUBLE_EQ(circle.P1X, 11);
    EXPECT_DOUBLE_EQ(circle.P1Y, 22);
    EXPECT_NEAR(circle.P2X, 3, 1e-12);
    EXPECT_EQ(circle.P4Y, 100.7);
    const TEntJwwSolid& ring = doc.Solids()[2];
    EXPECT_NEAR(ring.P2X, 4, 1e-12);
    EXPECT_NEAR(ring.P4Y, 2, 1e-12); // inner radius carried through the map
    const TEntJwwSolid& other = doc.Solids()[3];
    EXPECT_DOUBLE_EQ(other.P1X, 11);
    EXPECT_DOUBLE_EQ(other.P2Y, 24);
    EXPECT_DOUBLE_EQ(other.P4X, 17);
    EXPECT_EQ(other.Base.PenStyle, 103);
}

} // namespace
} // namespace vellimor
