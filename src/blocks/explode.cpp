#include "blocks/explode.h"

#include <new>
#include <vector>

#include "blocks/blocktree.h"
#include "blocks/entitycopies.h"
#include "document/jwwdata.h"

namespace vellimor {

namespace {

// Appends the copies of one node's definition.
void CopyDefinition(TJwwData& doc, const TEntJwwBlockDef& def, const TCopyPlacement& at) {
    for (const TEntJwwOrder& o : def.Orders()) {
        const auto i = std::size_t(o.Index);
        switch (o.Kind) {
        case KindSen:
            doc.AppendSen(ExplodeSen(def.Lines()[i], at));
            break;
        case KindEnko:
            doc.AppendEnko(ExplodeEnko(def.Arcs()[i], at));
            break;
        case KindTen:
            doc.AppendTen(ExplodeTen(def.Points()[i], at));
            break;
        case KindMoji:
            doc.AppendMoji(ExplodeMoji(def.Texts()[i], at));
            break;
        case KindSunpou:
            doc.AppendSunpou(ExplodeSunpou(def.Dimensions()[i], at, doc.LayerGroups));
            break;
        case KindSolid:
            doc.AppendSolid(ExplodeSolid(def.Solids()[i], at));
            break;
        default: // nothing, or a nested insert dissolved through its own node
            break;
        }
    }
}

} // namespace

TStatus ExplodeBlocks(TJwwData& doc) {
    std::vector<TEntJwwBlockTree> tree;
    TStatus built = BuildBlockTree(doc, tree);
    if (!built || tree.empty())
        return built;

    const TEntityLists::TMark before = doc.Mark();
    try {
        for (const TEntJwwBlockTree& node : tree) {
            if (node.DefIndex < 0)
                continue;
            TCopyPlacement at;
            at.Map = TPlacement{node.Tx, node.Ty, node.M11, node.M12, node.M21, node.M22};
            at.KeepLayers = (node.Base.PenStyle & PenStyleKeepOwnLayers) != 0;
            at.Layer = node.Base.Layer;
            at.LayerGroup = node.Base.LayerGroup;
            at.TextForm = doc.TextForm();
            CopyDefinition(doc, doc.BlockDefs[std::size_t(node.DefIndex)], at);
        }
    } catch (const std::bad_alloc&) {
        doc.UndoAppends(before);
        return TStatus::NoMemory();
    }
    tree.clear();
    tree.shrink_to_fit();
    doc.ShrinkEntityArrays();
    doc.DropInserts();
    doc.BlockDefs.clear();
    doc.BlockDefs.shrink_to_fit();
    return TStatus::Success();
}

} // namespace vellimor
