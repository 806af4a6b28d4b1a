// The seven entity arrays of a drawing or of a block definition, with the
// drawing-order list that says which records are live and in which order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include "document/recordarray.h"
#include "document/records.h"

namespace vellimor {

// The accessors use English names, the mutators and records the JWW record
// words (see TJwwKind):
//   Sen    line       Lines(), LineCount(), AppendSen
//   Enko   arc        Arcs(), ArcCount(), AppendEnko
//   Ten    point      Points(), PointCount(), AppendTen
//   Moji   text       Texts(), TextCount(), AppendMoji
//   Sunpou dimension  Dimensions(), DimensionCount(), AppendSunpou
//   Solid  solid      Solids(), SolidCount(), AppendSolid
//   Block  insert     Inserts(), InsertCount(), AppendBlock
//
// Every mutator keeps these invariants:
// - each Orders entry of kind 1 to 7 names a stored record of its kind, and
//   no record is named by two entries;
// - each count is the number of Orders entries of its kind.
// Deleting an entity turns its entry into kind 0 and leaves the record
// stored, so the indices of the other entries stay valid.
class TEntityLists {
  public:
    const TRecordArray<TEntJwwOrder>& Orders() const { return OrderList; }
    const TRecordArray<TEntJwwSen>& Lines() const { return LineArray; }
    const TRecordArray<TEntJwwEnko>& Arcs() const { return ArcArray; }
    const TRecordArray<TEntJwwTen>& Points() const { return PointArray; }
    const TRecordArray<TEntJwwMoji>& Texts() const { return TextArray; }
    const TRecordArray<TEntJwwSunpou>& Dimensions() const { return DimensionArray; }
    const TRecordArray<TEntJwwSolid>& Solids() const { return SolidArray; }
    const TRecordArray<TEntJwwBlock>& Inserts() const { return InsertArray; }

    // Live entities of one kind (1 to 7; 0 for any other kind).
    int32_t CountOf(int32_t kind) const {
        return kind >= KindSen && kind <= KindBlock ? Counts[std::size_t(kind)] : 0;
    }
    int32_t LineCount() const { return Counts[KindSen]; }
    int32_t ArcCount() const { return Counts[KindEnko]; }
    int32_t PointCount() const { return Counts[KindTen]; }
    int32_t TextCount() const { return Counts[KindMoji]; }
    int32_t DimensionCount() const { return Counts[KindSunpou]; }
    int32_t SolidCount() const { return Counts[KindSolid]; }
    int32_t InsertCount() const { return Counts[KindBlock]; }
    // Sum of the seven counts: the object count the writer announces.
    int64_t EntityCount() const;
    // Length of the drawing-order list, deleted entries included.
    int32_t ObjectCount() const { return int32_t(OrderList.size()); }

    // Append a record to its array and an Orders entry naming it.
    void AppendSen(TEntJwwSen e) { Append(LineArray, KindSen, std::move(e)); }
    void AppendEnko(TEntJwwEnko e) { Append(ArcArray, KindEnko, std::move(e)); }
    void AppendTen(TEntJwwTen e) { Append(PointArray, KindTen, std::move(e)); }
    void AppendMoji(TEntJwwMoji e) { Append(TextArray, KindMoji, std::move(e)); }
    void AppendSunpou(TEntJwwSunpou e) { Append(DimensionArray, KindSunpou, std::move(e)); }
    void AppendSolid(TEntJwwSolid e) { Append(SolidArray, KindSolid, std::move(e)); }
    void AppendBlock(TEntJwwBlock e) { Append(InsertArray, KindBlock, std::move(e)); }

    // Appends a record that read(record) makes in place from a default one,
    // and an Orders entry naming it; when read throws, nothing is appended.
    template <class T, class Read> void AppendRead(Read&& read) {
        TRecordArray<T>& array = ArrayOf(static_cast<T*>(nullptr));
        array.append_filled(read);
        AppendEntryFor(array, KindOf(static_cast<T*>(nullptr)));
    }

    // Turns Orders entry i into kind 0; its record stays stored and the entry
    // keeps its index. Nothing
    // happens for an entry that is already kind 0 or past the end.
    void DeleteEntry(std::size_t i);
    // Deletes every insert's entry and drops the stored inserts.
    void DropInserts();

    // Room for n more entries without reallocating (an estimate; the lists
    // still grow as records arrive).
    void ReserveEntries(std::size_t n) { OrderList.reserve(OrderList.size() + n); }

    // Positions in the lists: [0] in the drawing-order list, [k] in the
    // array of kind k.
    using TPositions = std::array<std::size_t, 8>;

    // Where the lists stand now, so that appends made after it can be undone.
    struct TMark {
        TPositions Sizes{};
        std::array<int32_t, 8> Counts{};
    };
    TMark Mark() const;
    // Drops every record and entry appended after mark; never fails.
    void UndoAppends(const TMark& mark) noexcept;

