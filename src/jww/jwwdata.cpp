/*
 * Sets up, empties and fills the in-memory drawing. Both constructors settle which image store is
 * used and then call Reset, which leaves every table empty; SizeTables must run before code
 * indexes the fixed tables. The Append methods all go through AppendEntity, which keeps a record
 * array, its count, Orders and Header.ObjectCount in step.
 */
#include "jww/jwwdata.h"

namespace vellimor {

// Assigns only the list part, so a derived object keeps its other members.
void TEntJwwLists::ClearLists() {
    *this = TEntJwwLists();
}

void TEntJwwLists::ShrinkEntityArrays() {
    Lines.shrink_to_fit();
    Arcs.shrink_to_fit();
    Points.shrink_to_fit();
    Texts.shrink_to_fit();
    Dimensions.shrink_to_fit();
    Solids.shrink_to_fit();
    Inserts.shrink_to_fit();
}

// OwnStore has to be declared before ImageStore, since its pointer is taken here.
TJwwData::TJwwData() : OwnStore(std::make_unique<TBindImageStore>()), ImageStore(OwnStore.get()) {
    Reset();
}

// The store is borrowed and must outlive its use by this drawing.
TJwwData::TJwwData(TBindImageStore& images) : ImageStore(&images) {
    Reset();
}

TJwwData::~TJwwData() {
    Clear();
}

void TJwwData::Reset() {
    Header = TEntJwwHeader();
    LayerGroups.clear();
    Layers.clear();
    PenColors.clear();
    LineTypes.clear();
    RandomLines.clear();
    DoubleLineTypes.clear();
    ColorsEx.clear();
    LineTypesEx.clear();
    TextKinds.clear();
    ClearLists();
    BlockDefs.clear();
    BlockDefCount = 0;
    BlockTree.clear();
    BlockTreeCount = 0;
    UsedBlockDefCount = 0;
    // The last error goes too, so read it before calling Reset or Clear.
    LastError = TJwwError();
}

// Replaces existing entries with defaults; the lengths match the loops that transfer the header.
void TJwwData::SizeTables() {
    LayerGroups.assign(16, TEntJwwLayerGroup());
    Layers.assign(256, TEntJwwLayer());
    PenColors.assign(10, TEntJwwColorNo());
    LineTypes.assign(8, TEntJwwLineTypeNo());
    RandomLines.assign(5, TEntJwwRandomLineNo());
    DoubleLineTypes.assign(4, TEntJwwLineTypeNo());
    ColorsEx.assign(257, TEntJwwColorExNo());
    LineTypesEx.assign(33, TEntJwwLineTypeExNo());
    TextKinds.assign(10, TEntJwwTextKind());
}

void TJwwData::Clear() {
    for (int32_t i = 0; i < BlockDefCount && i < int32_t(BlockDefs.size()); ++i)
        BlockDefs[size_t(i)].ClearLists();
    Reset();
}

namespace {

// Appends a record to its array and an Orders entry naming it; the used
// length of Orders is Header.ObjectCount, which may lag behind its size.
template <class T>
void AppendEntity(TJwwData& doc, std::vector<T>& array, int32_t& count, int32_t kind, const T& e) {
    array.push_back(e);
    ++count;
    // Cuts stale entries so the new one lands at index ObjectCount: with 8 entries and a count of
    // 5, it becomes entry 5. The count must not be negative.
    doc.Orders.resize(size_t(doc.Header.ObjectCount));
    doc.Orders.push_back(TEntJwwOrder{kind, int32_t(array.size() - 1)});
    ++doc.Header.ObjectCount;
}

} // namespace

void TJwwData::AppendSen(const TEntJwwSen& e) {
    AppendEntity(*this, Lines, LineCount, KindSen, e);
}
void TJwwData::AppendEnko(const TEntJwwEnko& e) {
    AppendEntity(*this, Arcs, ArcCount, KindEnko, e);
}
void TJwwData::AppendTen(const TEntJwwTen& e) {
    AppendEntity(*this, Points, PointCount, KindTen, e);
}
void TJwwData::AppendMoji(const TEntJwwMoji& e) {
    AppendEntity(*this, Texts, TextCount, KindMoji, e);
}
void TJwwData::AppendSunpou(const TEntJwwSunpou& e) {
    AppendEntity(*this, Dimensions, DimensionCount, KindSunpou, e);
}
void TJwwData::AppendSolid(const TEntJwwSolid& e) {
    AppendEntity(*this, Solids, SolidCount, KindSolid, e);
}
void TJwwData::AppendBlock(const TEntJwwBlock& e) {
    AppendEntity(*this, Inserts, InsertCount, KindBlock, e);
}

} // namespace vellimor
