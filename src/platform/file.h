// Open files: TFile, the system's handle of one file, which closes itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/filestatus.h"

namespace vellimor::platform {

// The system's handle of an open file (a descriptor on POSIX).
#ifdef _WIN32
using TNativeHandle = void*;
#else
using TNativeHandle = int;
#endif

// An open file that closes itself. Every operation answers false (or -1) on
// failure, with LastErrorText saying why; reads and writes interrupted by a
// signal are resumed.
class TFile {
  public:
    // A handle that holds no file.
    TFile() = default;
    // Closes the file if one is held and owned; an error is lost (use Close).
    ~TFile();
    TFile(TFile&& other) noexcept;
    TFile& operator=(TFile&& other) noexcept;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Wraps a handle opened elsewhere; its opener keeps owning and closing it.
    static TFile Borrow(TNativeHandle handle);

    // Opens an existing file by name for reading (closing any file held).
    bool OpenRead(const std::string& path);
    // Opens what is at path (after symbolic links) for writing in place,
    // neither creating nor truncating it: a device or a pipe takes what is
    // written as it comes. Waits for a reader when path is a pipe that has
    // none yet.
    bool OpenWrite(const std::string& path);
    // Creates a new file by name for writing, with mode narrowed by the
    // process's file-creation mask. Fails when anything (even a dangling
    // symbolic link) is already at path: no link is ever followed.
    bool CreateNew(const std::string& path, TMode mode);
    // Creates a new file with a unique hidden name ".NAME.vellimor-PID-XXXXXX"
    // in the folder of target (NAME being target's name, PID this process's
    // id), for writing and reading, mode 0600; answers its path in tempPath. The name
    // stays on target's file system, so renaming it over target is one step.
    bool CreateTempBeside(const std::string& target, std::string& tempPath);
    // Creates a file with no name in the folder of target, for writing and
    // reading, mode 0600: nothing shows in the folder, and the file is gone
    // with its handle (even when the process is killed) unless LinkAs names
    // it first. False where the system or the file system has no such files.
    bool CreateUnnamedBeside(const std::string& target);
    // Gives a file made by CreateUnnamedBeside the name path, in that folder,
    // replacing in one step whatever is at path (as RenameFile does).
    bool LinkAs(const std::string& path);

    // True while a file is held.
    bool IsOpen() const { return Handle != InvalidHandle; }
    // Reads up to n bytes: answers how many (0 at the end), or -1.
    int64_t Read(void* dst, std::size_t n);
    // Moves the position of the next read or write back to the first byte;
    // false where the file has no positions (a pipe).
    bool Rewind();
    // Writes all n bytes, or answers false.
    bool WriteAll(const void* src, std::size_t n);
    // The size of a regular file; -1 for anything else (a pipe) or on failure.
    int64_t Size() const;
    // Sets the permission bits of the file.
    bool SetMode(TMode mode);
    // Gives the file to owner and group (see MayGiveAwayFiles).
    bool SetOwner(uint32_t owner, uint32_t group);
    // Gives the file to group, keeping its owner: any process that may give
    // files away, and on POSIX an owner that is a member of group, may.
    bool SetGroup(uint32_t group);
    // Returns once everything written has reached the disk.
    bool Sync();
    // Asks the file system to set room aside for bytes bytes from offset
    // from, without changing the file's size, so that writing there later
    // takes less of the system's work; false where it cannot.
    bool Reserve(int64_t from, int64_t bytes);
    // Makes the file size bytes long, giving back any room set aside beyond.
    bool SetSize(int64_t size);
    // Closes the file (a borrowed one is only let go); answers whether the
    // system reported success. The handle holds no file afterwards either way.
    bool Close();

  private:
    // Closes a handle this class owns; answers whether the system reported
    // success.
    static bool CloseNative(TNativeHandle handle);

    friend class TFolderLock;
    friend class TWorkFolder;
#ifdef _WIN32
    static inline const TNativeHandle InvalidHandle = reinterpret_cast<void*>(intptr_t(-1));
#else
    static constexpr TNativeHandle InvalidHandle = -1;
#endif
    TNativeHandle Handle = InvalidHandle;
    bool Owned = false;
};

} // namespace vellimor::platform
