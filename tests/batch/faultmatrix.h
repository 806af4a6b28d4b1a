// The matrix of the fault-injection tests, whichever front end runs the
// batch: small real batches (three drawings, one with a bound image,
// previous results and their backups) run with the N-th fallible call of
// the platform layer failing, for every N until a run no longer reaches it,
// with every failure that call can meet. After each run nothing is lost,
// nothing of the run is left behind (neither beside the drawings nor in
// the image work folder), and the log (and the counters, where the front
// end tells them) say what failed. The batch run in process and the
// window's run both go through it.
#pragma once

#include <filesystem>
#include <functional>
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

namespace vellimor::test {

namespace fs = std::filesystem;
using platform::TFaultKind;
using TBytes = std::vector<unsigned char>;

// A drawing that lies inside its paper: a conversion changes nothing.
inline TBytes InsideDrawing() {
    TJwwData doc;
    MakeDrawing(doc, 600, 3);
    doc.AppendSen(Line(-10, -10, 10, 10));
    return Saved(doc);
}

// One spelling of a path, whatever separators made it.
inline std::string Key(const fs::path& path) {
    return fs::path(path).make_preferred().lexically_normal().string();
}

inline TBytes Text(const std::string& text) {
    return TBytes(text.begin(), text.end());
}

struct TSetting {
    int Mode, Policy, Jobs;
};

inline std::string Describe(const TSetting& s, long n, TFaultKind kind) {
    return "mode " + std::to_string(s.Mode) + " policy " + std::to_string(s.Policy) + " jobs " +
           std::to_string(s.Jobs) + " call " + std::to_string(n) + " " +
           platform::FaultKindName(kind);
}

// What one run told, whichever front end ran it.
struct TRunTold {
    TBatchOutcome Outcome = TBatchOutcome::Finished;
    bool Message = false;              // a settings message was shown
    std::vector<TEntryReport> Reports; // of every entry, in list order
    std::vector<TRecordedLine> Lines;  // the log line of every entry, in list order
    bool Counted = false;              // the run's counters below are known
    int Converted = 0, Partial = 0, Failed = 0;
    // The run's image work folder (empty: none), looked at once the runner
    // has let it go, and whether files were left in it when the run had
    // let its drawing go.
    std::string WorkFolder;
    bool WorkFilesLeft = false;
};

// Runs entries under settings with the n-th fallible call failing as kind
// (arming the layer and disarming it around all it does, into record), and
// answers what the run told.
using TRunner =
    std::function<TRunTold(const TBatchSettings& settings, const std::vector<std::string>& entries,
                           long n, TFaultKind kind, platform::TFaultRecord& record)>;

class TFaultMatrix {
  public:
    explicit TFaultMatrix(TRunner runner) : Runner(std::move(runner)) {
        Names = {"a.jww", "b.jww", "c.jww"};
        Originals = {ReadFileBytes(SmallDrawing()), ReadFileBytes(ImageDrawing(1, 64)),
                     InsideDrawing()};
        // What a clean conversion writes for each drawing.
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const fs::path ref = Dir / "ref";
            fs::remove_all(ref);
            fs::create_directories(ref / "out");
            WriteFileBytes(ref / Names[i], Originals[i]);
            TJwwData doc;
            TRecordingFrontEnd frontEnd;
            TBatchRun run(doc, frontEnd);
            run.Entries = {S(ref / Names[i])};
            run.Settings = {DestNumbered, CollisionOverwrite, S(ref / "out") + "/", ""};
            EXPECT_EQ(run.Run(), TBatchOutcome::Finished);
            Converted.push_back(ReadFileBytes(ref / "out" / Names[i]));
        }
        fs::remove_all(Dir / "ref");
    }

