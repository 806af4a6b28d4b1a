// The value text of a dimension copied through a placement map.
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "blocks/entitytransforms.h"
#include "geometry/constants.h"
#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "text/textrules.h"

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

// A piece of the value text in both text forms.
struct TValuePiece {
    std::string_view Sjis;
    std::u16string_view Unicode;

    TJwwText In(TTextForm form) const {
        return form == TTextForm::Unicode ? TJwwText::FromUnits(Unicode)
                                          : TJwwText(std::string(Sjis));
    }
};

constexpr TValuePiece MarkRadius{"R", u"R"};
constexpr TValuePiece MarkDiameter{"\x83\xD3", u"\u03C6"}; // Greek phi
constexpr TValuePiece UnitMetre{"\x82\x8D", u"\uFF4D"};    // full-width m
constexpr TValuePiece UnitMillimetre{"mm", u"mm"};

} // namespace

TJwwText FormatSunpouValue(uint16_t settings, uint16_t textFlags, TPoint p1, TPoint p2,
                           const TPlacement& m, double scale, TTextForm form) {
    TransformPointPair(m, p1, p2);
    const double g = scale > 0 ? scale : 1;
    double value = double(Real(PointDistance(p1.X, p1.Y, p2.X, p2.Y)) * g);
    if (settings & SettingMetres)
        value = double(value / 1000.0L);
    const int decimals = (settings >> 12) % 10;
    const bool down = settings & SettingRoundDown;
    const bool up = settings & SettingRoundUp;
    const TRounding mode = down && !up   ? TRounding::Cut
                           : up && !down ? TRounding::Raise
                                         : TRounding::HalfUp;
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

    TJwwText v = TJwwText::Ascii(t, form);
    const TValuePiece* mark = (textFlags & TextRadius)     ? &MarkRadius
                              : (textFlags & TextDiameter) ? &MarkDiameter
                                                           : nullptr;
    if (mark != nullptr) {
        if (settings & SettingMarkBefore) {
            TJwwText marked = mark->In(form);
            marked.Append(v);
            v = std::move(marked);
        } else if (settings & SettingMarkAfter) {
            v.Append(mark->In(form));
        }
    }
    if (settings & SettingFullWidth)
        v = ToFullWidth(v);
    if (settings & SettingUnit)
        v.Append(((settings & SettingMetres) ? UnitMetre : UnitMillimetre).In(form));
    return v;
}

} // namespace vellimor
