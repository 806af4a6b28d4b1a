#include "batch/runlocks.h"

#include "platform/atomicfile.h"

namespace vellimor {

void TRunLocks::Prepare(const TRunPlan& plan) {
    Release();
    std::lock_guard lock(Mutex);
    Folders.resize(plan.Folders.size());
    for (std::size_t f = 0; f < plan.Folders.size(); ++f)
        Folders[f].Path = plan.Folders[f];
    for (const TPlannedEntry& e : plan.Entries)
        for (std::size_t f : e.Folders)
            ++Folders[f].EntriesLeft;
}

TEntryLocks TRunLocks::Enter(const TPlannedEntry& entry) {
    std::lock_guard lock(Mutex);
    TEntryLocks answer;
    for (std::size_t f : entry.Folders) {
        if (f >= Folders.size())
            continue;
        TFolder& folder = Folders[f];
        if (!folder.Tried) {
            // Never waiting means two runs that lock folders in different
            // orders cannot wait for each other.
            folder.Tried = true;
            folder.State.Folder = folder.Path;
            using TResult = platform::TFolderLock::TResult;
            switch (folder.Lock.TryLock(folder.Path)) {
            case TResult::Held:
                // Only where this run holds the lock is nobody else saving:
                // a run in another PID namespace or on another machine sees
                // other process ids, and may not take a live run's files for
                // those of ended ones.
                platform::RemoveStaleTempFiles(folder.Path);
                break;
            case TResult::Unsupported:
                break;
            case TResult::Busy:
                folder.State.State = TEntryLocks::TState::Busy;
                break;
            case TResult::Failed:
                folder.State.State = TEntryLocks::TState::Failed;
                folder.State.Reason = folder.Lock.FailedText();
                break;
            }
        }
        if (answer.State == TEntryLocks::TState::Free)
            answer = folder.State;
    }
    if (answer.State == TEntryLocks::TState::Free)
        answer.Folder.clear();
    return answer;
}

void TRunLocks::Leave(const TPlannedEntry& entry) {
    std::lock_guard lock(Mutex);
    for (std::size_t f : entry.Folders) {
        if (f < Folders.size() && Folders[f].EntriesLeft > 0 && --Folders[f].EntriesLeft == 0)
            Folders[f].Lock.Release();
    }
}

void TRunLocks::Release() {
    std::lock_guard lock(Mutex);
    Folders.clear();
}

} // namespace vellimor
