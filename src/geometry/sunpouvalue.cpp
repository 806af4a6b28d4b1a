#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "text/sjis.h"

namespace vellimor {

namespace {

// Dimension settings bits.
constexpr uint16_t SettingFullWidth = 0x0008;
constexpr uint16_t SettingMetres = 0x0010;
constexpr uint16_t SettingUnit = 0x0020;
constexpr uint16_t SettingThousands = 0x0040;
constexpr uint16_t SettingFixed = 0x0080;
constexpr uint16_t SettingRoundDown = 0x0100;
constexpr uint16_t SettingRoundUp = 0x0200;
constexpr uint16_t SettingMarkBefore = 0x0400;
constexpr uint16_t SettingMarkAfter = 0x0800;

// Text flag bits of the dimension's text.
constexpr uint16_t TextRadius = 0x0100;
constexpr uint16_t TextDiameter = 0x0200;

// Shift-JIS pieces of the value text.
constexpr char MarkRadius[] = "R";
constexpr char MarkDiameter[] = "\x83\xD3"; // full-width Greek phi
constexpr char UnitMetre[] = "\x82\x8D";    // full-width m
constexpr char UnitMillimetre[] = "mm";

// Removes trailing "0"s, stopping at the first other character, which stays
// (so "12.00" becomes "12.").
void DropTrailingZeros(std::string& t) {
    while (!t.empty() && t.back() == '0')
        t.pop_back();
}

} // namespace

std::string FormatGeneral(double x) {
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";
    // 15 significant digits decide the exponent after rounding; numbers from
    // 1e-5 up to below 1e15 are written in positional form, any other in the
    // form 1.5E-7 / 1E15 (mantissa without trailing zeros, no "+", no leading
    // zeros in the exponent). The digits are those of printf's "%.14e", with
    // "." as point whatever the process locale.
    char buf[64];
    const auto [sciEnd, ec] =
        std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    if (ec != std::errc{})
        return {};
    const std::string_view sci(buf, static_cast<std::size_t>(sciEnd - buf));
    const std::size_t ePos = sci.find('e');
    // The exponent is written "e+NN" or "e-NN"; from_chars takes no "+".
    const char* digits = buf + ePos + 2;
    int exponent = 0;
    std::from_chars(digits, sciEnd, exponent);
    if (sci[ePos + 1] == '-')
        exponent = -exponent;
    std::string out;
    if (exponent >= -5 && exponent < 15) {
        // 15 significant digits; the value is at least about 1e-5, so it
        // never prints as zero.
        out = FormatFixed(14 - exponent, x);
        if (out.find('.') != std::string::npos) {
            DropTrailingZeros(out);
            if (out.back() == '.')
                out.pop_back();
        }
        return out;
    }
    out = sci.substr(0, ePos);
    DropTrailingZeros(out);
    if (out.back() == '.')
        out.pop_back();
    return out + "E" + std::to_string(exponent);
}

std::string FormatSunpouValue(uint16_t settings, uint16_t textFlags, TPoint p1, TPoint p2,
                              const TPlacement& m, double scale) {
    TransformPointPair(m, p1, p2);
    const double g = scale > 0 ? scale : 1;
    double value = double(Real(PointDistance(p1.X, p1.Y, p2.X, p2.Y)) * g);
    if (settings & SettingMetres)
        value = double(value / 1000.0L);
    const int decimals = (settings >> 12) % 10;
    const bool down = settings & SettingRoundDown;
    const bool up = settings & SettingRoundUp;
    const int mode = down && !up ? 0 : up && !down ? 1 : 2;
    value = RoundDecimal(decimals, mode, value);

    std::string t;
    if (settings & SettingThousands) {
        t = FormatNumber(decimals, value);
        if (!(settings & SettingFixed) && t.find('.') != std::string::npos)
            DropTrailingZeros(t);
    } else if (settings & SettingFixed) {
        t = FormatFixed(decimals, value);
    } else {
        t = FormatGeneral(value);
    }

    const char* mark = (textFlags & TextRadius)     ? MarkRadius
                       : (textFlags & TextDiameter) ? MarkDiameter
                                                    : nullptr;
    if (mark != nullptr) {
        if (settings & SettingMarkBefore)
            t = mark + t;
        else if (settings & SettingMarkAfter)
            t += mark;
    }
    if (settings & SettingFullWidth)
        t = ToFullWidth(t);
    if (settings & SettingUnit)
        t += (settings & SettingMetres) ? UnitMetre : UnitMillimetre;
    return t;
}

} // namespace vellimor
