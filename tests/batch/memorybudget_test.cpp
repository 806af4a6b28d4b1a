// The memory budget the jobs of a run share: a reservation that does not fit
// beside the others waits until they give back enough, one that fits goes at
// once, and one alone goes whatever its size; a reservation changed in place
// never waits. A run side by side keeps every step of its entries within it.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "batch/entrymemory.h"
#include "batch/jwwfixtures.h"
#include "batch/memorybudget.h"
#include "batch/runfixture.h"
#include "blocks/blocktree.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::ReadFileBytes;
using test::S;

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
    EXPECT_EQ(budget.Peak(), 150);
}

TEST(MemoryBudget, AReservationChangedInPlaceNeverWaits) {
    TMemoryBudget budget(100);
    TMemoryReservation a(budget, 50);
    EXPECT_TRUE(a.Resize(150)); // alone: beyond the capacity
    EXPECT_TRUE(a.Resize(30));  // less always goes
    TMemoryReservation b(budget, 40);
    EXPECT_FALSE(a.Resize(61)); // 61 + 40 do not fit, and a keeps its 30
    EXPECT_EQ(budget.Reserved(), 70);
    EXPECT_TRUE(a.Resize(60));
    EXPECT_EQ(budget.Reserved(), 100);
    b.Give();
    EXPECT_EQ(budget.Reserved(), 60);
}

// The log of a run without its time stamps, the run's folder written as "@".
std::vector<std::string> LogOf(const test::TRecordingFrontEnd& frontEnd,
                               const std::string& folder) {
    std::vector<std::string> log;
    for (std::size_t i = 1; i + 1 < frontEnd.Log.size(); ++i) {
        std::string line = frontEnd.Log[i].Text;
        for (std::size_t at; (at = line.find(folder)) != std::string::npos;)
            line.replace(at, folder.size(), "@");
        log.push_back(line + " " + std::to_string(int(frontEnd.Log[i].Colour)));
    }
    return log;
}

// Drawings whose loads together, and a drawing whose explosion with its
// load, need more than the memory the entries share: side by side, each
// step of an entry waits for room, so that the entries never hold more of it
// at once, and the run ends as the run in turn does.
TEST(MemoryBudget, EntriesSideBySideKeepEveryStepWithinTheSharedMemory) {
    test::TempDir dir;
    const std::vector<unsigned char> nest = test::NestedTextBytes(5, 12, 200);
    TJwwData loaded;
    TBlockCosts costs;
    ASSERT_TRUE(LoadFromBytes(loaded, nest.data(), nest.size(), &costs));
    const int64_t large = LoadMemoryBound(int64_t(fs::file_size(test::LargeDrawing())));
    const int64_t nestNeeds =
        ConversionMemoryBound(loaded, costs, {DefaultExplodeMemoryLimit, false, nullptr});
    ASSERT_GT(nestNeeds, LoadMemoryBound(int64_t(nest.size()))); // it grows after its load
    // Every entry fits alone, no two of the largest together.
    const int64_t shared = std::max(large, nestNeeds) * 3 / 2;

    struct TResult {
        std::vector<std::string> Log;
        int Converted, Failed;
        int64_t Peak;
        std::map<std::string, std::vector<unsigned char>> Files;
    };
    auto runWith = [&](const std::string& name, int jobs) {
        const fs::path in = dir / name / "in", out = dir / name / "out";
        fs::create_directories(in);
        fs::create_directories(out);
        std::vector<std::string> entries;
        for (int k = 0; k < 8; ++k) {
            const fs::path p = in / ("d" + std::to_string(k) + ".jww");
            if (k % 4 == 3)
                test::WriteFileBytes(p, nest);
            else
                test::CopyDrawing(test::LargeDrawing(), p);
            entries.push_back(S(p));
        }
        TJwwData doc;
        test::TRecordingFrontEnd frontEnd;
        TBatchRun run(doc, frontEnd);
        run.Entries = entries;
        run.Settings = {1, 1, S(out), ""};
        run.Settings.Jobs = jobs;
        run.SharedMemory = shared;
        EXPECT_EQ(run.Run(), TBatchOutcome::Finished);
        TResult r{LogOf(frontEnd, S(dir / name)),
                  run.ConvertedCount,
                  run.FailedCount,
                  run.SharedMemoryPeak,
                  {}};
        for (const auto& f : fs::directory_iterator(out))
            r.Files[f.path().filename().string()] = ReadFileBytes(f.path());
        return r;
    };
    const TResult inTurn = runWith("one", 1);
    EXPECT_EQ(inTurn.Converted, 8);
    for (int repeat = 0; repeat < 3; ++repeat) {
        SCOPED_TRACE(repeat);
        const TResult sideBySide = runWith("many" + std::to_string(repeat), 4);
        EXPECT_EQ(sideBySide.Log, inTurn.Log);
        EXPECT_EQ(sideBySide.Converted, inTurn.Converted);
        EXPECT_EQ(sideBySide.Failed, inTurn.Failed);
        EXPECT_TRUE(sideBySide.Files == inTurn.Files);
        // The loads took their part of the memory, and together the entries
        // never took more than there was.
        EXPECT_GE(sideBySide.Peak, large);
        EXPECT_LE(sideBySide.Peak, shared);
    }
}

} // namespace
} // namespace vellimor
