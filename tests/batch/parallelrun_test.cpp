// Entries converted side by side: the same files, log lines in list order,
// counters and outcome as a run one after the other; Ctrl-C lets no further
// entry start.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::ReadFileBytes;
using test::S;
using test::TRecordingFrontEnd;
using test::TRunFixture;
using test::WriteFileBytes;

// Asks to stop as soon as a drawing is in hand, and holds every converting
// thread that has one until the run has seen the request (or a few seconds
// have passed, so that a run that never polls fails instead of hanging).
class TStopWhileInHand : public TRecordingFrontEnd {
  public:
    bool AbortRequested() override {
        std::lock_guard lock(Mutex);
        if (Stop) {
            Seen = true;
            Changed.notify_all();
        }
        return Stop;
    }
    void DrawingInHand(const TEntryReport&, const TTrimmedDrawing&) override {
        std::unique_lock lock(Mutex);
        Stop = true;
        Changed.wait_for(lock, std::chrono::seconds(10), [&] { return Seen; });
        // The run turns the answer into its stop right after the poll; the
        // thread goes on only once it has had ample time to.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

  private:
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Stop = false;
    bool Seen = false;
};

// Drawings of every outcome, two of one name in two folders, and in-place
// entries whose backups are kept beside them.
std::vector<std::string> MakeEntries(const fs::path& dir) {
    fs::create_directories(dir / "in" / "sub");
    std::vector<std::string> entries;
    for (int i = 0; i < 12; ++i) {
        const fs::path p = dir / "in" / ("d" + std::to_string(i) + ".jww");
        test::CopyDrawing(i % 3 == 0   ? test::LargeDrawing()
                          : i % 3 == 1 ? test::SmallDrawing()
                                       : test::OtherDrawing(),
                          p);
        entries.push_back(S(p));
    }
    test::CopyDrawing(test::SmallDrawing(), dir / "in" / "sub" / "d1.jww");
    entries.push_back(S(dir / "in" / "sub" / "d1.jww"));
    WriteFileBytes(dir / "in" / "cut.jww", test::CutEntitiesBytes());
    WriteFileBytes(dir / "in" / "old.jww", test::OldVersionBytes());
    entries.push_back(S(dir / "in" / "cut.jww"));
    entries.push_back(S(dir / "in" / "old.jww"));
    entries.push_back(S(dir / "in" / "missing.jww"));
    return entries;
}

struct TResult {
    TBatchOutcome Outcome;
    std::vector<std::string> Log; // the run's folder written as "@"
    int Converted, Partial, Failed;
    std::map<std::string, std::vector<unsigned char>> Files; // below the folder
    std::map<std::size_t, int> InHand;                       // as the front end saw them
    std::map<std::size_t, int> Shown; // 1 + deleted entries of the drawings EntryDone had
};

TResult RunIn(const fs::path& dir, int jobs, int destMode, int collision) {
    const std::vector<std::string> entries = MakeEntries(dir);
    fs::create_directories(dir / "out");
    // A previous result at some destinations, kept by the policy.
    for (const char* name : {"d0.jww", "d4.jww"})
        test::CopyDrawing(test::SmallDrawing(), dir / "out" / name);
    TJwwData doc;
    TRecordingFrontEnd frontEnd;
    TBatchRun run(doc, frontEnd);
    run.Entries = entries;
    run.Settings = {destMode, collision, destMode ? S(dir / "out") : "", ""};
    run.Settings.Jobs = jobs;
    TResult r;
    r.Outcome = run.Run();
    const std::string folder = S(dir);
    for (std::size_t i = 1; i + 1 < frontEnd.Log.size(); ++i) { // without the time stamps
        std::string line = frontEnd.Log[i].Text;
        for (std::size_t at; (at = line.find(folder)) != std::string::npos;)
            line.replace(at, folder.size(), "@");
        r.Log.push_back(line + " " + std::to_string(int(frontEnd.Log[i].Colour)));
    }
    r.Converted = run.ConvertedCount;
    r.Partial = run.PartialCount;
    r.Failed = run.FailedCount;
    r.InHand = frontEnd.InHand;
    for (std::size_t i = 0; i < frontEnd.Done.size(); ++i)
        if (frontEnd.DeletedShown[i] >= 0)
            r.Shown[frontEnd.Done[i].Position] = frontEnd.DeletedShown[i] + 1;
    for (const auto& f : fs::recursive_directory_iterator(dir))
        if (f.is_regular_file())
            r.Files[fs::relative(f.path(), dir).string()] = ReadFileBytes(f.path());
    return r;
}

TEST_F(TRunFixture, SideBySideGivesTheRunInTurn) {
    struct TCase {
        int DestMode, Collision;
    };
    for (const TCase c : {TCase{1, 1}, TCase{0, 2}, TCase{2, 0}}) {
        SCOPED_TRACE(std::to_string(c.DestMode) + "/" + std::to_string(c.Collision));
        const std::string mode = std::to_string(c.DestMode) + std::to_string(c.Collision);
        const TResult one = RunIn(Dir / ("one" + mode), 1, c.DestMode, c.Collision);
        const TResult many = RunIn(Dir / ("many" + mode), 4, c.DestMode, c.Collision);
        EXPECT_EQ(one.Outcome, TBatchOutcome::Finished);
        EXPECT_EQ(many.Outcome, one.Outcome);
        EXPECT_EQ(many.Log, one.Log);
        EXPECT_EQ(many.Converted, one.Converted);
        EXPECT_EQ(many.Partial, one.Partial);
        EXPECT_EQ(many.Failed, one.Failed);
        EXPECT_GE(one.Converted, 13);
        // Every trimmed drawing is in the front end's hands once, side by
        // side too, though EntryDone there has it no longer.
        EXPECT_EQ(one.InHand, one.Shown);
        EXPECT_EQ(many.InHand, one.InHand);
        EXPECT_TRUE(many.Shown.empty());
        ASSERT_EQ(many.Files.size(), one.Files.size());
        for (const auto& [name, bytes] : one.Files) {
            ASSERT_TRUE(many.Files.count(name)) << name;
            EXPECT_TRUE(many.Files.at(name) == bytes) << name;
        }
    }
}

TEST_F(TRunFixture, StoppedSideBySideRunStartsNoFurtherEntry) {
    const std::vector<std::string> entries = MakeEntries(Dir.Path());
    Run.Entries = entries;
    Run.Settings = {1, 0, S(Dir / "out"), ""};
    Run.Settings.Jobs = 2;
    FrontEnd.AbortAfterPolls = 0;
    EXPECT_EQ(Run.Run(), TBatchOutcome::Aborted);
    EXPECT_EQ(FrontEnd.Log.size(), 2u); // the start and the stop line only
    EXPECT_EQ(test::FileCount(Dir / "out"), 0u);

    // The user stops while the first drawing is in hand: the converting
    // thread waits until the stop has been seen, so however the threads are
    // scheduled, the entries in hand finish and no further one starts.
    TStopWhileInHand stopper;
    TBatchRun run(Doc, stopper);
    run.Entries = entries;
    run.Settings = Run.Settings;
    EXPECT_EQ(run.Run(), TBatchOutcome::Aborted);
    const int done = run.ConvertedCount + run.PartialCount + run.FailedCount;
    EXPECT_GE(done, 1);
    EXPECT_LT(done, int(entries.size()));
    // Every entry that was taken up is logged, in list order.
    ASSERT_EQ(stopper.Log.size(), std::size_t(done) + 2);
    std::size_t at = 0;
    for (std::size_t i = 1; i + 1 < stopper.Log.size(); ++i) {
        const std::string& line = stopper.Log[i].Text;
        std::size_t found = at;
        while (found < entries.size() && line.rfind(entries[found] + " ", 0) != 0 &&
               line.rfind(entries[found] + ".", 0) != 0)
            ++found;
        ASSERT_LT(found, entries.size()) << line;
        at = found + 1;
    }
    EXPECT_EQ(test::FileCount(Dir / "out"), std::size_t(run.ConvertedCount + run.PartialCount));
}

} // namespace
} // namespace vellimor
