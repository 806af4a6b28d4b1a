#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/filecopy.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"
#include "jww/jwwfile.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::FileCount;
using test::ReadFileBytes;
using test::S;
using test::TempDir;
using test::TFileSizeLimit;
using test::TRecordingFrontEnd;
using test::TRunFixture;
using test::WriteFileBytes;

TEST_F(TRunFixture, SettingsChecksComeInOrderAndTouchNothing) {
    const std::string in = In("a.jww"), out = Folder("out"), old = Folder("old");
    const std::string missing = Folder("missing");
    struct Case {
        std::vector<std::string> Entries;
        TBatchSettings Settings;
        const char* Message;
        TSettingField Field;
    };
    const Case cases[] = {
        {{},
         {1, 3, "", ""},
         "変換元ファイル名の指定を行って下さい。",
         TSettingField::Sources},
        {{in},
         {1, 3, "", ""},
         "変換先フォルダの入力・指定を行って下さい。",
         TSettingField::DestFolder},
        {{in},
         {2, 3, missing, ""},
         "変換先フォルダが存在しません。確認を行って下さい。",
         TSettingField::DestFolder},
        {{in},
         {0, 3, missing, ""},
         "移動先フォルダの入力・指定を行って下さい。",
         TSettingField::MoveFolder},
        {{in},
         {0, 3, "", missing},
         "移動先フォルダが存在しません。確認を行って下さい。",
         TSettingField::MoveFolder},
        {{S(Dir / "x.jww"), in},
         {0, 3, "", S(Dir / "in")},
         "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。",
         TSettingField::MoveFolder},
        // The same folder spelled another way is still the same folder.
        {{in},
         {0, 3, "", S(Dir / "out" / ".." / "in")},
         "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。",
         TSettingField::MoveFolder},
        {{in},
         {1, 3, S(Dir / "out"), out},
         "変換先フォルダと移動先フォルダを同じにしないで下さい。",
         TSettingField::MoveFolder},
        {{in},
         {2, 3, out, S(Dir / "old" / ".." / "out")},
         "変換先フォルダと移動先フォルダを同じにしないで下さい。",
         TSettingField::MoveFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        FrontEnd = TRecordingFrontEnd();
        Run.Entries = c.Entries;
        Run.Settings = c.Settings;
        EXPECT_EQ(Run.Run(), TBatchOutcome::Invalid);
        EXPECT_EQ(FrontEnd.Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(FrontEnd.MessageField, c.Field);
        EXPECT_TRUE(FrontEnd.Questions.empty());
        EXPECT_EQ(FrontEnd.Clears, 0);
    }
    // The folders are kept with their separator added.
    EXPECT_EQ(Run.Settings.DestFolder, out);
}

TEST_F(TRunFixture, ConfirmationsGuardTheRun) {
    const std::vector<unsigned char> bytes = {'x'};
    WriteFileBytes(In("a.jww"), bytes);
    Run.Entries = {In("a.jww")};
    const std::string warning = "変換元と変換先が同じで上書き指定となっており、\r\n"
                                "変換元のファイルは上書変換されます。\r\n本当によろしいですか？";
    struct Case {
        int Mode, Policy;
        bool Start, Warning;
        std::size_t Warnings;
    };
    const Case cases[] = {{0, 0, false, true, 0},
                          {0, 0, true, false, 1},
                          {0, 1, false, true, 0},
                          {1, 0, false, true, 0}};
    for (const Case& c : cases) {
        FrontEnd = TRecordingFrontEnd();
        FrontEnd.AnswerStart = c.Start;
        FrontEnd.AnswerWarning = c.Warning;
        Run.Settings = {c.Mode, c.Policy, Folder("out"), ""};
        EXPECT_EQ(Run.Run(), TBatchOutcome::Cancelled);
        EXPECT_EQ(FrontEnd.Questions, std::vector<std::string>{"変換開始します。よろしいですか？"});
        ASSERT_EQ(FrontEnd.Warnings.size(), c.Warnings);
        if (c.Warnings) {
            EXPECT_EQ(FrontEnd.Warnings[0], warning);
        }
        EXPECT_EQ(FrontEnd.Clears, 0);
        EXPECT_TRUE(FrontEnd.Log.empty());
    }
    // Only the in-place overwrite asks the second question.
    FrontEnd = TRecordingFrontEnd();
    Run.Settings = {0, 1, "", ""};
    EXPECT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_TRUE(FrontEnd.Warnings.empty());
    EXPECT_EQ(ReadFileBytes(In("a.jww")), bytes);
}

TEST_F(TRunFixture, MixedRunLogsEveryEntryOnceAndCountsIt) {
    const std::string blank = " 　";
    WriteFileBytes(In("note.txt"), {'J', 'w', 'w', 'D', 'a', 't', 'a', '.'});
    WriteFileBytes(In("fake.jww"), {'n', 'o', 't', ' ', 'a', ' ', 'j', 'w', 'w'});
    test::CopyDrawing(test::SmallDrawing(), In("good.jww"));
    WriteFileBytes(In("cut.jww"), test::CutEntitiesBytes());
    WriteFileBytes(In("old.jww"), test::OldVersionBytes());
    WriteFileBytes(In("head.jww"), test::CutHeaderBytes());
    Run.Entries = {blank,          In("missing.jww"), In("note.txt"), In("fake.jww"),
                   In("good.jww"), In("cut.jww"),     In("old.jww"),  In("head.jww")};
    Run.Settings = {2, 1, S(Dir / "out"), ""};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);

    const std::string out = Folder("out");
    const TLogColour red = TLogColour::Red;
    const test::TRecordedLine expected[] = {
        {blank + "...[Error]ファイル名が無い", red},
        {In("missing.jww") + "...[Error]ファイルが存在しない", red},
        {In("note.txt") + "...[Error]拡張子が.JWWではない", red},
        {In("fake.jww") + "...[Error]JWW形式ファイルではない", red},
        {In("good.jww") + " → " + out + "5_good.jww", TLogColour::Black},
        {In("cut.jww") + " → " + out + "6_cut.jww...[注意]異常ファイル？変換続行",
         TLogColour::Olive},
        {In("old.jww") + " → " + out + "7_old.jww...[Error]未対応の古いバージョン", red},
        {In("head.jww") + " → " + out + "8_head.jww...[Error]図面データが読めない", red},
    };
    ASSERT_EQ(FrontEnd.Log.size(), 10u);
    const std::regex stamp("\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d");
    EXPECT_TRUE(Line(0).Text.rfind("変換開始：", 0) == 0);
    EXPECT_TRUE(std::regex_match(Line(0).Text.substr(std::string("変換開始：").size()), stamp));
    EXPECT_EQ(Line(0).Colour, TLogColour::Navy);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Line(i + 1).Text, expected[i].Text);
        EXPECT_EQ(Line(i + 1).Colour, expected[i].Colour) << Line(i + 1).Text;
    }
    EXPECT_TRUE(Line(9).Text.rfind("変換終了：", 0) == 0);
    EXPECT_EQ(Line(9).Colour, TLogColour::Navy);

    EXPECT_EQ(Run.ConvertedCount, 1);
    EXPECT_EQ(Run.PartialCount, 1);
    EXPECT_EQ(Run.FailedCount, 6);
    EXPECT_EQ(Run.Summary, "変換終了しました。(変換:1、欠落:1、未変換:6　／計:8)");
    EXPECT_EQ(FrontEnd.Statuses.back(), Run.Summary);
    auto saw = [&](const std::string& s) {
        return std::find(FrontEnd.Statuses.begin(), FrontEnd.Statuses.end(), s) !=
               FrontEnd.Statuses.end();
    };
    EXPECT_TRUE(saw("読み込み中です(1/8)：" + blank));
    EXPECT_TRUE(saw("変換元ファイル名を入力・指定を行って下さい。：" + blank));
    EXPECT_TRUE(saw("変換元ファイル名が存在しません。：" + In("missing.jww")));
    EXPECT_TRUE(saw("変換元ファイル名の拡張子が「.JWW」以外になっています。：" + In("note.txt")));
    EXPECT_TRUE(saw("変換元ファイルがJWW形式ファイルではありません。：" + In("fake.jww")));
    EXPECT_TRUE(saw("ファイル保存中です(5/8)：" + In("good.jww")));
    EXPECT_TRUE(saw("変換元ファイルが正常に開けません。欠落ファイルの可能性がありますが変換を続行し"
                    "ます：" +
                    In("cut.jww")));

    // Only the two drawings with an entity list were written; they load again.
    EXPECT_EQ(FileCount(Dir / "out"), 2u);
    TJwwData check;
    EXPECT_TRUE(LoadFromFile(check, out + "5_good.jww"));
    EXPECT_TRUE(LoadFromFile(check, out + "6_cut.jww"));
    // The document is left empty.
    EXPECT_EQ(Doc.ObjectCount(), 0);
    EXPECT_EQ(Doc.LineCount(), 0);
}

