// The plan of a run: no entry destroys a file that another entry reads, or
// that the run itself has written or kept.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"
#include "batch/runplan.h"
#include "platform/folderlock.h"
#include "platform/names.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::FileCount;
using test::ReadFileBytes;
using test::S;
using test::TRunFixture;

bool LoadsCleanly(const std::string& path) {
    TJwwData doc;
    return bool(LoadFromFile(doc, path));
}

// Three drawings that differ, to tell which one a file came from.
const fs::path& Drawing(int k) {
    static const fs::path drawings[] = {test::SmallDrawing(), test::OtherDrawing(),
                                        test::LargeDrawing()};
    return drawings[k];
}

TEST_F(TRunFixture, OneFileUnderTwoNamesIsConvertedOnce) {
    VELLIMOR_SKIP_ON_WINDOWS("no symbolic links under Wine (Windows needs a privilege)");
    test::CopyDrawing(Drawing(0), In("plan.jww"));
    const std::vector<unsigned char> original = ReadFileBytes(In("plan.jww"));
    fs::create_directory_symlink(Dir / "in", Dir / "alias");
    for (const std::string& other : {S(Dir / "alias" / "plan.jww"), In("second.jww")}) {
        SCOPED_TRACE(other);
        for (const char* name : {"plan.BAK", "second.BAK", "second.jww"})
            fs::remove(In(name));
        test::WriteFileBytes(In("plan.jww"), original);
        fs::create_hard_link(In("plan.jww"), In("second.jww"));
        FrontEnd = test::TRecordingFrontEnd();
        Run.Entries = {other, In("plan.jww")};
        Run.Settings = {DestSameFolder, CollisionBak, "", ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.ConvertedCount, 1);
        EXPECT_EQ(Run.FailedCount, 1);
        EXPECT_EQ(Line(2).Text, In("plan.jww") + " → " + In("plan.jww") +
                                    "...[Error]一覧の別の名前と同じファイル");
        EXPECT_EQ(Line(2).Colour, TLogColour::Red);
        // The first name was converted and its backup is the original.
        EXPECT_EQ(ReadFileBytes(fs::path(other).replace_extension(".BAK")), original);
    }
}

TEST_F(TRunFixture, NoEntryOverwritesWhatAnEarlierEntryWroteOrKept) {
    struct TSource {
        const char* Path; // below the test folder
        int Drawing;
    };
    struct Case {
        const char* Name;
        std::vector<TSource> Sources;
        TBatchSettings Settings;
        std::size_t Refused;                                // the entry left alone
        std::vector<std::pair<const char*, int>> Originals; // files holding an original drawing
        std::vector<const char*> Absent;
    };
    const std::string out = Folder("out");
    const Case cases[] = {
        {"one .BAK for two names",
         {{"in/plan.jww", 0}, {"in/plan.JWW", 1}},
         {DestSameFolder, CollisionBak, "", ""},
         1,
         {{"in/plan.BAK", 0}, {"in/plan.JWW", 1}},
         {}},
        {"one rotation for two names",
         {{"in/plan.jww", 0}, {"in/plan.JWW", 1}},
         {DestSameFolder, CollisionBk, "", ""},
         1,
         {{"in/plan.BK1", 0}, {"in/plan.JWW", 1}},
         {"in/plan.BK2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Where names ignore case, plan.jww and plan.JWW are one file.
        if (platform::FileNamesIgnoreCase && std::string(c.Name).ends_with("for two names"))
            continue;
        for (const char* d : {"in", "out", "old", "a", "b", "c"}) {
            fs::remove_all(Dir / d);
            fs::create_directory(Dir / d);
        }
        Run.Entries.clear();
        for (const TSource& s : c.Sources) {
            test::CopyDrawing(Drawing(s.Drawing), Dir / s.Path);
            Run.Entries.push_back(S(Dir / s.Path));
        }
        FrontEnd = test::TRecordingFrontEnd();
        Run.Settings = c.Settings;
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.FailedCount, 1);
        EXPECT_EQ(Run.ConvertedCount, int(c.Sources.size()) - 1);
        const test::TRecordedLine& refused = Line(c.Refused + 1);
        EXPECT_NE(refused.Text.find("...[Error]先の変換結果・バックアップと重なる"),
                  std::string::npos)
            << refused.Text;
        for (auto [path, drawing] : c.Originals)
            EXPECT_EQ(ReadFileBytes(Dir / path), ReadFileBytes(Drawing(drawing))) << path;
        for (const char* path : c.Absent)
            EXPECT_FALSE(fs::exists(Dir / path)) << path;
        const std::vector<std::string> destinations =
            DestinationPaths(c.Settings.DestMode, c.Settings.DestFolder, Run.Entries);
        for (std::size_t i = 0; i < c.Sources.size(); ++i) {
            if (i != c.Refused) {
                EXPECT_TRUE(LoadsCleanly(destinations[i]));
            }
        }
    }
}

// A repeated name takes the next number that no source brings as its own.
TEST_F(TRunFixture, ARepeatedNameSkipsTheNumberedNameASourceBrings) {
    Run.Entries.clear();
    const char* sources[] = {"a/plan.jww", "b/plan~1.jww", "c/plan.jww"};
    for (int k = 0; k < 3; ++k) {
        fs::create_directory(Dir / std::string(1, char('a' + k)));
        test::CopyDrawing(Drawing(k), Dir / sources[k]);
        Run.Entries.push_back(S(Dir / sources[k]));
    }
    Run.Settings = {DestNumbered, CollisionBak, Folder("out"), ""};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Run.ConvertedCount, 3);
    EXPECT_EQ(Line(3).Text, Run.Entries[2] + " → " + Folder("out") + "plan~2.jww");
    EXPECT_EQ(Line(3).Colour, TLogColour::Black);
    EXPECT_EQ(test::Names(Dir / "out"),
              (std::vector<std::string>{"plan.jww", "plan~1.jww", "plan~2.jww"}));
    // Each result is its own source's drawing.
    TJwwData result;
    ASSERT_TRUE(LoadFromFile(result, Folder("out") + "plan~2.jww"));
    EXPECT_EQ(result.TextCount(), 200);
}

