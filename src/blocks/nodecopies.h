// The copies of the block tree's nodes: each node's definition entities
// through the node's placement, appended to the drawing in tree order and,
// within a node, in the definition's drawing order. Copies of different
// nodes do not depend on each other, and how many of each kind every node
// makes is known beforehand, so runs of nodes are built on worker threads
// straight into their places in the drawing's lists; the drawing comes out
// the same whatever the number of threads.
#pragma once

#include <vector>

#include "blocks/blocktree.h"

namespace vellimor {

class TJwwData;

// Appends the copies of every node of tree to doc, on up to WorkerThreads()
// threads. Throws std::bad_alloc when memory runs out, after every worker
// has stopped, with doc's records, entries and counts as they were; the room
// made for the copies stays until the caller undoes to a mark taken before.
void AppendNodeCopies(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree);

} // namespace vellimor
