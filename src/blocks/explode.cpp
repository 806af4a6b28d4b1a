#include "blocks/explode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "blocks/blocktree.h"
#include "blocks/nodecopies.h"
#include "document/jwwdata.h"

namespace vellimor {

TStatus ExplodeBlocks(TJwwData& doc, int64_t memoryLimit, int64_t* dissolved) {
    if (dissolved)
        *dissolved = 0;
    std::vector<TEntJwwBlockTree> tree;
    TStatus built = BuildBlockTree(doc, tree, memoryLimit);
    if (!built || tree.empty())
        return built;

    const TEntityLists::TMark before = doc.Mark();
    try {
        AppendNodeCopies(doc, tree);
    } catch (const std::bad_alloc&) {
        doc.UndoAppends(before);
        return TStatus::NoMemory();
    }
    if (dissolved)
        *dissolved = std::count_if(tree.begin(), tree.end(),
                                   [](const TEntJwwBlockTree& node) { return node.DefIndex >= 0; });
    tree.clear();
    tree.shrink_to_fit();
    doc.ShrinkEntityArrays();
    doc.DropInserts();
    doc.BlockDefs.clear();
    doc.BlockDefs.shrink_to_fit();
    return TStatus::Success();
}

} // namespace vellimor
