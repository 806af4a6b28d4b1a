#include "jww/saveplan.h"

#include "document/jwwdata.h"
#include "document/referencedimages.h"

namespace vellimor {

namespace {

// Marks every definition that a live insert of the drawing reaches, through
// the first definition of each block number.
void MarkPlacedDefinitions(const TJwwData& doc, TSavePlan& plan) {
    // Without definitions no insert places one: the entities need no walk.
    if (doc.BlockDefs.empty())
        return;
    std::unordered_map<int32_t, std::size_t> firstDef;
    for (std::size_t i = 0; i < doc.BlockDefs.size(); ++i)
        firstDef.emplace(doc.BlockDefs[i].Number, i);
    std::vector<std::size_t> pending;
    auto visit = [&](const TEntityLists& lists) {
        for (const TEntJwwOrder& o : lists.Orders()) {
            if (o.Kind != KindBlock)
                continue;
            auto it = firstDef.find(lists.Inserts()[std::size_t(o.Index)].BlockNumber);
            if (it != firstDef.end() && !plan.DefWritten[it->second]) {
                plan.DefWritten[it->second] = true;
                pending.push_back(it->second);
            }
        }
    };
    visit(doc);
    while (!pending.empty()) {
        const std::size_t d = pending.back();
        pending.pop_back();
        visit(doc.BlockDefs[d]);
    }
}

} // namespace

TSavePlan PlanSave(const TJwwData& doc) {
    TSavePlan plan;
    plan.DefWritten.assign(doc.BlockDefs.size(), false);
    MarkPlacedDefinitions(doc, plan);
    int32_t next = 0;
    for (std::size_t i = 0; i < doc.BlockDefs.size(); ++i) {
        const int32_t number = doc.BlockDefs[i].Number;
        const int32_t written = plan.DefWritten[i] ? next++ : number;
        plan.BlockNumbers.emplace(number, written); // the first one wins
    }
    plan.ImageWritten = ReferencedImages(doc);
    return plan;
}

} // namespace vellimor
