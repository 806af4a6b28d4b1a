// Cutting and cleaning of Shift-JIS byte strings along character boundaries.
#include "text/sjis.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vellimor {

namespace {

// |n| without overflow for the most negative int.
std::size_t AbsSize(int n) {
    return static_cast<std::size_t>(std::llabs(static_cast<long long>(n)));
}

bool IsControl(unsigned char b) {
    return b < 0x20;
}

constexpr unsigned char FullBlankLead = 0x81;
constexpr unsigned char FullBlankTrail = 0x40;

} // namespace

int CopyToBuffer(unsigned char* buffer, std::string_view text, int n) {
    const std::size_t count = std::min(AbsSize(n), text.size());
    if (count > 0)
        std::memcpy(buffer, text.data(), count);
    return static_cast<int>(count);
}

int FillBytes(unsigned char* buffer, unsigned char value, int n) {
    if (n <= 0)
        return 0;
    std::memset(buffer, value, static_cast<std::size_t>(n));
    return n;
}

std::string RightBytes(std::string_view text, int n) {
    const std::size_t count = std::min(AbsSize(n), text.size());
    return std::string(text.substr(text.size() - count));
}

std::string SjisRight(std::string_view text, int n) {
    const std::size_t window = std::min(AbsSize(n), text.size());
    std::string result;
    if (window == 0)
        return result;
    const std::size_t start = text.size() - window;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < text.size();) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(text[i]));
        // A lead byte without its trail byte is a broken character and is
        // never taken into the result.
        if (lead && i + 1 >= text.size())
            break;
        const std::size_t size = lead ? 2 : 1;
        if (i >= start && taken + size <= window) {
            result.append(text.substr(i, size));
            taken += size;
        }
        i += size;
    }
    return result;
}

TSjisPiece SjisMid(std::string_view text, int from, int count) {
    TSjisPiece piece;
    if (text.empty() || from < 1 || static_cast<std::size_t>(from) > text.size() || count <= 0)
        return piece;
    // 1-based positions, carried in 64 bits so from + count cannot overflow.
    const long long first = from;
    const long long last = first + count - 1;
    for (std::size_t i = 0; i < text.size();) {
        const long long p = static_cast<long long>(i) + 1;
        if (p > last)
            break;
        const bool lead = IsLeadByte(static_cast<unsigned char>(text[i]));
        // A double-byte character must end inside the window; a lead byte at
        // the very end of the text is taken as the one byte that exists.
        const long long end = lead ? p + 1 : p;
        const int size = SjisCharSize(text, i);
        if (p >= first && end <= last) {
            piece.Text.append(text.substr(i, static_cast<std::size_t>(size)));
            piece.Taken += size;
        }
        i += static_cast<std::size_t>(size);
    }
    return piece;
}

std::string DeleteSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int size = SjisCharSize(text, i);
        const auto b = static_cast<unsigned char>(text[i]);
        if (size == 2) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            if (b != FullBlankLead || trail != FullBlankTrail)
                result.append(text.substr(i, 2));
        } else if (b != ' ' && !IsControl(b)) {
            result.push_back(static_cast<char>(b));
        }
        i += static_cast<std::size_t>(size);
    }
    return result;
}

std::string CleanText(std::string_view text) {
    std::string result;
    if (text.empty())
        return result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int size = SjisCharSize(text, i);
        if (size == 2) {
            result.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '^' && i + 1 < text.size() && text[i + 1] == 'm') {
            i += 2;
            continue;
        }
        if (!IsControl(b))
            result.push_back(static_cast<char>(b));
        ++i;
    }
    if (result.empty())
        result.push_back(' ');
    return result;
}

std::string DropControlChars(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int size = SjisCharSize(text, i);
        const auto b = static_cast<unsigned char>(text[i]);
        if (size == 2)
            result.append(text.substr(i, 2));
        else if (!IsLeadByte(b) && !IsControl(b))
            result.push_back(static_cast<char>(b));
        i += static_cast<std::size_t>(size);
    }
    return result;
}

} // namespace vellimor
