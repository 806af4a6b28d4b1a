#include "cli/entrylist.h"

#include <algorithm>
#include <filesystem>

#include "batch/pathname.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace vellimor {

namespace {

// An absolute, lexically normal form of a path the user typed; a text of
// blanks only stays as it is, so the run can report it.
std::string AbsolutePath(const std::string& path) {
    if (DeleteSpacesUtf8(path).empty())
        return path;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        return path;
    return p.lexically_normal().string();
}

bool IsJwwName(const fs::path& p) {
    return UpperAscii(ExtensionPart(p.filename().string())) == ".JWW";
}

// Calls add for every drawing the walk from it meets.
template <typename Iterator, typename Add> void ForEachDrawing(Iterator it, Add add) {
    std::error_code ec;
    for (; it != Iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (IsJwwName(it->path()) && platform::FileExists(it->path().string()))
            add(it->path().lexically_normal().string());
    }
}

std::size_t DrawingsBelow(const std::string& folder) {
    std::error_code ec;
    std::size_t count = 0;
    ForEachDrawing(
        fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec),
        [&](const std::string&) { ++count; });
    return count;
}

} // namespace

TEntryList BuildEntryList(const std::vector<std::string>& paths, bool recursive) {
    TEntryList list;
    std::vector<std::string>& entries = list.Entries;
    for (const std::string& given : paths) {
        std::string path = AbsolutePath(given);
        if (DeleteSpacesUtf8(path).empty() || !platform::FolderExists(path)) {
            entries.push_back(path);
            continue;
        }
        const std::size_t before = entries.size();
        auto add = [&](const std::string& p) { entries.push_back(p); };
        std::error_code ec;
        if (recursive)
            ForEachDrawing(fs::recursive_directory_iterator(
                               path, fs::directory_options::skip_permission_denied, ec),
                           add);
        else
            ForEachDrawing(fs::directory_iterator(path, ec), add);
        if (entries.size() == before)
            list.EmptyFolders.push_back({path, recursive ? 0 : DrawingsBelow(path)});
    }
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        int c = CompareTextAscii(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // Names on Linux are told apart by their exact bytes.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return list;
}

} // namespace vellimor
