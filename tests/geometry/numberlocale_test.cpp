// The numbers written into drawings keep "." as the decimal point whatever the
// process locale (a window sets it from the environment).
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "blocks/entitytransforms.h"
#include "geometry/numeric.h"
#include "geometry/transform.h"
#include "support/localeswitch.h"
#include "text/sjis.h"

namespace vellimor {
namespace {

using test::TLocaleSwitch;

TEST(NumberLocale, FormattingAndParsingIgnoreACommaLocale) {
    TLocaleSwitch german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not available (scripts/setup generates it)";
    // The locale really writes a comma, or this test would show nothing.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5");

    EXPECT_EQ(FormatNumber(2, 1234567.891), "1,234,567.89");
    EXPECT_EQ(FormatFixed(3, -2.5), "-2.500");
    EXPECT_EQ(FormatGeneral(2.5), "2.5");
    EXPECT_EQ(FormatGeneral(-1.5e-6), "-1.5E-6");
    // Dimension value texts: general form, fixed decimals, thousands.
    EXPECT_EQ(FormatSunpouValue(0x1000, 0, {0, 0}, {2.5, 0}, TPlacement{}, 1, TTextForm::ShiftJis),
              "2.5");
    EXPECT_EQ(FormatSunpouValue(0x2080, 0, {0, 0}, {2.5, 0}, TPlacement{}, 1, TTextForm::ShiftJis),
              "2.50");
    EXPECT_EQ(
        FormatSunpouValue(0x2060, 0, {0, 0}, {1234.5, 0}, TPlacement{}, 1, TTextForm::ShiftJis),
        "1,234.5mm");
    // Numbers read back from drawings take "." only.
    EXPECT_EQ(ToFloat("2.5"), 2.5);
    EXPECT_EQ(ToFloat("2,5"), 0.0);
}

} // namespace
} // namespace vellimor
