#include "parallel/workerpool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace vellimor {

struct TPoolWork::TShared {
    void (*Task)(void*) = nullptr;
    void* Arg = nullptr;
    std::size_t Waiting = 0; // handed out, not yet begun
    std::size_t Running = 0;
    std::condition_variable Done;
    bool Finished() const { return Waiting == 0 && Running == 0; }
};

namespace {

class TPool {
  public:
    // Queues work once for each of up to n threads and starts the threads
    // that are missing; answers how many will run it.
    std::size_t Hand(const std::shared_ptr<TPoolWork::TShared>& work, std::size_t n) {
        std::unique_lock lock(Mutex);
        std::size_t given = 0;
        try {
            for (; given < n; ++given) {
                Queue.push_back(work);
                ++work->Waiting;
            }
        } catch (const std::bad_alloc&) {
        }
        const std::size_t missing = Queue.size() > Free ? Queue.size() - Free : 0;
        std::size_t started = 0;
        try {
            for (; started < missing; ++started) {
                std::thread(&TPool::Serve, this).detach();
                ++Free;
            }
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        if (started < missing) {
            // What no thread will take is taken back, from the end.
            std::size_t drop = std::min(missing - started, given);
            for (auto it = Queue.end(); drop > 0 && it != Queue.begin();) {
                --it;
                if (*it == work) {
                    it = Queue.erase(it);
                    --work->Waiting;
                    --given;
                    --drop;
                }
            }
        }
        lock.unlock();
        Wake.notify_all();
        return given;
    }

    // Takes back what no thread has begun, and waits for the rest.
    void Wait(const std::shared_ptr<TPoolWork::TShared>& work) {
        std::unique_lock lock(Mutex);
        work->Waiting -= std::erase(Queue, work);
        work->Done.wait(lock, [&] { return work->Finished(); });
    }

  private:
    void Serve() {
        std::unique_lock lock(Mutex);
        for (;;) {
            Wake.wait(lock, [&] { return !Queue.empty(); });
            std::shared_ptr<TPoolWork::TShared> work = std::move(Queue.front());
            Queue.pop_front();
            --Free;
            --work->Waiting;
            ++work->Running;
            lock.unlock();
            try {
                work->Task(work->Arg);
            } catch (...) {
                // As for an exception that leaves a thread of its own.
                std::terminate();
            }
            lock.lock();
            --work->Running;
            ++Free;
            if (work->Finished())
                work->Done.notify_all();
        }
    }

    std::mutex Mutex;
    std::condition_variable Wake;
    // One entry for each thread a piece of work was handed to.
    std::deque<std::shared_ptr<TPoolWork::TShared>> Queue;
    std::size_t Free = 0; // threads not running work (waiting, or starting)
};

// Never destroyed: its threads may still wait on it while the program ends.
TPool& Pool() {
    static TPool* pool = new TPool;
    return *pool;
}

} // namespace

TPoolWork::TPoolWork(void (*task)(void*), void* arg, std::size_t helpers) noexcept {
    if (helpers == 0)
        return;
    try {
        Shared = std::make_shared<TShared>();
        Shared->Task = task;
        Shared->Arg = arg;
        Given = Pool().Hand(Shared, helpers);
    } catch (const std::bad_alloc&) {
        // Without memory to hand the work over, the caller does it alone.
    }
}

TPoolWork::~TPoolWork() {
    Wait();
}

void TPoolWork::Wait() {
    if (Given > 0)
        Pool().Wait(Shared);
}

} // namespace vellimor
