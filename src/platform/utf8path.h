// std::filesystem paths to and from the program's UTF-8 paths. A narrow
// string given to std::filesystem::path is read in the system's narrow
// encoding (on Windows not UTF-8, whatever the text), so every conversion
// goes through char8_t. For the files of src/platform that are built on
// std::filesystem only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vellimor::platform {

// The filesystem path of a UTF-8 path.
inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The UTF-8 text of a filesystem path, with the system's separators.
inline std::string Utf8FromPath(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace vellimor::platform
