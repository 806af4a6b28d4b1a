#include "batch/memorybudget.h"

#include <algorithm>

namespace vellimor {

void TMemoryBudget::Reserve(int64_t bytes) {
    std::unique_lock lock(Mutex);
    Freed.wait(lock, [&] { return Used == 0 || bytes <= Capacity - Used; });
    Used += bytes;
    Highest = std::max(Highest, Used);
}

bool TMemoryBudget::Resize(int64_t from, int64_t to) {
    if (to < from) {
        Release(from - to);
        return true;
    }
    std::lock_guard lock(Mutex);
    if (Used != from && to - from > Capacity - Used)
        return false;
    Used += to - from;
    Highest = std::max(Highest, Used);
    return true;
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

int64_t TMemoryBudget::Peak() const {
    std::lock_guard lock(Mutex);
    return Highest;
}

} // namespace vellimor
