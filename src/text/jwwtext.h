// One text of a drawing as the file stores it: either Shift-JIS bytes or
// UTF-16 code units, with the form it came in. The text rules of the program
// work on both forms with the same meaning; nothing converts a drawing's text
// from one form to the other except where the two forms meet in one string.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vellimor {

// How a text is stored in the file.
enum class TTextForm : uint8_t {
    ShiftJis, // code page 932 bytes
    Unicode,  // UTF-16 code units, low byte first
};

// A drawing text: its code units as raw bytes (one byte a unit for
// Shift-JIS, two bytes low first for Unicode) and its form. A Shift-JIS text
// costs nothing beyond its bytes; Unicode units are taken apart only by the
// rules that need them.
struct TJwwText {
    std::string Bytes;
    TTextForm Form = TTextForm::ShiftJis;

    TJwwText() = default;
    // Takes bytes as they are stored in the given form.
    explicit TJwwText(std::string bytes, TTextForm form = TTextForm::ShiftJis)
        : Bytes(std::move(bytes)), Form(form) {}
    // A Shift-JIS text from its bytes.
    TJwwText& operator=(std::string_view sjis) {
        Bytes.assign(sjis);
        Form = TTextForm::ShiftJis;
        return *this;
    }
    TJwwText& operator=(const char* sjis) { return *this = std::string_view(sjis); }
    TJwwText& operator=(const std::string& sjis) { return *this = std::string_view(sjis); }

    // A Unicode text from its code units.
    static TJwwText FromUnits(std::u16string_view units);
    // ASCII text in the given form (each character one code unit).
    static TJwwText Ascii(std::string_view ascii, TTextForm form);

    // Appends piece, taken into this text's form when it has the other one.
    void Append(const TJwwText& piece);
    // Appends ASCII characters, one code unit each.
    void AppendAscii(std::string_view ascii);

    bool IsUnicode() const { return Form == TTextForm::Unicode; }
    bool IsEmpty() const { return Bytes.empty(); }
    // Number of code units: bytes for Shift-JIS, pairs of bytes for Unicode.
    std::size_t UnitCount() const { return IsUnicode() ? Bytes.size() / 2 : Bytes.size(); }
    // The code units of a Unicode text (a trailing odd byte is not a unit).
    std::u16string Units() const;

    friend bool operator==(const TJwwText&, const TJwwText&) = default;
    friend auto operator<=>(const TJwwText&, const TJwwText&) = default;
    // A Shift-JIS text compared with Shift-JIS bytes.
    friend bool operator==(const TJwwText& t, std::string_view sjis) {
        return t.Form == TTextForm::ShiftJis && t.Bytes == sjis;
    }
};

// True for a code unit whose character Shift-JIS stores in one byte: ASCII
// and the half-width katakana U+FF61 to U+FF9F. Every other character counts
// as double-byte; so does a surrogate pair (one character) and an unpaired
// surrogate (a character of its own).
constexpr bool IsSingleByteUnit(char16_t u) {
    return u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F);
}
// The two halves of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
// Code units of the character that starts at index i of units (i < size):
// 2 for a surrogate pair, otherwise 1.
inline std::size_t UnicodeCharUnits(std::u16string_view units, std::size_t i) {
    return IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1]) ? 2
                                                                                             : 1;
}

// Calls f with the text's code units, a std::string_view of the bytes for
// Shift-JIS or a std::u16string_view for Unicode, and answers what f answers.
// Rules written once over either view give a Shift-JIS text its byte
// meaning and a Unicode text the same meaning on its units.
template <typename F> decltype(auto) WithUnits(const TJwwText& text, F&& f) {
    if (!text.IsUnicode())
        return f(std::string_view(text.Bytes));
    const std::u16string units = text.Units();
    return f(std::u16string_view(units));
}
// The text of the code units a rule over WithUnits made.
inline TJwwText TextOfUnits(std::string_view sjis) {
    return TJwwText(std::string(sjis));
}
inline TJwwText TextOfUnits(std::u16string_view units) {
    return TJwwText::FromUnits(units);
}
// True when units begins with the ASCII text prefix, unit for unit.
template <typename C>
bool StartsWithAscii(std::basic_string_view<C> units, std::string_view prefix) {
    if (units.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (units[i] != static_cast<C>(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Display only: the text in UTF-8. Shift-JIS goes through SjisToUtf8; an
// unpaired surrogate is shown as U+FFFD.
std::string JwwTextToUtf8(const TJwwText& text);
// Display only: UTF-16 code units in UTF-8 (an unpaired surrogate as U+FFFD).
std::string Utf16ToUtf8(std::u16string_view units);
// For building texts: UTF-8 to UTF-16 code units (an invalid byte as U+FFFD).
std::u16string Utf8ToUtf16(std::string_view text);

// The text in the other form, for the rare string that joins pieces of both
// forms (a file that mixes them). Characters without a Shift-JIS code
// become "?"; Shift-JIS bytes that do not convert become U+FFFD.
TJwwText ToTextForm(const TJwwText& text, TTextForm form);

} // namespace vellimor