TEST_F(TRunFixture, DrawingsWithoutContentAreNeverWrittenOverTheirSource) {
    WriteFileBytes(In("old.jww"), test::OldVersionBytes());
    WriteFileBytes(In("head.jww"), test::CutHeaderBytes());
    WriteFileBytes(In("nest.jww"), test::ExplosiveNestingBytes());
    for (int policy : {0, 1}) {
        FrontEnd = TRecordingFrontEnd();
        Run.Entries = {In("head.jww"), In("nest.jww"), In("old.jww")};
        Run.Settings = {0, policy, "", ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.FailedCount, 3);
        EXPECT_EQ(ReadFileBytes(In("old.jww")), test::OldVersionBytes());
        EXPECT_EQ(ReadFileBytes(In("head.jww")), test::CutHeaderBytes());
        EXPECT_EQ(ReadFileBytes(In("nest.jww")), test::ExplosiveNestingBytes());
        EXPECT_EQ(Line(2).Text,
                  In("nest.jww") + " → " + In("nest.jww") + "...[Error]図面データが読めない");
        EXPECT_EQ(FileCount(Dir / "in"), 3u) << "no backup is made of a file left alone";
    }
}

TEST_F(TRunFixture, AFailedSaveKeepsThePreviousFile) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit (the read-only case is in the Windows tests)");
    test::CopyDrawing(test::SmallDrawing(), In("good.jww"));
    WriteFileBytes(In("cut.jww"), test::CutEntitiesBytes());
    const std::vector<unsigned char> good = ReadFileBytes(In("good.jww"));
    Run.Entries = {In("cut.jww"), In("good.jww")};
    Run.Settings = {0, 0, "", ""};
    {
        TFileSizeLimit limit(4096);
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    }
    EXPECT_EQ(Line(1).Text,
              In("cut.jww") + " → " + In("cut.jww") + "...[Error]変換先ファイル作成失敗");
    EXPECT_EQ(Line(2).Text,
              In("good.jww") + " → " + In("good.jww") + "...[Error]変換先ファイル作成失敗");
    EXPECT_EQ(Line(2).Colour, TLogColour::Red);
    EXPECT_TRUE(std::find(FrontEnd.Statuses.begin(), FrontEnd.Statuses.end(),
                          "変換先ファイルの作成に失敗しました（変換先不明,容量不足等）：" +
                              In("good.jww")) != FrontEnd.Statuses.end());
    // A partly read drawing whose save fails is counted once, as not converted.
    EXPECT_EQ(Run.ConvertedCount, 0);
    EXPECT_EQ(Run.PartialCount, 0);
    EXPECT_EQ(Run.FailedCount, 2);
    EXPECT_EQ(ReadFileBytes(In("good.jww")), good);
    EXPECT_EQ(ReadFileBytes(In("cut.jww")), test::CutEntitiesBytes());
    EXPECT_EQ(FileCount(Dir / "in"), 2u) << "no temporary file is left";
}

