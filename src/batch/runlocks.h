// The advisory locks of a batch run: every folder the run writes into is
// locked at its start, without waiting, and held until it ends, so that two
// runs never work in one folder at once. An entry whose folder another run
// holds is left alone.
#pragma once

#include <cstddef>
#include <vector>

#include "batch/runplan.h"
#include "platform/folderlock.h"

namespace vellimor {

class TRunLocks {
  public:
    // Tries the lock of every folder of plan (releasing any held before).
    // A folder that cannot be locked at all (its file system has no locks)
    // is taken as free.
    void Take(const TRunPlan& plan);
    // True when another holder has one of the folders entry writes into.
    bool Busy(const TPlannedEntry& entry) const;
    // Lets every lock go.
    void Release();

  private:
    std::vector<platform::TFolderLock> Locks;
    std::vector<bool> FolderBusy;
};

} // namespace vellimor
