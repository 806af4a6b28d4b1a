#include "batch/runlocks.h"

namespace vellimor {

void TRunLocks::Take(const TRunPlan& plan) {
    Release();
    Locks.resize(plan.Folders.size());
    Folders.assign(plan.Folders.size(), TEntryLocks());
    for (std::size_t f = 0; f < plan.Folders.size(); ++f) {
        // Never waiting means two runs that lock folders in different
        // orders cannot wait for each other.
        using TResult = platform::TFolderLock::TResult;
        TEntryLocks& folder = Folders[f];
        folder.Folder = plan.Folders[f];
        switch (Locks[f].TryLock(plan.Folders[f])) {
        case TResult::Held:
        case TResult::Unsupported:
            break;
        case TResult::Busy:
            folder.State = TEntryLocks::TState::Busy;
            break;
        case TResult::Failed:
            folder.State = TEntryLocks::TState::Failed;
            folder.Reason = Locks[f].FailedText();
            break;
        }
    }
}

TEntryLocks TRunLocks::Check(const TPlannedEntry& entry) const {
    for (std::size_t f : entry.Folders) {
        if (f < Folders.size() && Folders[f].State != TEntryLocks::TState::Free)
            return Folders[f];
    }
    return TEntryLocks();
}

void TRunLocks::Release() {
    Locks.clear();
    Folders.clear();
}

} // namespace vellimor
