#include "batch/backup.h"

#include <vector>

#include "batch/filecopy.h"
#include "batch/pathname.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/signals.h"

namespace vellimor {

namespace {

// RenameFile replaces an existing target in one step, so no moment exists in
// which the older backup is gone and the file has not yet taken its place.
using platform::RenameFile;

// How many generations policy bk keeps: .BK1, the newest, to .BK5.
constexpr int Generations = 5;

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

// Every generation moves up by one number, the highest first, and the file
// is kept as .BK1; a missing generation still clears the number above it, so
// the oldest (.BK5) never survives a rotation. One state is told apart: .BK5
// there and exactly one of .BK1 to .BK4 missing is what a rotation killed
// between two of its moves leaves (each move empties the number below the
// one it filled). Then .BK5 already holds a moved generation, and only the
// generations below the free number move on, so that none is lost. A file
// already kept as .BK1 (killed before the new file took its place) is not
// kept again.
bool RotateGenerations(const std::string& dest) {
    const std::string first = Generation(dest, 1);
    // Rotating again would drop a generation for a second .BK1 of the same
    // file. (A copy kept where the file system has no second names is a
    // file of its own, not told apart from any other.)
    if (SameFile(dest, first))
        return true;
    // Each generation is looked at once, and the moves go by that look: a
    // generation taken for missing would be replaced by the one below it.
    // So a look that fails (an I/O error, no memory) is no answer, and the
    // file is not kept.
    std::vector<int> missing;
    bool present[Generations + 1] = {};
    for (int g = 1; g <= Generations; ++g) {
        const std::string generation = Generation(dest, g);
        const platform::TPathKind kind = platform::KindOf(generation);
        if (kind == platform::TPathKind::None) {
            if (!platform::IsMissing(generation))
                return false;
            missing.push_back(g);
        } else if (kind != platform::TPathKind::File) {
            // Anything but a file (a folder in the way) stays where it is,
            // and the file is not kept.
            return false;
        } else {
            present[g] = true;
        }
    }
    if (missing.size() == 1 && missing[0] < Generations) {
        for (int g = missing[0] - 1; g >= 1; --g)
            if (!RenameFile(Generation(dest, g), Generation(dest, g + 1)))
                return false;
        return KeepAs(dest, first);
    }
    for (int g = Generations - 1; g >= 1; --g) {
        const std::string from = Generation(dest, g), to = Generation(dest, g + 1);
        if (!(present[g] ? RenameFile(from, to) : platform::RemoveFile(to)))
            return false;
    }
    return KeepAs(dest, first);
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
        for (int g = 1; g <= Generations; ++g)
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
