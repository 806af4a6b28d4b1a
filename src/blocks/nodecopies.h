// The copies of the block tree's nodes: each node's definition entities
// through the node's placement, appended to the drawing in tree order and,
// within a node, in the definition's drawing order. Copies of different
// nodes do not depend on each other, so runs of nodes are computed on
// worker threads; they are still appended in exactly that order, so the
// drawing comes out the same whatever the number of threads.
#pragma once

#include <vector>

#include "blocks/blocktree.h"

namespace vellimor {

class TJwwData;

// Appends the copies of every node of tree to doc, using up to threads
// threads (1: all on the calling thread). Throws std::bad_alloc when memory
// runs out, after every worker has stopped; what was appended stays for the
// caller to undo.
void AppendNodeCopies(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree, unsigned threads);

} // namespace vellimor
