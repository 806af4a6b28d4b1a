// The run's report of every entry (outcome, reason, the load's stop, the
// pass's figures, sizes), and the dry run that reports it all but leaves the
// file tree exactly as it was.
#include <filesystem>
#include <gtest/gtest.h>

#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::TempDir;
using test::TRecordingFrontEnd;
using test::WriteFileBytes;

// A clean drawing, one cut off inside its entity list and one inside its
// header, in "in".
struct TReportRun : test::TRunFixture {
    void SetUp() override {
        TRunFixture::SetUp();
        test::CopyDrawing(test::SmallDrawing(), In("good.jww"));
        WriteFileBytes(In("cut.jww"), test::CutEntitiesBytes());
        WriteFileBytes(In("head.jww"), test::CutHeaderBytes());
    }
};

TEST_F(TReportRun, EveryEntryIsReportedWithItsFiguresAndReason) {
    Run.Entries = {In("cut.jww"), In("good.jww"), In("head.jww"), In("missing.jww")};
    Run.Settings = {1, 1, (Dir / "out").string(), ""};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    ASSERT_EQ(Run.Reports.size(), 4u);
    ASSERT_EQ(FrontEnd.Done.size(), 4u);
    const TEntryReport& cut = Run.Reports[0];
    const TEntryReport& good = Run.Reports[1];
    const TEntryReport& head = Run.Reports[2];
    const TEntryReport& missing = Run.Reports[3];

    // A clean conversion: 8 lines inside the paper, 1 far outside.
    EXPECT_EQ(good.Outcome, TEntryOutcome::Converted);
    EXPECT_EQ(good.Source, In("good.jww"));
    EXPECT_EQ(good.Destination, (Dir / "out" / "good.jww").string());
    EXPECT_TRUE(good.Reason.empty());
    EXPECT_TRUE(good.Loaded);
    EXPECT_TRUE(good.Load);
    ASSERT_TRUE(good.Trimmed);
    const TKindFigures& lines = good.Figures.Kinds[KindSen];
    EXPECT_EQ(lines.Before, 9);
    EXPECT_EQ(lines.Deleted, 1);
    EXPECT_EQ(lines.Kept, 8);
    EXPECT_EQ(good.BytesIn, int64_t(fs::file_size(In("good.jww"))));
    EXPECT_EQ(good.BytesOut, int64_t(fs::file_size(good.Destination)));
    EXPECT_LT(good.BytesOut, good.BytesIn);
    EXPECT_EQ(FrontEnd.DeletedShown[1], 1);

    // A drawing cut off inside its entity list: saved, with the load's stop.
    EXPECT_EQ(cut.Outcome, TEntryOutcome::Partial);
    EXPECT_EQ(cut.Reason, "[注意]異常ファイル？変換続行");
    EXPECT_FALSE(cut.Load);
    EXPECT_EQ(cut.Load.Stage, TLoadStage::Entities);
    EXPECT_GT(cut.Load.Offset, 0);
    EXPECT_LE(cut.Load.Offset, cut.BytesIn);
    EXPECT_NE(cut.Load.Message.find("cut off"), std::string::npos) << cut.Load.Message;
    EXPECT_EQ(PhraseIn(TLanguage::English, cut.Cause), cut.Load.Message);
    EXPECT_TRUE(cut.Trimmed);
    EXPECT_GT(cut.Figures.Kinds[KindSen].Kept, 0);
    EXPECT_GT(cut.BytesOut, 0);

    // Refused after loading: the reason and the load's own account.
    EXPECT_EQ(head.Outcome, TEntryOutcome::Failed);
    EXPECT_EQ(head.Reason, "[Error]図面データが読めない");
    EXPECT_EQ(head.Load.Stage, TLoadStage::Header);
    EXPECT_FALSE(head.Cause.Empty());
    EXPECT_FALSE(head.Trimmed);
    EXPECT_EQ(head.BytesOut, -1);
    EXPECT_EQ(FrontEnd.DeletedShown[2], -1);

    // Refused by a check: nothing loaded, no destination.
    EXPECT_EQ(missing.Outcome, TEntryOutcome::Failed);
    EXPECT_EQ(missing.Reason, "[Error]ファイルが存在しない");
    EXPECT_FALSE(missing.Loaded);
    EXPECT_TRUE(missing.Destination.empty());
    EXPECT_EQ(missing.BytesIn, -1);

    // The front end saw the same reports, in list order.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(FrontEnd.Done[i].Position, i);
        EXPECT_EQ(FrontEnd.Done[i].Source, Run.Reports[i].Source);
        EXPECT_EQ(FrontEnd.Done[i].Outcome, Run.Reports[i].Outcome);
    }
}

