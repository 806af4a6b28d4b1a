#include "batch/backup.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "batch/filecopy.h"
#include "batch/pathname.h"

namespace vellimor {

namespace {

// Deletes path when something is there; true when nothing is there after.
bool DeleteIfExists(const std::string& path) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

// rename() replaces an existing target in one step, so no moment exists in
// which the older backup is gone and the file has not yet taken its place.
bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RotateGenerations(const std::string& dest) {
    for (int g = 4; g >= 1; --g) {
        std::string from = ChangeExtension(dest, ".BK" + std::to_string(g));
        std::string to = ChangeExtension(dest, ".BK" + std::to_string(g + 1));
        // A missing generation still clears the next one, so the oldest
        // (.BK5) never survives a rotation.
        bool ok = FileExists(from) ? RenameOver(from, to) : DeleteIfExists(to);
        if (!ok)
            return false;
    }
    return RenameOver(dest, ChangeExtension(dest, ".BK1"));
}

} // namespace

bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveFolder) {
    switch (mode) {
    case CollisionBak:
        return RenameOver(dest, ChangeExtension(dest, ".BAK"));
    case CollisionBk:
        return RotateGenerations(dest);
    case CollisionMove:
        return FileCopy(dest, moveFolder + NamePart(dest));
    default:
        return true;
    }
}

} // namespace vellimor
