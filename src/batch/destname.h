// Where the batch run writes each entry: the destination modes.
#pragma once

#include <string>
#include <vector>

namespace vellimor {

// Destination modes.
enum TDestMode : int {
    DestSameFolder = 0, // over the source itself
    DestNumbered = 1,   // into the destination folder, a repeated name gets "~k"
    DestPrefixed = 2,   // into the destination folder, every name gets "p_"
};

// The destination path of entries[index] under mode, with destFolder ending
// in its separator. Mode 1 counts the earlier entries of the same name part
// (letter case ignored) whatever became of them and puts "~k" before the
// extension; mode 2 prefixes the 1-based position zero-padded to the number of
// digits of the list's size. Both keep the source name's own spelling,
// extension included.
std::string DestinationPath(int mode, const std::string& destFolder,
                            const std::vector<std::string>& entries, std::size_t index);
// The destination paths of all entries, as DestinationPath gives them one by
// one, in one pass over the list.
std::vector<std::string> DestinationPaths(int mode, const std::string& destFolder,
                                          const std::vector<std::string>& entries);

} // namespace vellimor
