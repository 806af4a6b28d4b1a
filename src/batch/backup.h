// What happens to a file already at the destination when a new one takes its
// place: the same-name policies.
#pragma once

#include <string>
#include <vector>

namespace vellimor {

// Same-name policies.
enum TCollisionMode : int {
    CollisionOverwrite = 0, // the save replaces the file
    CollisionBak = 1,       // the file becomes ".BAK"
    CollisionBk = 2,        // the file becomes ".BK1", older ones move up to ".BK5"
    CollisionMove = 3,      // the file is copied into the move-to folder first
};

// Where policy move copies the previous file dest unless told otherwise:
// moveFolder (which ends in its separator) and dest's name.
std::string MoveCopyPath(const std::string& moveFolder, const std::string& dest);

// Keeps the existing file dest as policy mode says, while dest itself stays
// in place for the new file to replace it in one step afterwards: under
// ".BAK" or ".BK1" (the generations below the first free number moved up
// first, ".BK5" dropped only when all five are there) as a second name of
// the same file (a complete copy where the file system has no second names),
// or as a copy at moveCopy (policy move only). Answers false when a step
// failed; dest is never touched, whatever happens.
bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveCopy);

// Every path that ApplyCollisionPolicy(mode, dest, moveCopy) may write or
// replace (empty for overwrite).
std::vector<std::string> KeptPaths(int mode, const std::string& dest, const std::string& moveCopy);

} // namespace vellimor
