#include "text/drawnwidth.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vellimor {
namespace {

TEST(TextWidth, CharactersAndSpacing) {
    struct Case {
        const char* Text;
        std::size_t Size;
        double Expected;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"AB", 2, 4.5},
        {"\x82\xA0", 2, 4},
        {"\x82\xA0"
         "A",
         3, 7},
        // A lead byte at the end counts as a whole double-byte character.
        {"A\x82", 2, 2 + 0.5 + 4},
        // 0x80 and 0xFD are lead bytes too; 0xA0 and 0xFE are single bytes.
        {"\x80x\xFDx", 4, 4 + 1 + 4},
        {"\xA0\xFE", 2, 4.5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWidth(std::string_view(c.Text, c.Size), 4, 1), c.Expected) << c.Text;
}

TEST(TextWidth, UnicodeCharactersCountAsTheirShiftJisSize) {
    struct Case {
        std::u16string Units;
        double Expected;
    };
    const Case cases[] = {
        {u"", 0},
        {u"AB", 4.5},
        {u"\u3042", 4},
        {u"\u3042A", 7},
        {u"\uFF71\uFF72", 4.5},                                    // half-width katakana
        {u"\u00E9", 4},                                            // outside ASCII: double-byte
        {std::u16string{0xD834, 0xDD1E, u'A'}, 7},                 // a pair is one character
        {std::u16string{0xDD1E, 0xD834, u'A'}, 4 + 1 + 4 + 1 + 2}, // unpaired: one each
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextWidth(TJwwText::FromUnits(c.Units), 4, 1), c.Expected)
            << c.Units.size() << " units";
    EXPECT_EQ(TextWidth(TJwwText("\x82\xA0"
                                 "A"),
                        4, 1),
              7);
}

} // namespace
} // namespace vellimor
