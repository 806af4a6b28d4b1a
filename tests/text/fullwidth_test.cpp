// Full-width conversion, checked against code page 932 as the C library knows
// it wherever the two must agree.
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace vellimor {
namespace {

std::string Utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

TEST(ToFullWidth, AsciiBecomesTheFullWidthFormsOfTheCodePage) {
    for (char32_t c = 0x21; c <= 0x7E; ++c) {
        if (c == '"' || c == '\'' || c == '\\')
            continue; // chosen differently, checked below
        EXPECT_EQ(ToFullWidth(std::string(1, static_cast<char>(c))),
                  Utf8ToSjis(Utf8Of(0xFF00 + c - 0x20)))
            << "character 0x" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(ToFullWidth(" "), "\x81\x40");
    EXPECT_EQ(ToFullWidth("\\"), "\x81\x8F");
    EXPECT_EQ(ToFullWidth("\""), "\x81\x68");
    EXPECT_EQ(ToFullWidth("'"), "\x81\x66");
    EXPECT_EQ(ToFullWidth("~"), "\x81\x60");
    EXPECT_EQ(ToFullWidth("R12.5 x"), Utf8ToSjis("Ｒ１２．５　ｘ"));
}

TEST(ToFullWidth, HalfWidthKatakanaBecomesFullWidthKatakana) {
    std::string all;
    for (int b = 0xA1; b <= 0xDF; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(ToFullWidth(all),
              Utf8ToSjis("。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソ"
                         "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜"));
}

TEST(ToFullWidth, VoicingMarksCombineWhereACharacterExists) {
    struct Case {
        const char* HalfWidth;
        const char* FullWidth;
    };
    const Case cases[] = {
        {"ｶﾞ", "ガ"},   {"ﾄﾞ", "ド"},   {"ｻﾞｼﾞｽﾞ", "ザジズ"}, {"ﾊﾞﾊﾟ", "バパ"},
        {"ﾎﾟ", "ポ"},   {"ｳﾞ", "ヴ"},   {"ｱﾞ", "ア゛"},       {"ｶﾟ", "カ゜"},
        {"ﾜﾞ", "ワ゛"}, {"ﾞﾟ", "゛゜"}, {"ｶﾞﾞ", "ガ゛"},      {"ﾃﾞｰﾀ", "データ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFullWidth(Utf8ToSjis(c.HalfWidth)), Utf8ToSjis(c.FullWidth)) << c.HalfWidth;
}

TEST(ToFullWidth, HiraganaBecomesKatakana) {
    // Hiragana U+3041..U+3093 pair with katakana 0x60 code points higher;
    // the katakana side crosses the unused trail byte 0x7F at "mu".
    for (char32_t h = 0x3041; h <= 0x3093; ++h)
        EXPECT_EQ(ToFullWidth(Utf8ToSjis(Utf8Of(h))), Utf8ToSjis(Utf8Of(h + 0x60)))
            << "U+" << std::hex << static_cast<unsigned>(h);
}

TEST(ToFullWidth, OtherCharactersStayAsTheyAre) {
    const std::string kept = Utf8ToSjis("図面ＡＢ①ヴー〒");
    EXPECT_EQ(ToFullWidth(kept), kept);
    EXPECT_EQ(ToFullWidth(std::string("\t\x00\xA0\xFE\xFF", 5)),
              std::string("\t\x00\xA0\xFE\xFF", 5));
    EXPECT_EQ(ToFullWidth("a\x88"), "\x82\x81\x88"); // a lead byte without trail
    EXPECT_EQ(ToFullWidth(""), "");
}

TEST(ToFullWidth, LongTextIsMappedInPiecesThatEndAtCharacterBoundaries) {
    // 125 digits, then a double-byte character on bytes 126 and 127: the
    // first piece must stop before it rather than split it.
    std::string text(125, '1');
    text += Utf8ToSjis("ひ");
    text += std::string(200, '2');
    text += Utf8ToSjis("ｶﾞ");
    std::string expected;
    for (int i = 0; i < 125; ++i)
        expected += "\x82\x50";
    expected += Utf8ToSjis("ヒ");
    for (int i = 0; i < 200; ++i)
        expected += "\x82\x51";
    expected += Utf8ToSjis("ガ");
    EXPECT_EQ(ToFullWidth(text), expected);

    // A voiced mark that begins the next piece maps on its own.
    std::string split(125, 'a');
    split += Utf8ToSjis("ｶﾞ");
    EXPECT_EQ(ToFullWidth(split).substr(250), Utf8ToSjis("カ゛"));
    std::string joined(124, 'a');
    joined += Utf8ToSjis("ｶﾞ");
    EXPECT_EQ(ToFullWidth(joined).substr(248), Utf8ToSjis("ガ"));
}

} // namespace
} // namespace vellimor
