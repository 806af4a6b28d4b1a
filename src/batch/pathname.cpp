#include "batch/pathname.h"

namespace vellimor {

namespace {

using platform::NameStart;

// Position of the "." that starts the extension, or npos.
std::size_t ExtensionStart(std::string_view path) {
    std::size_t start = NameStart(path);
    std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < start ? std::string_view::npos : dot;
}

// True when both paths exist, are of kind and lead to one file or folder.
bool SameOfKind(const std::string& a, const std::string& b, platform::TPathKind kind) {
    std::optional<platform::TFileStatus> sa = platform::StatusOf(a);
    std::optional<platform::TFileStatus> sb = platform::StatusOf(b);
    return sa && sb && sa->Kind == kind && sa->Id == sb->Id;
}

} // namespace

std::string ExtensionPart(std::string_view path) {
    std::size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string ChangeExtension(std::string_view path, std::string_view ext) {
    std::size_t dot = ExtensionStart(path);
    std::string result(path.substr(0, dot));
    result += ext;
    return result;
}

std::string NumberedName(std::string_view path, std::size_t k) {
    std::size_t dot = ExtensionStart(path);
    std::string result(path.substr(0, dot));
    result += "~" + std::to_string(k);
    if (dot != std::string_view::npos)
        result += path.substr(dot);
    return result;
}

std::string NormaliseFolder(std::string_view folder) {
    std::string result(folder);
    // A separator never occurs inside a multi-byte UTF-8 character, so the
    // last byte is the last character when it is one.
    if (!result.empty() && !platform::IsPathSeparator(result.back()))
        result += PathSeparator;
    return result;
}

std::string DeleteSpacesUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        if (c <= 0x20 || c == 0x7F)
            continue;
        // U+3000 (E3 80 80) and the C1 controls U+0080..U+009F (C2 80..C2 9F).
        if (c == 0xE3 && i + 2 < text.size() && (unsigned char)text[i + 1] == 0x80 &&
            (unsigned char)text[i + 2] == 0x80) {
            i += 2;
            continue;
        }
        if (c == 0xC2 && i + 1 < text.size() && (unsigned char)text[i + 1] >= 0x80 &&
            (unsigned char)text[i + 1] <= 0x9F) {
            i += 1;
            continue;
        }
        result += char(c);
    }
    return result;
}

bool SameFolder(const std::string& a, const std::string& b) {
    return SameOfKind(a, b, platform::TPathKind::Folder);
}

bool SameFile(const std::string& a, const std::string& b) {
    return SameOfKind(a, b, platform::TPathKind::File);
}

} // namespace vellimor