// A drawing whose image cannot be put in the work folder (the file-size
// limit stands for a full temporary folder) would lose the image: it is not
// converted, and the next entry is.
TEST_F(TRunFixture, ADrawingWhoseImagesCannotBeKeptIsNotConverted) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit");
    test::CopyDrawing(test::ImageDrawing(2, 64 * 1024), In("img.jww"));
    test::CopyDrawing(test::SmallDrawing(), In("b.jww"));
    const std::vector<unsigned char> img = ReadFileBytes(In("img.jww"));
    Run.Entries = {In("b.jww"), In("img.jww")};
    Run.Settings = {1, 0, Folder("out"), ""};
    {
        TFileSizeLimit limit(48 * 1024);
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    }
    EXPECT_EQ(Line(2).Text, In("img.jww") + " → " + Folder("out") + "img.jww" +
                                "...[Error]貼付画像を保持できない");
    EXPECT_EQ(Line(2).Colour, TLogColour::Red);
    EXPECT_EQ(Run.ConvertedCount, 1);
    EXPECT_EQ(Run.FailedCount, 1);
    EXPECT_EQ(test::Names(Dir / "out"), std::vector<std::string>{"b.jww"});
    EXPECT_EQ(ReadFileBytes(In("img.jww")), img);
}

TEST_F(TRunFixture, ACopyCutShortLeavesTheEarlierCopy) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit");
    std::vector<unsigned char> big(20000, 'b'), small = {'s'};
    WriteFileBytes(Dir / "big", big);
    WriteFileBytes(Dir / "old" / "target", small);
    {
        TFileSizeLimit limit(4096);
        EXPECT_FALSE(FileCopy(S(Dir / "big"), S(Dir / "old" / "target")));
    }
    EXPECT_EQ(ReadFileBytes(Dir / "old" / "target"), small);
    EXPECT_EQ(FileCount(Dir / "old"), 1u);
}

