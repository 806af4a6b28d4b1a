// The memory the entries of a run converted side by side share: an entry
// reserves what each step of its conversion is estimated to take at most
// (the load, then the drawing with its explosion, trimming, saving and
// picture, see entrymemory.h) before the step and gives it back when its
// drawing is released, so that the jobs together stay within one run-wide
// ceiling.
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
    // Whoever waits here must hold nothing of the budget, or two waiting
    // entries could each hold what the other waits for.
    void Reserve(int64_t bytes);
    // Changes a reservation of from bytes to to bytes without waiting: less
    // always goes; more goes when it fits beside the others' or when nobody
    // else holds any. Answers whether it went (if not, from stays reserved).
    bool Resize(int64_t from, int64_t to);
    // Gives back bytes reserved before.
    void Release(int64_t bytes);

    int64_t Reserved() const;
    // The most that was reserved at any one time.
    int64_t Peak() const;

  private:
    const int64_t Capacity;
    mutable std::mutex Mutex;
    std::condition_variable Freed;
    int64_t Used = 0;
    int64_t Highest = 0;
};

// A reservation in a budget, given back when it goes out of scope.
class TMemoryReservation {
  public:
    TMemoryReservation() = default;
    TMemoryReservation(TMemoryBudget& budget, int64_t bytes) { Take(budget, bytes); }
    TMemoryReservation(const TMemoryReservation&) = delete;
    TMemoryReservation& operator=(const TMemoryReservation&) = delete;
    ~TMemoryReservation() { Give(); }

    // Gives back what is held, then waits for bytes (TMemoryBudget::Reserve).
    void Take(TMemoryBudget& budget, int64_t bytes) {
        Give();
        budget.Reserve(bytes);
        Budget = &budget;
        Bytes = bytes;
    }
    // Makes the reservation bytes without waiting (TMemoryBudget::Resize);
    // true, too, when nothing is held.
    bool Resize(int64_t bytes) {
        if (!Budget || !Budget->Resize(Bytes, bytes))
            return !Budget;
        Bytes = bytes;
        return true;
    }
    // Gives the reservation back now.
    void Give() {
        if (Budget)
            Budget->Release(Bytes);
        Budget = nullptr;
        Bytes = 0;
    }

  private:
    TMemoryBudget* Budget = nullptr;
    int64_t Bytes = 0;
};

} // namespace vellimor
