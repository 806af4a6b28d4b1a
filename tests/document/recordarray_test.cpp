// TRecordArray across its small first block and several large blocks: every record
// stays where it was put through growth, truncation, copies and moves, and
// positions filled in place become records only when taken in.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "document/recordarray.h"
#include "document/records.h"

namespace vellimor {
namespace {

using TTexts = TRecordArray<TEntJwwMoji>;

// Past the small block and two full blocks.
constexpr std::size_t Many = TTexts::SmallCapacity + 2 * TTexts::BlockCapacity + 100;

TEntJwwMoji Text(std::size_t i) {
    TEntJwwMoji t;
    t.StartX = double(i);
    t.Text = "text number " + std::to_string(i) + " long enough to live on the heap";
    return t;
}

void ExpectTexts(const TTexts& a, std::size_t n) {
    ASSERT_EQ(a.size(), n);
    std::size_t i = 0;
    for (const TEntJwwMoji& t : a) {
        ASSERT_EQ(t.StartX, double(i)) << i;
        ASSERT_EQ(t.Text, Text(i).Text) << i;
        ASSERT_EQ(&t, &a[i]) << i;
        ++i;
    }
    EXPECT_EQ(i, n);
}

TEST(RecordArray, KeepsRecordsInPlaceAcrossBlocks) {
    TTexts a;
    const TEntJwwMoji* first = nullptr;
    for (std::size_t i = 0; i < Many; ++i) {
        a.push_back(Text(i));
        if (i == TTexts::SmallCapacity)
            first = &a[i];
    }
    EXPECT_EQ(first, &a[TTexts::SmallCapacity]); // growing never moved it
    ExpectTexts(a, Many);
    EXPECT_GE(a.capacity(), Many);
    EXPECT_LT(a.capacity(), Many + TTexts::BlockCapacity);
    EXPECT_EQ(a.back().Text, Text(Many - 1).Text);
    EXPECT_THROW((void)a.at(Many), std::out_of_range);
}

// Records made in place, across the small block and block ends, some between
// ordinary appends; a record whose making fails is not kept (and, under the
// sanitizers, its text does not leak).
TEST(RecordArray, AppendsRecordsFilledInPlaceAndDropsAFailedOne) {
    TTexts a;
    for (std::size_t i = 0; i < Many; ++i) {
        if (i % 3 == 0) {
            a.push_back(Text(i));
            continue;
        }
        if (i % 1000 == 1) {
            EXPECT_THROW(a.append_filled([&](TEntJwwMoji& t) {
                t = Text(i);
                throw std::runtime_error("cut off");
            }),
                         std::runtime_error);
        }
        a.append_filled([&](TEntJwwMoji& t) { t = Text(i); });
    }
    ExpectTexts(a, Many);
}

TEST(RecordArray, TruncatesAtAndAroundBoundariesAndGrowsAgain) {
    for (std::size_t cut : {std::size_t(0), std::size_t(5), TTexts::SmallCapacity,
                            TTexts::SmallCapacity + 1, TTexts::SmallCapacity + TTexts::BlockCapacity,
                            Many - 1}) {
        SCOPED_TRACE(cut);
        TTexts a;
        for (std::size_t i = 0; i < Many; ++i)
            a.push_back(Text(i));
        a.truncate(cut);
        ExpectTexts(a, cut);
        EXPECT_LT(a.capacity(), cut + TTexts::BlockCapacity + TTexts::SmallCapacity);
        for (std::size_t i = cut; i < cut + 10; ++i)
            a.push_back(Text(i));
        ExpectTexts(a, cut + 10);
    }
}

TEST(RecordArray, CopiesMovesAndShrinks) {
    TTexts a;
    for (std::size_t i = 0; i < Many; ++i)
        a.push_back(Text(i));
    TTexts copy = a;
    ExpectTexts(copy, Many);
    TTexts moved = std::move(a);
    EXPECT_TRUE(a.empty());
    ExpectTexts(moved, Many);
    moved = copy; // over a full array
    ExpectTexts(moved, Many);
    moved.push_back(Text(Many)); // appends after the copy's last record
    ExpectTexts(moved, Many + 1);

    TTexts small;
    for (std::size_t i = 0; i < 10; ++i)
        small.push_back(Text(i));
    small.reserve(100); // moves the records appended so far
    for (std::size_t i = 10; i < 30; ++i)
        small.push_back(Text(i));
    EXPECT_GE(small.capacity(), 100u);
    small.shrink_to_fit();
    EXPECT_EQ(small.capacity(), 30u);
    ExpectTexts(small, 30);
    small.push_back(Text(30)); // into the room the shrinking moved
    ExpectTexts(small, 31);
    small.clear();
    EXPECT_TRUE(small.empty());
}

TEST(RecordArray, TakesInPositionsFilledInAnyOrderFromSeveralThreads) {
    // Records in the small block and the first large one before the room is made.
    constexpr std::size_t held = TTexts::SmallCapacity + 5;
    TTexts a;
    for (std::size_t i = 0; i < held; ++i)
        a.push_back(Text(i));
    const TEntJwwMoji* kept = &a[held - 1];
    a.make_room(Many);
    EXPECT_GE(a.capacity(), Many);
    EXPECT_EQ(a.size(), held);
    // Each thread fills every fourth position, from the last one down.
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&a, t] {
            for (auto i = std::ptrdiff_t(Many - 1 - t); i >= std::ptrdiff_t(held); i -= 4)
                a.fill(std::size_t(i), Text(std::size_t(i)));
        });
    for (std::thread& t : threads)
        t.join();
    a.take_filled(Many);
    EXPECT_EQ(kept, &a[held - 1]);
    ExpectTexts(a, Many);
    a.push_back(Text(Many));
    ExpectTexts(a, Many + 1);
}

// Counts the records alive, so that a test sees which positions were
// constructed and destroyed.
struct TCounted {
    static inline std::atomic<long> Live = 0;
    std::size_t Value = 0;
    explicit TCounted(std::size_t v) : Value(v) { ++Live; }
    TCounted(const TCounted& o) : Value(o.Value) { ++Live; }
    TCounted(TCounted&& o) noexcept : Value(o.Value) { ++Live; }
    TCounted& operator=(const TCounted&) = default;
    ~TCounted() { --Live; }
};

TEST(RecordArray, UnfillDestroysWhatWasFilledAndTruncateGivesTheRoomBack) {
    using TArray = TRecordArray<TCounted>;
    {
        TArray a;
        for (std::size_t i = 0; i < 10; ++i)
            a.push_back(TCounted(i));
        const std::size_t far = TArray::SmallCapacity + TArray::BlockCapacity;
        a.make_room(far + TArray::BlockCapacity);
        for (std::size_t i = 10; i < 100; ++i)
            a.fill(i, TCounted(i));
        for (std::size_t i = far; i < far + 50; ++i)
            a.fill(i, TCounted(i));
        EXPECT_EQ(TCounted::Live, 150);
        a.unfill(far, far + 50);
        a.unfill(10, 100);
        EXPECT_EQ(TCounted::Live, 10);
        a.truncate(a.size());
        EXPECT_EQ(a.capacity(), TArray::SmallCapacity); // no block kept
        ASSERT_EQ(a.size(), 10u);
        for (std::size_t i = 0; i < 10; ++i)
            EXPECT_EQ(a[i].Value, i);
    }
    EXPECT_EQ(TCounted::Live, 0);
}

} // namespace
} // namespace vellimor
