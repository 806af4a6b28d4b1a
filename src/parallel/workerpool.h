// Threads kept for the whole program, which parallel loops and the batch run
// hand their work to: a thread is started once and then reused, since
// starting one costs more than many a loop over a small drawing.
#pragma once

#include <cstddef>
#include <memory>

namespace vellimor {

// One piece of work handed to up to a given number of the pool's threads,
// each running it once beside the caller. The threads are taken from those
// waiting, and started when too few wait.
class TPoolWork {
  public:
    // Hands task(arg) to up to helpers threads. Fewer take it when the
    // system cannot start more threads or has no memory for the hand-over;
    // Helpers() tells how many will run it. Never throws.
    TPoolWork(void (*task)(void*), void* arg, std::size_t helpers) noexcept;
    // The same for a callable, which must outlive the work.
    template <class F>
    TPoolWork(F& task, std::size_t helpers) noexcept
        : TPoolWork([](void* f) { (*static_cast<F*>(f))(); }, &task, helpers) {}
    // Waits as Wait does.
    ~TPoolWork();
    TPoolWork(const TPoolWork&) = delete;
    TPoolWork& operator=(const TPoolWork&) = delete;

    // The threads that run the task: each one started on it or will.
    std::size_t Helpers() const { return Given; }
    // Takes the task back from the threads that have not begun it yet, then
    // waits until the others have finished it.
    void Wait();

    struct TShared;

  private:
    std::shared_ptr<TShared> Shared;
    std::size_t Given = 0;
};

} // namespace vellimor
