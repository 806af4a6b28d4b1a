// Path and name routines of the batch run. Paths are UTF-8 with the
// platform's separator; comparisons that ignore letter case fold ASCII letters only.
#pragma once

#include <string>
#include <string_view>

#include "platform/filestatus.h"
#include "platform/names.h"
#include "platform/paths.h"

namespace vellimor {

// The separator, and the folder (with its trailing separator) and the name
// of a path, as the platform layer splits them.
using platform::FolderPart;
using platform::NamePart;
using platform::PathSeparator;
// The extension of the name from its last "." ("" when there is none).
std::string ExtensionPart(std::string_view path);
// The path with the extension of its name replaced by ext (which
// includes its "."); a name without extension gets ext appended.
std::string ChangeExtension(std::string_view path, std::string_view ext);
// The path with "~" and k before the extension of its name (at its
// end when the name has none): how a repeated name is told apart.
std::string NumberedName(std::string_view path, std::size_t k);

// ASCII letters to upper case, and comparisons with ASCII letters folded to
// one case (for extensions and option words).
using platform::CompareTextAscii;
using platform::SameTextAscii;
using platform::UpperAscii;
// File names compared as the system compares them: without regard to
// letter case (on Windows with its own case mapping, elsewhere ASCII only).
using platform::CompareNames;
using platform::SameName;

// A folder text with a separator appended when it is not empty and does not
// end in one.
std::string NormaliseFolder(std::string_view folder);

// Drops ASCII blanks, control characters (C0, 0x7F and C1) and the
// full-width blank U+3000 from UTF-8 text.
std::string DeleteSpacesUtf8(std::string_view text);

// True when path names an existing regular file, or an existing folder
// (after symbolic links).
using platform::FileExists;
using platform::FolderExists;
// True when both folders exist and are the same folder.
bool SameFolder(const std::string& a, const std::string& b);
// True when both paths name one existing regular file (two names of it, or
// one name twice).
bool SameFile(const std::string& a, const std::string& b);

} // namespace vellimor