    // Appending in place, by several threads at once. MakeRoom(n) makes room
    // for n[k] more records of each kind k and for their entries (n[0] is not
    // read) and appends nothing. Fill(at, e) constructs a record at position
    // at[kind] and the entry naming it at position at[0], both past the ends
    // (Mark().Sizes is where the room starts), and moves both positions on by
    // one; threads may fill at once as long as no position is filled twice.
    // TakeFilled(end) then appends every record and entry filled before the
    // positions end, as the Append operations would have appended them in
    // entry order; each of those positions must have been filled. Records
    // filled but not taken in must be destroyed with Unfill(from, to), which
    // destroys those at the positions from up to to. The room left over goes
    // back with UndoAppends or ShrinkEntityArrays. On std::bad_alloc
    // MakeRoom keeps every record and entry and may keep some of the room.
    void MakeRoom(const TPositions& n);
    void Fill(TPositions& at, TEntJwwSen e) { FillAt(LineArray, KindSen, at, std::move(e)); }
    void Fill(TPositions& at, TEntJwwEnko e) { FillAt(ArcArray, KindEnko, at, std::move(e)); }
    void Fill(TPositions& at, TEntJwwTen e) { FillAt(PointArray, KindTen, at, std::move(e)); }
    void Fill(TPositions& at, TEntJwwMoji e) { FillAt(TextArray, KindMoji, at, std::move(e)); }
    void Fill(TPositions& at, TEntJwwSunpou e) {
        FillAt(DimensionArray, KindSunpou, at, std::move(e));
    }
    void Fill(TPositions& at, TEntJwwSolid e) { FillAt(SolidArray, KindSolid, at, std::move(e)); }
    void TakeFilled(const TPositions& end) noexcept;
    void Unfill(const TPositions& from, const TPositions& to) noexcept;

    // Empties every list and sets every count to 0.
    void ClearLists();
    // Releases spare capacity of the drawing-order list and the arrays.
    void ShrinkEntityArrays();

  private:
    template <class T> void Append(TRecordArray<T>& array, int32_t kind, T&& e) {
        array.push_back(std::move(e));
        AppendEntryFor(array, kind);
    }
    // The Orders entry of the record just appended to array; without room
    // for it the record goes again.
    template <class T> void AppendEntryFor(TRecordArray<T>& array, int32_t kind) {
        try {
            OrderList.push_back(TEntJwwOrder{kind, int32_t(array.size() - 1)});
        } catch (...) {
            array.truncate(array.size() - 1);
            throw;
        }
        ++Counts[std::size_t(kind)];
    }
    TRecordArray<TEntJwwSen>& ArrayOf(TEntJwwSen*) { return LineArray; }
    TRecordArray<TEntJwwEnko>& ArrayOf(TEntJwwEnko*) { return ArcArray; }
    TRecordArray<TEntJwwTen>& ArrayOf(TEntJwwTen*) { return PointArray; }
    TRecordArray<TEntJwwMoji>& ArrayOf(TEntJwwMoji*) { return TextArray; }
    TRecordArray<TEntJwwSunpou>& ArrayOf(TEntJwwSunpou*) { return DimensionArray; }
    TRecordArray<TEntJwwSolid>& ArrayOf(TEntJwwSolid*) { return SolidArray; }
    TRecordArray<TEntJwwBlock>& ArrayOf(TEntJwwBlock*) { return InsertArray; }
    static constexpr int32_t KindOf(TEntJwwSen*) { return KindSen; }
    static constexpr int32_t KindOf(TEntJwwEnko*) { return KindEnko; }
    static constexpr int32_t KindOf(TEntJwwTen*) { return KindTen; }
    static constexpr int32_t KindOf(TEntJwwMoji*) { return KindMoji; }
    static constexpr int32_t KindOf(TEntJwwSunpou*) { return KindSunpou; }
    static constexpr int32_t KindOf(TEntJwwSolid*) { return KindSolid; }
    static constexpr int32_t KindOf(TEntJwwBlock*) { return KindBlock; }

    template <class T> void FillAt(TRecordArray<T>& array, int32_t kind, TPositions& at, T&& e) {
        std::size_t& i = at[std::size_t(kind)];
        array.fill(i, std::move(e));
        OrderList.fill(at[0], TEntJwwOrder{kind, int32_t(i)});
        ++i;
        ++at[0];
    }
    // Calls f(list, k) for the drawing-order list (k = 0) and the array of
    // each kind k.
    template <class Self, class F> static void ForEachList(Self& self, F f) {
        f(self.OrderList, std::size_t(0));
        f(self.LineArray, std::size_t(KindSen));
        f(self.ArcArray, std::size_t(KindEnko));
        f(self.PointArray, std::size_t(KindTen));
        f(self.TextArray, std::size_t(KindMoji));
        f(self.DimensionArray, std::size_t(KindSunpou));
        f(self.SolidArray, std::size_t(KindSolid));
        f(self.InsertArray, std::size_t(KindBlock));
    }

    TRecordArray<TEntJwwOrder> OrderList;
    TRecordArray<TEntJwwSen> LineArray;
    TRecordArray<TEntJwwEnko> ArcArray;
    TRecordArray<TEntJwwTen> PointArray;
    TRecordArray<TEntJwwMoji> TextArray;
    TRecordArray<TEntJwwSunpou> DimensionArray;
    TRecordArray<TEntJwwSolid> SolidArray;
    TRecordArray<TEntJwwBlock> InsertArray;
    std::array<int32_t, 8> Counts{};
};

} // namespace vellimor
