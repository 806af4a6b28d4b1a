// Appending in place: records filled into the lists' room, in any order, are
// taken in as the same appends made in entry order would have left the
// lists, and records filled but not taken in leave the lists as they were.
#include <gtest/gtest.h>

#include <string>

#include "document/entitylists.h"

namespace vellimor {
namespace {

using TPositions = TEntityLists::TPositions;

constexpr int Copies = 1000;

// Entity number i of the appended ones: kinds in a mix, each record telling
// its number.
int32_t KindOf(int i) {
    constexpr int32_t kinds[] = {KindSen, KindMoji, KindSen, KindEnko, KindSolid, KindMoji};
    return kinds[i % 6];
}
TEntJwwSen Line(int i) {
    TEntJwwSen e;
    e.StartX = i;
    return e;
}
TEntJwwEnko Arc(int i) {
    TEntJwwEnko e;
    e.CenterX = i;
    return e;
}
TEntJwwMoji Text(int i) {
    TEntJwwMoji e;
    e.StartX = i;
    e.Text = "text number " + std::to_string(i) + " long enough to live on the heap";
    return e;
}
TEntJwwSolid Solid(int i) {
    TEntJwwSolid e;
    e.P1X = i;
    return e;
}

void Append(TEntityLists& lists, int i) {
    switch (KindOf(i)) {
    case KindSen: lists.AppendSen(Line(i)); break;
    case KindEnko: lists.AppendEnko(Arc(i)); break;
    case KindMoji: lists.AppendMoji(Text(i)); break;
    default: lists.AppendSolid(Solid(i)); break;
    }
}
void Fill(TEntityLists& lists, TPositions& at, int i) {
    switch (KindOf(i)) {
    case KindSen: lists.Fill(at, Line(i)); break;
    case KindEnko: lists.Fill(at, Arc(i)); break;
    case KindMoji: lists.Fill(at, Text(i)); break;
    default: lists.Fill(at, Solid(i)); break;
    }
}

// Lists that already hold a few entities, one of them deleted.
void Start(TEntityLists& lists) {
    for (int i = 0; i < 4; ++i)
        Append(lists, 2 * Copies + i);
    lists.DeleteEntry(1);
}

// The positions entities [0, n) take past start.
TPositions After(TPositions start, int n) {
    for (int i = 0; i < n; ++i) {
        ++start[std::size_t(KindOf(i))];
        ++start[0];
    }
    return start;
}

// Makes room in lists for entities [0, n) and answers the positions where
// they end.
TPositions MakeRoomFor(TEntityLists& lists, int n) {
    const TPositions start = lists.Mark().Sizes, end = After(start, n);
    TPositions room{};
    for (std::size_t k = 0; k < room.size(); ++k)
        room[k] = end[k] - start[k];
    lists.MakeRoom(room);
    return end;
}

// The same entries and counts, and each live entry's record telling the
// same number.
void ExpectSameLists(const TEntityLists& a, const TEntityLists& b) {
    for (int32_t k = KindSen; k <= KindBlock; ++k)
        EXPECT_EQ(a.CountOf(k), b.CountOf(k)) << "kind " << k;
    EXPECT_EQ(a.Mark().Sizes, b.Mark().Sizes);
    ASSERT_EQ(a.Orders().size(), b.Orders().size());
    for (std::size_t i = 0; i < a.Orders().size(); ++i) {
        const TEntJwwOrder x = a.Orders()[i], y = b.Orders()[i];
        ASSERT_EQ(x.Kind, y.Kind) << "entry " << i;
        ASSERT_EQ(x.Index, y.Index) << "entry " << i;
        const auto r = std::size_t(x.Index);
        switch (x.Kind) {
        case KindSen: EXPECT_EQ(a.Lines()[r].StartX, b.Lines()[r].StartX) << i; break;
        case KindEnko: EXPECT_EQ(a.Arcs()[r].CenterX, b.Arcs()[r].CenterX) << i; break;
        case KindMoji:
            EXPECT_EQ(a.Texts()[r].StartX, b.Texts()[r].StartX) << i;
            EXPECT_EQ(a.Texts()[r].Text, b.Texts()[r].Text) << i;
            break;
        case KindSolid: EXPECT_EQ(a.Solids()[r].P1X, b.Solids()[r].P1X) << i; break;
        default: break;
        }
    }
}

TEST(EntityLists, TakesInFilledRecordsAsAppendsInEntryOrder) {
    TEntityLists appended, filled;
    Start(appended);
    Start(filled);
    for (int i = 0; i < Copies; ++i)
        Append(appended, i);

    const TPositions start = filled.Mark().Sizes, end = MakeRoomFor(filled, Copies);
    // The second half first, from where the first half ends.
    TPositions at = After(start, Copies / 2);
    for (int i = Copies / 2; i < Copies; ++i)
        Fill(filled, at, i);
    EXPECT_EQ(at, end);
    at = start;
    for (int i = 0; i < Copies / 2; ++i)
        Fill(filled, at, i);
    EXPECT_EQ(filled.ObjectCount(), 4); // nothing is appended before it is taken in
    filled.TakeFilled(end);
    ExpectSameLists(filled, appended);

    // The lists go on as appended ones.
    Append(appended, Copies);
    Append(filled, Copies);
    ExpectSameLists(filled, appended);
}

TEST(EntityLists, RecordsFilledButNotTakenInLeaveTheListsAsTheyWere) {
    TEntityLists before, lists;
    Start(before);
    Start(lists);
    const TEntityLists::TMark mark = lists.Mark();
    MakeRoomFor(lists, Copies);
    TPositions at = mark.Sizes;
    for (int i = 0; i < Copies / 3; ++i)
        Fill(lists, at, i);
    lists.Unfill(mark.Sizes, at);
    lists.UndoAppends(mark);
    ExpectSameLists(lists, before);
    for (int i = 0; i < 10; ++i) {
        Append(before, i);
        Append(lists, i);
    }
    ExpectSameLists(lists, before);
}

} // namespace
} // namespace vellimor