TEST_F(TRunFixture, SourcesOfOneNameKeepTheirCopiesInTheMoveFolderUnderNamesOfTheirOwn) {
    for (const char* d : {"a", "b", "c"})
        fs::create_directory(Dir / d);
    Run.Entries.clear();
    for (int k = 0; k < 3; ++k) {
        const fs::path source = Dir / std::string(1, char('a' + k)) / "plan.jww";
        test::CopyDrawing(Drawing(k), source);
        Run.Entries.push_back(S(source));
    }
    Run.Settings = {DestSameFolder, CollisionMove, "", Folder("old")};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Run.ConvertedCount, 3);
    EXPECT_EQ(test::Names(Dir / "old"),
              (std::vector<std::string>{"plan.jww", "plan~1.jww", "plan~2.jww"}));
    EXPECT_EQ(ReadFileBytes(Dir / "old" / "plan.jww"), ReadFileBytes(Drawing(0)));
    EXPECT_EQ(ReadFileBytes(Dir / "old" / "plan~1.jww"), ReadFileBytes(Drawing(1)));
    EXPECT_EQ(ReadFileBytes(Dir / "old" / "plan~2.jww"), ReadFileBytes(Drawing(2)));
}

TEST_F(TRunFixture, AnEntryThatWouldWriteOverAnotherEntrysSourceStopsTheRun) {
    struct Case {
        int Mode, Policy;
        std::vector<const char*> Sources; // below the test folder; the first writes over the second
        // b/plan.jww is a previous result, and the copy the move policy
        // keeps of it, old/plan.jww, is a second name of the second source.
        bool KeptCopyIsASource;
        TSettingField Field; // the field the message sends the user to
    };
    const TSettingField dest = TSettingField::DestFolder;
    const Case cases[] = {
        {DestNumbered, CollisionOverwrite, {"a/plan.jww", "b/plan.jww"}, false, dest},
        {DestNumbered, CollisionBak, {"a/plan.jww", "b/plan.jww"}, false, dest},
        {DestPrefixed, CollisionBk, {"a/x.jww", "b/1_x.jww"}, false, dest},
        {DestNumbered, CollisionMove, {"a/plan.jww", "b/plan.jww"}, false, dest},
        {DestNumbered, CollisionMove, {"a/plan.jww", "b/x.jww"}, true, TSettingField::MoveFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Policy << " " << c.Sources[1]);
        for (const char* d : {"a", "b", "old"}) {
            fs::remove_all(Dir / d);
            fs::create_directory(Dir / d);
        }
        Run.Entries.clear();
        for (const char* path : c.Sources) {
            test::CopyDrawing(Drawing(0), Dir / path);
            Run.Entries.push_back(S(Dir / path));
        }
        if (c.KeptCopyIsASource) {
            test::CopyDrawing(Drawing(1), Dir / "b" / "plan.jww");
            fs::create_hard_link(Dir / c.Sources[1], Dir / "old" / "plan.jww");
        }
        const test::TTree before = test::TreeSnapshot(Dir.Path());
        FrontEnd = test::TRecordingFrontEnd();
        Run.Settings = {c.Mode, c.Policy, Folder("b"), Folder("old")};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Invalid);
        EXPECT_EQ(FrontEnd.Messages,
                  std::vector<std::string>{"変換元ファイル「" + Run.Entries[1] + "」が「" +
                                           Run.Entries[0] +
                                           "」の変換で上書きされます。変換先を確認して下さい。"});
        EXPECT_EQ(FrontEnd.MessageField, c.Field);
        EXPECT_TRUE(FrontEnd.Questions.empty());
        EXPECT_EQ(test::TreeSnapshot(Dir.Path()), before);
    }
}

