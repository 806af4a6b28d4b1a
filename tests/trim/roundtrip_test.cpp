// The trimming pass between a real load and a real save.
#include <gtest/gtest.h>

#include <numbers>

#include "blocks/blocktree.h"
#include "jww/jwwfile.h"
#include "support/entitycompare.h"
#include "support/entityfixtures.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

using namespace vellimor::fixture;
using test::CorpusDir;
using test::CorpusFiles;
using test::TempDir;
constexpr double Pi = std::numbers::pi;

// Expects the live entities of b to equal those of a, one for one.
void ExpectSameEntities(const std::vector<TEntityRef>& a, const std::vector<TEntityRef>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
        EXPECT_TRUE(SameEntity(a[k], b[k]))
            << "entity " << k << " (kind " << a[k].Order.Kind << ") differs";
}

TEST(TrimRoundTrip, BuiltDrawingWithNestedBlocks) {
    TempDir dir;
    const std::string path = (dir / "built.jww").string();
    {
        TJwwData doc;
        StartDrawing(doc, 3); // A3: 420 x 297
        doc.AppendSen(Line(0, 0, 10, 10));
        doc.AppendSen(Line(300, 0, 400, 0));
        doc.AppendMoji(Text("\x93\xfa\x96\x7b", -50, 0, -40, 0)); // a Shift-JIS text
        doc.AppendEnko(Arc(1000, 1000, 5, 0, 0, 1));
        // A at (100, 100) turned by pi/2 holds a line and B at (10, 0) scaled 2;
        // B holds a line near its origin and one far away.
        TEntJwwBlockDef& a = AddDefinition(doc, 7, "A");
        a.Base.Layer = 4;
        DefLine(a, Line(0, 0, 5, 0));
        DefInsert(a, Insert(3, 10, 0, 2, 2));
        TEntJwwBlockDef& b = AddDefinition(doc, 3, "B");
        DefLine(b, Line(0, 0, 1, 0));
        DefLine(b, Line(1000, 0, 1001, 0));
        AddDefinition(doc, 9, "unused");
        doc.AppendBlock(Insert(7, 100, 100, 1, 1, Pi / 2));
        const TStatus saved = SaveToFile(doc, path, 700);
        ASSERT_TRUE(saved) << saved.Message;
    }

    TJwwData doc;
    const TStatus loaded = LoadFromFile(doc, path);
    ASSERT_TRUE(loaded) << loaded.Message;
    std::vector<TEntJwwBlockTree> tree;
    ASSERT_TRUE(BuildBlockTree(doc, tree));
    ASSERT_EQ(tree.size(), 2u);
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(s.EntitiesBefore, 5);
    EXPECT_EQ(s.Copies, 3);
    EXPECT_EQ(s.Deleted, 3); // (300..400, 0), the far arc, B's far line
    EXPECT_EQ(s.Kept, 4);
    const TStatus resaved = SaveToFile(doc, path, 700);
    ASSERT_TRUE(resaved) << resaved.Message;

    TJwwData again;
    const TStatus reloaded = LoadFromFile(again, path);
    ASSERT_TRUE(reloaded) << reloaded.Message;
    EXPECT_EQ(again.BlockDefCount(), 0);
    EXPECT_EQ(again.InsertCount(), 0);
    EXPECT_EQ(again.ObjectCount(), 4);
    EXPECT_EQ(again.LineCount(), 3);
    EXPECT_EQ(again.TextCount(), 1);
    EXPECT_EQ(again.ArcCount(), 0);
    ExpectSameEntities(LiveEntities(doc, doc.ObjectCount()),
                       LiveEntities(again, again.ObjectCount()));
    ASSERT_EQ(again.Lines().size(), 3u);
    // A's line on A's node (the insert's layer), then B's near line through
    // the composed map on B's node, whose layer is A's own.
    const TEntJwwSen& first = again.Lines()[1];
    EXPECT_NEAR(first.StartX, 100, 1e-12);
    EXPECT_NEAR(first.EndY, 105, 1e-12);
    EXPECT_EQ(first.Base.Layer, 5);
    const TEntJwwSen& nested = again.Lines()[2];
    EXPECT_NEAR(nested.StartX, 100, 1e-12);
    EXPECT_NEAR(nested.StartY, 110, 1e-12);
    EXPECT_NEAR(nested.EndX, 100, 1e-12);
    EXPECT_NEAR(nested.EndY, 112, 1e-12);
    EXPECT_EQ(nested.Base.Layer, 4);
}

