#include "document/referencedimages.h"

#include "document/imagetext.h"
#include "document/jwwdata.h"

namespace vellimor {

std::vector<bool> ReferencedImages(const TJwwData& doc) {
    std::vector<bool> written(doc.BoundImages.size(), false);
    // Without images no text refers to one: the entities need no walk.
    if (doc.BoundImages.empty())
        return written;
    TJwwText ref;
    auto visit = [&](const TEntityLists& lists) {
        for (const TEntJwwOrder& o : lists.Orders()) {
            if (o.Kind != KindMoji)
                continue;
            if (!ImageReferenceName(lists.Texts()[std::size_t(o.Index)].Text, ref) || ref.IsEmpty())
                continue;
            for (std::size_t i = 0; i < doc.BoundImages.size(); ++i)
                if (ImageNameMatches(doc.BoundImages[i].Name, ref)) {
                    written[i] = true;
                    break;
                }
        }
    };
    visit(doc);
    for (const TEntJwwBlockDef& d : doc.BlockDefs)
        visit(d);
    // An image without bytes has nothing to write.
    for (std::size_t i = 0; i < doc.BoundImages.size(); ++i)
        if (doc.BoundImages[i].Size <= 0)
            written[i] = false;
    return written;
}

} // namespace vellimor
