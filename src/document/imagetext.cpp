/*
 * Recognises image texts, takes them apart and compares the names found in them. WithUnits passes
 * each lambda the text's code units in its own form, so one generic body serves Shift-JIS bytes
 * and UTF-16 alike. Names come back in the form of the text they were cut from, and
 * ImageNameMatches converts when the two forms differ.
 */
#include "document/imagetext.h"

#include <algorithm>

#include "text/sjis.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

constexpr std::string_view BoundImagePrefix = "^@BM%temp%";

// A plain search is enough in Shift-JIS too, because the second byte of a double-byte character is
// never as low as a comma.
template <typename C> std::size_t FindComma(std::basic_string_view<C> units, std::size_t from = 0) {
    return units.find(static_cast<C>(','), from);
}

template <typename C> bool IsImageUnits(std::basic_string_view<C> units) {
    return StartsWithAscii(units, ImageTextPrefix) &&
           FindComma(units) != std::basic_string_view<C>::npos;
}

template <typename C> bool SameFolded(C a, C b) {
    const auto fold = [](C c) {
        return (c >= C('a') && c <= C('z')) ? static_cast<C>(c - C('a') + C('A')) : c;
    };
    return fold(a) == fold(b);
}

double FieldNumber(std::string_view sjis) {
    return ToFloat(sjis);
}
double FieldNumber(std::u16string_view units) {
    return ToFloat(TJwwText::FromUnits(units));
}

} // namespace

bool HasImagePrefix(const TJwwText& text) {
    return WithUnits(text, [](auto units) { return StartsWithAscii(units, ImageTextPrefix); });
}

bool IsImageText(const TJwwText& text) {
    return WithUnits(text, [](auto units) { return IsImageUnits(units); });
}

std::vector<double> ImageTextNumbers(const TJwwText& text) {
    return WithUnits(text, [](auto units) {
        std::vector<double> numbers;
        if (!IsImageUnits(units))
            return numbers;
        auto rest = units.substr(FindComma(units) + 1);
        // Gives one number per comma: "^@BMa,1,,2" yields three, the middle one from an empty
        // field. For the last field c is npos, so substr takes all that remains.
        while (true) {
            const std::size_t c = FindComma(rest);
            numbers.push_back(FieldNumber(rest.substr(0, c)));
            if (c == decltype(rest)::npos)
                break;
            rest = rest.substr(c + 1);
        }
        return numbers;
    });
}

TJwwText ImageTextName(const TJwwText& text) {
    return WithUnits(text, [](auto units) {
        // Both ends are clamped, so a text without a comma or shorter than the prefix cannot make
        // substr throw. "^@BMphoto,1" gives start 4 and end 9.
        const std::size_t end = std::min(FindComma(units), units.size());
        const std::size_t start = std::min(ImageTextPrefix.size(), end);
        return TextOfUnits(units.substr(start, end - start));
    });
}

bool ImageReferenceName(const TJwwText& text, TJwwText& name) {
    return WithUnits(text, [&name](auto units) {
        if (units.size() <= BoundImagePrefix.size() || !StartsWithAscii(units, BoundImagePrefix))
            return false;
        const std::size_t comma = FindComma(units, BoundImagePrefix.size());
        if (comma == decltype(units)::npos)
            return false;
        // The name is empty when the comma directly follows the prefix; on a false answer the
        // caller's name stays untouched.
        name = TextOfUnits(units.substr(BoundImagePrefix.size(), comma - BoundImagePrefix.size()));
        return true;
    });
}

// An empty referred name matches every image name.
bool ImageNameMatches(const TJwwText& imageName, const TJwwText& referred) {
    if (referred.Form != imageName.Form)
        return ImageNameMatches(imageName, ToTextForm(referred, imageName.Form));
    if (imageName.IsUnicode()) {
        const std::u16string name = imageName.Units();
        const std::u16string prefix = referred.Units();
        if (prefix.size() > name.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (!SameFolded(name[i], prefix[i]))
                return false;
        return true;
    }
    const std::string_view name = imageName.Bytes;
    const std::string_view prefix = referred.Bytes;
    if (prefix.size() > name.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto a = static_cast<unsigned char>(name[i]);
        auto b = static_cast<unsigned char>(prefix[i]);
        // A second byte can have the value of an ASCII letter, so folding it would equate
        // different characters; the pair is compared exactly and skipped together. A referred name
        // that ends in a lone lead byte does not match.
        if (IsLeadByte(a)) {
            if (a != b || i + 1 >= prefix.size() || name[i + 1] != prefix[i + 1])
                return false;
            ++i;
            continue;
        }
        if (!SameFolded(a, b))
            return false;
    }
    return true;
}

} // namespace vellimor
