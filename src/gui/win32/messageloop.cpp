#include "gui/win32/messageloop.h"

namespace vellimor::win32 {

int RunMessageLoop(TMainWindow& window) {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        window.Dispatch(message);
    return int(message.wParam);
}

} // namespace vellimor::win32
