// The bound-image store. Work files live in a private folder made under the
// system's temporary folder; the store deletes every work file it handed out.

#include "document/boundimages.h"

namespace vellimor {

bool AllImagesKept(const std::vector<TBindImageType>& images) {
    for (const TBindImageType& e : images)
        if (!e.Name.IsEmpty() && e.Size > 0 && e.WorkFile.empty())
            return false;
    return true;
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
