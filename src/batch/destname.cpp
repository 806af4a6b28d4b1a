#include "batch/destname.h"

#include <map>

#include "batch/pathname.h"

namespace vellimor {

namespace {

// Orders names as CompareNames does, so that names SameName takes for one
// are one key.
struct TNameOrder {
    bool operator()(const std::string& a, const std::string& b) const {
        return CompareNames(a, b) < 0;
    }
};

// The destination of entries[index] once the number k of earlier entries of
// its name (numbered mode) is known.
std::string Destination(int mode, const std::string& destFolder,
                        const std::vector<std::string>& entries, std::size_t index, std::size_t k) {
    const std::string& entry = entries[index];
    if (mode == DestNumbered) {
        const std::string name = NamePart(entry);
        return destFolder + (k > 0 ? NumberedName(name, k) : name);
    }
    if (mode == DestPrefixed)
        return destFolder + PrefixedName(entries, index);
    return entry;
}

} // namespace

std::string PrefixedName(const std::vector<std::string>& entries, std::size_t index) {
    std::string position = std::to_string(index + 1);
    std::size_t width = std::to_string(entries.size()).size();
    return std::string(width - position.size(), '0') + position + "_" + NamePart(entries[index]);
}

std::vector<std::string> DestinationPaths(int mode, const std::string& destFolder,
                                          const std::vector<std::string>& entries) {
    // Names as SameName compares them, with how often each came.
    std::map<std::string, std::size_t, TNameOrder> seen;
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t k = mode == DestNumbered ? seen[NamePart(entries[i])]++ : 0;
        paths.push_back(Destination(mode, destFolder, entries, i, k));
    }
    return paths;
}

} // namespace vellimor