TEST_F(TRunFixture, AFailedBackupSkipsTheEntryBeforeAnythingIsOverwritten) {
    test::CopyDrawing(test::SmallDrawing(), In("good.jww"));
    const std::vector<unsigned char> good = ReadFileBytes(In("good.jww"));
    // A non-empty folder in the way of the backup's name cannot be replaced.
    fs::create_directories(Dir / "in" / "good.BAK" / "x");
    fs::create_directories(Dir / "in" / "good.BK1" / "x");
    fs::create_directories(Dir / "old" / "good.jww" / "x");
    for (int policy : {1, 2, 3}) {
        SCOPED_TRACE(policy);
        FrontEnd = TRecordingFrontEnd();
        Run.Entries = {In("good.jww")};
        Run.Settings = {0, policy, "", Folder("old")};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Line(1).Text, In("good.jww") + " → " + In("good.jww") +
                                    "...[Error]以前のファイルのバックアップ失敗");
        EXPECT_EQ(Line(1).Colour, TLogColour::Red);
        EXPECT_EQ(Run.FailedCount, 1);
        EXPECT_EQ(Run.ConvertedCount, 0);
        EXPECT_EQ(ReadFileBytes(In("good.jww")), good);
    }
}

// Drawings of a few lines inside the A3 paper, with what the conversion
// would change added.
std::vector<unsigned char> InsideDrawingBytes(const std::function<void(TJwwData&)>& add) {
    TBindImageStore store;
    TJwwData doc(store);
    test::MakeDrawing(doc, 700, 3);
    doc.AppendSen(test::Line(-100, -50, 100, 50));
    doc.AppendMoji(test::Text(-80, -40, "text"));
    add(doc);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(SaveToBytes(doc, bytes, 700));
    return bytes;
}

// A drawing with a bound image that no text shows (our writer never saves
// one): the image's text, once saved, is made to show another name.
std::vector<unsigned char> ImageNoTextShows(const fs::path& image) {
    const std::string shown = "^@BM%temp%a.bmp,10,10";
    std::vector<unsigned char> bytes = InsideDrawingBytes([&](TJwwData& d) {
        d.BoundImages.push_back({TJwwText("a.bmp"), 8, S(image)});
        d.AppendMoji(test::Text(-80, -30, shown));
    });
    auto at = std::search(bytes.begin(), bytes.end(), shown.begin(), shown.end());
    EXPECT_NE(at, bytes.end());
    at[10] = 'z'; // "^@BM%temp%z.bmp,10,10"
    return bytes;
}

