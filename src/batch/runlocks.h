// The advisory locks of a batch run: every folder the run writes into is
// locked at its start, without waiting, and held until it ends, so that two
// runs never work in one folder at once. An entry whose folder another run
// holds, or whose folder's lock cannot be taken, is left alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/runplan.h"
#include "platform/folderlock.h"

namespace vellimor {

// How an entry stands with the locks of the folders it writes into.
struct TEntryLocks {
    enum class TState {
        Free,   // every folder is held by this run or needs no lock
        Busy,   // another run holds one of them
        Failed, // the lock of one of them could not be taken
    };
    TState State = TState::Free;
    std::string Folder; // the folder that is busy or failed
    std::string Reason; // why its lock failed (the system's text)
};

class TRunLocks {
  public:
    // Tries the lock of every folder of plan (releasing any held before).
    // A folder in which nothing this run can do needs a lock (its file
    // system has no locks, or the run may not write there) is taken as free.
    void Take(const TRunPlan& plan);
    // Where entry stands: busy or failed when one of its folders is.
    TEntryLocks Check(const TPlannedEntry& entry) const;
    // Lets every lock go.
    void Release();

  private:
    std::vector<platform::TFolderLock> Locks;
    std::vector<TEntryLocks> Folders;
};

} // namespace vellimor
