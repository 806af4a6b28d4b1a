#include "batch/destname.h"

#include <map>
#include <set>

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

// The names of numbered mode, in list order: an entry keeps its own name
// unless an earlier entry took it; then it gets the first "~k" of its name
// that no earlier entry took and that no entry of the list has as its own
// name (which that entry may still take), so that a name a source brings is
// never given to another entry.
std::vector<std::string> NumberedNames(const std::vector<std::string>& entries) {
    using TNameSet = std::set<std::string, TNameOrder>;
    TNameSet own, taken;
    for (const std::string& e : entries)
        own.insert(NamePart(e));
    // The last number tried for each name, so that a name repeated many
    // times does not try every number again.
    std::map<std::string, std::size_t, TNameOrder> lastNumber;
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const std::string& e : entries) {
        std::string name = NamePart(e);
        if (!taken.insert(name).second) {
            std::size_t& k = lastNumber[name];
            std::string numbered;
            do
                numbered = NumberedName(name, ++k);
            while (own.count(numbered) || !taken.insert(numbered).second);
            name = std::move(numbered);
        }
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::string PrefixedName(const std::vector<std::string>& entries, std::size_t index) {
    std::string position = std::to_string(index + 1);
    std::size_t width = std::to_string(entries.size()).size();
    return std::string(width - position.size(), '0') + position + "_" + NamePart(entries[index]);
}

std::vector<std::string> DestinationPaths(int mode, const std::string& destFolder,
                                          const std::vector<std::string>& entries) {
    if (mode == DestNumbered) {
        std::vector<std::string> paths = NumberedNames(entries);
        for (std::string& p : paths)
            p.insert(0, destFolder);
        return paths;
    }
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        paths.push_back(mode == DestPrefixed ? destFolder + PrefixedName(entries, i) : entries[i]);
    return paths;
}

} // namespace vellimor
