// Folder locks: TFolderLock, an advisory lock on a folder that ends with the
// process holding it.
#pragma once

#include <string>

#include "platform/file.h"

namespace vellimor::platform {

// An advisory lock on a folder, held by this process until released: while
// one process holds it, TryLock of the same folder fails with Busy in every
// other process and through every other TFolderLock. Locks end with the
// process, however it ends, so no stale lock outlives a killed run. On POSIX
// nothing is created in the folder (flock on the folder itself); a system
// that needs a lock file there removes it when the lock ends.
class TFolderLock {
  public:
    // The outcome of TryLock.
    enum class TResult {
        Held,        // this lock now holds the folder
        Busy,        // another holder has it; nothing is held
        Unsupported, // the folder cannot be locked (missing, or its file
                     // system has no locks); nothing is held
    };

    TFolderLock() = default;
    // Releases the lock when one is held.
    ~TFolderLock() { Release(); }
    TFolderLock(TFolderLock&& other) noexcept;
    TFolderLock& operator=(TFolderLock&& other) noexcept;
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock on folder without waiting (releasing any lock held).
    TResult TryLock(const std::string& folder);
    // True while a lock is held.
    bool IsHeld() const { return Handle.IsOpen(); }
    // Lets the lock go.
    void Release();

  private:
    TFile Handle;
};

} // namespace vellimor::platform
