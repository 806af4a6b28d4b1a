// What happens to a file already at the destination when a new one takes its
// place: the same-name policies.
#pragma once

#include <string>

namespace vellimor {

// Same-name policies.
enum TCollisionMode : int {
    CollisionOverwrite = 0, // the save replaces the file
    CollisionBak = 1,       // the file becomes ".BAK"
    CollisionBk = 2,        // the file becomes ".BK1", older ones move up to ".BK5"
    CollisionMove = 3,      // the file is copied into the move-to folder first
};

// Keeps the existing file dest as policy mode says, while dest itself stays
// in place for the new file to replace it in one step afterwards: under
// ".BAK" or ".BK1" (older generations moved up first) as a second name of
// the same file (a complete copy where the file system has no second names),
// or as a copy in moveFolder, which ends in its separator. Answers false when
// a step failed; dest is never touched, whatever happens.
bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveFolder);

} // namespace vellimor
