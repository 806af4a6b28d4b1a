// The block explosion running out of memory part way: every failure point
// leaves a consistent drawing with its block structures in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "fixtures.h"

namespace {

// While FailAfter is not negative, each allocation lowers it by one, and the
// allocation that finds it at 0 throws std::bad_alloc.
long FailAfter = -1;

void* Allocate(std::size_t n) {
    if (FailAfter == 0)
        throw std::bad_alloc();
    if (FailAfter > 0)
        --FailAfter;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vellimor {
namespace {

using namespace vellimor::trimtest;

// Every count equals the number of Orders entries of its kind, and every
// entry names a stored record.
void ExpectConsistent(const TJwwData& doc) {
    ASSERT_EQ(size_t(doc.Header.ObjectCount), doc.Orders.size());
    int32_t counts[8] = {};
    for (const TEntJwwOrder& o : doc.Orders) {
        ++counts[o.Kind];
        const size_t sizes[8] = {0,
                                 doc.Lines.size(),
                                 doc.Arcs.size(),
                                 doc.Points.size(),
                                 doc.Texts.size(),
                                 doc.Dimensions.size(),
                                 doc.Solids.size(),
                                 doc.Inserts.size()};
        if (o.Kind != KindNone) {
            EXPECT_LT(size_t(o.Index), sizes[o.Kind]);
        }
    }
    EXPECT_EQ(counts[KindSen], doc.LineCount);
    EXPECT_EQ(counts[KindMoji], doc.TextCount);
    EXPECT_EQ(counts[KindSunpou], doc.DimensionCount);
    EXPECT_EQ(counts[KindBlock], doc.InsertCount);
}

void BuildDrawing(TJwwData& doc) {
    StartDrawing(doc);
    TEntJwwBlockDef& def = AddDefinition(doc, 1, "A");
    for (int i = 0; i < 300; ++i) {
        DefLine(def, Line(0, 0, i, 1));
        DefText(def, Text(std::string(40, 'x'), 0, 0, 10, 0));
    }
    TEntJwwSunpou d;
    d.DimText.Text = std::string(40, 'y');
    DefDimension(def, d);
    for (int k = 0; k < 5; ++k)
        doc.AppendBlock(Insert(1, 10 * k, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
}

TEST(ExplodeBlocksOutOfMemory, FailsCleanlyAtEveryPoint) {
    int failures = 0;
    bool succeeded = false;
    for (long budget = 0; budget < 4000; ++budget) {
        SCOPED_TRACE(budget);
        TJwwData doc;
        BuildDrawing(doc);
        FailAfter = budget;
        const bool ok = doc.ExplodeBlocks();
        FailAfter = -1;
        if (ok) {
            EXPECT_EQ(doc.LineCount, 1500);
            EXPECT_EQ(doc.BlockDefCount, 0);
            succeeded = true;
            break;
        }
        ++failures;
        ExpectConsistent(doc);
        EXPECT_EQ(doc.InsertCount, 5);
        EXPECT_EQ(doc.BlockTreeCount, 5);
        EXPECT_EQ(doc.BlockDefCount, 1);
        EXPECT_EQ(doc.BlockDefs.at(0).LineCount, 300);
    }
    EXPECT_GT(failures, 100);
    EXPECT_TRUE(succeeded);
}

} // namespace
} // namespace vellimor
