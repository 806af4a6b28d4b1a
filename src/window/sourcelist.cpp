#include "window/sourcelist.h"

#include <algorithm>

#include "batch/sourcefiles.h"
#include "platform/filestatus.h"

namespace vellimor {

bool TSourceList::Offer(const std::string& path) {
    return IsJwwName(path) && platform::FileExists(path) && Keep(path);
}

bool TSourceList::Keep(const std::string& path) {
    for (const std::string& e : List) {
        if (SameEntryName(e, path))
            return false;
    }
    List.insert(std::upper_bound(List.begin(), List.end(), path, SourceOrder), path);
    return true;
}

int TSourceList::OfferPath(const std::string& path) {
    if (!platform::FolderExists(path))
        return Offer(path) ? 1 : 0;
    int taken = 0;
    for (const std::string& file : JwwFilesInFolder(path, false))
        taken += Offer(file) ? 1 : 0;
    return taken;
}

void TSourceList::RemoveAt(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // From the last to the first, so that the earlier positions stay valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        if (*it >= 0 && *it < Count())
            List.erase(List.begin() + *it);
    }
}

int TSourceList::ScrollWidth(int fontHeight) const {
    int widest = 0;
    for (const std::string& e : List)
        widest = std::max(widest, TextColumns(e));
    const int a = fontHeight < 0 ? -fontHeight : fontHeight;
    return (a / 2 + 1) * (widest + 1);
}

int TextColumns(const std::string& text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Half-width katakana U+FF61..U+FF9F: EF BD A1..EF BE 9F.
        bool halfWidth = c < 0x80;
        if (length == 3 && i + 2 < text.size() && c == 0xEF) {
            unsigned code = ((unsigned char)text[i + 1] << 8) | (unsigned char)text[i + 2];
            halfWidth = code >= 0xBDA1 && code <= 0xBE9F;
        }
        columns += halfWidth ? 1 : 2;
        i += length;
    }
    return columns;
}

} // namespace vellimor
