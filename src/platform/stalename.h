// The names of work folders and temporary files that carry their process's
// id, read back when what ended runs left is cleared. For the system
// implementations of src/platform only.
#pragma once

#include <climits>
#include <string_view>

namespace vellimor::platform {

// The process id in a name "<pid>-XXXXXX" (what follows a known prefix), or
// 0 when rest is not of that form.
inline long PidOfStaleName(std::string_view rest) {
    std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 || rest.size() != dash + 7)
        return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    if (pid > long(INT_MAX))
        return 0;
    for (std::size_t i = dash + 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return 0;
    }
    return pid;
}

// What follows ".vellimor-" in the name of a temporary file of a save
// (".NAME.vellimor-<pid>-XXXXXX"), or empty when name is not of that form.
inline std::string_view TempFileStamp(std::string_view name) {
    constexpr std::string_view Mark = ".vellimor-";
    const std::size_t at = name.rfind(Mark);
    if (name.empty() || name[0] != '.' || at == std::string_view::npos || at < 2)
        return {};
    return name.substr(at + Mark.size());
}

// What follows prefix in the name of a work folder ("<prefix><pid>-XXXXXX"),
// or empty when name does not begin with prefix.
inline std::string_view WorkFolderStamp(std::string_view name, std::string_view prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0)
        return {};
    return name.substr(prefix.size());
}

} // namespace vellimor::platform
