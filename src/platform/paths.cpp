// The absolute form of a path, the same on every system: std::filesystem
// asks the system for the current folder (in UTF-16 on Windows).

#include "platform/paths.h"

#include <filesystem>
#include <system_error>

#include "platform/utf8path.h"

namespace vellimor::platform {

std::string AbsolutePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(PathFromUtf8(path), ec);
    return ec ? path : Utf8FromPath(absolute.lexically_normal());
}

} // namespace vellimor::platform
