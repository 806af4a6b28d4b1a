#include "batch/backup.h"

#include "batch/filecopy.h"
#include "batch/pathname.h"
#include "platform/platform.h"

namespace vellimor {

namespace {

// RenameFile replaces an existing target in one step, so no moment exists in
// which the older backup is gone and the file has not yet taken its place.
using platform::RenameFile;

std::string Generation(const std::string& dest, int g) {
    return ChangeExtension(dest, ".BK" + std::to_string(g));
}

// Gives the file at from the name to as well, replacing whatever is at to in
// one step. A second name costs no space and keeps the file's time, mode and
// owner; it is made under a unique hidden name first so that it can replace
// to atomically. Where the file system has no second names, a complete copy
// is made instead.
bool KeepAs(const std::string& from, const std::string& to) {
    std::string temp;
    {
        platform::TFile reserve;
        if (!reserve.CreateTempBeside(to, temp))
            return false;
    }
    // A forced exit meanwhile removes the hidden name.
    const int ticket = platform::RemoveOnForcedExit(temp);
    platform::RemoveFile(temp);
    bool kept;
    if (!platform::LinkFile(from, temp)) {
        kept = FileCopy(from, to);
    } else {
        kept = RenameFile(temp, to);
        // A rename between two names of one file (to was already a name of
        // the previous file) succeeds without removing temp.
        platform::RemoveFile(temp);
    }
    platform::ForgetOnForcedExit(ticket);
    return kept;
}

bool RotateGenerations(const std::string& dest) {
    for (int g = 4; g >= 1; --g) {
        std::string from = Generation(dest, g);
        std::string to = Generation(dest, g + 1);
        // A missing generation still clears the next one, so the oldest
        // (.BK5) never survives a rotation.
        bool ok = FileExists(from) ? RenameFile(from, to) : platform::RemoveFile(to);
        if (!ok)
            return false;
    }
    return KeepAs(dest, Generation(dest, 1));
}

} // namespace

std::string MoveCopyPath(const std::string& moveFolder, const std::string& dest) {
    return moveFolder + NamePart(dest);
}

bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveCopy) {
    switch (mode) {
    case CollisionBak:
        return KeepAs(dest, ChangeExtension(dest, ".BAK"));
    case CollisionBk:
        return RotateGenerations(dest);
    case CollisionMove:
        return FileCopy(dest, moveCopy);
    default:
        return true;
    }
}

std::vector<std::string> KeptPaths(int mode, const std::string& dest, const std::string& moveCopy) {
    switch (mode) {
    case CollisionBak:
        return {ChangeExtension(dest, ".BAK")};
    case CollisionBk: {
        std::vector<std::string> paths;
        for (int g = 1; g <= 5; ++g)
            paths.push_back(Generation(dest, g));
        return paths;
    }
    case CollisionMove:
        return {moveCopy};
    default:
        return {};
    }
}

} // namespace vellimor
