#include "gui/win32/entrywindow.h"

#include <algorithm>

#include "gui/win32/logview.h"
#include "gui/win32/windowclass.h"

namespace vellimor::win32 {

namespace {

constexpr const wchar_t* EntryClass = L"VellimorEntry";
// In device-independent pixels.
constexpr int FontHeight = 13;
constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int MinimumTextWidth = 480;
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 400;
constexpr int MinimumPictureHeight = 80;

std::wstring JoinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty())
            joined += "\r\n";
        joined += line;
    }
    return WideFromUtf8(joined);
}

} // namespace

TEntryWindow::TEntryWindow(HWND owner, const TEntryContent& content) : Content(content) {
    RegisterClassOnce(EntryClass, ObjectProcedure<TEntryWindow>, ::GetSysColorBrush(COLOR_BTNFACE),
                      true);
    Scale = TScale::Of(owner);
    const HWND window = ::CreateWindowExW(0, EntryClass, WideFromUtf8(Content.Title).c_str(),
                                          WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner,
                                          nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window)
        return;
    // Beside its owner's corner, at the size its texts and picture need.
    RECT ownerPlace;
    ::GetWindowRect(owner, &ownerPlace);
    SIZE client = NaturalClientSize();
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, Scale.Dpi);
    const int offset = Scale(32);
    ::SetWindowPos(window, nullptr, ownerPlace.left + offset, ownerPlace.top + offset,
                   outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window, SW_SHOW);
}

void TEntryWindow::Attach(HWND window) {
    Window.Reset(window);
}

LRESULT TEntryWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = Window.Get();
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_NCDESTROY:
        OnNcDestroy();
        return ::DefWindowProcW(window, message, wParam, lParam);
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void TEntryWindow::OnCreate(HWND window) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // Read-only edit boxes without a frame: they look like labels, and the
    // user can select and copy a path or a reason.
    Outcome = ::CreateWindowExW(0, WC_EDITW, WideFromUtf8(Content.Outcome).c_str(),
                                WS_CHILD | WS_VISIBLE | ES_READONLY | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                window, nullptr, instance, nullptr);
    Details = ::CreateWindowExW(0, WC_EDITW, JoinedLines(Content.Lines).c_str(),
                                WS_CHILD | WS_VISIBLE | ES_READONLY | ES_MULTILINE | ES_AUTOHSCROLL,
                                0, 0, 0, 0, window, nullptr, instance, nullptr);
    if (Content.Picture)
        Picture.Create(window, Content.Picture);
    ApplyFonts();
}

void TEntryWindow::ApplyFonts() {
    TFontSet fonts(Scale.Dpi);
    const HFONT font = fonts.Ui(FontHeight);
    for (HWND text : {Outcome, Details})
        ::SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    Fonts = std::move(fonts);
}

int TEntryWindow::LineHeight() const {
    return TextLineHeight(Outcome) + Scale(2);
}

SIZE TEntryWindow::NaturalClientSize() const {
    int widest = Scale(MinimumTextWidth);
    {
        TWindowDc dc(Outcome);
        TSelected font(dc.Get(),
                       reinterpret_cast<HFONT>(::SendMessageW(Outcome, WM_GETFONT, 0, 0)));
        std::vector<std::string> lines = Content.Lines;
        lines.push_back(Content.Outcome);
        for (const std::string& line : lines) {
            const std::wstring text = WideFromUtf8(line);
            SIZE extent{};
            ::GetTextExtentPoint32W(dc.Get(), text.c_str(), int(text.size()), &extent);
            // The edit box's own margins and caret want a few pixels more.
            widest = std::max(widest, int(extent.cx) + Scale(12));
        }
    }
    if (Picture.Handle())
        widest = std::max(widest, Scale(PictureWidth));
    // No wider than most of the screen the owner is on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(Window.Get(), MONITOR_DEFAULTTONEAREST), &monitor);
    const int screenWidth = monitor.rcWork.right - monitor.rcWork.left;
    widest = std::min(widest, screenWidth * 9 / 10 - Scale(2 * Margin));

    const int texts = LineHeight() * int(1 + std::max<std::size_t>(Content.Lines.size(), 1));
    int height = Scale(Margin) + texts + Scale(Gap) + Scale(Margin);
    if (Picture.Handle())
        height += Scale(PictureHeight);
    return {widest + Scale(2 * Margin), height};
}

void TEntryWindow::OnSize() {
    RECT client;
    ::GetClientRect(Window.Get(), &client);
    const int margin = Scale(Margin), line = LineHeight();
    const int width = std::max(0, int(client.right) - 2 * margin);
    const int detailLines = int(std::max<std::size_t>(Content.Lines.size(), 1));
    ::MoveWindow(Outcome, margin, margin, width, line, TRUE);
    const int detailTop = margin + line;
    ::MoveWindow(Details, margin, detailTop, width, line * detailLines, TRUE);
    if (Picture.Handle()) {
        const int top = detailTop + line * detailLines + Scale(Gap);
        ::MoveWindow(Picture.Handle(), margin, top, width,
                     std::max(0, int(client.bottom) - margin - top), TRUE);
    }
}

void TEntryWindow::OnGetMinMaxInfo(MINMAXINFO& info) const {
    if (!Outcome)
        return;
    const int lines = 1 + int(std::max<std::size_t>(Content.Lines.size(), 1));
    int height = 2 * Scale(Margin) + lines * LineHeight();
    if (Picture.Handle())
        height += Scale(Gap) + Scale(MinimumPictureHeight);
    RECT outer{0, 0, Scale(MinimumTextWidth) / 2, height};
    ::AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, Scale.Dpi);
    info.ptMinTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
}

void TEntryWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    Scale.Dpi = dpi;
    ApplyFonts();
    ::SetWindowPos(Window.Get(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TEntryWindow::OnCtlColorStatic(HDC dc, HWND control) const {
    ::SetTextColor(dc, control == Outcome ? LogColour(Content.OutcomeColour) : RGB(0, 0, 0));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void TEntryWindow::OnNcDestroy() {
    Window.Release();
}

} // namespace vellimor::win32
