// Copy of one file, used to keep the previous file in the move-to folder.
#pragma once

#include <string>

namespace vellimor {

// Copies source to target in blocks of 2048 bytes. The copy is written into a
// new temporary file beside target and renamed over target only when all of
// it was written and flushed to disk, so a failure leaves any earlier target
// as it was. The copy is a plain file with the source's read permissions,
// writable by its owner only (no read-only mark carried over, nobody who could
// not read the source can read the copy), and the time of copying. Answers
// false when the source cannot be read or anything of the copy fails.
bool FileCopy(const std::string& source, const std::string& target);

} // namespace vellimor
