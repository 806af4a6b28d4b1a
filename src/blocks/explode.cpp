#include "blocks/explode.h"

#include <algorithm>
#include <new>
#include <vector>

#include "blocks/blocktree.h"
#include "blocks/nodecopies.h"
#include "document/jwwdata.h"
#include "messages/messages.h"

namespace vellimor {

TExplosion ExplodeBlocks(TJwwData& doc, const TBlockCosts& costs, int64_t memoryLimit,
                         TStatusSink* status) {
    TExplosion explosion;
    explosion.Before = doc.Mark();
    if (status)
        status->SetStatus(Message(TMessage::StatusDissolving));
    std::vector<TEntJwwBlockTree> tree;
    explosion.Status = BuildBlockTree(doc, tree, memoryLimit, costs);
    if (!explosion.Status || tree.empty())
        return explosion;

    try {
        AppendNodeCopies(doc, tree);
    } catch (const std::bad_alloc&) {
        doc.UndoAppends(explosion.Before);
        explosion.Status = TStatus::NoMemory();
        return explosion;
    }
    explosion.Dissolved = std::count_if(
        tree.begin(), tree.end(), [](const TEntJwwBlockTree& node) { return node.DefIndex >= 0; });
    tree.clear();
    tree.shrink_to_fit();
    doc.ShrinkEntityArrays();
    doc.DropInserts();
    doc.BlockDefs.clear();
    doc.BlockDefs.shrink_to_fit();
    return explosion;
}

} // namespace vellimor
