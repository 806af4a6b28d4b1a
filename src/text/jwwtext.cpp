// The drawing text type: code units in and out of the stored bytes, and the
// UTF-8 views of a text for display.
#include "text/jwwtext.h"

#include "text/sjis.h"

namespace vellimor {

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
}

// The code point of the UTF-8 sequence at text[i], advancing i; an invalid or
// cut sequence gives U+FFFD and passes one byte.
char32_t NextUtf8(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if (b >= 0xC2 && b <= 0xDF) {
        n = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 2;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 3;
        c = b & 0x07;
    } else {
        ++i;
        return Replacement;
    }
    if (i + n >= text.size()) {
        ++i;
        return Replacement;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const auto t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        c = (c << 6) | (t & 0x3F);
    }
    const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += n + 1;
    return c;
}

} // namespace

TJwwText TJwwText::FromUnits(std::u16string_view units) {
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return TJwwText(std::move(bytes), TTextForm::Unicode);
}

TJwwText TJwwText::Ascii(std::string_view ascii, TTextForm form) {
    if (form == TTextForm::ShiftJis)
        return TJwwText(std::string(ascii));
    std::u16string units(ascii.begin(), ascii.end());
    return FromUnits(units);
}

void TJwwText::Append(const TJwwText& piece) {
    if (piece.Form == Form)
        Bytes += piece.Bytes;
    else
        Bytes += ToTextForm(piece, Form).Bytes;
}

void TJwwText::AppendAscii(std::string_view ascii) {
    if (!IsUnicode()) {
        Bytes += ascii;
        return;
    }
    for (char c : ascii) {
        Bytes.push_back(c);
        Bytes.push_back('\0');
    }
}

std::u16string TJwwText::Units() const {
    std::u16string units(Bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(Bytes[2 * i]) |
                                         (static_cast<unsigned char>(Bytes[2 * i + 1]) << 8));
    return units;
}

std::string Utf16ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size() * 3);
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t n = UnicodeCharUnits(units, i);
        if (n == 2)
            AppendUtf8(out, 0x10000 + ((char32_t(units[i]) - 0xD800) << 10) +
                                (char32_t(units[i + 1]) - 0xDC00));
        else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i]))
            AppendUtf8(out, Replacement);
        else
            AppendUtf8(out, units[i]);
        i += n;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        AppendUtf16(out, NextUtf8(text, i));
    return out;
}

std::string JwwTextToUtf8(const TJwwText& text) {
    return text.IsUnicode() ? Utf16ToUtf8(text.Units()) : SjisToUtf8(text.Bytes);
}

TJwwText ToTextForm(const TJwwText& text, TTextForm form) {
    if (text.Form == form)
        return text;
    if (form == TTextForm::Unicode)
        return TJwwText::FromUnits(Utf8ToUtf16(SjisToUtf8(text.Bytes)));
    return TJwwText(Utf8ToSjis(Utf16ToUtf8(text.Units())));
}

} // namespace vellimor
