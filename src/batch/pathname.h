// Path and name routines of the batch run. Paths are UTF-8 with "/" as the
// separator; comparisons that ignore letter case fold ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace vellimor {

constexpr char PathSeparator = '/';

// The folder part with its trailing separator ("" when there is none).
std::string FolderPart(std::string_view path);
// The name part: everything after the last separator.
std::string NamePart(std::string_view path);
// The extension of the name part from its last "." ("" when there is none).
std::string ExtensionPart(std::string_view path);
// The path with the extension of its name part replaced by ext (which
// includes its "."); a name without extension gets ext appended.
std::string ChangeExtension(std::string_view path, std::string_view ext);
// The name part without its extension.
std::string NameWithoutExtension(std::string_view path);

// ASCII letters to upper case; other bytes unchanged.
std::string UpperAscii(std::string_view text);
// Equal when ASCII letters are folded to one case.
bool SameTextAscii(std::string_view a, std::string_view b);
// Orders as SameTextAscii compares: ASCII letters folded to one case.
int CompareTextAscii(std::string_view a, std::string_view b);

// A folder text with a separator appended when it is not empty and does not
// end in one.
std::string NormaliseFolder(std::string_view folder);

// Drops ASCII blanks, control characters (C0, 0x7F and C1) and the
// full-width blank U+3000 from UTF-8 text.
std::string DeleteSpacesUtf8(std::string_view text);

// True when path names an existing regular file (after symbolic links).
bool FileExists(const std::string& path);
// True when path names an existing folder (after symbolic links).
bool FolderExists(const std::string& path);
// True when both folders exist and are the same folder.
bool SameFolder(const std::string& a, const std::string& b);

} // namespace vellimor
