#include "batch/entrymemory.h"

#include <algorithm>
#include <string>

#include "batch/frontend.h"
#include "blocks/blocktree.h"
#include "document/drawingtexts.h"
#include "document/jwwdata.h"
#include "jww/jwwstring.h"
#include "trim/cutoutside.h"

namespace vellimor {

namespace {

constexpr int64_t MiB = int64_t(1) << 20;

// A reading keeps a record in at most about 4 times its bytes in the file
// (a dimension of the oldest layout: 143 bytes, 568 in memory); a small
// array grows by doubling (times 2); a definition keeps 616 bytes for as
// few as 30 and its first record in room for 8; and an array just past its
// first 256 KiB block takes a whole 4 MiB block for as few as 67 KB of file
// (468 such dimensions), the most of all. Measured: real drawings take 1.3
// to 1.5 bytes per file byte, drawings made to be costly (one dimension or
// nothing per definition) up to 10.
constexpr int64_t ReadingBytesPerFileByte = 72;
// The header's tables, the reader's buffers and the block tree's check.
constexpr int64_t ReadingFixedBytes = 4 * MiB;

// The bytes a string keeps outside its object: none while it is short
// enough to stay inside it, else its room and the allocator's own.
int64_t HeapBytes(const std::string& s) {
    const std::string empty;
    return s.capacity() > empty.capacity() ? int64_t(s.capacity()) + 1 + 16 : 0;
}

// What a drawing holds in memory, from its arrays as allocated.
struct TDrawingMemory {
    int64_t Bytes = 0;      // everything, the texts' bytes included
    int64_t TextBytes = 0;  // the texts' own bytes
    int64_t ImageBytes = 0; // the bound images' bytes (kept in work files)
    // A Shift-JIS text of 65534 bytes, which a save checks by reading the
    // new file back.
    bool MarkerLikeText = false;

    void Add(const TJwwText& t) {
        Bytes += HeapBytes(t.Bytes);
        TextBytes += int64_t(t.Bytes.size());
        MarkerLikeText =
            MarkerLikeText || (!t.IsUnicode() && t.Bytes.size() == MarkerLikeStringBytes);
    }
    template <class T> void AddArray(const TRecordArray<T>& a) {
        Bytes += int64_t(a.capacity() * sizeof(T)) + 64;
    }
    void AddLists(const TEntityLists& lists) {
        AddArray(lists.Orders());
        AddArray(lists.Lines());
        AddArray(lists.Arcs());
        AddArray(lists.Points());
        AddArray(lists.Texts());
        AddArray(lists.Dimensions());
        AddArray(lists.Solids());
        AddArray(lists.Inserts());
    }
};

TDrawingMemory DrawingMemory(const TJwwData& doc) {
    TDrawingMemory m;
    m.Bytes = int64_t(sizeof doc) + HeapBytes(doc.Header.Signature);
    m.Add(doc.Header.Memo);
    ForEachDrawingText(doc, [&](const TJwwText& t) { m.Add(t); });
    m.AddLists(doc);
    m.Bytes += int64_t(doc.BlockDefs.capacity() * sizeof(TEntJwwBlockDef));
    for (const TEntJwwBlockDef& d : doc.BlockDefs)
        m.AddLists(d);
    m.Bytes += int64_t(doc.BoundImages.capacity() * sizeof(TBindImageType));
    for (const TBindImageType& i : doc.BoundImages) {
        m.Bytes += HeapBytes(i.WorkFile);
        m.ImageBytes += std::max<int64_t>(i.Size, 0);
    }
    return m;
}

// A vector that grows by doubling holds, while it moves, the old room and the
// new: less than 3 times what it ends with.
constexpr int64_t GrowthFactor = 3;

} // namespace

int64_t LoadMemoryBound(int64_t fileBytes) {
    // The second reading is made beside the first, which it may replace.
    return 2 * (ReadingBytesPerFileByte * std::max<int64_t>(fileBytes, 0) + ReadingFixedBytes);
}

int64_t ConversionMemoryBound(const TJwwData& doc, const TBlockCosts& costs,
                              const TConversionSteps& steps) {
    const TDrawingMemory drawing = DrawingMemory(doc);
    // An explosion beyond its limit is refused before anything is built; a
    // drawing whose costs are not known had its load refused.
    const bool explodes = costs.Known && costs.Bytes <= steps.ExplodeMemoryLimit;
    const int64_t explosion = explodes ? costs.Bytes : 0;
    const int64_t entities = int64_t(doc.ObjectCount()) + (explodes ? costs.Copies : 0);
    // The trimming keeps the deleted entries until the entry ends; its one bit
    // per entry goes before the save.
    const int64_t deleted = GrowthFactor * int64_t(sizeof(TDeletedEntry)) * entities;
    const int64_t trimBits = entities / 8 + 1;
    // A file record never takes more bytes than the record in memory. A dry
    // run holds the whole new file, images included, in one growing buffer;
    // a real save writes the entities through growing buffers of a few
    // thousand of them at a time, which together never hold more than the
    // whole file.
    const int64_t file = drawing.Bytes + explosion + (steps.DryRun ? drawing.ImageBytes : 0) + MiB;
    int64_t save = GrowthFactor * file;
    // A text that could be read two ways is checked by reading the new file back.
    if (drawing.MarkerLikeText)
        save += LoadMemoryBound(file);
    // The picture draws the entities kept and deleted: the drawing's own but
    // its inserts, and the copies, whose texts are among the explosion's bytes.
    const int64_t drawn = doc.EntityCount() - doc.InsertCount() + (explodes ? costs.Copies : 0);
    const int64_t picture =
        steps.FrontEnd ? steps.FrontEnd->PictureMemoryBound(drawn, drawing.TextBytes + explosion)
                       : 0;
    return drawing.Bytes + explosion + deleted + std::max({trimBits, save, picture});
}

} // namespace vellimor