TEST_F(TRunFixture, ADrawingTheConversionWouldNotChangeIsLeftAsItWasInPlace) {
    const fs::path image = Dir / "a.bmp";
    test::WriteText(image, "an image");
    struct Case {
        const char* Name;
        std::vector<unsigned char> Bytes;
        bool Unchanged;
    };
    const Case cases[] = {
        {"everything inside", InsideDrawingBytes([](TJwwData&) {}), true},
        {"a line outside",
         InsideDrawingBytes([](TJwwData& d) { d.AppendSen(test::Line(1000, 1000, 1100, 1000)); }),
         false},
        {"an insert inside", InsideDrawingBytes([](TJwwData& d) {
             test::DefAddLine(d.BlockDefs[test::AddBlockDef(d, 1, "B")], test::Line(0, 0, 1, 1));
             d.AppendBlock(test::Insert(1, 0, 0));
         }),
         false},
        {"an image no text shows", ImageNoTextShows(image), false},
        // Nothing of what was read lies outside, but the rest was never read.
        {"only partly readable", test::CutEntitiesBytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Dir / "in");
        fs::create_directory(Dir / "in");
        WriteFileBytes(In("x.jww"), c.Bytes);
        const test::TTree before = test::TreeSnapshot(Dir / "in");
        FrontEnd = TRecordingFrontEnd();
        Run.Entries = {In("x.jww")};
        Run.Settings = {0, 1, "", ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        ASSERT_EQ(Run.Reports.size(), 1u);
        EXPECT_EQ(Run.Reports[0].Unchanged, c.Unchanged);
        EXPECT_EQ(fs::exists(In("x.BAK")), !c.Unchanged);
        if (c.Unchanged) {
            EXPECT_EQ(Line(1).Text, In("x.jww") + " → " + In("x.jww") + "（変更なし）");
            EXPECT_EQ(Line(1).Colour, TLogColour::Black);
            EXPECT_EQ(Run.ConvertedCount, 1);
            EXPECT_EQ(Run.Reports[0].BytesOut, int64_t(c.Bytes.size()));
            EXPECT_EQ(test::TreeSnapshot(Dir / "in"), before) << "the folder was touched";
        } else {
            EXPECT_EQ(ReadFileBytes(In("x.BAK")), c.Bytes);
            EXPECT_EQ(Run.Reports[0].PreviousFile, In("x.BAK"));
        }
    }
}

// Converting a folder twice is an everyday slip: the second run finds every
// drawing trimmed already and keeps the backups of the first, which hold the
// originals.
TEST_F(TRunFixture, ASecondRunInPlaceKeepsTheOriginalsTheFirstOneKept) {
    struct Case {
        int Policy;
        std::string Kept; // where the first run keeps the original
        std::string Note; // what its log line says of it: beside the drawing by name
    };
    const Case cases[] = {
        {CollisionBak, In("plan.BAK"), "（以前のファイル：plan.BAK）"},
        {CollisionBk, In("plan.BK1"), "（以前のファイル：plan.BK1）"},
        {CollisionMove, S(Dir / "old" / "plan.jww"),
         "（以前のファイル：" + S(Dir / "old" / "plan.jww") + "）"},
        {CollisionOverwrite, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Policy);
        for (const char* d : {"in", "old"}) {
            fs::remove_all(Dir / d);
            fs::create_directory(Dir / d);
        }
        test::CopyDrawing(test::SmallDrawing(), In("plan.jww"));
        const std::vector<unsigned char> original = ReadFileBytes(In("plan.jww"));
        Run.Entries = {In("plan.jww")};
        Run.Settings = {DestSameFolder, c.Policy, "", Folder("old")};
        // A dry run says what the run then does.
        const test::TTree before = test::TreeSnapshot(Dir.Path());
        for (bool dryRun : {true, false}) {
            SCOPED_TRACE(dryRun);
            FrontEnd = TRecordingFrontEnd();
            Run.DryRun = dryRun;
            ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
            EXPECT_EQ(Line(1).Text, In("plan.jww") + " → " + In("plan.jww") + c.Note);
            EXPECT_EQ(Run.Reports.at(0).PreviousFile, c.Kept);
            if (dryRun) {
                EXPECT_EQ(test::TreeSnapshot(Dir.Path()), before);
            }
        }
        if (!c.Kept.empty()) {
            EXPECT_EQ(ReadFileBytes(c.Kept), original);
        }

        const test::TTree converted = test::TreeSnapshot(Dir.Path());
        for (bool dryRun : {true, false}) {
            SCOPED_TRACE(dryRun);
            FrontEnd = TRecordingFrontEnd();
            Run.DryRun = dryRun;
            ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
            EXPECT_EQ(Line(1).Text, In("plan.jww") + " → " + In("plan.jww") + "（変更なし）");
            EXPECT_EQ(Line(1).Colour, TLogColour::Black);
            EXPECT_EQ(Run.Summary, "変換終了しました。(変換:1、欠落:0、未変換:0　／計:1)");
            EXPECT_TRUE(Run.Reports.at(0).Unchanged);
            EXPECT_EQ(Run.Reports.at(0).PreviousFile, "");
            EXPECT_EQ(test::TreeSnapshot(Dir.Path()), converted);
        }
        Run.DryRun = false;
    }
}

// Elsewhere than over its own source the result is written, changed or not.
TEST_F(TRunFixture, AnUnchangedDrawingIsStillWrittenToADestinationOfItsOwn) {
    WriteFileBytes(In("x.jww"), InsideDrawingBytes([](TJwwData&) {}));
    struct Case {
        int Mode;
        std::string Folder;
        std::string Destination;
        bool Unchanged;
    };
    const Case cases[] = {
        {DestNumbered, Folder("out"), Folder("out") + "x.jww", false},
        {DestPrefixed, Folder("out"), Folder("out") + "1_x.jww", false},
        // Numbered into the source's own folder, the destination is the source.
        {DestNumbered, Folder("in"), In("x.jww"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Destination);
        FrontEnd = TRecordingFrontEnd();
        Run.Entries = {In("x.jww")};
        Run.Settings = {c.Mode, CollisionBak, c.Folder, ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.ConvertedCount, 1);
        EXPECT_EQ(Run.Reports.at(0).Unchanged, c.Unchanged);
        EXPECT_TRUE(fs::exists(c.Destination));
        EXPECT_EQ(Line(1).Text,
                  In("x.jww") + " → " + c.Destination + (c.Unchanged ? "（変更なし）" : ""));
    }
    EXPECT_EQ(test::Names(Dir / "in"), std::vector<std::string>{"x.jww"});
}

TEST_F(TRunFixture, AbortStopsBetweenFiles) {
    for (const char* name : {"a.jww", "b.jww", "c.jww"})
        test::CopyDrawing(test::SmallDrawing(), In(name));
    Run.Entries = {In("a.jww"), In("b.jww"), In("c.jww")};
    Run.Settings = {1, 1, Folder("out"), ""};
    struct Case {
        int PollsBeforeAbort;
        const char* Summary;
        std::size_t Files;
    };
    const Case cases[] = {{0, "変換中断しました。(変換:0、欠落:0、未変換:0　／計:3)", 0},
                          {1, "変換中断しました。(変換:1、欠落:0、未変換:0　／計:3)", 1}};
    for (const Case& c : cases) {
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        FrontEnd = TRecordingFrontEnd();
        FrontEnd.AbortAfterPolls = c.PollsBeforeAbort;
        ASSERT_EQ(Run.Run(), TBatchOutcome::Aborted);
        EXPECT_EQ(Run.Summary, c.Summary);
        ASSERT_EQ(FrontEnd.Log.size(), c.Files + 2);
        EXPECT_TRUE(FrontEnd.Log.back().Text.rfind("変換中断：", 0) == 0);
        EXPECT_EQ(FrontEnd.Log.back().Colour, TLogColour::Maroon);
        EXPECT_EQ(FileCount(Dir / "out"), c.Files);
    }
}

} // namespace
} // namespace vellimor
