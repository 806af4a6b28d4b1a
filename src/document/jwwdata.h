// TJwwData: one Jw_cad drawing in memory: its header settings and tables,
// its entities in drawing order, its block definitions and the table of its
// bound images. Reading and writing the JWW format live in src/jww, the block
// tree and the explosion in src/blocks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/boundimages.h"
#include "document/entitylists.h"
#include "document/records.h"

namespace vellimor {

// A block definition ("CDataList") with its own entity lists.
struct TEntJwwBlockDef : TEntityLists {
    TEntJwwBase Base;
    int32_t Number = 0;
    int32_t Attr = 0;
    int32_t Stamp = 0;
    TJwwText Name;
};

// The drawing-order list and the seven entity arrays are the document's own
// (TEntityLists, whose comment pairs the record words with the accessors);
// the header tables always have their full lengths, so every document,
// loaded or built in memory, can be written.
class TJwwData : public TEntityLists {
  public:
    // A document with a store of its own (without a work folder until an
    // image needs one).
    TJwwData();
    // A document that uses the program's store.
    explicit TJwwData(TBindImageStore& images);
    TJwwData(const TJwwData&) = delete;
    TJwwData& operator=(const TJwwData&) = delete;

    // Every field to its default, every table entry zero, every list empty.
    // The work files of the bound images are the store's to delete.
    void Clear();

    // The store that holds the work files of the bound images.
    TBindImageStore& ImageStore() const { return *Store; }

    // Replaces this drawing by other's, which other loses. other was made
    // with this document's store, which keeps the work files of both.
    void TakeDrawing(TJwwData&& other);

    int32_t BlockDefCount() const { return int32_t(BlockDefs.size()); }

    // The form of the texts the program makes for this drawing (dimension
    // values, image texts, substituted names): the form its memo was read in.
    TTextForm TextForm() const { return Header.Memo.Form; }

    TEntJwwHeader Header;
    std::array<TEntJwwLayerGroup, 16> LayerGroups{};
    std::array<TEntJwwLayer, 256> Layers{}; // group g layer l is g*16+l
    std::array<TEntJwwColorNo, 10> PenColors{};
    std::array<TEntJwwLineTypeNo, 8> LineTypes{};
    std::array<TEntJwwRandomLineNo, 5> RandomLines{};
    std::array<TEntJwwLineTypeNo, 4> DoubleLineTypes{};
    std::array<TEntJwwColorExNo, 257> ColorsEx{};
    std::array<TEntJwwLineTypeExNo, 33> LineTypesEx{};
    std::array<TEntJwwTextKind, 10> TextKinds{};

    // In file order. Which of them a save writes, and under which numbers,
    // follows from the inserts that place them.
    std::vector<TEntJwwBlockDef> BlockDefs;
    // In file order. A save writes those that a text still refers to.
    std::vector<TBindImageType> BoundImages;

  private:
    // Moves the stores too; TakeDrawing keeps them in place.
    TJwwData& operator=(TJwwData&&) = default;

    std::unique_ptr<TBindImageStore> OwnStore;
    TBindImageStore* Store = nullptr;
};

} // namespace vellimor
