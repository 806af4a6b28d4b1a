#include "gui/win32/windowclass.h"

namespace vellimor::win32 {

void RegisterClassOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background, bool icon) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.hInstance = ::GetModuleHandleW(nullptr);
    if (::GetClassInfoExW(c.hInstance, name, &c))
        return;
    c.lpfnWndProc = procedure;
    if (icon) {
        c.hIcon = ::LoadIconW(c.hInstance, MAKEINTRESOURCEW(1));
        if (!c.hIcon)
            c.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    }
    c.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = background;
    c.lpszClassName = name;
    ::RegisterClassExW(&c);
}

} // namespace vellimor::win32
