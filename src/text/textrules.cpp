// The text rules on a Unicode text, and the dispatch that leaves a Shift-JIS
// text to the byte routines.
#include "text/textrules.h"

#include "text/sjis.h"

namespace vellimor {

namespace {

constexpr char16_t FullWidthBlank = 0x3000;

bool IsControl(char16_t u) {
    return u < 0x20;
}

// The units of text kept by keep, as a Unicode text.
template <typename Keep> TJwwText KeepUnits(const TJwwText& text, Keep keep) {
    const std::u16string units = text.Units();
    std::u16string out;
    out.reserve(units.size());
    for (char16_t u : units)
        if (keep(u))
            out.push_back(u);
    return TJwwText::FromUnits(out);
}

// The ASCII bytes of a Unicode text, or false when a unit is outside ASCII.
bool NarrowAscii(const TJwwText& text, std::string& out) {
    const std::u16string units = text.Units();
    out.reserve(units.size());
    for (char16_t u : units) {
        if (u >= 0x80)
            return false;
        out.push_back(static_cast<char>(u));
    }
    return true;
}

} // namespace

TJwwText CleanText(const TJwwText& text) {
    if (!text.IsUnicode())
        return TJwwText(CleanText(text.Bytes));
    if (text.IsEmpty())
        return text;
    const std::u16string units = text.Units();
    std::u16string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'^' && i + 1 < units.size() && units[i + 1] == u'm') {
            ++i;
            continue;
        }
        if (!IsControl(units[i]))
            out.push_back(units[i]);
    }
    if (out.empty())
        out.push_back(u' ');
    return TJwwText::FromUnits(out);
}

TJwwText DropControlChars(const TJwwText& text) {
    if (!text.IsUnicode())
        return TJwwText(DropControlChars(text.Bytes));
    return KeepUnits(text, [](char16_t u) { return !IsControl(u); });
}

TJwwText DeleteSpaces(const TJwwText& text) {
    if (!text.IsUnicode())
        return TJwwText(DeleteSpaces(text.Bytes));
    return KeepUnits(text,
                     [](char16_t u) { return !IsControl(u) && u != u' ' && u != FullWidthBlank; });
}

double ToFloat(const TJwwText& text) {
    if (!text.IsUnicode())
        return ToFloat(text.Bytes);
    std::string ascii;
    return NarrowAscii(text, ascii) ? ToFloat(ascii) : 0.0;
}

int32_t ToInt(const TJwwText& text) {
    if (!text.IsUnicode())
        return ToInt(text.Bytes);
    std::string ascii;
    return NarrowAscii(text, ascii) ? ToInt(ascii) : 0;
}

TJwwText CutToSjisBytes(const TJwwText& text, std::size_t bytes) {
    if (!text.IsUnicode()) {
        if (text.Bytes.size() <= bytes)
            return text;
        return TJwwText(text.Bytes.substr(0, bytes));
    }
    const std::u16string units = text.Units();
    std::size_t taken = 0;
    std::size_t end = 0;
    while (end < units.size()) {
        const std::size_t n = UnicodeCharUnits(units, end);
        const std::size_t size = UnicodeCharBytes(units, end);
        if (taken + size > bytes)
            break;
        taken += size;
        end += n;
    }
    if (end == units.size())
        return text;
    return TJwwText::FromUnits(std::u16string_view(units).substr(0, end));
}

} // namespace vellimor
