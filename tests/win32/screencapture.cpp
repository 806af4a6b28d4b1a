#include "win32/screencapture.h"

#include "gui/win32/handles.h"

namespace vellimor::test {

using namespace vellimor::win32;

TPicture CaptureWindow(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    TPicture picture;
    picture.Width = r.right - r.left;
    picture.Height = r.bottom - r.top;
    if (picture.Width <= 0 || picture.Height <= 0)
        return {};
    const TWindowDc screen(nullptr);
    const TMemoryDc memory(::CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const TBitmap bitmap(
        ::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return {};
    {
        const TSelected selected(memory.Get(), bitmap.Get());
        ::BitBlt(memory.Get(), 0, 0, picture.Width, picture.Height, screen.Get(), r.left, r.top,
                 SRCCOPY);
    }
    ::GdiFlush();
    const auto* first = static_cast<const uint8_t*>(bits);
    picture.Bgrx.assign(first,
                        first + std::size_t(picture.Width) * std::size_t(picture.Height) * 4);
    return picture;
}

} // namespace vellimor::test
