// The loop over index ranges on the worker threads of the process: every
// index is done once, by loops called one after another, side by side from
// several threads and from within each other's pieces; the failure of a
// piece comes back to the caller, and the pool serves the loops after.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include "parallel/parallelfor.h"

namespace vellimor {
namespace {

// Runs a loop over n indices and answers whether each was done exactly once.
bool EachOnce(std::size_t n, std::size_t piece) {
    std::vector<std::atomic<int>> done(n);
    ParallelFor(n, piece, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            ++done[i];
    });
    for (const auto& d : done)
        if (d.load() != 1)
            return false;
    return true;
}

TEST(ParallelFor, DoesEveryIndexOnceInLoopsAfterEachOtherSideBySideAndNested) {
    SetWorkerThreads(6);
    for (int round = 0; round < 200; ++round)
        ASSERT_TRUE(EachOnce(std::size_t(round % 40), std::size_t(1 + round % 3))) << round;

    // Eight callers at once, each loop's pieces running loops of their own.
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 8; ++c)
        callers.emplace_back([&, c] {
            for (int round = 0; round < 30; ++round) {
                std::atomic<int> inner{0};
                ParallelFor(12, 1, [&](std::size_t begin, std::size_t end) {
                    for (std::size_t i = begin; i < end; ++i)
                        if (EachOnce(50 + std::size_t(c), 4))
                            ++inner;
                });
                if (inner.load() != 12)
                    ++wrong;
            }
        });
    for (std::thread& t : callers)
        t.join();
    SetWorkerThreads(0);
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ParallelFor, TheFirstFailureReachesTheCallerAndThePoolServesOn) {
    SetWorkerThreads(4);
    for (int round = 0; round < 50; ++round) {
        EXPECT_THROW(ParallelFor(1000, 1,
                                 [&](std::size_t begin, std::size_t) {
                                     if (begin == 3)
                                         throw std::runtime_error("piece 3");
                                 }),
                     std::runtime_error);
        EXPECT_TRUE(EachOnce(100, 1));
    }
    SetWorkerThreads(0);
}

} // namespace
} // namespace vellimor
