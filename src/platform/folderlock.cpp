// TFolderLock's ownership of its lock, the same on every system; TryLock is
// in the system's implementation.

#include "platform/folderlock.h"

#include <utility>

namespace vellimor::platform {

TFolderLock::TFolderLock(TFolderLock&& other) noexcept : Handle(std::move(other.Handle)) {}

TFolderLock& TFolderLock::operator=(TFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        Handle = std::move(other.Handle);
    }
    return *this;
}

void TFolderLock::Release() {
    // Closing the handle ends the lock.
    Handle.Close();
}

} // namespace vellimor::platform
