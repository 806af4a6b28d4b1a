// The bound-image store. Work files live in a private folder made under the
// system's temporary folder; the store deletes every work file it handed out.

#include "document/boundimages.h"

#include "platform/platform.h"
#include "text/sjis.h"

namespace vellimor {

bool TBindImageStore::NamesWorkFile(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

TBindImageStore::~TBindImageStore() {
    RemoveWorkFolder();
}

bool TBindImageStore::CreateWorkFolder() {
    return Folder.Create("vellimor-images-");
}

void TBindImageStore::RemoveWorkFolder() {
    DeleteImageWorkFiles();
    Folder.Remove(); // only when empty; anything else is left alone
}

std::string TBindImageStore::NewWorkFile(std::string_view name) {
    if (!NamesWorkFile(name) || !CreateWorkFolder())
        return std::string();
    std::string path = Folder.Path() + std::string(name);
    WorkFiles.push_back(path);
    return path;
}

void TBindImageStore::DeleteImageWorkFiles() {
    for (const std::string& path : WorkFiles) {
        platform::RemoveFile(path);
        std::size_t dot = path.rfind('.');
        std::size_t name = platform::NameStart(path);
        if (dot != std::string::npos && dot > name) {
            std::string ext = path.substr(dot);
            for (auto& c : ext)
                c = char(FoldAscii(static_cast<unsigned char>(c)));
            if (ext == ".GZ")
                platform::RemoveFile(path.substr(0, dot));
        }
    }
    WorkFiles.clear();
}

} // namespace vellimor
