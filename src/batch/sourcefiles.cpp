#include "batch/sourcefiles.h"

#include <algorithm>

#include "batch/pathname.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/names.h"

namespace vellimor {

bool IsJwwName(const std::string& path) {
    return UpperAscii(ExtensionPart(path)) == ".JWW";
}

bool SourceOrder(const std::string& a, const std::string& b) {
    int c = CompareNames(a, b);
    return c != 0 ? c < 0 : a < b;
}

std::vector<std::string> JwwFilesInFolder(const std::string& folder, bool recursive) {
    std::vector<std::string> files = platform::FilesInFolder(folder, recursive, IsJwwName);
    std::sort(files.begin(), files.end(), SourceOrder);
    return files;
}

bool SameEntryName(const std::string& a, const std::string& b) {
    return platform::FileNamesIgnoreCase ? SameName(a, b) : a == b;
}

} // namespace vellimor
