// The advisory locks of a batch run: a folder the run writes into is locked,
// without waiting, when the first of its entries starts, and let go once
// every entry that writes there is done, so that two runs never work in one
// folder at once while a run holds only the locks of the folders it is in
// (a run over thousands of folders never runs out of descriptors). An entry
// whose folder another run holds, or whose folder's lock cannot be taken, is
// left alone.
#pragma once

#include <cstddef>
#include <mutex>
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
    // Readies the locks of plan's folders (letting go any held before);
    // none is taken yet. Without it Enter answers Free (a dry run).
    void Prepare(const TRunPlan& plan);
    // Takes the lock of each folder entry writes into that this run has
    // not tried yet (removing, in a folder it then holds, the temporary
    // files of saves that ended runs left there) and answers where entry
    // stands: busy or failed when one of its folders is. A folder in which nothing this run can do
    // needs a lock (its file system has no locks, or the run may not write there) is taken as free.
    // Entries converted side by side may call it at once.
    TEntryLocks Enter(const TPlannedEntry& entry);
    // Entry is done, whether it entered or not: the lock of each of its
    // folders that no entry still to come writes into is let go.
    void Leave(const TPlannedEntry& entry);
    // Lets every lock go.
    void Release();

  private:
    struct TFolder {
        std::string Path;
        platform::TFolderLock Lock;
        bool Tried = false;
        TEntryLocks State;
        std::size_t EntriesLeft = 0; // entries writing here not done yet
    };
    std::mutex Mutex;
    std::vector<TFolder> Folders;
};

} // namespace vellimor