TEST_F(TRunFixture, OverwritingASourceInPlaceAlwaysAsksTheWarning) {
    test::CopyDrawing(Drawing(0), In("a.jww"));
    const std::vector<unsigned char> original = ReadFileBytes(In("a.jww"));
    struct Case {
        TBatchSettings Settings;
        std::size_t Warnings;
    };
    const Case cases[] = {
        {{DestNumbered, CollisionOverwrite, Folder("in"), ""}, 1},
        {{DestNumbered, CollisionOverwrite, S(Dir / "out" / ".." / "in"), ""}, 1},
        {{DestNumbered, CollisionBak, Folder("in"), ""}, 0},
        {{DestNumbered, CollisionOverwrite, Folder("out"), ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Settings.DestFolder);
        FrontEnd = test::TRecordingFrontEnd();
        FrontEnd.AnswerWarning = false;
        Run.Entries = {In("a.jww")};
        Run.Settings = c.Settings;
        TBatchOutcome outcome = Run.Run();
        EXPECT_EQ(FrontEnd.Warnings.size(), c.Warnings);
        EXPECT_EQ(outcome, c.Warnings ? TBatchOutcome::Cancelled : TBatchOutcome::Finished);
        if (c.Warnings) {
            EXPECT_EQ(ReadFileBytes(In("a.jww")), original);
        }
    }
}

TEST_F(TRunFixture, EntriesInAFolderAnotherRunHoldsAreLeftAlone) {
    test::CopyDrawing(Drawing(0), In("a.jww"));
    test::CopyDrawing(Drawing(1), Dir / "out" / "a.jww");
    platform::TFolderLock other;
    ASSERT_EQ(other.TryLock(S(Dir / "out")), platform::TFolderLock::TResult::Held);
    Run.Entries = {In("a.jww")};
    Run.Settings = {DestNumbered, CollisionBak, Folder("out"), ""};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Line(1).Text,
              In("a.jww") + " → " + Folder("out") + "a.jww...[Error]別の変換処理が使用中");
    EXPECT_EQ(Run.FailedCount, 1);
    EXPECT_EQ(test::Names(Dir / "out"), std::vector<std::string>{"a.jww"});
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "a.jww"), ReadFileBytes(Drawing(1)));
    // Once the other run is over, the folder is free again.
    other.Release();
    FrontEnd = test::TRecordingFrontEnd();
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Run.ConvertedCount, 1);
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "a.BAK"), ReadFileBytes(Drawing(1)));
}

