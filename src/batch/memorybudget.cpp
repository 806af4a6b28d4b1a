#include "batch/memorybudget.h"

namespace vellimor {

void TMemoryBudget::Reserve(int64_t bytes) {
    std::unique_lock lock(Mutex);
    Freed.wait(lock, [&] { return Used == 0 || bytes <= Capacity - Used; });
    Used += bytes;
}

void TMemoryBudget::Release(int64_t bytes) {
    {
        std::lock_guard lock(Mutex);
        Used -= bytes;
    }
    Freed.notify_all();
}

int64_t TMemoryBudget::Reserved() const {
    std::lock_guard lock(Mutex);
    return Used;
}

} // namespace vellimor
