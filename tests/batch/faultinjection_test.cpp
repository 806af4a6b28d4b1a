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
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"
#include "platform/faultinjection.h"
#include "platform/folder.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using platform::TFaultKind;
using test::S;
using TBytes = std::vector<unsigned char>;

// A drawing that lies inside its paper: a conversion changes nothing.
TBytes InsideDrawing() {
    TJwwData doc;
    test::MakeDrawing(doc, 600, 3);
    doc.AppendSen(test::Line(-10, -10, 10, 10));
    return test::Saved(doc);
}

// One spelling of a path, whatever separators made it.
std::string Key(const fs::path& path) {
    return fs::path(path).make_preferred().lexically_normal().string();
}

TBytes Text(const std::string& text) {
    return TBytes(text.begin(), text.end());
}

struct TSetting {
    int Mode, Policy, Jobs;
};

std::string Describe(const TSetting& s, long n, TFaultKind kind) {
    return "mode " + std::to_string(s.Mode) + " policy " + std::to_string(s.Policy) + " jobs " +
           std::to_string(s.Jobs) + " call " + std::to_string(n) + " " +
           platform::FaultKindName(kind);
}

class TFaultMatrix {
  public:
    TFaultMatrix() {
        Names = {"a.jww", "b.jww", "c.jww"};
        Originals = {test::ReadFileBytes(test::SmallDrawing()),
                     test::ReadFileBytes(test::ImageDrawing(1, 64)), InsideDrawing()};
        // What a clean conversion writes for each drawing.
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const fs::path ref = Dir / "ref";
            fs::remove_all(ref);
            fs::create_directories(ref / "out");
            test::WriteFileBytes(ref / Names[i], Originals[i]);
            TJwwData doc;
            test::TRecordingFrontEnd frontEnd;
            TBatchRun run(doc, frontEnd);
            run.Entries = {S(ref / Names[i])};
            run.Settings = {DestNumbered, CollisionOverwrite, S(ref / "out") + "/", ""};
            EXPECT_EQ(run.Run(), TBatchOutcome::Finished);
            Converted.push_back(test::ReadFileBytes(ref / "out" / Names[i]));
        }
        fs::remove_all(Dir / "ref");
    }

    // Runs setting with call n failing as kind; answers what the layer saw.
    platform::TFaultRecord RunOnce(const TSetting& s, long n, TFaultKind kind) {
        const std::string what = Describe(s, n, kind);
        SCOPED_TRACE(what);
        Prepare(s);
        // The run's image work folder, to see it gone with its store.
        auto store = std::make_unique<TBindImageStore>();
        TJwwData doc(*store);
        test::TRecordingFrontEnd frontEnd;
        TBatchRun run(doc, frontEnd);
        run.Entries = Entries;
        run.Settings = {s.Mode, s.Policy, Folder("out"), Folder("old")};
        run.Settings.Jobs = s.Jobs;
        platform::ArmFault(n, kind);
        const TBatchOutcome outcome = run.Run();
        const platform::TFaultRecord record = platform::DisarmFaults();
        if (record.Injected)
            ++Pairs;
        if (outcome == TBatchOutcome::Invalid) {
            // A check of the settings met the failure: the run says so and
            // touches nothing.
            EXPECT_FALSE(frontEnd.Messages.empty());
            CheckUntouched(record);
        } else {
            EXPECT_EQ(outcome, TBatchOutcome::Finished);
            Check(s, run, frontEnd, record);
        }
        const std::string work = store->WorkFolder();
        const bool removalFailed = record.Injected && record.CallAt == platform::TFaultCall::Remove;
        if (!work.empty() && !removalFailed) {
            EXPECT_TRUE(fs::is_empty(work)) << "work files left in " << work;
        }
        run.ReleaseDrawing();
        doc.Clear();
        store.reset();
        if (!work.empty() && !removalFailed) {
            EXPECT_FALSE(fs::exists(work)) << "work folder left: " << work;
        }
        WorkFolders += !work.empty();
        // The work folders of this process ("vellimor-images-<pid>-", the
        // prefix learnt from the first one), those of entries converted side
        // by side too: none is left, unless a failing removal left it, which
        // goes with the test.
        if (!work.empty() && OwnWorkPrefix.empty()) {
            const std::string name = fs::path(work).parent_path().filename().string();
            OwnWorkPrefix = name.substr(0, name.rfind('-') + 1);
        }
        if (!OwnWorkPrefix.empty()) {
            for (const fs::directory_entry& f :
                 fs::directory_iterator(platform::TemporaryFolder())) {
                if (f.path().filename().string().rfind(OwnWorkPrefix, 0) != 0)
                    continue;
                EXPECT_TRUE(removalFailed) << "work folder left: " << f.path();
                fs::remove_all(f.path());
            }
        }
        return record;
    }

    int Pairs = 0;       // (call, failure) pairs tried
    int WorkFolders = 0; // runs that made an image work folder
    std::string OwnWorkPrefix;

  private:
    std::string Folder(const std::string& name) const { return S(Dir / name) + "/"; }

    // The kept files of the entry whose destination is dest.
    std::vector<std::string> KeptOf(int policy, const std::string& dest) const {
        return KeptPaths(policy, dest, MoveCopyPath(Folder("old"), dest));
    }

    // A fresh folder: the sources in in/, under every mode a previous
    // result at the destination of the first two, and their backups as an
    // earlier run under the policy left them.
    void Prepare(const TSetting& s) {
        fs::remove_all(Dir / "in");
        fs::remove_all(Dir / "out");
        fs::remove_all(Dir / "old");
        for (const char* d : {"in", "out", "old"})
            fs::create_directory(Dir / d);
        Entries.clear();
        for (std::size_t i = 0; i < Names.size(); ++i) {
            Entries.push_back(S(Dir / "in" / Names[i]));
            test::WriteFileBytes(Entries.back(), Originals[i]);
        }
        Dests = DestinationPaths(s.Mode, Folder("out"), Entries);
        Before.clear();
        Kept.clear();
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (s.Mode != DestSameFolder && i < 2)
                test::WriteFileBytes(Dests[i], Text("previous result " + Names[i]));
            const std::vector<std::string> kept = KeptOf(s.Policy, Dests[i]);
            // One backup, or two generations, of the first entry.
            for (std::size_t k = 0; i == 0 && k < std::min<std::size_t>(kept.size(), 2); ++k)
                test::WriteFileBytes(kept[k], Text("backup " + std::to_string(k) + " " + Names[i]));
        }
        for (const std::string& e : Entries)
            Before[e] = test::ReadFileBytes(e);
        for (const std::string& d : Dests) {
            if (fs::exists(d))
                Before[d] = test::ReadFileBytes(d);
            for (const std::string& k : KeptOf(s.Policy, d)) {
                if (fs::exists(k))
                    Kept[k] = test::ReadFileBytes(k);
            }
        }
    }

    // Whether bytes stand at one of the paths.
    static bool FoundAt(const TBytes& bytes, const std::vector<std::string>& paths) {
        for (const std::string& p : paths) {
            if (fs::is_regular_file(p) && test::ReadFileBytes(p) == bytes)
                return true;
        }
        return false;
    }

    void CheckUntouched(const platform::TFaultRecord& record) {
        std::set<std::string> ours;
        for (const auto& [path, bytes] : Before) {
            EXPECT_EQ(test::ReadFileBytes(path), bytes) << path;
            ours.insert(Key(path));
        }
        for (const auto& [path, bytes] : Kept) {
            EXPECT_EQ(test::ReadFileBytes(path), bytes) << path;
            ours.insert(Key(path));
        }
        CheckNothingElse(ours, record);
    }

    // Nothing of ours is left behind: every file in the folders is one of
    // ours (a source, a destination or a kept file of an entry).
    // A removal that itself fails leaves the one hidden temporary file it
    // was to remove (stamped with this process, so that a later run clears
    // it); nothing else may stay.
    void CheckNothingElse(const std::set<std::string>& ours, const platform::TFaultRecord& record) {
        const bool removalFailed = record.Injected && record.CallAt == platform::TFaultCall::Remove;
        int hidden = 0;
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(Dir.Path())) {
            if (f.is_directory() || ours.count(Key(f.path())))
                continue;
            if (removalFailed &&
                f.path().filename().string().find(".vellimor-") != std::string::npos &&
                ++hidden == 1)
                continue;
            ADD_FAILURE() << "left behind: " << f.path();
        }
    }

    void Check(const TSetting& s, const TBatchRun& run, const test::TRecordingFrontEnd& frontEnd,
               const platform::TFaultRecord& record) {
        ASSERT_EQ(run.Reports.size(), Names.size());
        int converted = 0, failed = 0;
        std::set<std::string> ours;
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const TEntryReport& r = run.Reports[i];
            SCOPED_TRACE(Names[i] + ": " + frontEnd.Log.at(i + 1).Text);
            const std::string& e = Entries[i];
            const std::string& d = Dests[i];
            std::vector<std::string> names = {e, d};
            for (const std::string& k : KeptOf(s.Policy, d))
                names.push_back(k);
            for (const std::string& name : names)
                ours.insert(Key(name));
            const bool ok = r.Outcome == TEntryOutcome::Converted;
            EXPECT_NE(r.Outcome, TEntryOutcome::Partial); // every drawing is sound
            converted += ok;
            failed += r.Outcome == TEntryOutcome::Failed;
            // The log line says what became of the entry.
            const test::TRecordedLine& line = frontEnd.Log.at(i + 1);
            if (ok) {
                EXPECT_EQ(line.Colour, TLogColour::Black);
            } else {
                EXPECT_EQ(line.Colour, TLogColour::Red);
                EXPECT_NE(line.Text.find("[Error]"), std::string::npos);
                EXPECT_FALSE(r.Reason.empty());
            }
            // The destination holds the new drawing exactly when the entry
            // says it was converted, or else what it held before.
            const bool inPlace = s.Mode == DestSameFolder;
            if (ok && !r.Unchanged) {
                EXPECT_EQ(test::ReadFileBytes(d), Converted[i]);
            } else if (Before.count(d)) {
                EXPECT_TRUE(fs::exists(d) && test::ReadFileBytes(d) == Before.at(d));
            } else {
                EXPECT_FALSE(fs::exists(d));
            }
            // Nothing lost: the source and what stood at the destination are
            // under their own names or a backup name, unless the policy
            // overwrites them and the entry was converted; the earlier
            // generations of policy bk stay too. (The one earlier backup of
            // policies bak and move is the policy's to replace.)
            const bool overwritten = ok && !r.Unchanged && s.Policy == CollisionOverwrite;
            if (!(inPlace && overwritten)) {
                EXPECT_TRUE(FoundAt(Before.at(e), names)) << "source lost";
            }
            if (!inPlace && Before.count(d) && !overwritten) {
                EXPECT_TRUE(FoundAt(Before.at(d), names)) << "previous result lost";
            }
            for (const std::string& k : KeptOf(s.Policy, d)) {
                if (Kept.count(k) && s.Policy == CollisionBk) {
                    EXPECT_TRUE(FoundAt(Kept.at(k), names)) << "backup " << k << " lost";
                }
            }
            if (ok && !r.Unchanged && s.Policy != CollisionOverwrite && Before.count(d)) {
                EXPECT_FALSE(r.PreviousFile.empty());
                EXPECT_TRUE(FoundAt(Before.at(d), {r.PreviousFile}));
            }
        }
        EXPECT_EQ(run.ConvertedCount, converted);
        EXPECT_EQ(run.FailedCount, failed);
        EXPECT_EQ(run.PartialCount, 0);
        CheckNothingElse(ours, record);
    }

    test::TempDir Dir;
    std::vector<std::string> Names;
    std::vector<TBytes> Originals, Converted;
    std::vector<std::string> Entries, Dests;
    std::map<std::string, TBytes> Before, Kept;
};

