#include "cli/entrylist.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "batch/pathname.h"
#include "batch/sourcefiles.h"
#include "parallel/parallelfor.h"
#include "platform/filestatus.h"
#include "platform/paths.h"

namespace vellimor {

namespace {

// An absolute, lexically normal form of a path the user typed; a text of
// blanks only stays as it is, so the run can report it.
std::string AbsoluteEntry(const std::string& path) {
    return DeleteSpacesUtf8(path).empty() ? path : platform::AbsolutePath(path);
}

} // namespace

TEntryList BuildEntryList(const std::vector<std::string>& paths, bool recursive) {
    TEntryList list;
    std::vector<std::string>& entries = list.Entries;
    for (const std::string& given : paths) {
        std::string path = AbsoluteEntry(given);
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
    // listed once, under the name that sorts first. The files are looked up
    // side by side, and matched by sorting, not pair by pair.
    std::vector<std::optional<platform::TFileId>> ids(entries.size());
    ParallelFor(entries.size(), 128, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            std::optional<platform::TFileStatus> s = platform::StatusOf(entries[i]);
            if (s && s->Kind == platform::TPathKind::File)
                ids[i] = s->Id;
        }
    });
    struct TSeen {
        platform::TFileId Id;
        std::size_t Index = 0;
    };
    std::vector<TSeen> files;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i])
            files.push_back({*ids[i], i});
    std::sort(files.begin(), files.end(), [](const TSeen& a, const TSeen& b) {
        return std::tie(a.Id.Device, a.Id.Inode, a.Index) <
               std::tie(b.Id.Device, b.Id.Inode, b.Index);
    });
    std::vector<bool> again(entries.size(), false);
    for (std::size_t k = 1; k < files.size(); ++k)
        if (files[k].Id == files[k - 1].Id)
            again[files[k].Index] = true;
    std::size_t i = 0;
    std::erase_if(entries, [&](const std::string&) { return again[i++]; });
    return list;
}

} // namespace vellimor
