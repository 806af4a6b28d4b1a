// TRecordArray: the storage of one entity array or drawing-order list. Records
// sit in a small first block that grows like a vector and then in blocks of
// fixed size from the platform's large-block allocator, so that growing past
// the small block never moves a record, never holds two copies of the array, and
// a big drawing's arrays take few page faults. The interface follows the
// standard containers (size, operator[], begin, push_back...), so that code
// reads as with a vector.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/memory.h"

namespace vellimor {

template <class T> class TRecordArray {
  public:
    // Records in the small block when it is full, and in every later block.
    // The small block (256 KiB) holds most arrays of an ordinary drawing
    // whole: a batch of such drawings side by side then reuses the memory
    // each thread freed instead of clearing a fresh large page for each
    // array. A bigger one costs a big drawing's load its small pages.
    static constexpr std::size_t SmallCapacity = std::max<std::size_t>(8, (1 << 18) / sizeof(T));
    static constexpr std::size_t BlockCapacity = platform::LargeBlockBytes / sizeof(T);

    TRecordArray() = default;
    TRecordArray(const TRecordArray& other) { *this = other; }
    TRecordArray(TRecordArray&& other) noexcept { Swap(other); }
    TRecordArray& operator=(const TRecordArray& other) {
        if (this != &other) {
            TRecordArray copy;
            copy.reserve(other.Size);
            for (const T& e : other)
                copy.push_back(e);
            Swap(copy);
        }
        return *this;
    }
    TRecordArray& operator=(TRecordArray&& other) noexcept {
        if (this != &other) {
            TRecordArray gone(std::move(*this));
            Swap(other);
        }
        return *this;
    }
    ~TRecordArray() { Release(); }

    std::size_t size() const { return Size; }
    bool empty() const { return Size == 0; }
    // Records the array can hold before it allocates again; after
    // shrink_to_fit, the size itself while the small block holds everything,
    // otherwise less than one block more.
    std::size_t capacity() const { return SmallCap + Blocks.size() * BlockCapacity; }

    T& operator[](std::size_t i) { return *Slot(i); }
    const T& operator[](std::size_t i) const { return *Slot(i); }
    // operator[] with a range check (std::out_of_range).
    const T& at(std::size_t i) const {
        if (i >= Size)
            throw std::out_of_range("TRecordArray::at");
        return *Slot(i);
    }
    T& back() { return *Slot(Size - 1); }
    const T& back() const { return *Slot(Size - 1); }

    // Appends one record; on std::bad_alloc the array is unchanged.
    void push_back(T e) {
        const bool inRun = Next != RunStop;
        T* slot = inRun ? Next : FreshSlotForAppend();
        new (slot) T(std::move(e));
        Appended(slot, inRun);
    }
    // Appends one record that fill(record) makes in its place from a
    // default one; when fill throws, the array is unchanged. Spares the copy
    // of a record just written field by field, which the processor cannot
    // take from its pending stores and so waits for.
    template <class F> void append_filled(F&& fill) {
        const bool inRun = Next != RunStop;
        T* slot = inRun ? Next : FreshSlotForAppend();
        new (slot) T();
        try {
            fill(*slot);
        } catch (...) {
            slot->~T();
            throw;
        }
        Appended(slot, inRun);
    }
    // Makes room for n records in all, as far as the small block reaches.
    void reserve(std::size_t n) {
        if (Blocks.empty() && n > SmallCap)
            MoveSmall(std::min(n, SmallCapacity));
    }
    // Filling in place, for several threads at once: make_room(n) makes room
    // for n records in all, every block included; fill then constructs
    // records at positions from size() up to n, each position once, in any
    // order and from any thread, without allocating; take_filled(n) counts
    // the positions up to n, all filled, as records of the array. Filled
    // positions not taken in are not records: unfill destroys them. Room left
    // over goes back with the next truncate.
    //
    // On std::bad_alloc make_room keeps the records and some of the room.
    void make_room(std::size_t n) {
        if (n <= capacity())
            return;
        if (Blocks.empty() && SmallCap < SmallCapacity)
            MoveSmall(std::min(n, SmallCapacity));
        if (n <= SmallCapacity)
            return;
        const std::size_t blocks = (n - SmallCapacity + BlockCapacity - 1) / BlockCapacity;
        Blocks.reserve(blocks);
        while (Blocks.size() < blocks) {
            void* block = platform::AllocateLargeBlock();
            if (!block)
                throw std::bad_alloc();
            Blocks.push_back(block);
        }
    }
    // Constructs the record at position i (size() <= i < capacity()).
    void fill(std::size_t i, T e) { new (Slot(i)) T(std::move(e)); }
    // Destroys the records filled at positions [from, to), size() <= from.
    void unfill(std::size_t from, std::size_t to) noexcept {
        for (std::size_t i = from; i < to; ++i)
            Slot(i)->~T();
    }
    // Makes the filled positions up to n records (size() <= n <= capacity()).
    void take_filled(std::size_t n) noexcept {
        Size = n;
        ForgetAppendRun();
    }

    // Drops the records from position n on; never allocates.
    void truncate(std::size_t n) noexcept {
        ForgetAppendRun();
        while (Size > n)
            Slot(--Size)->~T();
        const std::size_t blocksNeeded =
            Size <= SmallCapacity ? 0 : (Size - SmallCapacity + BlockCapacity - 1) / BlockCapacity;
        while (Blocks.size() > blocksNeeded) {
            platform::FreeLargeBlock(Blocks.back());
            Blocks.pop_back();
        }
    }
    void clear() noexcept { truncate(0); }
    // Gives back the room beyond the last record; like the standard
    // containers' it is a request, and without memory to move into the
    // array simply stays as it is.
    void shrink_to_fit() noexcept {
        truncate(Size);
        try {
            if (Blocks.empty() && SmallCap > Size)
                MoveSmall(Size);
        } catch (const std::bad_alloc&) {
        }
        Blocks.shrink_to_fit();
    }

    // Walks the records in order, a block at a time.
    template <class A, class R> class TIterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = R*;
        using reference = R&;
        TIterator(A* array, std::size_t index) : Array(array), Index(index) { Seek(); }
        R& operator*() const { return *P; }
        R* operator->() const { return P; }
        TIterator& operator++() {
            ++Index;
            if (++P == Stop)
                Seek();
            return *this;
        }
        TIterator operator++(int) {
            TIterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const TIterator& o) const { return Index == o.Index; }

      private:
        void Seek() {
            if (Index >= Array->Size)
                return;
            P = Array->Slot(Index);
            Stop = P + (Array->RunEnd(Index) - Index);
        }
        A* Array;
        std::size_t Index;
        R* P = nullptr;
        R* Stop = nullptr;
    };
    using iterator = TIterator<TRecordArray, T>;
    using const_iterator = TIterator<const TRecordArray, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, Size); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, Size); }

  private:
    T* Slot(std::size_t i) const {
        if (i < SmallCapacity)
            return Small + i;
        const std::size_t j = i - SmallCapacity;
        return static_cast<T*>(Blocks[j / BlockCapacity]) + j % BlockCapacity;
    }
    // One past the last position stored contiguously with position i.
    std::size_t RunEnd(std::size_t i) const {
        const std::size_t stop =
            i < SmallCapacity
                ? SmallCapacity
                : SmallCapacity + ((i - SmallCapacity) / BlockCapacity + 1) * BlockCapacity;
        return std::min(stop, Size);
    }
    // The slot of the next append when it is not known to follow the last
    // record: found, and perhaps allocated, afresh.
    T* FreshSlotForAppend() {
        return Size < SmallCapacity ? SmallSlotForAppend() : BlockSlotForAppend();
    }
    // Counts the record just made at slot, the slot of position Size. After
    // a fresh slot it remembers the room that follows in the same block (the
    // small one or a later one), so that the appends after it go straight to their positions.
    void Appended(T* slot, bool inRun) {
        if (!inRun)
            RunStop = Size < SmallCapacity
                          ? Small + SmallCap
                          : slot + (BlockCapacity - (Size - SmallCapacity) % BlockCapacity);
        Next = slot + 1;
        ++Size;
    }
    T* SmallSlotForAppend() {
        if (Size == SmallCap)
            MoveSmall(std::min(SmallCapacity, std::max<std::size_t>(8, 2 * SmallCap)));
        return Small + Size;
    }
    T* BlockSlotForAppend() {
        const std::size_t j = Size - SmallCapacity;
        if (j / BlockCapacity == Blocks.size()) {
            Blocks.reserve(Blocks.size() + 1);
            void* block = platform::AllocateLargeBlock();
            if (!block)
                throw std::bad_alloc();
            Blocks.push_back(block);
        }
        return static_cast<T*>(Blocks[j / BlockCapacity]) + j % BlockCapacity;
    }
    // Moves the small block into room for n records (n >= the records in it).
    void MoveSmall(std::size_t n) {
        ForgetAppendRun();
        const std::size_t held = std::min(Size, SmallCapacity);
        T* fresh = n ? static_cast<T*>(::operator new(n * sizeof(T))) : nullptr;
        for (std::size_t i = 0; i < held; ++i) {
            new (fresh + i) T(std::move(Small[i]));
            Small[i].~T();
        }
        ::operator delete(Small);
        Small = fresh;
        SmallCap = n;
    }
    void Release() noexcept {
        clear();
        ::operator delete(Small);
        Small = nullptr;
        SmallCap = 0;
    }
    void Swap(TRecordArray& o) noexcept {
        std::swap(Small, o.Small);
        std::swap(SmallCap, o.SmallCap);
        std::swap(Blocks, o.Blocks);
        std::swap(Size, o.Size);
        std::swap(Next, o.Next);
        std::swap(RunStop, o.RunStop);
    }
    // Sends the next append through the slow path, which finds its slot
    // afresh; called by everything that moves the end or the storage.
    void ForgetAppendRun() noexcept {
        Next = nullptr;
        RunStop = nullptr;
    }

    T* Small = nullptr;
    std::size_t SmallCap = 0;
    std::vector<void*> Blocks;
    std::size_t Size = 0;
    // Where the next append goes, and the end of the room that follows it
    // without a break in the same block; equal when the next append
    // must find its slot (and perhaps allocate) first.
    T* Next = nullptr;
    T* RunStop = nullptr;
};

} // namespace vellimor
