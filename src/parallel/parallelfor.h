// Sharing independent pieces of work among threads: the number of worker
// threads the core uses, and a loop over index ranges run on them (on the
// threads of workerpool.h).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

#include "parallel/workerpool.h"

namespace vellimor {

namespace detail {
inline std::atomic<unsigned> WorkerThreadSetting{0};
}

// The processors of the machine (at least 1), asked of the system once: the
// C library reads a file of the system's for every such question, and the
// loops below ask for every drawing.
inline unsigned ProcessorCount() {
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return cores;
}

// The threads the core shares work among: the processor count unless set.
inline unsigned WorkerThreads() {
    const unsigned set = detail::WorkerThreadSetting.load();
    return set != 0 ? set : ProcessorCount();
}
// The setting itself: 0 while it is the processor count.
inline unsigned WorkerThreadsSet() {
    return detail::WorkerThreadSetting.load();
}
// Sets the threads the core shares work among (0: the processor count).
inline void SetWorkerThreads(unsigned threads) {
    detail::WorkerThreadSetting.store(threads);
}

// Calls work(begin, end) for pieces of [0, n) of about piece indices each,
// on up to WorkerThreads() threads, the calling one included, and returns
// when every piece is done. The pieces must not depend on each other. The
// first exception a piece throws is thrown again here, after all threads
// stopped; pieces not yet started are then left out.
template <class F> void ParallelFor(std::size_t n, std::size_t piece, F&& work) {
    piece = std::max<std::size_t>(piece, 1);
    const std::size_t pieces = (n + piece - 1) / piece;
    const std::size_t threads = std::min<std::size_t>(WorkerThreads(), pieces);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto run = [&] {
        for (;;) {
            const std::size_t p = next.fetch_add(1);
            if (p >= pieces || failed.load())
                return;
            try {
                work(p * piece, std::min(n, (p + 1) * piece));
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error)
                    error = std::current_exception();
                failed.store(true);
            }
        }
    };
    // The pool's threads help the calling one; those that have not begun
    // when the caller is done find every piece taken and are not waited for.
    TPoolWork helpers(run, threads > 0 ? threads - 1 : 0);
    run();
    helpers.Wait();
    if (error)
        std::rethrow_exception(error);
}

} // namespace vellimor
