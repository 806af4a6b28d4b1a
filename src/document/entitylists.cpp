/*
 * Keeps the per-kind counts in step with the drawing-order list as entries are deleted, undone or
 * taken in. Whole-list work goes through ForEachList, where slot 0 is the order list and slot k
 * the array of kind k.
 */
#include "document/entitylists.h"

namespace vellimor {

int64_t TEntityLists::EntityCount() const {
    int64_t n = 0;
    for (int k = KindSen; k <= KindBlock; ++k)
        n += Counts[std::size_t(k)];
    return n;
}

void TEntityLists::DeleteEntry(std::size_t i) {
    if (i >= OrderList.size())
        return;
    TEntJwwOrder& o = OrderList[i];
    if (o.Kind < KindSen || o.Kind > KindBlock)
        return;
    // The old kind is the index here, so the count must drop before the entry is overwritten.
    --Counts[std::size_t(o.Kind)];
    o.Kind = KindNone;
}

void TEntityLists::DropInserts() {
    for (TEntJwwOrder& o : OrderList)
        if (o.Kind == KindBlock)
            o = TEntJwwOrder{KindNone, 0};
    Counts[KindBlock] = 0;
    InsertArray.clear();
    InsertArray.shrink_to_fit();
}

TEntityLists::TMark TEntityLists::Mark() const {
    TMark m;
    ForEachList(*this, [&](const auto& list, std::size_t k) { m.Sizes[k] = list.size(); });
    m.Counts = Counts;
    return m;
}

void TEntityLists::UndoAppends(const TMark& m) noexcept {
    // Truncating never allocates.
    ForEachList(*this, [&](auto& list, std::size_t k) { list.truncate(m.Sizes[k]); });
    // The counts return wholesale, so they fit only when no entry older than the mark was deleted
    // since.
    Counts = m.Counts;
}

void TEntityLists::MakeRoom(const TPositions& n) {
    std::size_t entries = 0;
    for (std::size_t k = KindSen; k <= KindBlock; ++k)
        entries += n[k];
    ForEachList(*this, [&](auto& list, std::size_t k) {
        // The order list needs room for all kinds together: 3 lines and 2 arcs take 5 entries.
        list.make_room(list.size() + (k == 0 ? entries : n[k]));
    });
}

void TEntityLists::TakeFilled(const TPositions& end) noexcept {
    ForEachList(*this, [&](auto& list, std::size_t k) {
        // Must read the size before take_filled moves it: 10 stored and an end of 14 add 4.
        if (k != 0)
            Counts[k] += int32_t(end[k] - list.size());
        list.take_filled(end[k]);
    });
}

void TEntityLists::Unfill(const TPositions& from, const TPositions& to) noexcept {
    ForEachList(*this, [&](auto& list, std::size_t k) { list.unfill(from[k], to[k]); });
}

void TEntityLists::ClearLists() {
    *this = TEntityLists();
}

void TEntityLists::ShrinkEntityArrays() {
    ForEachList(*this, [](auto& list, std::size_t) { list.shrink_to_fit(); });
}

} // namespace vellimor
