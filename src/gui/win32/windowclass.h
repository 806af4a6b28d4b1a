// The window classes of the Win32 window: registering one, and the window
// procedure of a class whose windows are each an object of the program.
#pragma once

#include "gui/win32/winapi.h"

namespace vellimor::win32 {

// Registers the class name of this program once: procedure, the arrow
// cursor, background and, with icon, the program's icon (resource 1, or the
// system's where the program has none).
void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background,
                       bool icon = false);

// The procedure of windows that are objects of T, each made by
// CreateWindowExW with the object as its creation parameter: the object is
// given its window (T::Attach) when it is made and receives every message
// (T::Receive), the last one being WM_NCDESTROY.
template <typename T>
LRESULT CALLBACK ObjectProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* made = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
        made->Attach(window);
    }
    auto* self = reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->Receive(message, wParam, lParam);
}

} // namespace vellimor::win32
