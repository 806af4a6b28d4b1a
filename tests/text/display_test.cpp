// Display conversion between Shift-JIS and UTF-8.
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace vellimor {
namespace {

TEST(DisplayConversion, JapaneseTextRoundTrips) {
    const std::string utf8 = "C:\\図面\\表示 ｶﾅ① ～ー";
    const std::string sjis = Utf8ToSjis(utf8);
    EXPECT_EQ(sjis.substr(0, 7), "C:\\\x90\x7D\x96\xCA");
    EXPECT_EQ(sjis.size(), 3u + 4 + 1 + 4 + 1 + 2 + 2 + 1 + 2 + 2);
    EXPECT_EQ(SjisToUtf8(sjis), utf8);
    // A trail byte 0x5C belongs to its character, not a path separator.
    EXPECT_EQ(SjisToUtf8("\x95\x5C"), "表");
}

TEST(DisplayConversion, BadBytesAreReplacedOneAtATime) {
    struct Case {
        std::string Sjis;
        std::string Utf8;
    };
    const Case cases[] = {
        {"a\x81", "a\uFFFD"}, // lead byte at the end
        {"a\x80"
         "b",
         "a\uFFFDb"}, // byte that is no character
        {"\x85\x40"
         "c",
         "\uFFFD@c"}, // unassigned pair: its trail byte is "@"
        {"\xA0\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SjisToUtf8(c.Sjis), c.Utf8) << c.Sjis;
}

TEST(DisplayConversion, UnconvertibleCharactersBecomeQuestionMarks) {
    struct Case {
        std::string Utf8;
        std::string Sjis;
    };
    const Case cases[] = {
        {"a€b", "a?b"},          // no euro sign in the code page
        {"x\U0001F600y", "x?y"}, // one mark for a four-byte character
        {"a\xFF"
         "b",
         "a?b"},             // invalid UTF-8
        {"a\xE3\x81", "a?"}, // truncated sequence at the end
        {"\xE3\x81"
         "b",
         "?b"}, // truncated sequence in the middle
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToSjis(c.Utf8), c.Sjis) << c.Utf8;
}

TEST(DisplayConversion, LongTextConvertsWhole) {
    std::string utf8;
    for (int i = 0; i < 2000; ++i)
        utf8 += "漢a";
    const std::string sjis = Utf8ToSjis(utf8);
    EXPECT_EQ(sjis.size(), 6000u);
    EXPECT_EQ(SjisToUtf8(sjis), utf8);
}

} // namespace
} // namespace vellimor
