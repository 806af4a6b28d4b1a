// The figures the trimming pass reports, per kind, against drawings whose
// contents are known: every kind inside, crossing and outside the paper,
// nested inserts, and bound images whose referring texts go or stay.
#include <gtest/gtest.h>

#include "document/jwwdata.h"
#include "support/entityfixtures.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

using namespace vellimor::fixture;

TEntJwwSunpou Dimension(double x, double y) {
    TEntJwwSunpou d;
    d.DimLine = Line(x, y, x + 20, y);
    d.DimText = Text("20", x + 5, y + 1, x + 15, y + 1, 2, 2);
    return d;
}

// One entity of each plain kind at offset (x, y) from the origin: at (0, 0)
// all lie inside A4, at (148, 0) all cross its right edge, at (1000, 0) all
// lie outside.
void AddOneOfEach(TEntityLists& lists, double x, double y) {
    lists.AppendSen(Line(x - 5, y, x + 5, y));
    lists.AppendEnko(Arc(x, y, 3, 0, 0, 1));
    lists.AppendTen(Point(x, y));
    lists.AppendMoji(Text("abc", x - 3, y, x + 3, y));
    lists.AppendSunpou(Dimension(x - 10, y));
    lists.AppendSolid(Solid(1, x - 2, y - 2, x + 2, y - 2, x + 2, y + 2, x - 2, y + 2));
}

TEST(CutFigures, CountEveryKindInsideCrossingAndOutside) {
    TJwwData doc;
    StartDrawing(doc, 4);
    AddOneOfEach(doc, 0, 0);
    AddOneOfEach(doc, 148, 0);
    AddOneOfEach(doc, 1000, 0);
    AddOneOfEach(doc, 0, -1000);

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    for (int kind = KindSen; kind <= KindSolid; ++kind) {
        const TKindFigures& k = s.Figures.Kinds[size_t(kind)];
        EXPECT_EQ(k.Before, 4) << kind;
        EXPECT_EQ(k.Copies, 0) << kind;
        EXPECT_EQ(k.Deleted, 2) << kind;
        EXPECT_EQ(k.Kept, 2) << kind;
        EXPECT_EQ(k.Kept, doc.CountOf(kind)) << kind;
    }
    EXPECT_EQ(s.Figures.Total(&TKindFigures::Deleted), s.Deleted);
    EXPECT_EQ(s.Figures.Total(&TKindFigures::Kept), s.Kept);
    EXPECT_EQ(s.Figures.InsertsDissolved, 0);

    // The deleted entries are named in drawing order with their old kinds.
    ASSERT_EQ(s.DeletedEntries.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const TDeletedEntry& d = s.DeletedEntries[i];
        EXPECT_EQ(d.Position, int32_t(12 + i));
        EXPECT_EQ(d.Entry.Kind, int32_t(KindSen + i % 6));
        EXPECT_EQ(doc.Orders()[size_t(d.Position)].Kind, KindNone);
        EXPECT_EQ(doc.Orders()[size_t(d.Position)].Index, d.Entry.Index);
    }
}

TEST(CutFigures, CopiesOfNestedInsertsAreCountedPerPlacement) {
    // Definition 2 holds a line and a text; definition 1 holds an arc and
    // two inserts of definition 2. The drawing places definition 1 twice,
    // once in the paper and once far outside, and places a missing
    // definition once.
    TJwwData doc;
    StartDrawing(doc, 4);
    TEntJwwBlockDef& inner = AddDefinition(doc, 2, "inner");
    DefLine(inner, Line(0, 0, 10, 0));
    DefText(inner, Text("t", 0, 5, 3, 5));
    TEntJwwBlockDef& outer = AddDefinition(doc, 1, "outer");
    DefArc(outer, Arc(0, 0, 5, 0, 1));
    DefInsert(outer, Insert(2, 20, 0));
    DefInsert(outer, Insert(2, 40, 0));
    doc.AppendSen(Line(0, 0, 1, 1));
    doc.AppendBlock(Insert(1, 0, 0));
    doc.AppendBlock(Insert(1, 5000, 0));
    doc.AppendBlock(Insert(9, 0, 0));

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    const auto& k = s.Figures.Kinds;
    EXPECT_EQ(k[KindBlock].Before, 3);
    EXPECT_EQ(k[KindBlock].Kept, 0);
    // Two placements of outer and four of inner were copied; the missing
    // definition's insert dissolved into nothing.
    EXPECT_EQ(s.Figures.InsertsDissolved, 6);
    EXPECT_EQ(k[KindSen].Before, 1);
    EXPECT_EQ(k[KindSen].Copies, 4);
    EXPECT_EQ(k[KindSen].Deleted, 2);
    EXPECT_EQ(k[KindSen].Kept, 3);
    EXPECT_EQ(k[KindEnko].Copies, 2);
    EXPECT_EQ(k[KindEnko].Deleted, 1);
    EXPECT_EQ(k[KindMoji].Copies, 4);
    EXPECT_EQ(k[KindMoji].Deleted, 2);
    EXPECT_EQ(k[KindMoji].Kept, 2);
    EXPECT_EQ(s.Figures.Total(&TKindFigures::Copies), s.Copies);
}

TEST(CutFigures, ImagesWhoseOnlyTextGoesAreDropped) {
    test::TempDir dir;
    test::WriteText(dir / "a.bmp", "A");
    test::WriteText(dir / "b.bmp", "B");
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.BoundImages.push_back({TJwwText("a.bmp"), 1, (dir / "a.bmp").string()});
    doc.BoundImages.push_back({TJwwText("b.bmp"), 1, (dir / "b.bmp").string()});
    doc.BoundImages.push_back({TJwwText("c.bmp"), 1, (dir / "missing.bmp").string()});
    doc.AppendMoji(Text("^@BM%temp%a.bmp,10,10", 0, 0, 10, 0));
    doc.AppendMoji(Text("^@BM%temp%b.bmp,10,10", 900, 0, 910, 0));

    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(s.Figures.ImagesBefore, 3);
    EXPECT_EQ(s.Figures.ImagesKept, 1);
    EXPECT_EQ(s.Figures.ImagesDropped(), 2);
}

TEST(CutFigures, FailedExplosionReportsNothingDeleted) {
    TJwwData doc;
    StartDrawing(doc, 4);
    doc.AppendSen(Line(500, 0, 600, 0));
    AddTooDeepInserts(doc);
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_FALSE(s.Status);
    EXPECT_EQ(s.Figures.InsertsDissolved, 0);
    EXPECT_EQ(s.Figures.Kinds[KindSen].Before, 1);
    EXPECT_EQ(s.Figures.Kinds[KindSen].Deleted, 0);
    EXPECT_EQ(s.Figures.Kinds[KindSen].Kept, 1);
    EXPECT_TRUE(s.DeletedEntries.empty());
}

} // namespace
} // namespace vellimor
