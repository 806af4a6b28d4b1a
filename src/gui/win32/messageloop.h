// The message loop of the window's thread.
#pragma once

#include "gui/win32/mainwindow.h"

namespace vellimor::win32 {

// Runs the thread's messages until WM_QUIT; answers its exit code.
int RunMessageLoop(TMainWindow& window);

} // namespace vellimor::win32
