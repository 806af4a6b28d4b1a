// Conversion between Shift-JIS (code page 932) and UTF-8 for showing texts
// and for building them, through the platform's converter. Conversion goes
// on past bytes that do not convert, replacing them one at a time.
#include "text/sjis.h"

#include <algorithm>

#include "platform/codeset.h"

namespace vellimor {

namespace {

using platform::TCodeSet;

// Converts text, calling skip(rest, out) for every spot that does not
// convert; skip appends a replacement and answers how many input bytes to
// pass. Without a converter the bytes are shown as they are.
template <typename Skip>
std::string Convert(std::string_view text, TCodeSet from, TCodeSet to, Skip skip) {
    std::string out;
    while (!text.empty()) {
        std::optional<std::size_t> done = platform::ConvertPrefix(text, from, to, out);
        if (!done)
            return out + std::string(text);
        text.remove_prefix(*done);
        if (text.empty())
            break;
        text.remove_prefix(std::clamp<std::size_t>(skip(text, out), 1, text.size()));
    }
    return out;
}

// The length of the UTF-8 sequence that starts with b, 1 for a stray byte.
std::size_t Utf8SequenceLength(unsigned char b) {
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    if (b >= 0xE0)
        return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2)
        return 2;
    return 1;
}

// Where the UTF-8 sequence at the start of rest ends: at most its declared
// length, and never past a byte that cannot continue it.
std::size_t Utf8CharacterBytes(std::string_view rest) {
    const std::size_t want = Utf8SequenceLength(static_cast<unsigned char>(rest[0]));
    std::size_t n = 1;
    while (n < want && n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

std::string SjisToUtf8(std::string_view text) {
    return Convert(text, TCodeSet::Sjis, TCodeSet::Utf8,
                   [](std::string_view, std::string& out) -> std::size_t {
                       out += "\xEF\xBF\xBD"; // U+FFFD
                       return 1;
                   });
}

std::string Utf8ToSjis(std::string_view text) {
    return Convert(text, TCodeSet::Utf8, TCodeSet::Sjis,
                   [](std::string_view rest, std::string& out) -> std::size_t {
                       out += '?';
                       return Utf8CharacterBytes(rest);
                   });
}

} // namespace vellimor
