#include "gui/win32/fonts.h"

#include <algorithm>
#include <array>

namespace vellimor::win32 {

namespace {

constexpr std::array<const wchar_t*, 3> UiFamilies = {L"Yu Gothic UI", L"Meiryo UI",
                                                      L"MS UI Gothic"};
// "ＭＳ ゴシック", as a Japanese system names it, and as others do.
constexpr std::array<const wchar_t*, 2> ListFamilies = {L"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF",
                                                        L"MS Gothic"};

const TInstalledFont* Find(const std::vector<TInstalledFont>& installed, const std::wstring& name) {
    for (const TInstalledFont& f : installed) {
        if (f.Name == name)
            return &f;
    }
    return nullptr;
}

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list) {
    auto& installed = *reinterpret_cast<std::vector<TInstalledFont>*>(list);
    const std::wstring name = font->lfFaceName;
    const bool japanese = font->lfCharSet == SHIFTJIS_CHARSET;
    auto known = std::find_if(installed.begin(), installed.end(),
                              [&](const TInstalledFont& f) { return f.Name == name; });
    if (known == installed.end())
        installed.push_back({name, japanese});
    else
        known->Japanese = known->Japanese || japanese;
    return 1;
}

TFontFamilies ReadSystemFontFamilies() {
    std::vector<TInstalledFont> installed;
    {
        TWindowDc screen(nullptr);
        LOGFONTW all{};
        all.lfCharSet = DEFAULT_CHARSET; // every family in each of its character sets
        ::EnumFontFamiliesExW(screen.Get(), &all, AddFamily, reinterpret_cast<LPARAM>(&installed),
                              0);
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return ChooseFontFamilies(installed, metrics.lfMessageFont.lfFaceName);
}

} // namespace

TFontFamilies ChooseFontFamilies(const std::vector<TInstalledFont>& installed,
                                 const std::wstring& fallback) {
    TFontFamilies families;
    for (const wchar_t* name : UiFamilies) {
        if (families.Ui.empty() && Find(installed, name))
            families.Ui = name;
    }
    if (families.Ui.empty()) {
        const TInstalledFont* japanese = nullptr;
        for (const TInstalledFont& f : installed) {
            if (!f.Japanese || f.Name.empty() || f.Name[0] == L'@')
                continue;
            const bool madeForJapanese = f.Name.find(L"JP") != std::wstring::npos;
            if (!japanese || (madeForJapanese && japanese->Name.find(L"JP") == std::wstring::npos))
                japanese = &f;
        }
        families.Ui = japanese ? japanese->Name : fallback;
    }
    for (const wchar_t* name : ListFamilies) {
        if (families.List.empty() && Find(installed, name))
            families.List = name;
    }
    if (families.List.empty())
        families.List = families.Ui;
    return families;
}

const TFontFamilies& SystemFontFamilies() {
    static const TFontFamilies families = ReadSystemFontFamilies();
    return families;
}

TFont MakeFont(const std::wstring& family, int pixelHeight, UINT dpi) {
    LOGFONTW font{};
    // A negative height asks for the characters' own height, not the cell's.
    font.lfHeight = -::MulDiv(pixelHeight, int(dpi), USER_DEFAULT_SCREEN_DPI);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    family.copy(font.lfFaceName, LF_FACESIZE - 1);
    return TFont(::CreateFontIndirectW(&font));
}

int TextLineHeight(HWND control) {
    const TWindowDc dc(control);
    const TSelected font(dc.Get(),
                         reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
}

HFONT TFontSet::Ui(int pixelHeight) {
    TFont& font = UiFonts[pixelHeight];
    if (!font)
        font = MakeFont(SystemFontFamilies().Ui, pixelHeight, Dpi);
    return font.Get();
}

HFONT TFontSet::List(int pixelHeight) {
    TFont& font = ListFonts[pixelHeight];
    if (!font)
        font = MakeFont(SystemFontFamilies().List, pixelHeight, Dpi);
    return font.Get();
}

} // namespace vellimor::win32
