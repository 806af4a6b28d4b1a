// The block tree: every block insert of a drawing, nested ones included,
// flattened into one list of placements with composed maps, built breadth
// first. The explosion copies each placed definition's entities once per node.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "document/records.h"
#include "document/status.h"

namespace vellimor {

class TJwwData;
class TEntityLists;

// One node of the tree, with its composed placement map.
struct TEntJwwBlockTree {
    TEntJwwBase Base;
    int32_t Depth = 0;
    int32_t Parent = -1;
    int32_t BlockNumber = 0;
    int32_t DefIndex = -1; // -1: places nothing (no such definition, or a cycle)
    TJwwText DefName;
    double Tx = 0, Ty = 0;
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1;
};

// Ceilings on what a file may make the program build: the nodes of the block
// tree, and the entities that dissolving all inserts would copy.
constexpr int64_t MaxBlockTreeNodes = 10'000'000;
constexpr int64_t MaxExplodedEntities = 20'000'000;

// The memory the explosion may take by default for the tree and the copies,
// in bytes: room for it beside the program and the drawing on a small machine.
constexpr int64_t DefaultExplodeMemoryLimit = int64_t(1) << 30;
// No limit on the explosion's memory beyond the ceilings above.
constexpr int64_t NoExplodeMemoryLimit = INT64_MAX;

// What dissolving every insert of a drawing takes, estimated from its
// definitions before anything is built. CheckBlockTree finds it when the
// drawing is loaded; the tree and the explosion of the same drawing take it
// from there instead of estimating it again.
struct TBlockCosts {
    // Whether the costs were found; where not, the tree finds them itself.
    bool Known = false;
    // Some definition places itself through its inserts: the figures below
    // are then counted over the tree without building it, the nodes only
    // until they pass MaxBlockTreeNodes.
    bool Cyclic = false;
    int64_t Nodes = 0;  // tree nodes
    int64_t Copies = 0; // entities copied
    int64_t Bytes = 0;  // estimated bytes of the nodes and the copies
};

// Builds the tree of doc's live inserts into tree. The roots are the
// drawing's inserts in drawing order; a node whose definition is already
// among its own ancestors places nothing. Fails (stage BlockTree, tree left
// empty) when the tree would exceed MaxBlockTreeNodes, the copies
// MaxExplodedEntities, or the estimated bytes of the tree and the copies
// memoryLimit, before building anything. costs, when known, are doc's as
// CheckBlockTree found them.
TStatus BuildBlockTree(const TJwwData& doc, std::vector<TEntJwwBlockTree>& tree,
                       int64_t memoryLimit = NoExplodeMemoryLimit,
                       const TBlockCosts& costs = TBlockCosts());

// Fails as BuildBlockTree would without a memory limit, without building
// anything (its memory does not grow with the tree). costs receives what
// dissolving doc's inserts takes (not known when memory ran out first).
TStatus CheckBlockTree(const TJwwData& doc, TBlockCosts& costs);

// The estimated bytes one copy of every entity of lists takes in a drawing
// (records, drawing-order entries and the text they hold); nested inserts
// are not counted.
int64_t CopyBytes(const TEntityLists& lists);

} // namespace vellimor
