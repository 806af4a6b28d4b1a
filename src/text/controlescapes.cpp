#include "text/controlescapes.h"

namespace vellimor {

namespace {

// The length of the well-formed UTF-8 sequence at the start of rest, or 0
// when its first byte does not start one (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t SequenceLength(std::string_view rest) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const unsigned char b = byte(0);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (rest.size() < n || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    return n;
}

bool IsC1(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

// The escape of the character or stray byte at the start of rest, or empty
// when it is shown as it is; length receives how many bytes it takes.
std::string EscapeAt(std::string_view rest, std::size_t& length) {
    static constexpr char Hex[] = "0123456789abcdef";
    const auto b = static_cast<unsigned char>(rest[0]);
    length = SequenceLength(rest);
    if (length == 0) {
        length = 1;
        return {'\\', 'x', Hex[b >> 4], Hex[b & 15]};
    }
    if (IsC1(rest.substr(0, length))) {
        const auto c = static_cast<unsigned char>(rest[1]);
        return {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 15]};
    }
    switch (b) {
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    default:
        if (b < 0x20 || b == 0x7F)
            return {'\\', 'x', Hex[b >> 4], Hex[b & 15]};
        return {};
    }
}

} // namespace

bool HasControls(std::string_view text) {
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        if (!EscapeAt(text.substr(i), n).empty())
            return true;
    return false;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const std::string escape = EscapeAt(text.substr(i), n);
        if (escape.empty())
            out.append(text.substr(i, n));
        else
            out += escape;
    }
    return out;
}

} // namespace vellimor
