// The block explosion: every block insert of a drawing, nested ones included,
// is dissolved into transformed copies of its definition's entities.
#pragma once

#include <cstdint>

#include "blocks/blocktree.h"
#include "document/status.h"

namespace vellimor {

class TJwwData;

// Builds the block tree, appends the copies of every node's definition to the
// drawing (behind the records of their kind, in tree order), then drops the
// inserts and the definitions. A drawing without inserts is left as it is.
// The tree and the copies may take an estimated memoryLimit bytes; a drawing
// that needs more fails before anything is built. On failure (the tree's
// ceilings, the memory limit, or running out of memory) the drawing is
// exactly as it was before. When dissolved is given it receives the number
// of placements (tree nodes, nested ones included) whose definition was
// copied, 0 on failure.
TStatus ExplodeBlocks(TJwwData& doc, int64_t memoryLimit = DefaultExplodeMemoryLimit,
                      int64_t* dissolved = nullptr);

} // namespace vellimor
