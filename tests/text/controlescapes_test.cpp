#include <gtest/gtest.h>

#include <string>

#include "text/controlescapes.h"

namespace vellimor {
namespace {

TEST(EscapeControls, WritesControlsAndBrokenBytesAsEscapesAndNothingElse) {
    struct Case {
        const char* Name;
        std::string Text, Shown;
    };
    const Case cases[] = {
        {"plain text and Japanese", "C:\\図面\\平面図 改.jww", "C:\\図面\\平面図 改.jww"},
        {"an OSC sequence and BEL", "a\x1b]0;title\x07z", "a\\x1b]0;title\\x07z"},
        {"line breaks and tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"NUL, unit separator, DEL", std::string("a\0b\x1f\x7f", 5), "a\\x00b\\x1f\\x7f"},
        {"C1 controls in UTF-8",
         "a\xc2\x80"
         "b\xc2\x9b"
         "c\xc2\x9f"
         "d\xc2\xa0",
         "a\\u0080b\\u009bc\\u009fd\xc2\xa0"},
        {"stray bytes",
         "a\x9b"
         "b\xff"
         "c\x80",
         "a\\x9bb\\xffc\\x80"},
        {"overlong forms",
         "\xc0\xaf"
         "\xe0\x80\xaf"
         "\xf0\x80\x80\xaf",
         "\\xc0\\xaf\\xe0\\x80\\xaf\\xf0\\x80\\x80\\xaf"},
        {"a surrogate, beyond U+10FFFF",
         "\xed\xa0\x80"
         "\xf4\x90\x80\x80",
         "\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80"},
        {"cut short at the end", "図\xe5\x9b", "図\\xe5\\x9b"},
        {"cut short by a control", "\xe5\x9b\n", "\\xe5\\x9b\\n"},
        {"the last characters of UTF-8", "\xef\xbf\xbf\xf4\x8f\xbf\xbf",
         "\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(EscapeControls(c.Text), c.Shown);
        EXPECT_EQ(HasControls(c.Text), c.Text != c.Shown);
    }
}

} // namespace
} // namespace vellimor
