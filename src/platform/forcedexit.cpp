// The registry of the paths a forced exit removes, and the work files that
// are counted in it, the same on every system.

#include "platform/forcedexit.h"

#include <cstring>
#include <iterator>

#include "platform/folder.h"
#include "platform/signals.h"
#include "platform/workfolder.h"

namespace vellimor::platform {

TForcedExitPath ForcedExitPaths[160];

int TakeForcedExitPath(const std::string& path, bool folder) {
    if (path.empty() || path.size() + 12 >= ForcedExitPathBytes)
        return -1;
    for (int i = 0; i < int(std::size(ForcedExitPaths)); ++i) {
        TForcedExitPath& p = ForcedExitPaths[i];
        bool expected = false;
        if (!p.Taken.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(p.Path, path.c_str(), path.size() + 1);
        p.Folder = folder;
        p.Files.store(0);
        p.Ready.store(true);
        return i;
    }
    return -1;
}

void ReleaseForcedExitPath(int ticket) {
    if (ticket < 0 || ticket >= int(std::size(ForcedExitPaths)))
        return;
    ForcedExitPaths[ticket].Ready.store(false);
    ForcedExitPaths[ticket].Taken.store(false);
}

std::string TWorkFolder::NewFile() {
    if (Folder.empty())
        return std::string();
    // Counted before the file exists, so a forced exit meanwhile removes it.
    uint32_t n = Slot >= 0 ? ForcedExitPaths[Slot].Files.fetch_add(1) + 1 : ++Unregistered;
    return Folder + std::to_string(n);
}

void TWorkFolder::RemoveFiles() {
    if (Folder.empty())
        return;
    uint32_t n = Slot >= 0 ? ForcedExitPaths[Slot].Files.load() : Unregistered;
    for (; n > 0; --n)
        RemoveFile(Folder + std::to_string(n));
    if (Slot >= 0)
        ForcedExitPaths[Slot].Files.store(0);
    Unregistered = 0;
}

int RemoveOnForcedExit(const std::string& path) {
    return TakeForcedExitPath(path, false);
}

void ForgetOnForcedExit(int ticket) {
    ReleaseForcedExitPath(ticket);
}

} // namespace vellimor::platform
