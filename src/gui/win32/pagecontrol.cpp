#include "gui/win32/pagecontrol.h"

#include "gui/win32/windowclass.h"

namespace vellimor::win32 {

namespace {

constexpr const wchar_t* PageClass = L"VellimorPage";
constexpr std::array<TWindowPage, 3> AllPages = {TWindowPage::Sources, TWindowPage::Destination,
                                                 TWindowPage::Log};

// A page hands what its controls tell it to the window that holds it, where
// the handlers are.
LRESULT CALLBACK PageProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ::SendMessageW(::GetParent(page), message, wParam, lParam);
    default:
        return ::DefWindowProcW(page, message, wParam, lParam);
    }
}

} // namespace

void TPageControl::Create(HWND parent, int id) {
    RegisterClassOnce(PageClass, PageProcedure, ::GetSysColorBrush(COLOR_BTNFACE));
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    TabControl = ::CreateWindowExW(0, WC_TABCONTROLW, L"",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM, 0, 0, 0, 0,
                                   parent, reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    // The visual styles draw no tabs at the bottom; the classic look does.
    ::SetWindowTheme(TabControl, L"", L"");
    for (TWindowPage page : AllPages) {
        std::wstring caption = WideFromUtf8(PageCaption(page));
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        ::SendMessageW(TabControl, TCM_INSERTITEMW, WPARAM(page), reinterpret_cast<LPARAM>(&item));
        Pages[std::size_t(page)] =
            // No WS_CLIPCHILDREN: a group box draws no background of its
            // own, the page draws it.
            ::CreateWindowExW(WS_EX_CONTROLPARENT, PageClass, L"", WS_CHILD, 0, 0, 0, 0, parent,
                              nullptr, instance, nullptr);
    }
    // The pages lie above the tab control, which draws around them.
    ::SetWindowPos(TabControl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Show(TWindowPage::Sources);
}

TWindowPage TPageControl::Current() const {
    const LRESULT chosen = ::SendMessageW(TabControl, TCM_GETCURSEL, 0, 0);
    return chosen >= 0 && chosen < LRESULT(Pages.size()) ? AllPages[std::size_t(chosen)]
                                                         : TWindowPage::Sources;
}

void TPageControl::Show(TWindowPage page) {
    ::SendMessageW(TabControl, TCM_SETCURSEL, WPARAM(page), 0);
    TabChosen();
}

void TPageControl::TabChosen() {
    const TWindowPage current = Current();
    // The new page shows before the old one hides, so that nothing flickers through.
    ::ShowWindow(Page(current), SW_SHOW);
    for (TWindowPage page : AllPages) {
        if (page != current)
            ::ShowWindow(Page(page), SW_HIDE);
    }
}

RECT TPageControl::Place(const RECT& area) {
    ::MoveWindow(TabControl, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 TRUE);
    RECT display = area;
    ::SendMessageW(TabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (HWND page : Pages)
        ::MoveWindow(page, display.left, display.top, display.right - display.left,
                     display.bottom - display.top, TRUE);
    return display;
}

SIZE TPageControl::Overhead() const {
    RECT r{0, 0, 1000, 1000};
    ::SendMessageW(TabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return {1000 - (r.right - r.left), 1000 - (r.bottom - r.top)};
}

} // namespace vellimor::win32
