#include "gui/win32/picturepane.h"

#include "gui/win32/windowclass.h"

namespace vellimor::win32 {

namespace {

constexpr const wchar_t* PaneClass = L"VellimorPicture";

} // namespace

void TPicturePane::Attach(HWND pane) {
    Pane = pane;
}

LRESULT TPicturePane::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(Pane, &paint);
        RECT area;
        ::GetClientRect(Pane, &area);
        Paint(dc, area);
        ::EndPaint(Pane, &paint);
        return 0;
    }
    case WM_SIZE:
        ::InvalidateRect(Pane, nullptr, TRUE);
        return 0;
    default:
        return ::DefWindowProcW(Pane, message, wParam, lParam);
    }
}

void TPicturePane::Create(HWND parent, const std::string& picture) {
    RegisterClassOnce(PaneClass, ObjectProcedure<TPicturePane>, ::GetSysColorBrush(COLOR_WINDOW));
    Picture = picture;
    ::CreateWindowExW(WS_EX_CLIENTEDGE, PaneClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                      nullptr, ::GetModuleHandleW(nullptr), this);
}

void TPicturePane::Paint(HDC dc, const RECT& area) const {
    // PICTURE: the scene's GDI painter draws Picture into area here.
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));
}

} // namespace vellimor::win32
