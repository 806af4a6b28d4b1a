// Every fallible call of the platform layer failing in turn: small real
// batches (three drawings, one with a bound image, previous results and
// their backups) run in process with the N-th call failing, for every N
// until a run no longer reaches it, with every failure that call can meet,
// in every destination mode, under every same-name policy, one entry after
// the other and side by side. After each run nothing is lost, nothing of
// the run is left behind (neither beside the drawings nor in the image work
// folder), and the log and the counters say what failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "batch/entrycheck.h"
#include "batch/faultmatrix.h"

namespace vellimor::test {
namespace {

// The batch run in process, with its own image store.
TRunTold BatchRun(const TBatchSettings& settings, const std::vector<std::string>& entries, long n,
                  TFaultKind kind, platform::TFaultRecord& record) {
    TRunTold told;
    // The run's image work folder, to see it gone with its store.
    auto store = std::make_unique<TBindImageStore>();
    TJwwData doc(*store);
    test::TRecordingFrontEnd frontEnd;
    TBatchRun run(doc, frontEnd);
    run.Entries = entries;
    run.Settings = settings;
    platform::ArmFault(n, kind);
    told.Outcome = run.Run();
    record = platform::DisarmFaults();
    told.Message = !frontEnd.Messages.empty();
    told.Reports = run.Reports;
    for (std::size_t i = 0; i < run.Reports.size() && i + 1 < frontEnd.Log.size(); ++i)
        told.Lines.push_back(frontEnd.Log[i + 1]);
    told.Counted = true;
    told.Converted = run.ConvertedCount;
    told.Partial = run.PartialCount;
    told.Failed = run.FailedCount;
    told.WorkFolder = store->WorkFolder();
    told.WorkFilesLeft =
        !told.WorkFolder.empty() && fs::exists(told.WorkFolder) && !fs::is_empty(told.WorkFolder);
    run.ReleaseDrawing();
    doc.Clear();
    store.reset();
    return told;
}

TEST(FaultInjection, EveryCallFailingInTurnLosesNothingAndLeavesNothingBehind) {
    const auto started = std::chrono::steady_clock::now();
    TFaultMatrix matrix(BatchRun);
    int runs = 0;
#ifdef _WIN32
    // A run takes some 40 ms under Wine: the Windows suite fails every
    // fourth call, one entry after the other only, unless the whole matrix
    // is asked for (VELLIMOR_TEST_FULL_MATRIX=1, some minutes, not in CI).
    const char* full = std::getenv("VELLIMOR_TEST_FULL_MATRIX");
    const std::vector<int> jobCounts = {1};
    const long stride = full && std::string(full) == "1" ? 1 : 4;
#else
    const std::vector<int> jobCounts = {1, 3};
    const long stride = 1;
#endif
    for (int jobs : jobCounts) {
        const int pairsBefore = matrix.Pairs;
        for (int mode : {DestSameFolder, DestNumbered, DestPrefixed}) {
            for (int policy : {CollisionOverwrite, CollisionBak, CollisionBk, CollisionMove}) {
                runs += EveryCallInTurn(matrix, {mode, policy, jobs}, AllKinds(), stride);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
        std::printf("fault injection, jobs %d: %d (call, failure) pairs\n", jobs,
                    matrix.Pairs - pairsBefore);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("fault injection: %d (call, failure) pairs tried in %d runs, %.1f s\n",
                matrix.Pairs, runs, seconds);
    EXPECT_GT(matrix.Pairs, 0);
    EXPECT_GT(matrix.WorkFolders, 0); // the image's work folder was looked at
}

// A look at the destination that fails just before the save (an I/O error,
// no memory) once let the new file replace the previous one unkept: in
// place, the source was gone.
TEST(FaultInjection, ALookThatFailsNeverLetsThePreviousFileGoUnkept) {
    TFaultMatrix matrix(BatchRun);
    for (int mode : {DestSameFolder, DestNumbered})
        EveryCallInTurn(matrix, {mode, CollisionBak, 1}, {TFaultKind::IoError});
}

// A generation of policy bk that a failing look took for missing was
// replaced by the one below it.
TEST(FaultInjection, ALookThatFailsInTheRotationLosesNoGeneration) {
    TFaultMatrix matrix(BatchRun);
    EveryCallInTurn(matrix, {DestNumbered, CollisionBk, 1}, {TFaultKind::NoMemory});
}

// A read that fails in the middle of a drawing larger than one buffer was
// once taken for the drawing's end: the drawing was saved as partly read,
// and with overwrite in place a portion of it replaced the whole.
TEST(FaultInjection, ALookAtTheSourceThatFailsIsNoMissingFile) {
    test::TempDir dir;
    const std::string drawing = S(dir / "p.jww");
    test::WriteFileBytes(drawing, test::ReadFileBytes(test::LargeDrawing()));
    const std::string missing = S(dir / "gone.jww");
    for (TFaultKind kind : {TFaultKind::IoError, TFaultKind::PermissionDenied}) {
        SCOPED_TRACE(platform::FaultKindName(kind));
        std::string error;
        // The first call of the check looks at the path.
        platform::ArmFault(1, kind);
        const TEntryProblem there = CheckSourceEntry(drawing, &error);
        platform::TFaultRecord record = platform::DisarmFaults();
        ASSERT_TRUE(record.Injected);
        EXPECT_EQ(there, TEntryProblem::Unreadable) << "a drawing that is there is not missing";
        EXPECT_FALSE(error.empty());
        platform::ArmFault(1, kind);
        EXPECT_EQ(CheckSourceEntry(missing), TEntryProblem::Missing);
        record = platform::DisarmFaults();
        EXPECT_TRUE(record.Injected);
    }
}

TEST(FaultInjection, AReadThatFailsMidwayNeverSavesAPortionOfTheDrawing) {
    test::TempDir dir;
    const TBytes original = test::ReadFileBytes(test::LargeDrawing());
    ASSERT_GT(original.size(), std::size_t(128) << 10) << "more than two read buffers";
    // What a clean conversion writes.
    fs::create_directories(dir / "ref" / "out");
    test::WriteFileBytes(dir / "ref" / "p.jww", original);
    {
        TJwwData doc;
        test::TRecordingFrontEnd frontEnd;
        TBatchRun run(doc, frontEnd);
        run.Entries = {S(dir / "ref" / "p.jww")};
        run.Settings = {DestNumbered, CollisionOverwrite, S(dir / "ref" / "out") + "/", ""};
        ASSERT_EQ(run.Run(), TBatchOutcome::Finished);
    }
    const TBytes converted = test::ReadFileBytes(dir / "ref" / "out" / "p.jww");
    int failedReads = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        test::WriteFileBytes(dir / "p.jww", original);
        TJwwData doc;
        test::TRecordingFrontEnd frontEnd;
        TBatchRun run(doc, frontEnd);
        run.Entries = {S(dir / "p.jww")};
        run.Settings = {DestSameFolder, CollisionOverwrite, "", ""};
        platform::ArmFault(n, TFaultKind::IoError);
        (void)run.Run();
        const platform::TFaultRecord record = platform::DisarmFaults();
        run.ReleaseDrawing();
        const TBytes now = test::ReadFileBytes(dir / "p.jww");
        EXPECT_TRUE(now == original || now == converted) << "the source became something else";
        if (record.Injected && record.CallAt == platform::TFaultCall::Read) {
            ++failedReads;
            EXPECT_EQ(run.PartialCount, 0) << "a failed read is no drawing cut off";
        }
        if (!record.Reached)
            break;
    }
    EXPECT_GE(failedReads, 2); // reads within the drawing, not only its first
}

} // namespace
} // namespace vellimor::test
