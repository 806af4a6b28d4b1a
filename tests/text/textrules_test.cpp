// The text rules on Unicode texts mean what they mean on Shift-JIS texts:
// the same characters in, the same characters out, each in its own form.
#include "text/textrules.h"

#include <gtest/gtest.h>

#include <string>

#include "support/testsupport.h"
#include "text/sjis.h"

namespace vellimor {
namespace {

using test::SjisText;
using test::UnicodeText;

TEST(TextRules, CleaningMeansTheSameInBothForms) {
    enum TRule { Clean, DropControls, DeleteBlanks };
    struct Case {
        TRule Rule;
        const char* In;
        const char* Out;
    };
    // A text that cleaning empties becomes one space: "^m" alone and a tab with 0x1F both give "
    // ". A text that is empty from the start stays empty, and the capital "^M" is left alone.
    // Deleting blanks has no such filler, so there a text of blanks does come out empty.
    const Case cases[] = {
        {Clean, "x^my", "xy"},
        {Clean, "^m", " "},
        {Clean, "", ""},
        {Clean, "^M", "^M"},
        {Clean, "図\t^m面", "図面"},
        {Clean, "\t\x1F", " "},
        {DropControls, "a\tb", "ab"},
        {DropControls, "図\r\n面", "図面"},
        {DeleteBlanks, " 　 ", ""},
        {DeleteBlanks, "a b　c\t", "abc"},
    };
    const auto apply = [](TRule rule, const TJwwText& t) {
        return rule == Clean          ? CleanText(t)
               : rule == DropControls ? DropControlChars(t)
                                      : DeleteSpaces(t);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.In);
        EXPECT_EQ(apply(c.Rule, SjisText(c.In)), SjisText(c.Out));
        EXPECT_EQ(apply(c.Rule, UnicodeText(c.In)), UnicodeText(c.Out));
    }
}

TEST(TextRules, CutTo255KeepsWholeCharactersOfTheShiftJisSize) {
    const std::u16string a(1, u'a');
    const std::u16string hira(127, u'\u3042');
    const std::u16string pair = {0xD834, 0xDD1E}; // U+1D11E, one double-byte character
    const std::u16string kana(255, u'\uFF71');    // half-width katakana: one byte each
    struct Case {
        const char* What;
        std::u16string In;
        // Kept counts UTF-16 units while the limit counts Shift-JIS bytes. 127 hiragana and one
        // letter make 127 * 2 + 1 = 255 bytes out of 128 units. A surrogate pair is two units and
        // also two bytes, so 253 letters and the pair keep 255 of each.
        std::size_t Kept; // code units
    };
    const Case cases[] = {
        {"exactly 255 bytes", hira + a, 128},
        {"a double-byte character across the cut", a + hira + u"\u3044", 128},
        {"a surrogate pair that ends at 255", std::u16string(253, u'a') + pair, 255},
        {"a surrogate pair across the cut", std::u16string(254, u'a') + pair, 254},
        {"an unpaired surrogate counts two bytes", std::u16string(253, u'a') + u"\xD834", 254},
        {"half-width katakana", kana + u"x", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TJwwText cut = CutToSjisBytes(TJwwText::FromUnits(c.In), 255);
        EXPECT_EQ(cut, TJwwText::FromUnits(c.In.substr(0, c.Kept)));
    }
    // Shift-JIS keeps its plain byte cut, which may split a character.
    const TJwwText sjis(std::string(256, '\x82'));
    // Read in twos, the 256 bytes are 128 double-byte characters, so a cut at the odd length 255
    // leaves the last one with its lead byte alone.
    EXPECT_EQ(CutToSjisBytes(sjis, 255).Bytes.size(), 255u);
}

TEST(TextRules, FullWidthGivesTheSameCharactersInBothForms) {
    std::string ascii;
    for (char c = 0x20; c <= 0x7E; ++c)
        ascii += c;
    // The last row is 63 + 40 + 2 + 30 = 135 bytes, so it also runs on into a second piece.
    const std::string cases[] = {
        ascii,
        "ひらがなをん",
        "ｶﾞｷﾞﾊﾟﾋﾞｳﾞﾜﾞｰ｡｢｣､･ｦｧ",
        "漢字\t",
        // A voicing mark that begins the second 126-byte piece stays apart.
        std::string(125, 'a') + "ｶﾞ",
        std::string(63, 'x') + std::string(40, 'y') + "あ" + std::string(30, 'z'),
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const TJwwText fromSjis = ToFullWidth(SjisText(c));
        const TJwwText fromUnicode = ToFullWidth(UnicodeText(c));
        // The UTF-8 comparison that follows cannot tell which form a result is in, so the form
        // needs its own check.
        EXPECT_TRUE(fromUnicode.IsUnicode());
        EXPECT_EQ(JwwTextToUtf8(fromUnicode), JwwTextToUtf8(fromSjis));
    }
}

// A leading blank is accepted, but anything unreadable after the digits turns the whole result
// into 0: "7あ" does not give 7.
TEST(TextRules, NumbersAreReadFromAsciiDigitsOnly) {
    EXPECT_EQ(ToFloat(UnicodeText("1.5e2")), 150);
    EXPECT_EQ(ToFloat(UnicodeText(" -2.25")), -2.25);
    EXPECT_EQ(ToFloat(UnicodeText("１")), 0);
    EXPECT_EQ(ToFloat(UnicodeText("")), 0);
    EXPECT_EQ(ToInt(UnicodeText(" 7")), 7);
    EXPECT_EQ(ToInt(UnicodeText("7あ")), 0);
}

} // namespace
} // namespace vellimor