    // Runs setting with call n failing as kind; answers what the layer saw.
    platform::TFaultRecord RunOnce(const TSetting& s, long n, TFaultKind kind) {
        const std::string what = Describe(s, n, kind);
        SCOPED_TRACE(what);
        Prepare(s);
        TBatchSettings settings{s.Mode, s.Policy, Folder("out"), Folder("old")};
        settings.Jobs = s.Jobs;
        platform::TFaultRecord record;
        const TRunTold told = Runner(settings, Entries, n, kind, record);
        if (record.Injected)
            ++Pairs;
        if (told.Outcome == TBatchOutcome::Invalid) {
            // A check of the settings met the failure: the run says so and
            // touches nothing.
            EXPECT_TRUE(told.Message);
            CheckUntouched(record);
        } else {
            EXPECT_EQ(told.Outcome, TBatchOutcome::Finished);
            Check(s, told, record);
        }
        const std::string& work = told.WorkFolder;
        const bool removalFailed = record.Injected && record.CallAt == platform::TFaultCall::Remove;
        if (!work.empty() && !removalFailed) {
            EXPECT_FALSE(told.WorkFilesLeft) << "work files left in " << work;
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
            WriteFileBytes(Entries.back(), Originals[i]);
        }
        Dests = DestinationPaths(s.Mode, Folder("out"), Entries);
        Before.clear();
        Kept.clear();
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (s.Mode != DestSameFolder && i < 2)
                WriteFileBytes(Dests[i], Text("previous result " + Names[i]));
            const std::vector<std::string> kept = KeptOf(s.Policy, Dests[i]);
            // One backup, or two generations, of the first entry.
            for (std::size_t k = 0; i == 0 && k < std::min<std::size_t>(kept.size(), 2); ++k)
                WriteFileBytes(kept[k], Text("backup " + std::to_string(k) + " " + Names[i]));
        }
        for (const std::string& e : Entries)
            Before[e] = ReadFileBytes(e);
        for (const std::string& d : Dests) {
            if (fs::exists(d))
                Before[d] = ReadFileBytes(d);
            for (const std::string& k : KeptOf(s.Policy, d)) {
                if (fs::exists(k))
                    Kept[k] = ReadFileBytes(k);
            }
        }
    }

    // Whether bytes stand at one of the paths.
    static bool FoundAt(const TBytes& bytes, const std::vector<std::string>& paths) {
        for (const std::string& p : paths) {
            if (fs::is_regular_file(p) && ReadFileBytes(p) == bytes)
                return true;
        }
        return false;
    }

    void CheckUntouched(const platform::TFaultRecord& record) {
        std::set<std::string> ours;
        for (const auto& [path, bytes] : Before) {
            EXPECT_EQ(ReadFileBytes(path), bytes) << path;
            ours.insert(Key(path));
        }
        for (const auto& [path, bytes] : Kept) {
            EXPECT_EQ(ReadFileBytes(path), bytes) << path;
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

    void Check(const TSetting& s, const TRunTold& run, const platform::TFaultRecord& record) {
        ASSERT_EQ(run.Reports.size(), Names.size());
        ASSERT_EQ(run.Lines.size(), Names.size());
        int converted = 0, failed = 0;
        std::set<std::string> ours;
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const TEntryReport& r = run.Reports[i];
            SCOPED_TRACE(Names[i] + ": " + run.Lines[i].Text);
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
            const TRecordedLine& line = run.Lines[i];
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
                EXPECT_EQ(ReadFileBytes(d), Converted[i]);
            } else if (Before.count(d)) {
                EXPECT_TRUE(fs::exists(d) && ReadFileBytes(d) == Before.at(d));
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
        if (run.Counted) {
            EXPECT_EQ(run.Converted, converted);
            EXPECT_EQ(run.Failed, failed);
            EXPECT_EQ(run.Partial, 0);
        }
        CheckNothingElse(ours, record);
    }

    TRunner Runner;
    TempDir Dir;
    std::vector<std::string> Names;
    std::vector<TBytes> Originals, Converted;
    std::vector<std::string> Entries, Dests;
    std::map<std::string, TBytes> Before, Kept;
};

// Every call of one setting failing in turn, with each of kinds that the
// call can meet, until a run no longer reaches the call; answers the runs.
inline int EveryCallInTurn(TFaultMatrix& matrix, const TSetting& s,
                           const std::vector<TFaultKind>& kinds, long stride = 1) {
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

inline std::vector<TFaultKind> AllKinds() {
    std::vector<TFaultKind> kinds;
    for (int k = 0; k < platform::FaultKindCount; ++k)
        kinds.push_back(TFaultKind(k));
    return kinds;
}

} // namespace vellimor::test
