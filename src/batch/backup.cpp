#include "batch/backup.h"

#include "batch/filecopy.h"
#include "batch/pathname.h"
#include "platform/platform.h"

namespace vellimor {

namespace {

// RenameFile replaces an existing target in one step, so no moment exists in
// which the older backup is gone and the file has not yet taken its place.
using platform::RenameFile;

bool RotateGenerations(const std::string& dest) {
    for (int g = 4; g >= 1; --g) {
        std::string from = ChangeExtension(dest, ".BK" + std::to_string(g));
        std::string to = ChangeExtension(dest, ".BK" + std::to_string(g + 1));
        // A missing generation still clears the next one, so the oldest
        // (.BK5) never survives a rotation.
        bool ok = FileExists(from) ? RenameFile(from, to) : platform::RemoveFile(to);
        if (!ok)
            return false;
    }
    return RenameFile(dest, ChangeExtension(dest, ".BK1"));
}

} // namespace

bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveFolder) {
    switch (mode) {
    case CollisionBak:
        return RenameFile(dest, ChangeExtension(dest, ".BAK"));
    case CollisionBk:
        return RotateGenerations(dest);
    case CollisionMove:
        return FileCopy(dest, moveFolder + NamePart(dest));
    default:
        return true;
    }
}

} // namespace vellimor
