// Work folders: TWorkFolder, a private folder for numbered work files, and
// the clearing of the work folders that ended runs left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace vellimor::platform {

// A private work folder: a new folder under the system's temporary folder,
// readable by this user only (0700), named "<prefix><pid>-XXXXXX" so that a
// later run can tell it from the folders of processes still running; on
// POSIX it is also locked while it is held, so that a run that cannot see
// the process (from another PID namespace) still leaves it alone. It holds
// numbered files only (NewFile), which RemoveFiles and Remove delete, and
// which a forced exit (a second interrupt) deletes before the program ends.
class TWorkFolder {
  public:
    TWorkFolder() = default;
    ~TWorkFolder() { Remove(); }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // Removes the folders "<prefix><pid>-XXXXXX" of this user that processes
    // no longer running left behind (RemoveStaleWorkFolders), then makes a new
    // one unless a folder is already held; answers whether one is held.
    bool Create(std::string_view prefix);
    // The folder with its trailing separator; empty when none is held.
    const std::string& Path() const { return Folder; }
    // The path of a new work file in the folder ("1", "2", ...; nothing is
    // created), or empty when no folder is held.
    std::string NewFile();
    // Deletes every file NewFile handed out; a failed deletion is ignored.
    void RemoveFiles();
    // Deletes the files, removes the folder when it is then empty (anything
    // else left in it stays) and lets it go either way.
    void Remove();

  private:
    std::string Folder;
    TFile Guard;               // the folder, open and locked while held (POSIX)
    int Slot = -1;             // its place among the paths a forced exit removes
    uint32_t Unregistered = 0; // files handed out while it has no such place
};

// Removes the work folders "<prefix><pid>-XXXXXX" (TWorkFolder) under the
// system's temporary folder that belong to this user and to a process that
// no longer exists, and that no TWorkFolder holds, with the plain files in
// them; a folder holding anything else stays. Answers how many folders were
// removed.
int RemoveStaleWorkFolders(std::string_view prefix);

} // namespace vellimor::platform
