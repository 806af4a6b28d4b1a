#include "cli/textwidth.h"

#include <vector>

namespace vellimor {

namespace {

const std::string Ellipsis = "…";

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Decodes the character at text[i]; answers its byte length.
std::size_t NextChar(const std::string& text, std::size_t i, char32_t& c) {
    unsigned char b = (unsigned char)text[i];
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (b >= 0x80 && b < 0xC0)
        len = 1;
    if (i + len > text.size())
        len = text.size() - i;
    c = len == 1 ? b : char32_t(b & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k)
        c = (c << 6) | ((unsigned char)text[i + k] & 0x3F);
    return len;
}

// The characters of text as byte strings.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        std::size_t len = NextChar(text, i, c);
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

int DisplayWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        i += NextChar(text, i, c);
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

std::string FitWidth(const std::string& text, int columns) {
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        std::size_t len = NextChar(text, i, c);
        int w = IsWide(c) ? 2 : 1;
        if (width + w > columns)
            break;
        width += w;
        i += len;
    }
    return text.substr(0, i);
}

std::string ShortenMiddle(const std::string& text, int columns) {
    if (DisplayWidth(text) <= columns)
        return text;
    if (columns < 1)
        return "";
    // The end matters more than the start: it gets the larger half.
    std::vector<std::string> chars = Characters(text);
    std::string head, tail;
    int room = columns - 1, headRoom = (columns - 1) / 2;
    std::size_t front = 0, back = chars.size();
    while (back > front && DisplayWidth(chars[back - 1]) <= room - headRoom) {
        tail.insert(0, chars[--back]);
        room -= DisplayWidth(chars[back]);
    }
    while (front < back && DisplayWidth(chars[front]) <= room) {
        head += chars[front];
        room -= DisplayWidth(chars[front++]);
    }
    return head + Ellipsis + tail;
}

std::string ShortenPath(const std::string& path, int columns) {
    if (DisplayWidth(path) <= columns)
        return path;
    // The folders, each with the separator that ends it; the name after them.
    std::vector<std::string> folders;
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) {
            folders.push_back(path.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    const std::string name = path.substr(start);
    if (folders.size() < 2)
        return ShortenMiddle(path, columns);
    const std::string sep(1, folders.back().back());
    std::size_t headCount = 1, tailStart = folders.size();
    auto joined = [&](std::size_t heads, std::size_t tails) {
        std::string s;
        for (std::size_t k = 0; k < heads; ++k)
            s += folders[k];
        s += Ellipsis + sep;
        for (std::size_t k = tails; k < folders.size(); ++k)
            s += folders[k];
        return s + name;
    };
    if (DisplayWidth(joined(1, folders.size())) > columns)
        return ShortenMiddle(folders[0] + Ellipsis + sep + name, columns);
    // A root of "/" alone says little: the first folder comes with it.
    if (folders[0] == sep && folders.size() > 2 &&
        DisplayWidth(joined(2, folders.size())) <= columns)
        headCount = 2;
    // Then the folders nearest the name, as many as fit.
    while (tailStart > headCount + 1 && DisplayWidth(joined(headCount, tailStart - 1)) <= columns)
        --tailStart;
    return joined(headCount, tailStart);
}

std::string FitStatus(const std::string& text, int columns) {
    if (DisplayWidth(text) <= columns)
        return text;
    // The Japanese texts put "：" before the path, the English ones ": ".
    std::size_t at = std::string::npos, colon = 0;
    for (const std::string c : {"：", ": "}) {
        const std::size_t found = text.rfind(c);
        if (found != std::string::npos && (at == std::string::npos || found > at))
            at = found, colon = c.size();
    }
    if (at == std::string::npos)
        return ShortenMiddle(text, columns);
    const std::string head = text.substr(0, at + colon);
    const std::string path = text.substr(at + colon);
    std::size_t nameStart = path.find_last_of("/\\");
    std::string name = nameStart == std::string::npos ? path : path.substr(nameStart + 1);
    // Keep the text before the path only while the name still fits beside it.
    int room = columns - DisplayWidth(head);
    if (room >= DisplayWidth(name) + 4)
        return head + ShortenPath(path, room);
    return ShortenPath(path, columns);
}

} // namespace vellimor
