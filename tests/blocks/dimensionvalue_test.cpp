#include <gtest/gtest.h>
#include <limits>

#include "blocks/entitytransforms.h"
#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "text/jwwtext.h"
#include "text/sjis.h"

namespace vellimor {
namespace {

// Shift-JIS pieces of the expected texts.
const std::string Phi = "\x83\xD3";   // full-width Greek phi
const std::string FullM = "\x82\x8D"; // full-width m
const std::string Full5 = "\x82\x54"; // full-width 5
const std::string Full0 = "\x82\x4F"; // full-width 0
const std::string FullR = "\x82\x71"; // full-width R

struct ValueCase {
    uint16_t Settings;
    uint16_t TextFlags;
    double Length;
    double Scale;
    std::string Expected;
};

TEST(FormatSunpouValue, SettingsWordShapesTheText) {
    const ValueCase cases[] = {
        {0x2060, 0, 1234.5, 1, "1,234.5mm"},
        {0x20E0, 0, 1234.5, 1, "1,234.50mm"},
        {0x2080, 0, 1234.5, 1, "1234.50"},
        {0x0000, 0, 1234.5, 1, "1235"},
        {0x0100, 0, 1234.5, 1, "1234"},
        {0x0200, 0, 1234.1, 1, "1235"},
        {0x0300, 0, 1234.5, 1, "1235"}, // both rounding bits: half up
        {0x0030, 0, 1234.5, 1, "1" + FullM},
        {0x3010, 0, 1234.6, 1, "1.235"}, // metres, 3 decimals, general form
        // Removal of trailing zeros stops at the point, which stays.
        {0x2040, 0, 12, 1, "12."},
        // Decimals are taken modulo 10: 0xC -> 2.
        {0xC080, 0, 1.5, 1, "1.50"},
        // Markers before, after or left out.
        {0x0400, 0x0100, 50, 1, "R50"},
        {0x0800, 0x0100, 50, 1, "50R"},
        {0x0000, 0x0100, 50, 1, "50"},
        {0x0C00, 0x0100, 50, 1, "R50"},
        {0x0400, 0x0200, 50, 1, Phi + "50"},
        {0x0400, 0x0300, 50, 1, "R50"},
        // Full-width number and marker; the unit stays half-width.
        {0x0008, 0, 50, 1, Full5 + Full0},
        {0x0028, 0, 50, 1, Full5 + Full0 + "mm"},
        {0x0408, 0x0100, 50, 1, FullR + Full5 + Full0},
        // Layer-group scale: 0 or less counts as 1.
        {0x0000, 0, 12.5, 0, "13"},
        {0x1000, 0, 12.5, -3, "12.5"},
        {0x0000, 0, 12.5, 100, "1250"},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(FormatSunpouValue(c.Settings, c.TextFlags, {0, 0}, {c.Length, 0}, TPlacement{},
                                    c.Scale, TTextForm::ShiftJis),
                  c.Expected)
            << std::hex << "settings 0x" << c.Settings << " flags 0x" << c.TextFlags;
        // A Unicode drawing gets the same characters in its own form.
        const TJwwText unicode = FormatSunpouValue(c.Settings, c.TextFlags, {0, 0}, {c.Length, 0},
                                                   TPlacement{}, c.Scale, TTextForm::Unicode);
        EXPECT_TRUE(unicode.IsUnicode());
        EXPECT_EQ(JwwTextToUtf8(unicode), SjisToUtf8(c.Expected))
            << std::hex << "settings 0x" << c.Settings << " flags 0x" << c.TextFlags;
    }
}

TEST(FormatSunpouValue, MeasuresTheTransformedLine) {
    // A 3-4-5 line drawn at half size, placed at double size and turned.
    const TPlacement m{10, 20, 0, -2, 2, 0};
    EXPECT_EQ(FormatSunpouValue(0x1000, 0, {1, 1}, {2.5, 3}, m, 1, TTextForm::ShiftJis), "5");
    EXPECT_EQ(FormatSunpouValue(0x1080, 0, {1, 1}, {2.5, 3}, m, 1, TTextForm::ShiftJis), "5.0");
}

TEST(FormatGeneral, ShortestDecimalForm) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1235, "1235"},
        {-12.5, "-12.5"},
        {0.1, "0.1"},
        {1234.56, "1234.56"},
        {0.1 + 0.2, "0.3"},
        {123456789012345, "123456789012345"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {1e15, "1E15"},
        {-2.5e20, "-2.5E20"},
        {99999.99999999999, "100000"},
        // The switch between the forms follows the exponent after rounding
        // to 15 digits.
        {0x1.4f8b588e368d3p-17, "9.99999999999995E-6"},
        {0x1.4f8b588e368fp-17, "0.00001"},
        {0x1.9e409302678bap-17, "0.0000123456789012346"},
        {0x1.6bcc41e8ffffdp+46, "100000000000000"},
        {0x1.c6bf52633fffbp+49, "999999999999999"},
        {0x1.c6bf52633fffcp+49, "1E15"},
        // Three-digit exponents, subnormals, the largest double.
        {1e100, "1E100"},
        {1e-100, "1E-100"},
        {4.9e-324, "4.94065645841247E-324"},
        {-std::numeric_limits<double>::max(), "-1.79769313486232E308"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(FormatGeneral(x), expected) << x;
}

} // namespace
} // namespace vellimor
