// The run's list from the files and folders named on the command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vellimor {

// A folder argument that brought no drawing into the list.
struct TEmptyFolder {
    std::string Path;   // as it was made absolute
    std::size_t Deeper; // drawings its subfolders hold (0 when recursive)
};

struct TEntryList {
    std::vector<std::string> Entries;
    std::vector<TEmptyFolder> EmptyFolders; // in the order given
};

// A folder adds the ".jww" files in it (and in its subfolders when
// recursive); anything else is listed as given, so that the run reports a
// missing or foreign file. Paths are made absolute; the list is sorted
// without regard to letter case and holds each path once and each file once
// (the first of its names in that order).
TEntryList BuildEntryList(const std::vector<std::string>& paths, bool recursive);

} // namespace vellimor
