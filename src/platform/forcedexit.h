// The paths a forced exit (a second stop signal) removes, kept where the
// system's handler can read them without allocating: each path lives in a
// fixed buffer that is complete before Ready is set; a folder's entry also
// counts the numbered files handed out in it. For src/platform only; each
// system's stop handler removes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace vellimor::platform {

// Room for a path and the number of a work file after it.
constexpr std::size_t ForcedExitPathBytes = 4096;

struct TForcedExitPath {
    std::atomic<bool> Taken{false};
    std::atomic<bool> Ready{false};
    std::atomic<uint32_t> Files{0};
    bool Folder = false;
    char Path[ForcedExitPathBytes] = {};
};

// Room for the work folders and temporary files of drawings converted side
// by side (two for each of up to 64), and more (the lock files of the
// folders a run is in).
extern TForcedExitPath ForcedExitPaths[160];

// Registers path (a folder when folder); answers its slot, or -1 when the
// path is too long or every slot is taken.
int TakeForcedExitPath(const std::string& path, bool folder);
// Frees a slot (nothing for -1).
void ReleaseForcedExitPath(int ticket);

} // namespace vellimor::platform