TEST(RunPlan, FilesThatAppearAfterTheStartAreLeftAlone) {
    const test::TLanguageScope japanese(TLanguage::Japanese);
    struct TChangingFrontEnd : test::TRecordingFrontEnd {
        std::function<void(int)> OnProgress;
        void SetProgress(int position, int) override { OnProgress(position); }
    };
    test::TempDir dir;
    fs::create_directory(dir / "out");
    test::CopyDrawing(Drawing(0), dir / "a.jww");
    test::CopyDrawing(Drawing(0), dir / "c.jww");
    test::WriteText(dir / "b.jww", "not a drawing yet");
    TJwwData doc;
    TChangingFrontEnd frontEnd;
    frontEnd.OnProgress = [&](int position) {
        // The source of the second entry becomes a drawing; a destination
        // of the third one appears, whose backup the plan never checked.
        if (position == 2) {
            test::CopyDrawing(Drawing(1), dir / "b.jww");
            test::WriteText(dir / "out" / "c.jww", "someone else's");
        }
    };
    TBatchRun run(doc, frontEnd);
    run.Entries = {S(dir / "a.jww"), S(dir / "b.jww"), S(dir / "c.jww")};
    run.Settings = {DestNumbered, CollisionBak, S(dir / "out"), ""};
    ASSERT_EQ(run.Run(), TBatchOutcome::Finished);
    const std::string out = S(dir / "out") + platform::PathSeparator;
    EXPECT_EQ(frontEnd.Log.at(2).Text,
              S(dir / "b.jww") + " → " + out + "b.jww...[Error]変換開始後に変わったファイル");
    EXPECT_EQ(frontEnd.Log.at(3).Text,
              S(dir / "c.jww") + " → " + out + "c.jww...[Error]変換開始後に現れた変換先");
    EXPECT_EQ(test::Names(dir / "out"), (std::vector<std::string>{"a.jww", "c.jww"}));
    EXPECT_EQ(test::ReadText(dir / "out" / "c.jww"), "someone else's");
    EXPECT_EQ(run.ConvertedCount, 1);
}

TEST(RunPlan, EntriesThatShareAFileAreToldApart) {
    test::TempDir dir;
    for (const char* d : {"a", "b", "out"})
        fs::create_directory(dir / d);
    for (const char* path : {"a/p.jww", "b/p.jww", "a/q.jww"})
        test::CopyDrawing(Drawing(0), dir / path);
    test::CopyDrawing(Drawing(0), dir / "out" / "p.jww");
    const std::vector<std::string> entries = {S(dir / "a/p.jww"), S(dir / "a/q.jww"),
                                              S(dir / "b/p.jww")};
    // Into one folder the two p.jww get names of their own (p, p~1); only
    // the first finds a previous file to keep.
    TBatchSettings settings{DestNumbered, CollisionBak, S(dir / "out") + "/", ""};
    TRunPlan plan(settings, entries);
    ASSERT_EQ(plan.Entries.size(), 3u);
    EXPECT_EQ(plan.Entries[0].Kept, std::vector<std::string>{S(dir / "out/p.BAK")});
    EXPECT_TRUE(plan.Entries[2].Kept.empty());
    EXPECT_EQ(plan.Folders, std::vector<std::string>{S(dir / "out") + "/"});
    EXPECT_FALSE(plan.Touch(0, 1));
    EXPECT_FALSE(plan.Touch(0, 2));
    EXPECT_FALSE(plan.AnyInPlace());
    // In place, the entries touch nothing of each other's; a second name
    // of one file touches its first.
    fs::create_hard_link(dir / "a/p.jww", dir / "b/same.jww");
    TRunPlan inPlace({DestSameFolder, CollisionBak, "", ""},
                     {S(dir / "a/p.jww"), S(dir / "a/q.jww"), S(dir / "b/same.jww")});
    EXPECT_TRUE(inPlace.AnyInPlace());
    EXPECT_FALSE(inPlace.Touch(0, 1));
    EXPECT_TRUE(inPlace.Touch(0, 2));
    EXPECT_TRUE(inPlace.Touch(2, 0));
    EXPECT_EQ(inPlace.EarlierTouching(2), std::vector<std::size_t>{0});
    EXPECT_TRUE(inPlace.EarlierTouching(1).empty());
    EXPECT_EQ(inPlace.Entries[2].Conflict, TPlanConflict::SameSource);
    EXPECT_EQ(inPlace.Entries[2].ConflictWith, 0u);
    EXPECT_EQ(inPlace.Folders.size(), 2u);
}

} // namespace
} // namespace vellimor
