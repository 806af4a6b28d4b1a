#include "batch/runlocks.h"

namespace vellimor {

void TRunLocks::Take(const TRunPlan& plan) {
    Release();
    Locks.resize(plan.Folders.size());
    FolderBusy.assign(plan.Folders.size(), false);
    for (std::size_t f = 0; f < plan.Folders.size(); ++f) {
        // Never waiting means two runs that lock folders in different
        // orders cannot wait for each other.
        using TResult = platform::TFolderLock::TResult;
        FolderBusy[f] = Locks[f].TryLock(plan.Folders[f]) == TResult::Busy;
    }
}

bool TRunLocks::Busy(const TPlannedEntry& entry) const {
    for (std::size_t f : entry.Folders) {
        if (f < FolderBusy.size() && FolderBusy[f])
            return true;
    }
    return false;
}

void TRunLocks::Release() {
    Locks.clear();
    FolderBusy.clear();
}

} // namespace vellimor
