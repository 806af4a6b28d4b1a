// The window's fonts: the system's Japanese UI font, or where none of them
// is installed a font with Japanese characters; the list's own font where
// it is installed.
#include "gui/win32/fonts.h"
#include "support/testsupport.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;

TEST(TWin32Fonts, UiAndListFamiliesComeFromWhatIsInstalled) {
    const std::wstring gothic = L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
    struct Case {
        std::vector<TInstalledFont> Installed;
        std::wstring Ui, List;
    };
    const Case cases[] = {
        // A Japanese Windows: the newest UI font, and the list's own.
        {{{L"MS UI Gothic", true}, {L"Meiryo UI", true}, {L"Yu Gothic UI", true}, {gothic, true}},
         L"Yu Gothic UI",
         gothic},
        {{{L"Arial", false}, {L"MS UI Gothic", true}, {L"MS Gothic", true}},
         L"MS UI Gothic",
         L"MS Gothic"},
        // Wine with Noto: a face with Japanese characters, made for Japanese
        // before the other CJK faces, never a vertical one.
        {{{L"Tahoma", false},
          {L"@Noto Sans CJK JP", true},
          {L"Noto Sans CJK HK", true},
          {L"Noto Sans CJK JP", true},
          {L"Noto Sans Mono CJK JP", true}},
         L"Noto Sans CJK JP",
         L"Noto Sans CJK JP"},
        // Nothing Japanese at all: the system's message font.
        {{{L"Tahoma", false}}, L"Segoe UI", L"Segoe UI"},
    };
    for (const Case& c : cases) {
        const TFontFamilies chosen = ChooseFontFamilies(c.Installed, L"Segoe UI");
        EXPECT_EQ(chosen.Ui, c.Ui);
        EXPECT_EQ(chosen.List, c.List);
    }
}

} // namespace
} // namespace vellimor::test
