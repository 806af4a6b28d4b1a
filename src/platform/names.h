// Names and other texts compared without regard to letter case: ASCII
// letters folded everywhere, and file names as the system compares them.
#pragma once

#include <string>
#include <string_view>

namespace vellimor::platform {

// True where the file system takes two names that differ only in the case
// of their letters for the same file (Windows); on Linux they name two files.
#ifdef _WIN32
constexpr bool FileNamesIgnoreCase = true;
#else
constexpr bool FileNamesIgnoreCase = false;
#endif

// ASCII letters to upper case; other bytes unchanged.
std::string UpperAscii(std::string_view text);
// Orders two texts with ASCII letters folded to one case (other bytes as
// unsigned values). Answers <0, 0 or >0.
int CompareTextAscii(std::string_view a, std::string_view b);
// Equal when ASCII letters are folded to one case.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
    return CompareTextAscii(a, b) == 0;
}

// Orders two UTF-8 names without regard to letter case: on Windows with the
// system's own case mapping of file names (full-width and other non-ASCII
// letters too), elsewhere with ASCII letters folded. Answers <0, 0 or >0.
int CompareNames(std::string_view a, std::string_view b);
// True when a and b are the same name without regard to letter case.
inline bool SameName(std::string_view a, std::string_view b) {
    return CompareNames(a, b) == 0;
}

} // namespace vellimor::platform
