// The folder operation that is the same on every system: the test of a
// writable folder, built on the layer's own files.

#include "platform/folder.h"

#include "platform/file.h"
#include "platform/paths.h"

namespace vellimor::platform {

bool FolderIsWritable(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string probe = folder;
    if (!IsPathSeparator(probe.back()))
        probe += PathSeparator;
    TFile file;
    std::string temp;
    if (!file.CreateTempBeside(probe + "write-test", temp))
        return false;
    file.Close();
    RemoveFile(temp);
    return true;
}

} // namespace vellimor::platform
