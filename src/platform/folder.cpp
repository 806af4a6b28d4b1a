// The folder operations that are the same on every system: the test of a
// writable folder, built on the layer's own files, and the listing of a
// folder, built on std::filesystem (which reads names in UTF-16 on Windows).

#include "platform/folder.h"

#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/utf8path.h"

namespace vellimor::platform {

namespace {

template <typename Iterator>
void AddFiles(Iterator it, const std::function<bool(const std::string&)>& take,
              std::vector<std::string>& out) {
    std::error_code ec;
    for (; it != Iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string path = Utf8FromPath(it->path().lexically_normal());
        // The entry knows its kind from the folder listing, without asking
        // the system again, unless it is a symbolic link (then followed).
        std::error_code kindError;
        if (take(path) && it->is_regular_file(kindError))
            out.push_back(path);
    }
}

} // namespace

bool FolderIsWritable(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string probe = folder;
    if (!IsPathSeparator(probe.back()))
        probe += PathSeparator;
    TFile file;
    std::string temp;
    if (!file.CreateTempBeside(probe + "write-test", temp))
        return false;
    file.Close();
    RemoveFile(temp);
    return true;
}

std::vector<std::string> FilesInFolder(const std::string& folder, bool recursive,
                                       const std::function<bool(const std::string&)>& take) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (recursive)
        AddFiles(fs::recursive_directory_iterator(
                     PathFromUtf8(folder), fs::directory_options::skip_permission_denied, ec),
                 take, files);
    else
        AddFiles(fs::directory_iterator(PathFromUtf8(folder), ec), take, files);
    return files;
}

} // namespace vellimor::platform
