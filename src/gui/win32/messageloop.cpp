#include "gui/win32/messageloop.h"

namespace vellimor::win32 {

void DispatchFor(TMainWindow& window, MSG& message) {
    if (window.PreTranslate(message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int RunMessageLoop(TMainWindow& window) {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchFor(window, message);
    return int(message.wParam);
}

} // namespace vellimor::win32
