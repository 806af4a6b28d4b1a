#include "document/settingstexts.h"

#include <string_view>

#include "document/jwwdata.h"
#include "text/jwwtext.h"

namespace vellimor {

namespace {

// The names of settings begin with one of these.
constexpr std::string_view SettingPrefixes[] = {"Printer_", "View_", "Draw_"};

bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

bool IsNameUnit(char32_t c) {
    return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Splits units of the form "NAME = VALUE" into its name and value; false for
// units of any other form. Every unit accepted is ASCII, so a Shift-JIS
// double-byte character (whose lead byte is not) never passes, nor does any
// Unicode character beyond ASCII.
template <typename C> bool SplitSetting(std::basic_string_view<C> units, TDrawingSetting* setting) {
    std::size_t prefix = 0;
    for (std::string_view p : SettingPrefixes)
        if (StartsWithAscii(units, p))
            prefix = p.size();
    if (prefix == 0)
        return false;
    std::size_t i = prefix;
    while (i < units.size() && IsNameUnit(char32_t(units[i])))
        ++i;
    const std::size_t nameEnd = i;
    if (nameEnd == prefix || !StartsWithAscii(units.substr(nameEnd), std::string_view(" = ")))
        return false;
    const std::size_t valueStart = nameEnd + 3;
    i = valueStart;
    if (i < units.size() && units[i] == C('-'))
        ++i;
    const std::size_t digits = i;
    while (i < units.size() && IsAsciiDigit(char32_t(units[i])))
        ++i;
    if (i == digits || i != units.size())
        return false;
    if (setting) {
        const auto ascii = [&units](std::size_t from, std::size_t to) {
            std::string s;
            for (std::size_t k = from; k < to; ++k)
                s += char(units[k]);
            return s;
        };
        setting->Name = ascii(0, nameEnd);
        setting->Value = ascii(valueStart, units.size());
    }
    return true;
}

bool SplitSetting(const TJwwText& text, TDrawingSetting* setting) {
    return WithUnits(text, [setting](auto units) { return SplitSetting(units, setting); });
}

} // namespace

bool IsSettingsText(const TJwwData& doc, const TEntJwwMoji& text) {
    return doc.Header.Version >= FirstSettingsTextVersion && text.StartX == SettingsTextX &&
           text.StartY == SettingsTextY && text.EndX == SettingsTextX &&
           text.EndY == SettingsTextY && SplitSetting(text.Text, nullptr);
}

std::vector<TDrawingSetting> DrawingSettings(const TJwwData& doc) {
    std::vector<TDrawingSetting> settings;
    for (const TEntJwwOrder& o : doc.Orders()) {
        if (o.Kind != KindMoji)
            continue;
        const TEntJwwMoji& t = doc.Texts()[std::size_t(o.Index)];
        TDrawingSetting s;
        if (IsSettingsText(doc, t) && SplitSetting(t.Text, &s))
            settings.push_back(std::move(s));
    }
    return settings;
}

} // namespace vellimor
