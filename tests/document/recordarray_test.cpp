// TRecordArray across its first part and several large blocks: every record
// stays where it was put through growth, truncation, copies and moves.
#include <gtest/gtest.h>

#include <string>

#include "document/recordarray.h"
#include "document/records.h"

namespace vellimor {
namespace {

using TTexts = TRecordArray<TEntJwwMoji>;

// Past the first part and two full blocks.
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

    TTexts small;
    small.reserve(100);
    for (std::size_t i = 0; i < 30; ++i)
        small.push_back(Text(i));
    EXPECT_GE(small.capacity(), 100u);
    small.shrink_to_fit();
    EXPECT_EQ(small.capacity(), 30u);
    ExpectTexts(small, 30);
    small.clear();
    EXPECT_TRUE(small.empty());
}

} // namespace
} // namespace vellimor
