// The memory budget the jobs of a run share: a reservation that does not fit
// beside the others waits until they give back enough, one that fits goes at
// once, and one alone goes whatever its size.
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "batch/memorybudget.h"

namespace vellimor {
namespace {

TEST(MemoryBudget, AReservationWaitsUntilItFitsAndOneAloneAlwaysGoes) {
    TMemoryBudget budget(100);
    {
        TMemoryReservation alone(budget, 150); // alone: beyond the capacity, still at once
        EXPECT_EQ(budget.Reserved(), 150);
    }
    EXPECT_EQ(budget.Reserved(), 0);

    TMemoryReservation first(budget, 60);
    TMemoryReservation beside(budget, 40); // fits exactly
    std::atomic<bool> reserved = false;
    std::thread waiting([&] {
        TMemoryReservation third(budget, 30);
        reserved = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(reserved); // 30 more do not fit beside 100
    first.Give();           // now they do
    waiting.join();
    EXPECT_TRUE(reserved);
    EXPECT_EQ(budget.Reserved(), 40); // the thread's reservation went with it
}

} // namespace
} // namespace vellimor
