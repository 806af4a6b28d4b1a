// The settings of a batch run: where each entry goes, what becomes of a file
// already there, how much the block explosion may take and how many entries
// run side by side.
#pragma once

#include <cstdint>
#include <string>

#include "blocks/blocktree.h"

namespace vellimor {

// The settings of a run.
struct TBatchSettings {
    int DestMode = 0;      // TDestMode; out of range becomes 0
    int CollisionMode = 1; // TCollisionMode; out of range becomes 1
    std::string DestFolder;
    std::string MoveFolder;
    // Estimated bytes the block explosion of one drawing may take; a drawing
    // that needs more fails before anything of it is built.
    int64_t ExplodeMemoryLimit = DefaultExplodeMemoryLimit;
    // Entries converted side by side: 1 (the default) one after the other,
    // 0 one per processor. Entries that share a file keep their list order.
    int Jobs = 1;
};

} // namespace vellimor
