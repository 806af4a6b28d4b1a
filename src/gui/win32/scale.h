// Device-independent pixels (1/96 inch) to a window's pixels at its DPI.
#pragma once

#include "gui/win32/winapi.h"
#include "window/windowlayout.h"

namespace vellimor::win32 {

struct TScale {
    UINT Dpi = USER_DEFAULT_SCREEN_DPI;

    // The scale of window's DPI.
    static TScale Of(HWND window) { return {::GetDpiForWindow(window)}; }

    int operator()(int dip) const { return ::MulDiv(dip, int(Dpi), USER_DEFAULT_SCREEN_DPI); }
    // Pixels back to device-independent pixels.
    int Dip(int pixels) const { return ::MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, int(Dpi)); }
    RECT Rect(const TDipRect& r) const {
        const int left = (*this)(r.Left), top = (*this)(r.Top);
        return {left, top, left + (*this)(r.Width), top + (*this)(r.Height)};
    }
};

// Moves window to r (in its parent's pixels).
inline void MoveTo(HWND window, const RECT& r) {
    ::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

} // namespace vellimor::win32
