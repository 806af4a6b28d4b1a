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

// The destination paths of all entries under mode, in one pass over the
// list, with destFolder ending in its separator. Mode 1 keeps a name unless
// an earlier entry took it (letter case ignored, whatever became of that
// entry), and then puts "~k" before its extension, k the first number whose
// name no earlier entry took and no entry of the list has as its own; mode 2
// gives every name its PrefixedName. Both keep the source name's own
// spelling, extension included.
std::vector<std::string> DestinationPaths(int mode, const std::string& destFolder,
                                          const std::vector<std::string>& entries);

// The name of entries[index], without its folder, behind its 1-based
// position, zero-padded to the number of digits of the list's size, and "_".
std::string PrefixedName(const std::vector<std::string>& entries, std::size_t index);

} // namespace vellimor
