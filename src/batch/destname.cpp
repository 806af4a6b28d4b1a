#include "batch/destname.h"

#include "batch/pathname.h"

namespace vellimor {

std::string DestinationPath(int mode, const std::string& destFolder,
                            const std::vector<std::string>& entries, std::size_t index) {
    const std::string& entry = entries[index];
    std::string name = NamePart(entry);
    if (mode == DestNumbered) {
        std::size_t k = 0;
        for (std::size_t j = 0; j < index; ++j) {
            if (SameName(NamePart(entries[j]), name))
                ++k;
        }
        if (k > 0)
            name = NameWithoutExtension(entry) + "~" + std::to_string(k) + ".jww";
        return destFolder + name;
    }
    if (mode == DestPrefixed) {
        std::string position = std::to_string(index + 1);
        std::size_t width = std::to_string(entries.size()).size();
        return destFolder + std::string(width - position.size(), '0') + position + "_" + name;
    }
    return entry;
}

} // namespace vellimor
