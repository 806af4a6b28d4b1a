#include "gui/win32/picturepane.h"

#include "gui/win32/scenepainter_gdi.h"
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

void TPicturePane::Create(HWND parent, std::shared_ptr<const TPictureScene> scene) {
    RegisterClassOnce(PaneClass, ObjectProcedure<TPicturePane>, ::GetSysColorBrush(COLOR_WINDOW));
    Scene = std::move(scene);
    ::CreateWindowExW(WS_EX_CLIENTEDGE, PaneClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                      nullptr, ::GetModuleHandleW(nullptr), this);
}

void TPicturePane::Paint(HDC dc, const RECT& area) const {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    // Painted into a bitmap first and copied at once, so that the sheet is
    // never seen half drawn.
    const HDC memory = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = memory ? ::CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (!bitmap) {
        if (memory)
            ::DeleteDC(memory);
        ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    const RECT sheet{0, 0, width, height};
    ::FillRect(memory, &sheet, ::GetSysColorBrush(COLOR_WINDOW));
    if (Scene)
        PaintScene(memory, sheet, *Scene, ::GetDpiForWindow(Pane) / 96.0);
    ::BitBlt(dc, area.left, area.top, width, height, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
}

} // namespace vellimor::win32
