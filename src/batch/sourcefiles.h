// Source drawings as every front end finds and orders them: which names are
// drawings, the drawings in a folder, the order of source lists and when two
// paths are one entry.
#pragma once

#include <string>
#include <vector>

namespace vellimor {

// True when the extension of path is ".jww" in any letter case.
bool IsJwwName(const std::string& path);

// The order of source lists: without regard to letter case (CompareNames:
// ASCII letters on Linux, the system's own case mapping on Windows), names
// that differ only in case ordered by their bytes.
bool SourceOrder(const std::string& a, const std::string& b);

// The ".jww" files (extension in any letter case) directly inside folder, or
// in its subfolders too when recursive, as lexically normal paths, sorted by
// SourceOrder. A folder that cannot be read gives what was found before.
std::vector<std::string> JwwFilesInFolder(const std::string& folder, bool recursive);

// True when two paths name the same list entry as the file system compares
// names: exactly on Linux, without regard to letter case on Windows (its own
// case mapping of file names, full-width letters included).
bool SameEntryName(const std::string& a, const std::string& b);

} // namespace vellimor
