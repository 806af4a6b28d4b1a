// Pictures of windows as the screen shows them: copied from the screen's
// device context over the window's rectangle (under Wine, PrintWindow
// leaves the child controls out).
#pragma once

#include "gui/win32/winapi.h"
#include "win32/pngfile.h"

namespace vellimor::test {

// What the screen shows over window's rectangle, its frame included.
TPicture CaptureWindow(HWND window);

} // namespace vellimor::test
