// What happens to a file already at the destination before a new one is
// written there: the same-name policies.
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

// Applies policy mode to the existing file dest; moveFolder ends in its
// separator. Answers false when a step failed; dest then still exists,
// unless the failing step came after dest had been renamed (which is the
// last step of policies 1 and 2, so dest is only gone when it succeeded).
bool ApplyCollisionPolicy(int mode, const std::string& dest, const std::string& moveFolder);

} // namespace vellimor