TEST_F(TReportRun, DryRunReportsEverythingAndTouchesNothing) {
    test::CopyDrawing(test::SmallDrawing(), (Dir / "out" / "good.jww"));
    // An unfinished save of a process that is gone, which a real run removes.
    test::WriteText(Dir / "in" / ".good.jww.vellimor-999999999-AbCdEf", "stale");
    struct Case {
        TBatchSettings Settings;
    } cases[] = {
        {{0, 0, "", ""}},                                         // in place, overwrite
        {{0, 2, "", ""}},                                         // in place, .BK1..BK5
        {{1, 3, (Dir / "out").string(), (Dir / "old").string()}}, // copy to the move folder
        {{2, 1, (Dir / "out").string(), ""}},                     // numbered names, .BAK
    };
    // What a real run writes, to compare the dry run's sizes with.
    TJwwData realDoc;
    TRecordingFrontEnd realFrontEnd;
    TBatchRun real(realDoc, realFrontEnd);
    TempDir realDir;
    test::CopyDrawing(test::SmallDrawing(), realDir / "good.jww");
    real.Entries = {(realDir / "good.jww").string()};
    ASSERT_EQ(real.Run(), TBatchOutcome::Finished);
    const int64_t realBytes = int64_t(fs::file_size(realDir / "good.jww"));

    for (const Case& c : cases) {
        FrontEnd = TRecordingFrontEnd();
        FrontEnd.AnswerStart = FrontEnd.AnswerWarning = false;
        Run.DryRun = true;
        Run.Settings = c.Settings;
        Run.Entries = {In("cut.jww"), In("good.jww"), In("head.jww")};
        const test::TTree before = test::TreeSnapshot(Dir.Path());
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished) << "a dry run asks nothing";
        EXPECT_TRUE(FrontEnd.Questions.empty());
        EXPECT_TRUE(FrontEnd.Warnings.empty());
        EXPECT_EQ(test::TreeSnapshot(Dir.Path()), before)
            << c.Settings.DestMode << c.Settings.CollisionMode;

        ASSERT_EQ(Run.Reports.size(), 3u);
        EXPECT_EQ(Run.Reports[0].Outcome, TEntryOutcome::Partial);
        EXPECT_EQ(Run.Reports[1].Outcome, TEntryOutcome::Converted);
        EXPECT_EQ(Run.Reports[2].Outcome, TEntryOutcome::Failed);
        EXPECT_TRUE(Run.Reports[1].DryRun);
        EXPECT_EQ(Run.Reports[1].Figures.Kinds[KindSen].Deleted, 1);
        EXPECT_EQ(Run.Reports[1].BytesOut, realBytes);
        EXPECT_EQ(Run.Summary, "変換終了しました。(変換:1、欠落:1、未変換:1　／計:3)");
    }
}

TEST_F(TReportRun, SideBySideRunsReportLikeARunInTurn) {
    Run.Entries = {In("cut.jww"), In("good.jww"), In("head.jww"), In("missing.jww")};
    std::vector<TEntryReport> inTurn;
    for (int jobs : {1, 3}) {
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        FrontEnd = TRecordingFrontEnd();
        Run.Settings = {1, 1, (Dir / "out").string(), ""};
        Run.Settings.Jobs = jobs;
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        ASSERT_EQ(Run.Reports.size(), 4u) << jobs;
        ASSERT_EQ(FrontEnd.Done.size(), 4u) << jobs;
        if (jobs == 1) {
            inTurn = Run.Reports;
            continue;
        }
        for (size_t i = 0; i < 4; ++i) {
            const TEntryReport& a = inTurn[i];
            const TEntryReport& b = Run.Reports[i];
            EXPECT_EQ(b.Position, i);
            EXPECT_EQ(FrontEnd.Done[i].Source, a.Source);
            EXPECT_EQ(b.Outcome, a.Outcome) << i;
            EXPECT_EQ(b.Reason, a.Reason) << i;
            EXPECT_EQ(b.Load.Offset, a.Load.Offset) << i;
            EXPECT_EQ(b.BytesOut, a.BytesOut) << i;
            for (int kind = KindSen; kind <= KindSolid; ++kind)
                EXPECT_EQ(b.Figures.Kinds[size_t(kind)].Deleted,
                          a.Figures.Kinds[size_t(kind)].Deleted)
                    << i;
            // Told again after the drawing is gone: no drawing to draw.
            EXPECT_EQ(FrontEnd.DeletedShown[i], -1) << i;
        }
    }
}

} // namespace
} // namespace vellimor
