// What a path names: its kind, which file it is, its permissions and owner,
// and the permissions this process gives the files it creates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vellimor::platform {

// What a path names, after symbolic links.
enum class TPathKind {
    None,   // nothing, or nothing that can be reached
    File,   // a regular file
    Folder, // a folder
    Other,  // a device, pipe, socket...
};

// Permission bits (07777 on POSIX).
using TMode = uint32_t;

// Which file a path leads to: two paths name the same file exactly when
// their identities are equal (device and inode; volume serial and file index
// on Windows).
struct TFileId {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const TFileId&) const = default;
};

// What the system knows of a path, after symbolic links.
struct TFileStatus {
    TPathKind Kind = TPathKind::None;
    TFileId Id;
    TMode Mode = 0;     // permission bits
    uint32_t Owner = 0; // user id (0 where the system has none)
    uint32_t Group = 0; // group id (0 where the system has none)
    int64_t Size = 0;   // bytes of a regular file
};

// The status of path (following links), or nothing when nothing is there or
// it cannot be reached.
std::optional<TFileStatus> StatusOf(const std::string& path);
// What path names (following links); None for an empty path.
TPathKind KindOf(const std::string& path);
// True only when the system answers that nothing is at path (after symbolic
// links): a look that fails for another reason (an I/O error, no memory, a
// folder that cannot be searched) answers false.
bool IsMissing(const std::string& path);
// True when path names an existing regular file (after symbolic links).
inline bool FileExists(const std::string& path) {
    return KindOf(path) == TPathKind::File;
}
// True when path names an existing folder (after symbolic links).
inline bool FolderExists(const std::string& path) {
    return KindOf(path) == TPathKind::Folder;
}
// The path that path leads to through symbolic links, each relative link
// taken from its own folder: path itself when it is no link. A link to
// nothing leads to the file it names, which may then be made there (on
// Windows, where such links are rare, it is left as it is). Where the links
// do not end (a loop) path itself.
std::string ResolveLinks(const std::string& path);
// Sets the permission bits of the file at path.
bool SetMode(const std::string& path, TMode mode);
// True when this process may give its files to another owner and group
// (root on POSIX; never on Windows, where a new file's owner is its creator).
bool MayGiveAwayFiles();
// The permission bits a file created with 0666 gets in this process. Computed
// once before main from the process's file-creation mask and never changed
// afterwards, so it is safe from any thread; no call changes the mask.
TMode NewFileMode();

} // namespace vellimor::platform
