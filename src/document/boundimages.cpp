// The bound-image store. Work files live in a private folder made under the
// system's temporary folder; the store deletes every work file it handed out.

#include "document/boundimages.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
    if (!Folder.empty())
        return true;
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
        base = "/tmp";
    std::string tmpl = base + "/vellimor-images-XXXXXX";
    if (!::mkdtemp(tmpl.data())) // mkdtemp makes the folder with mode 0700
        return false;
    Folder = tmpl + "/";
    return true;
}

void TBindImageStore::RemoveWorkFolder() {
    if (Folder.empty())
        return;
    DeleteImageWorkFiles();
    std::string folder = Folder.substr(0, Folder.size() - 1);
    ::rmdir(folder.c_str()); // only when empty; anything else is left alone
    Folder.clear();
}

std::string TBindImageStore::NewWorkFile(std::string_view name) {
    if (!NamesWorkFile(name) || !CreateWorkFolder())
        return std::string();
    std::string path = Folder + std::string(name);
    WorkFiles.push_back(path);
    return path;
}

void TBindImageStore::DeleteImageWorkFiles() {
    for (const std::string& path : WorkFiles) {
        ::unlink(path.c_str());
        std::size_t dot = path.rfind('.');
        std::size_t name = path.rfind('/') + 1;
        if (dot != std::string::npos && dot > name) {
            std::string ext = path.substr(dot);
            for (auto& c : ext)
                c = char(FoldAscii(static_cast<unsigned char>(c)));
            if (ext == ".GZ")
                ::unlink(path.substr(0, dot).c_str());
        }
    }
    WorkFiles.clear();
}

} // namespace vellimor
