// Folder locks: TFolderLock, an advisory lock on a folder that ends with the
// process holding it.
#pragma once

#include <string>

#include "platform/file.h"

namespace vellimor::platform {

// An advisory lock on a folder, held by this process until released: while
// one process holds it, TryLock of the same folder fails with Busy in every
// other process of any user and through every other TFolderLock. Locks end
// with the process, however it ends, so no stale lock outlives a killed run.
//
// On POSIX the lock is on the folder itself, and nothing is made in it. A
// folder that some user may write into but not list (mode 0333 or 0733, an
// access list) gives such a user nothing to lock, so there, and on file
// systems that lock no folders, the lock is also on a hidden file in the
// folder, ".vellimor-lock", which anyone who may write there can make and
// anyone can open. Its holder removes it before it lets go (a forced exit
// too); one that a killed process left behind is empty and is simply taken
// by the next holder. On Windows the lock is a named object of the session
// and nothing is made in the folder.
class TFolderLock {
  public:
    // The outcome of TryLock.
    enum class TResult {
        Held,        // this lock now holds the folder
        Busy,        // another holder has it; nothing is held
        Unsupported, // nothing this process could do in the folder needs a
                     // lock: its file system has no locks, or this process
                     // may not write into it; nothing is held
        Failed,      // the lock could not be taken (the folder is missing, no
                     // more files can be opened, the lock file is not a
                     // plain file...): FailedText says why; nothing is held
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
    bool IsHeld() const { return Handle.IsOpen() || FileHandle.IsOpen(); }
    // Why the last TryLock answered Failed (the system's text).
    const std::string& FailedText() const { return Failure; }
    // Lets the lock go.
    void Release();

  private:
    TResult Fail(const std::string& why);

    TFile Handle;              // the folder (on Windows the named object)
    TFile FileHandle;          // the lock file, where there is one
    std::string LockFile;      // its path
    int ForcedExitTicket = -1; // LockFile, for the forced exit
    std::string Failure;
};

} // namespace vellimor::platform
