// Cutting and cleaning along Shift-JIS character boundaries. Double-byte
// characters are written as byte escapes; 0x95 0x5C and 0x81 0x5E have a
// trail byte that looks like "\" and "^" on its own.
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace vellimor {
namespace {

TEST(CopyToBuffer, CopiesAtMostAbsNAndLeavesTheRestAlone) {
    struct Case {
        int N;
        int Written;
    };
    for (const Case c : {Case{3, 3}, Case{-3, 3}, Case{0, 0}, Case{10, 6}, Case{INT_MIN, 6}}) {
        std::array<unsigned char, 8> buffer;
        buffer.fill(0xAA);
        EXPECT_EQ(CopyToBuffer(buffer.data(), "abcdef", c.N), c.Written) << c.N;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(buffer[i], i < c.Written ? "abcdef"[i] : 0xAA) << c.N << " at " << i;
    }
}

TEST(FillBytes, WritesNBytesOnlyForPositiveN) {
    for (const int n : {4, 0, -2}) {
        std::array<unsigned char, 6> buffer;
        buffer.fill(0xAA);
        EXPECT_EQ(FillBytes(buffer.data(), 0x20, n), n > 0 ? n : 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(buffer[i], i < n ? 0x20 : 0xAA) << n << " at " << i;
    }
}

struct TCutCase {
    std::string Text;
    int N;
    std::string Expected;
};

TEST(RightBytes, CutsByBytes) {
    const TCutCase cases[] = {
        {"000007", 2, "07"}, {"0000012", 3, "012"},    {"abc", 0, ""},
        {"abc", -2, "bc"},   {"abc", 10, "abc"},       {"abc", INT_MIN, "abc"},
        {"", 3, ""},         {"a\x95\x5C", 1, "\x5C"}, // splits a double-byte character
    };
    for (const auto& c : cases)
        EXPECT_EQ(RightBytes(c.Text, c.N), c.Expected) << c.Text << " " << c.N;
}

TEST(SjisRight, TakesWholeCharactersThatFitTheWindow) {
    const TCutCase cases[] = {
        {"C:\\work", 1, "k"},
        {"C:\\data\\", 1, "\\"},
        {"C:\\\x95\x5C", 1, ""}, // the last "\" byte is a trail byte
        {"C:\\\x95\x5C", 2, "\x95\x5C"},
        {"C:\\\x95\x5C", 3, "\\\x95\x5C"},
        {"\x95\x5C"
         "ab",
         3, "ab"}, // the character begins before the window
        {"ab\x95\x5C", -3, "b\x95\x5C"},
        {"ab\x95", 2, "b"}, // a lead byte without trail is dropped
        {"ab\x95", 3, "ab"},
        {"abc", 0, ""},
        {"", 1, ""},
        {"abc", 9, "abc"},
        {"abc", INT_MIN, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SjisRight(c.Text, c.N), c.Expected) << c.Text << " " << c.N;
}

TEST(SjisMid, KeepsOnlyCharactersInsideTheWindow) {
    const std::string text = "ab\x88\x9F"
                             "cd"; // a, b, one double-byte character, c, d
    struct Case {
        std::string Text;
        int From;
        int Count;
        std::string Expected;
        int Taken;
    };
    const Case cases[] = {
        {text, 2, 2, "b", 1}, // the double-byte character would end at 4
        {text, 2, 3, "b\x88\x9F", 3},
        {text, 4, 2, "c", 1}, // from falls on a trail byte
        {text, 3, 2, "\x88\x9F", 2},
        {text, 1, 6, text, 6},
        {text, 6, 5, "d", 1},
        {text, 2, INT_MAX,
         "b\x88\x9F"
         "cd",
         5},
        {text, 0, 3, "", 0},
        {text, 7, 1, "", 0},
        {text, 1, 0, "", 0},
        {text, 1, -1, "", 0},
        {"", 1, 1, "", 0},
        {"a\x88", 1, 5, "a\x88", 2}, // a trailing lead byte is a one-byte piece
        {"a\x88", 1, 2, "a", 1},
    };
    for (const auto& c : cases) {
        const TSjisPiece piece = SjisMid(c.Text, c.From, c.Count);
        EXPECT_EQ(piece.Text, c.Expected) << c.From << "," << c.Count;
        EXPECT_EQ(piece.Taken, c.Taken) << c.From << "," << c.Count;
    }
}

struct TCleanCase {
    std::string Text;
    std::string Expected;
};

TEST(DeleteSpaces, DropsBlanksAndControlsButNotPartsOfCharacters) {
    const TCleanCase cases[] = {
        {" \x81\x40 ", ""},
        {"a b\x81\x40"
         "c",
         "abc"},
        {"\ta\r\n", "a"},
        {"\x81\x81\x40", "\x81\x81\x40"}, // "=" then "@", not a full-width blank
        {"\x88\x20", "\x88\x20"},         // trail byte 0x20 belongs to its character
        {"\x88\x09", "\x88\x09"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteSpaces(c.Text), c.Expected) << c.Text;
}

TEST(CleanText, DropsControlsAndCaretM) {
    const TCleanCase cases[] = {
        {"x^my", "xy"},
        {"^m", " "},
        {"", ""},
        {"^M", "^M"},
        {"\t\r\n", " "},
        {"a^", "a^"},
        {"^^mm", "^m"},
        {"\x81^m", "\x81^m"}, // 0x81 0x5E is one character; "m" stays alone
        {"\x88\x0A", "\x88\x0A"},
        {" ", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanText(c.Text), c.Expected) << c.Text;
}

TEST(DropControlChars, DropsControlsAndATrailingLeadByte) {
    const TCleanCase cases[] = {
        {"a\tb", "ab"},
        {"ab\x95", "ab"},
        {"\x95\x09", "\x95\x09"}, // 0x09 is the trail byte here
        {"\x1F \x7F", " \x7F"},
        {"\xA0\xFE\xFF", "\xA0\xFE\xFF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DropControlChars(c.Text), c.Expected) << c.Text;
}

} // namespace
} // namespace vellimor
