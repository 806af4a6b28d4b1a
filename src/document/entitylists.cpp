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
    m.Sizes = {OrderList.size(),  LineArray.size(),      ArcArray.size(),
               PointArray.size(), TextArray.size(),      DimensionArray.size(),
               SolidArray.size(), InsertArray.size()};
    m.Counts = Counts;
    return m;
}

void TEntityLists::UndoAppends(const TMark& m) noexcept {
    // Truncating never allocates.
    auto cut = [](auto& v, std::size_t n) { v.truncate(n); };
    cut(OrderList, m.Sizes[0]);
    cut(LineArray, m.Sizes[KindSen]);
    cut(ArcArray, m.Sizes[KindEnko]);
    cut(PointArray, m.Sizes[KindTen]);
    cut(TextArray, m.Sizes[KindMoji]);
    cut(DimensionArray, m.Sizes[KindSunpou]);
    cut(SolidArray, m.Sizes[KindSolid]);
    cut(InsertArray, m.Sizes[KindBlock]);
    Counts = m.Counts;
}

void TEntityLists::ClearLists() {
    *this = TEntityLists();
}

void TEntityLists::ShrinkEntityArrays() {
    OrderList.shrink_to_fit();
    LineArray.shrink_to_fit();
    ArcArray.shrink_to_fit();
    PointArray.shrink_to_fit();
    TextArray.shrink_to_fit();
    DimensionArray.shrink_to_fit();
    SolidArray.shrink_to_fit();
    InsertArray.shrink_to_fit();
}

} // namespace vellimor
