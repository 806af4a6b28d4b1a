// Paths: the separator the system writes them with, the folder and the name
// in them, and their absolute form. Paths are UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellimor::platform {

// The separator the system's paths are written with.
#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// True for a character that separates folders ("/", on Windows "\" too). A
// separator byte never occurs inside a multi-byte UTF-8 character.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// Where the name in path begins: just after its last separator, or 0.
inline std::size_t NameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1]))
            return i;
    }
    return 0;
}

// The folder of path with its trailing separator ("" when there is none).
inline std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

// The name in path: everything after the last separator.
inline std::string NamePart(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

// The absolute, lexically normal form of path, a relative one taken from the
// current folder ("." and ".." steps resolved in the text, no link followed);
// path as it is when it is empty or the system cannot say.
std::string AbsolutePath(const std::string& path);

} // namespace vellimor::platform
