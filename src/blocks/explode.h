// The block explosion: every block insert of a drawing, nested ones included,
// is dissolved into transformed copies of its definition's entities.
#pragma once

#include <cstdint>

#include "blocks/blocktree.h"
#include "document/entitylists.h"
#include "document/status.h"
#include "document/statussink.h"

namespace vellimor {

class TJwwData;

// What an explosion did to a drawing, for the trimming pass's figures.
struct [[nodiscard]] TExplosion {
    TStatus Status;
    // Where the drawing's lists stood before: the live entities of every
    // kind (the inserts under KindBlock) and the length of the drawing-order
    // list.
    TEntityLists::TMark Before;
    // Placements (tree nodes, nested ones included) whose definition was
    // copied; 0 on failure.
    int64_t Dissolved = 0;

    explicit operator bool() const { return bool(Status); }
};

// Shows that the blocks are being dissolved on status, builds the block
// tree, appends the copies of every node's definition to the drawing (behind
// the records of their kind, in tree order), then drops the inserts and the
// definitions. A drawing without inserts is left as it is. The tree and the
// copies may take an estimated memoryLimit bytes; a drawing that needs more
// fails before anything is built. On failure (the tree's ceilings, the
// memory limit, or running out of memory) the drawing is exactly as it was
// before. costs are doc's as its load found them (LoadFromFile), so that the
// tree does not estimate them again.
TExplosion ExplodeBlocks(TJwwData& doc, const TBlockCosts& costs,
                         int64_t memoryLimit = DefaultExplodeMemoryLimit,
                         TStatusSink* status = nullptr);

// The same for a drawing whose block costs were not found (one made in
// memory): the tree estimates them first.
inline TExplosion ExplodeBlocks(TJwwData& doc, int64_t memoryLimit = DefaultExplodeMemoryLimit,
                                TStatusSink* status = nullptr) {
    return ExplodeBlocks(doc, TBlockCosts(), memoryLimit, status);
}

} // namespace vellimor
