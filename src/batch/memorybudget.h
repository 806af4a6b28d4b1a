// The memory the entries of a run converted side by side share: an entry
// reserves what dissolving its drawing's inserts is estimated to take before
// it dissolves them and gives it back when its drawing is released, so that
// the jobs together stay within one run-wide ceiling.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vellimor {

class TMemoryBudget {
  public:
    // capacity: the bytes the reservations may take together.
    explicit TMemoryBudget(int64_t capacity) : Capacity(capacity) {}

    // Waits until bytes fit beside what is reserved, then reserves them. An
    // entry that holds nothing else waits for nobody once nothing is
    // reserved: alone, only its own limit decides, as in a run in turn.
    void Reserve(int64_t bytes);
    // Gives back bytes reserved before.
    void Release(int64_t bytes);

    int64_t Reserved() const;

  private:
    const int64_t Capacity;
    mutable std::mutex Mutex;
    std::condition_variable Freed;
    int64_t Used = 0;
};

// A reservation in a budget, given back when it goes out of scope.
class TMemoryReservation {
  public:
    TMemoryReservation() = default;
    TMemoryReservation(TMemoryBudget& budget, int64_t bytes) : Budget(&budget), Bytes(bytes) {
        budget.Reserve(bytes);
    }
    TMemoryReservation(const TMemoryReservation&) = delete;
    TMemoryReservation& operator=(const TMemoryReservation&) = delete;
    ~TMemoryReservation() { Give(); }

    // Gives the reservation back now.
    void Give() {
        if (Budget)
            Budget->Release(Bytes);
        Budget = nullptr;
    }

  private:
    TMemoryBudget* Budget = nullptr;
    int64_t Bytes = 0;
};

} // namespace vellimor
