// TFolderLock's ownership of its lock, the same on every system; TryLock and
// Release are in the system's implementation.

#include "platform/folderlock.h"

#include <utility>

namespace vellimor::platform {

TFolderLock::TFolderLock(TFolderLock&& other) noexcept
    : Handle(std::move(other.Handle)), FileHandle(std::move(other.FileHandle)),
      LockFile(std::exchange(other.LockFile, std::string())),
      ForcedExitTicket(std::exchange(other.ForcedExitTicket, -1)),
      Failure(std::move(other.Failure)) {}

TFolderLock& TFolderLock::operator=(TFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        Handle = std::move(other.Handle);
        FileHandle = std::move(other.FileHandle);
        LockFile = std::exchange(other.LockFile, std::string());
        ForcedExitTicket = std::exchange(other.ForcedExitTicket, -1);
        Failure = std::move(other.Failure);
    }
    return *this;
}

TFolderLock::TResult TFolderLock::Fail(const std::string& why) {
    Failure = why;
    return TResult::Failed;
}

} // namespace vellimor::platform
