// The bound-image store. Work files live in a private folder made under the
// system's temporary folder; the store deletes every work file it handed out.

#include "document/boundimages.h"

#include "document/imagetext.h"
#include "document/jwwdata.h"

namespace vellimor {

bool AllImagesKept(const std::vector<TBindImageType>& images) {
    for (const TBindImageType& e : images)
        if (!e.Name.IsEmpty() && e.Size > 0 && e.WorkFile.empty())
            return false;
    return true;
}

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

TBindImageStore::~TBindImageStore() {
    RemoveWorkFolder();
}

bool TBindImageStore::CreateWorkFolder() {
    return Folder.Create("vellimor-images-");
}

void TBindImageStore::RemoveWorkFolder() {
    Folder.Remove(); // the work files, then the folder when nothing else is left in it
}

std::string TBindImageStore::NewWorkFile() {
    if (!CreateWorkFolder())
        return std::string();
    return Folder.NewFile();
}

void TBindImageStore::DeleteImageWorkFiles() {
    Folder.RemoveFiles();
}

} // namespace vellimor
