// The explosion and the trimming on several threads give the very bytes and
// status texts they give on one thread, for a drawing big enough to be
// shared out among workers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/explode.h"
#include "jww/jwwfile.h"
#include "parallel/parallelfor.h"
#include "support/entityfixtures.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

using namespace vellimor::fixture;

// One definition of every kind of entity, a second one that nests the first,
// and 400 inserts of both at changing scales and turns: some 20,000 copies,
// enough for about ten runs of nodes.
void BuildDrawing(TJwwData& doc) {
    StartDrawing(doc, 4); // A4: some of the copies fall outside
    for (auto& g : doc.LayerGroups)
        g.Scale = 2;
    TEntJwwBlockDef& a = AddDefinition(doc, 1, "A");
    for (int i = 0; i < 60; ++i) {
        DefLine(a, Line(i, 0, i + 5, 3));
        if (i % 10 == 0)
            DefArc(a, Arc(i, 2, 3 + i % 4, 0.5, 2.5, 0, i % 20 ? 0.5 : 1, 0.3));
        if (i % 6 == 0)
            DefText(a, Text(i % 12 ? "label" : "^@BMpic.bmp,100,50", i, 5, i + 20, 5));
    }
    TEntJwwSunpou d;
    d.DimLine = Line(0, 0, 30, 0);
    d.DimText = Text("30", 10, 1, 20, 1);
    d.DimText.Base.PenWidth = 0x0002;
    d.SxfMode = 1;
    DefDimension(a, d);
    DefSolid(a, Solid(1, 0, 0, 4, 0, 4, 4, 0, 4));
    DefSolid(a, Solid(105, 1, 1, 5, 0.5, 0.2, 0.1, 2, 3));
    TEntJwwTen coded = Point(1, 1);
    coded.Base.PenStyle = PenStyleCodedPoint;
    coded.Code = 3;
    coded.Scale = 1;
    a.AppendTen(coded);
    TEntJwwBlockDef& b = AddDefinition(doc, 2, "B");
    DefLine(b, Line(0, 0, 1, 1));
    DefInsert(b, Insert(1, 5, 5, 0.5, 0.5, 0.7));
    for (int i = 0; i < 400; ++i)
        doc.AppendBlock(Insert(1 + i % 2, i % 40 * 10 - 200, i / 40 * 10 - 80, 1 + i % 3 * 0.5,
                               i % 5 ? 1 + i % 3 * 0.5 : 2, i % 7 * 0.4));
    doc.AppendSen(Line(-300, 0, 300, 0));
}

struct TStatusList : TStatusSink {
    void SetStatus(const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

struct TResult {
    std::vector<unsigned char> Bytes;
    std::vector<std::string> Statuses;
};

// The saved drawing after the explosion alone or the whole trimming pass.
TResult RunPass(unsigned threads, bool trim) {
    SetWorkerThreads(threads);
    TJwwData doc;
    BuildDrawing(doc);
    TResult r;
    TStatusList statuses;
    TStatusSink* sink = trim ? &statuses : nullptr;
    const TExplosion explosion = ExplodeBlocks(doc, DefaultExplodeMemoryLimit, sink);
    const TStatus done = trim ? CutOutsidePaper(doc, explosion, sink).Status : explosion.Status;
    SetWorkerThreads(0);
    EXPECT_TRUE(done) << done.Message;
    EXPECT_TRUE(SaveToBytes(doc, r.Bytes, 600));
    r.Statuses = std::move(statuses.Texts);
    return r;
}

TEST(Threads, GiveTheBytesAndStatusTextsOfOneThread) {
    for (bool trim : {false, true}) {
        SCOPED_TRACE(trim ? "trimming" : "explosion");
        const TResult one = RunPass(1, trim);
        ASSERT_GT(one.Bytes.size(), 1'000'000u);
        for (unsigned threads : {2u, 7u}) {
            SCOPED_TRACE(threads);
            const TResult many = RunPass(threads, trim);
            EXPECT_TRUE(many.Bytes == one.Bytes);
            EXPECT_EQ(many.Statuses, one.Statuses);
        }
    }
}

} // namespace
} // namespace vellimor
