// The extended-length form of Windows paths, as text.

#include "platform/longpaths.h"

#include <vector>

namespace vellimor::platform {

namespace {

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:" and more.
bool HasDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

std::string WithBackslashes(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

// The UTF-16 units of a UTF-8 text: one for every character, two for one
// beyond the basic plane (a lead byte of four).
std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        n += (b & 0xC0) != 0x80;
        n += b >= 0xF0;
    }
    return n;
}

// The length of the root of an absolute path with backslashes: 2 for "C:\...",
// the length of "\\server\share" for a UNC path; 0 for any other path.
std::size_t RootLength(std::string_view path) {
    if (HasDrive(path) && path.size() >= 3 && path[2] == '\\')
        return 2;
    if (path.size() < 3 || path[0] != '\\' || path[1] != '\\')
        return 0;
    const std::size_t server = path.find('\\', 2);
    if (server == std::string_view::npos || server == 2)
        return 0;
    const std::size_t share = path.find('\\', server + 1);
    if (share == server + 1)
        return 0;
    return share == std::string_view::npos ? path.size() : share;
}

// A path in the extended-length form in its plain form.
std::string PlainForm(std::string_view path) {
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + std::string(path.substr(8));
    if (path.rfind("\\\\?\\", 0) == 0)
        return std::string(path.substr(4));
    return std::string(path);
}

// The absolute form of plain (backslashes) from current, or empty when
// current does not complete it.
std::string Absolute(const std::string& plain, std::string_view currentFolder) {
    if (RootLength(plain) > 0)
        return plain;
    const std::string current = PlainForm(WithBackslashes(currentFolder));
    const std::size_t root = RootLength(current);
    if (root == 0 || plain.empty())
        return {};
    if (plain[0] == '\\')
        return current.substr(0, root) + plain;
    std::string_view rest = plain;
    if (HasDrive(plain)) {
        // Relative to a drive's own current folder: known only for the
        // current folder's drive.
        if (root != 2 || (plain[0] | 0x20) != (current[0] | 0x20))
            return {};
        rest.remove_prefix(2);
    }
    return current + "\\" + std::string(rest);
}

// The names of the folders and the file after the root, with "." and ".."
// resolved and the dots and blanks dropped that the system drops.
std::vector<std::string> ResolvedNames(std::string_view rest) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string name(rest.substr(start, end - start));
        const bool last = end == rest.size();
        start = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
            continue;
        }
        if (last) {
            while (!name.empty() && (name.back() == '.' || name.back() == ' '))
                name.pop_back();
        } else if (name.back() == '.' && name[name.size() - 2] != '.') {
            name.pop_back();
        }
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

} // namespace

std::string ExtendedLengthPath(std::string_view path, std::string_view currentFolder) {
    if (path.rfind("\\\\?\\", 0) == 0)
        return std::string(path);
    const std::string plain = WithBackslashes(path);
    // The device forms ("\\.\", and "\\?\" written with a "/"), which the
    // system resolves itself.
    if (plain.size() >= 4 && plain[0] == '\\' && plain[1] == '\\' &&
        (plain[2] == '.' || plain[2] == '?') && plain[3] == '\\')
        return plain;
    const std::string absolute = Absolute(plain, currentFolder);
    if (absolute.empty())
        return plain;
    const std::size_t root = RootLength(absolute);
    std::string resolved = absolute.substr(0, root);
    for (const std::string& name : ResolvedNames(std::string_view(absolute).substr(root)))
        resolved += "\\" + name;
    if (resolved.size() == root || absolute.back() == '\\')
        resolved += '\\';
    if (Utf16Length(resolved) <= PlainPathLimit && Utf16Length(plain) <= PlainPathLimit)
        return plain;
    return root == 2 ? "\\\\?\\" + resolved : "\\\\?\\UNC\\" + resolved.substr(2);
}

} // namespace vellimor::platform
