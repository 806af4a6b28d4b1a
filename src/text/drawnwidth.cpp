#include "text/drawnwidth.h"

#include <string>

#include "text/sjis.h"
#include "text/textrules.h"

namespace vellimor {

namespace {

// Adds one character to the width: w, or w/2 for a single-byte character,
// and the same share of the spacing g when more characters follow. Each sum
// is taken in long double and rounded to double.
void AddCharacter(double& total, bool singleByte, bool more, long double w, long double g) {
    if (singleByte) {
        total = double(total + w / 2);
        if (more)
            total = double(total + g / 2);
    } else {
        total = double(total + w);
        if (more)
            total = double(total + g);
    }
}

} // namespace

double TextWidth(std::string_view text, double w, double g) {
    double total = 0.0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        // A lead byte counts as a whole double-byte character even as the
        // text's last byte.
        const bool single = !IsLeadByte(static_cast<unsigned char>(text[i]));
        i += single ? 1 : 2;
        AddCharacter(total, single, i < size, w, g);
    }
    return total;
}

double TextWidth(const TJwwText& text, double w, double g) {
    if (!text.IsUnicode())
        return TextWidth(std::string_view(text.Bytes), w, g);
    const std::u16string units = text.Units();
    double total = 0.0;
    for (std::size_t i = 0; i < units.size();) {
        const bool single = UnicodeCharBytes(units, i) == 1;
        i += UnicodeCharUnits(units, i);
        AddCharacter(total, single, i < units.size(), w, g);
    }
    return total;
}

} // namespace vellimor
