#include "cli/entrylist.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "batch/pathname.h"
#include "batch/sourcelist.h"
#include "platform/platform.h"
#include "platform/utf8path.h"

namespace fs = std::filesystem;

namespace vellimor {

namespace {

// An absolute, lexically normal form of a path the user typed; a text of
// blanks only stays as it is, so the run can report it.
std::string AbsolutePath(const std::string& path) {
    if (DeleteSpacesUtf8(path).empty())
        return path;
    std::error_code ec;
    fs::path p = fs::absolute(platform::PathFromUtf8(path), ec);
    if (ec)
        return path;
    return platform::Utf8FromPath(p.lexically_normal());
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
        std::vector<std::string> files = JwwFilesInFolder(path, recursive);
        if (files.empty())
            list.EmptyFolders.push_back(
                {path, recursive ? 0 : JwwFilesInFolder(path, true).size()});
        entries.insert(entries.end(), files.begin(), files.end());
    }
    std::sort(entries.begin(), entries.end(), SourceOrder);
    // Names on Linux are told apart by their exact bytes.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    // One file under two names (a symbolic link, a second hard link) is
    // listed once, under the name that sorts first.
    std::vector<platform::TFileId> seen;
    std::erase_if(entries, [&](const std::string& path) {
        std::optional<platform::TFileStatus> s = platform::StatusOf(path);
        if (!s || s->Kind != platform::TPathKind::File)
            return false;
        if (std::find(seen.begin(), seen.end(), s->Id) != seen.end())
            return true;
        seen.push_back(s->Id);
        return false;
    });
    return list;
}

} // namespace vellimor
