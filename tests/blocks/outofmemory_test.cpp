// The block explosion running out of memory midway: every failure point
// leaves the drawing exactly as it was, and a later explosion of it gives
// what an explosion of a fresh copy gives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "blocks/explode.h"
#include "parallel/parallelfor.h"
#include "support/entitycompare.h"
#include "support/entityfixtures.h"

namespace {

// While FailAfter is not negative, each allocation lowers it by one, and the
// allocation that finds it at 0 throws std::bad_alloc (on whichever thread
// it happens).
std::atomic<long> FailAfter = -1;

void* Allocate(std::size_t n) {
    long left = FailAfter.load();
    while (left > 0 && !FailAfter.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0)
        throw std::bad_alloc();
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

using namespace vellimor::fixture;

// The same entries, counts and stored records, kept and deleted ones alike.
void ExpectSameLists(const TEntityLists& a, const TEntityLists& b) {
    for (int32_t k = KindSen; k <= KindBlock; ++k)
        EXPECT_EQ(a.CountOf(k), b.CountOf(k)) << "kind " << k;
    EXPECT_EQ(a.Lines().size(), b.Lines().size());
    EXPECT_EQ(a.Arcs().size(), b.Arcs().size());
    EXPECT_EQ(a.Points().size(), b.Points().size());
    EXPECT_EQ(a.Texts().size(), b.Texts().size());
    EXPECT_EQ(a.Dimensions().size(), b.Dimensions().size());
    EXPECT_EQ(a.Solids().size(), b.Solids().size());
    EXPECT_EQ(a.Inserts().size(), b.Inserts().size());
    ASSERT_EQ(a.Orders().size(), b.Orders().size());
    for (size_t i = 0; i < a.Orders().size(); ++i) {
        const TEntJwwOrder x = a.Orders()[i], y = b.Orders()[i];
        ASSERT_EQ(x.Kind, y.Kind) << "entry " << i;
        ASSERT_EQ(x.Index, y.Index) << "entry " << i;
        if (x.Kind != KindNone) {
            EXPECT_TRUE(SameEntity(TEntityRef{&a, x}, TEntityRef{&b, y})) << "entry " << i;
        }
    }
}

void ExpectSameDrawing(const TJwwData& a, const TJwwData& b) {
    ExpectSameLists(a, b);
    ASSERT_EQ(a.BlockDefCount(), b.BlockDefCount());
    for (size_t d = 0; d < a.BlockDefs.size(); ++d) {
        SCOPED_TRACE("definition " + std::to_string(d));
        EXPECT_EQ(a.BlockDefs[d].Number, b.BlockDefs[d].Number);
        EXPECT_EQ(a.BlockDefs[d].Name, b.BlockDefs[d].Name);
        ExpectSameLists(a.BlockDefs[d], b.BlockDefs[d]);
    }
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
}

// The explosion with allocation number budget failing.
TStatus ExplodeWithBudget(TJwwData& doc, long budget) {
    FailAfter = budget;
    TStatus status = ExplodeBlocks(doc).Status;
    FailAfter = -1;
    return status;
}

TEST(ExplodeBlocksOutOfMemory, FailsCleanlyAtEveryPoint) {
    TJwwData pristine, exploded;
    BuildDrawing(pristine);
    BuildDrawing(exploded);
    ASSERT_TRUE(ExplodeBlocks(exploded));
    ASSERT_EQ(exploded.LineCount(), 1500);
    ASSERT_EQ(exploded.BlockDefCount(), 0);

    int failures = 0;
    bool succeeded = false;
    for (long budget = 0; budget < 4000 && !succeeded; ++budget) {
        SCOPED_TRACE(budget);
        TJwwData doc;
        BuildDrawing(doc);
        const TStatus status = ExplodeWithBudget(doc, budget);
        if (status) {
            succeeded = true;
        } else {
            ++failures;
            EXPECT_TRUE(status.OutOfMemory) << status.Message;
            ExpectSameDrawing(doc, pristine);
            const TStatus again = ExplodeBlocks(doc).Status;
            ASSERT_TRUE(again) << again.Message;
        }
        ExpectSameDrawing(doc, exploded);
        if (HasFailure())
            break;
    }
    EXPECT_GT(failures, 100);
    EXPECT_TRUE(succeeded);
}

// The same with the copies shared out among worker threads: a failure on any
// of them stops them all and leaves the drawing as it was.
TEST(ExplodeBlocksOutOfMemory, FailsCleanlyOnWorkerThreads) {
    const auto build = [](TJwwData& doc) {
        BuildDrawing(doc);
        for (int k = 0; k < 60; ++k) // some 36,000 copies in all
            doc.AppendBlock(Insert(1, k, 10 * k));
    };
    TJwwData pristine, exploded;
    build(pristine);
    build(exploded);
    SetWorkerThreads(4);
    ASSERT_TRUE(ExplodeBlocks(exploded));
    int failures = 0;
    for (long budget : {0L, 3L, 40L, 400L, 2000L, 8000L, 20000L}) {
        SCOPED_TRACE(budget);
        TJwwData doc;
        build(doc);
        const TStatus status = ExplodeWithBudget(doc, budget);
        if (status) {
            ExpectSameDrawing(doc, exploded);
            continue;
        }
        ++failures;
        EXPECT_TRUE(status.OutOfMemory) << status.Message;
        ExpectSameDrawing(doc, pristine);
    }
    SetWorkerThreads(0);
    EXPECT_GT(failures, 3);
}

} // namespace
} // namespace vellimor