// Every call of one setting failing in turn, with each of kinds that the
// call can meet, until a run no longer reaches the call; answers the runs.
int EveryCallInTurn(TFaultMatrix& matrix, const TSetting& s, const std::vector<TFaultKind>& kinds,
                    long stride = 1) {
    int runs = 0;
    for (long n = 1;; n += stride) {
        // The calls before the n-th are the same whatever fails at it
        // (one entry after the other; side by side nearly so), so the
        // first run tells which call it is and the failures it cannot
        // meet are not tried.
        std::optional<platform::TFaultCall> call;
        for (TFaultKind kind : kinds) {
            if (call && !platform::MayMeet(*call, kind))
                continue;
            const platform::TFaultRecord r = matrix.RunOnce(s, n, kind);
            ++runs;
            if (!r.Reached)
                return runs;
            call = r.CallAt;
            if (::testing::Test::HasFatalFailure())
                return runs;
        }
    }
}

std::vector<TFaultKind> AllKinds() {
    std::vector<TFaultKind> kinds;
    for (int k = 0; k < platform::FaultKindCount; ++k)
        kinds.push_back(TFaultKind(k));
    return kinds;
}

TEST(FaultInjection, EveryCallFailingInTurnLosesNothingAndLeavesNothingBehind) {
    const auto started = std::chrono::steady_clock::now();
    TFaultMatrix matrix;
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
    TFaultMatrix matrix;
    for (int mode : {DestSameFolder, DestNumbered})
        EveryCallInTurn(matrix, {mode, CollisionBak, 1}, {TFaultKind::IoError});
}

// A generation of policy bk that a failing look took for missing was
// replaced by the one below it.
TEST(FaultInjection, ALookThatFailsInTheRotationLosesNoGeneration) {
    TFaultMatrix matrix;
    EveryCallInTurn(matrix, {DestNumbered, CollisionBk, 1}, {TFaultKind::NoMemory});
}

// A read that fails in the middle of a drawing larger than one buffer was
// once taken for the drawing's end: the drawing was saved as partly read,
// and with overwrite in place a portion of it replaced the whole.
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
} // namespace vellimor
