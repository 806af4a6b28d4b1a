// The checks a list entry passes before it is read.
#pragma once

#include <string>

namespace vellimor {

// The first check an entry fails, in the order they are made.
enum class TEntryProblem {
    None,            // the entry may be read
    NoName,          // nothing but blanks and control characters
    Missing,         // no regular file is there
    NotJwwExtension, // the extension is not ".JWW" in any letter case
    NotJwwFile,      // the file does not begin with the JWW signature
    Unreadable,      // the file could not be looked at, opened or read
};

// Checks entry (a full path): a name, a file, the extension, the signature.
// When the file is Unreadable, error (when given) receives the system's text.
TEntryProblem CheckSourceEntry(const std::string& entry, std::string* error = nullptr);

} // namespace vellimor
