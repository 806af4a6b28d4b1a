// The window's fonts: the system's Japanese UI font for its controls, and
// the original window's "ＭＳ ゴシック" for the source list where it is
// installed, each at a pixel height scaled to the window's DPI.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gui/win32/handles.h"

namespace vellimor::win32 {

// A font family the system has, and whether it has Japanese characters.
struct TInstalledFont {
    std::wstring Name;
    bool Japanese = false; // offers the Shift-JIS character set
};

// The families the window draws with.
struct TFontFamilies {
    std::wstring Ui;   // labels, buttons, tabs, the log, the status bar
    std::wstring List; // the source list
};

// The UI font is the first installed of "Yu Gothic UI", "Meiryo UI" and
// "MS UI Gothic"; where none is (Wine), a family with Japanese characters,
// one made for Japanese ("… JP") first, never a vertical one ("@…"); else
// fallback, the system's message font. The list takes "ＭＳ ゴシック" (or
// its English name) where installed, else the UI font.
TFontFamilies ChooseFontFamilies(const std::vector<TInstalledFont>& installed,
                                 const std::wstring& fallback);

// The font families of this system, chosen once.
const TFontFamilies& SystemFontFamilies();

// A font of family whose characters are pixelHeight device-independent
// pixels high (the em height), at dpi.
TFont MakeFont(const std::wstring& family, int pixelHeight, UINT dpi);

// The height of a line of text in control's font, in pixels.
int TextLineHeight(HWND control);

// The fonts of one window at one DPI, each made when first asked for and
// kept until the set goes.
class TFontSet {
  public:
    explicit TFontSet(UINT dpi = USER_DEFAULT_SCREEN_DPI) : Dpi(dpi) {}
    // The UI font at pixelHeight device-independent pixels.
    HFONT Ui(int pixelHeight);
    // The source list's font at pixelHeight device-independent pixels.
    HFONT List(int pixelHeight);
    UINT FontDpi() const { return Dpi; }

  private:
    UINT Dpi;
    std::map<int, TFont> UiFonts, ListFonts;
};

} // namespace vellimor::win32
