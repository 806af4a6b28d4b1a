// The texts of the window's tests in their languages: a look for Japanese
// script in a text, which no English text of the window may hold, and the
// texts of the Japanese window. The tests choose their language with
// TLanguageScope (support/languagesetting.h).
#pragma once

#include <cstddef>
#include <string>

#include "support/languagesetting.h"

namespace vellimor::test {

// True when the UTF-8 text holds a character of the Japanese scripts or
// of the full-width forms and punctuation Japanese texts use: kana, CJK
// ideographs, CJK symbols and punctuation ("、", "。"), full-width letters
// and signs ("：", "（", "～").
inline bool HoldsJapanese(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
            (c >= 0x20000 && c <= 0x2FFFF))
            return true;
    }
    return false;
}

} // namespace vellimor::test