TEST(TrimRoundTrip, CorpusDrawingsKeepWhatTheyKeepUnchanged) {
    VELLIMOR_REQUIRE_CORPUS();
    TempDir dir;
    int trimmed = 0;
    for (const auto& file : CorpusFiles()) {
        SCOPED_TRACE(file.filename().string());
        TJwwData doc;
        const TStatus loaded = LoadFromFile(doc, file.string());
        ASSERT_TRUE(loaded) << loaded.Message;
        const int32_t version = doc.Header.Version;
        const int32_t before = doc.ObjectCount();
        const TEntityLists original = doc;
        const int64_t liveBefore = doc.EntityCount() - doc.InsertCount();

        const bool hasInserts = doc.InsertCount() > 0;
        const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(s.Status) << s.Status.Message;
        EXPECT_EQ(hasInserts, s.Copies > 0);
        EXPECT_EQ(s.Kept, doc.EntityCount());
        EXPECT_EQ(s.Kept, liveBefore + s.Copies - s.Deleted);
        EXPECT_EQ(doc.InsertCount(), 0);
        EXPECT_EQ(doc.BlockDefCount(), 0);

        // Every kept entity of the drawing as loaded is its record unchanged.
        std::vector<TEntityRef> expected;
        for (int32_t i = 0; i < before; ++i) {
            const TEntJwwOrder o = doc.Orders()[size_t(i)];
            if (o.Kind < KindSen || o.Kind > KindSolid)
                continue;
            const TEntityRef now{&doc, o}, then{&original, original.Orders()[size_t(i)]};
            EXPECT_TRUE(SameEntity(now, then)) << "entity " << i << " changed";
            expected.push_back(then);
        }
        // Then the copies, which follow everything the drawing had.
        const std::vector<TEntityRef> all = LiveEntities(doc, doc.ObjectCount());
        expected.insert(expected.end(), all.begin() + std::ptrdiff_t(expected.size()), all.end());

        const std::string out = (dir / (file.stem().string() + ".out.jww")).string();
        const TStatus saved = SaveToFile(doc, out, version);
        ASSERT_TRUE(saved) << saved.Message;
        TJwwData again;
        const TStatus reloaded = LoadFromFile(again, out);
        ASSERT_TRUE(reloaded) << reloaded.Message;
        EXPECT_EQ(again.EntityCount(), s.Kept);
        ExpectSameEntities(expected, LiveEntities(again, again.ObjectCount()));
        ++trimmed;
    }
    EXPECT_EQ(trimmed, int(CorpusFiles().size()));
}

TEST(TrimRoundTrip, UnicodeBlockDrawingsDissolveTheirBlocks) {
    VELLIMOR_REQUIRE_CORPUS();
    // The corpus README's contents: the definitions' entities become copies;
    // the six settings texts of each drawing, far below the paper, stay.
    struct Case {
        const char* File;
        int64_t Copies;
        int64_t Kept;
    };
    const Case cases[] = {{"ezjww-2-circles-blocks.jww", 2, 12},
                          {"ezjww-2blocks.jww", 4, 10},
                          {"ezjww-copy-block.jww", 8, 14},
                          {"ezjww-non_block.jww", 0, 12},
                          {"ezjww-sqr-circle-blocks.jww", 5, 12}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        TJwwData doc;
        const TStatus loaded = LoadFromFile(doc, (CorpusDir() / c.File).string());
        ASSERT_TRUE(loaded) << loaded.Message;
        EXPECT_EQ(doc.TextForm(), TTextForm::Unicode);
        const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(s.Status) << s.Status.Message;
        EXPECT_EQ(s.Copies, c.Copies);
        EXPECT_EQ(s.Deleted, 0);
        EXPECT_EQ(s.Kept, c.Kept);
        const std::string out = (dir / c.File).string();
        ASSERT_TRUE(SaveToFile(doc, out, doc.Header.Version));
        TJwwData again;
        ASSERT_TRUE(LoadFromFile(again, out));
        EXPECT_EQ(again.TextForm(), TTextForm::Unicode);
        EXPECT_EQ(again.EntityCount(), c.Kept);
        EXPECT_EQ(again.BlockDefCount(), 0);
    }
}

TEST(TrimRoundTrip, DrawingWithManyOutsideLinesLosesThem) {
    VELLIMOR_REQUIRE_CORPUS();
    TJwwData doc;
    const TStatus loaded = LoadFromFile(doc, (CorpusDir() / "fuji-kansai.jww").string());
    ASSERT_TRUE(loaded) << loaded.Message;
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(s.Status) << s.Status.Message;
    EXPECT_EQ(doc.LineCount(), 618 - 556);
    EXPECT_EQ(doc.TextCount(), 6); // its settings texts
    EXPECT_EQ(s.Deleted, 556);
    EXPECT_EQ(s.Kept, 618 - 556 + 6);
}

} // namespace
} // namespace vellimor
