#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batch/backup.h"
#include "batch/filecopy.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::ReadText;
using test::TempDir;
using test::TRecordingFrontEnd;
using test::TRunFixture;
using test::WriteText;

TEST(CollisionPolicy, BakReplacesAnOlderBackupAndLeavesTheFileInPlace) {
    TempDir dir;
    WriteText(dir / "p.jww", "previous");
    WriteText(dir / "p.BAK", "older");
    fs::permissions(dir / "p.jww", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ApplyCollisionPolicy(CollisionBak, (dir / "p.jww").string(), ""));
    EXPECT_EQ(ReadText(dir / "p.jww"), "previous");
    EXPECT_EQ(ReadText(dir / "p.BAK"), "previous");
#ifndef _WIN32
    // The backup is the previous file itself, with its permissions.
    EXPECT_EQ(fs::status(dir / "p.BAK").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"p.BAK", "p.jww"}));
}

TEST(CollisionPolicy, ABackupThatIsAlreadyASecondNameOfTheFileLeavesNoTemporaryName) {
    TempDir dir;
    WriteText(dir / "p.jww", "previous");
    fs::create_hard_link(dir / "p.jww", dir / "p.BAK");
    ASSERT_TRUE(ApplyCollisionPolicy(CollisionBak, (dir / "p.jww").string(), ""));
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"p.BAK", "p.jww"}));
    EXPECT_EQ(ReadText(dir / "p.BAK"), "previous");
}

// Generations beside a drawing as hand-made states, among them every state a
// run killed between two of its steps leaves, and what the next run in place
// makes of them: the previous drawing becomes .BK1, a killed rotation loses
// no generation, and no hidden name is left.
TEST_F(TRunFixture, BkLosesNoGenerationToAKilledRotation) {
    // What a killed run left besides the generations.
    enum TLeft {
        Nothing,
        HalfKept,        // a hidden second name of the drawing beside .BK1
        KeptNotReplaced, // .BK1 a second name of the drawing, the new one hidden
    };
    struct Case {
        const char* What;
        std::vector<int> Present; // .BKg there before, holding "gen g"
        TLeft Left;
        std::vector<int> After; // .BKg after holds "gen After[g-1]" (0: the drawing, -1: none)
    };
    const Case cases[] = {
        {"none yet", {}, Nothing, {0, -1, -1, -1, -1}},
        {"two", {1, 2}, Nothing, {0, 1, 2, -1, -1}},
        {"four", {1, 2, 3, 4}, Nothing, {0, 1, 2, 3, 4}},
        {"five: the oldest goes", {1, 2, 3, 4, 5}, Nothing, {0, 1, 2, 3, 4}},
        {"killed after one move", {1, 2, 3, 5}, Nothing, {0, 1, 2, 3, 5}},
        {"killed after two moves", {1, 2, 4, 5}, Nothing, {0, 1, 2, 4, 5}},
        {"killed after three moves", {1, 3, 4, 5}, Nothing, {0, 1, 3, 4, 5}},
        {"killed after the last move", {2, 3, 4, 5}, Nothing, {0, 2, 3, 4, 5}},
        {"killed while keeping the drawing", {2, 3, 4, 5}, HalfKept, {0, 2, 3, 4, 5}},
        {"killed before the new drawing took its place",
         {2, 3, 4, 5},
         KeptNotReplaced,
         {0, 2, 3, 4, 5}},
        // Other gaps are no kill's: every generation moves up and the oldest
        // goes, as in a full rotation.
        {"gaps made by hand", {1, 5}, Nothing, {0, 1, -1, -1, -1}},
        {"gaps made by hand", {2, 4}, Nothing, {0, -1, 2, -1, 4}},
    };
    // The new drawing, as a run writes it.
    test::CopyDrawing(test::SmallDrawing(), In("p.jww"));
    Run.Entries = {In("p.jww")};
    Run.Settings = {1, 0, Folder("out"), ""};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    const std::vector<unsigned char> previous = ReadFileBytes(In("p.jww"));
    const std::vector<unsigned char> result = ReadFileBytes(Dir / "out" / "p.jww");
    ASSERT_NE(result, previous);
    // Left by a process that no longer runs: no system hands out this number.
    const std::string ended = ".vellimor-2147483646-a1B2c3";
    const fs::path in = Dir / "in";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(in);
        fs::create_directory(in);
        test::CopyDrawing(test::SmallDrawing(), in / "p.jww");
        for (int g : c.Present)
            WriteText(in / ("p.BK" + std::to_string(g)), "gen" + std::to_string(g));
        if (c.Left == HalfKept)
            fs::create_hard_link(in / "p.jww", in / (".p.BK1" + ended));
        if (c.Left == KeptNotReplaced) {
            fs::create_hard_link(in / "p.jww", in / "p.BK1");
            test::WriteFileBytes(in / (".p.jww" + ended), result);
        }
        FrontEnd = TRecordingFrontEnd();
        Run.Settings = {0, CollisionBk, "", ""};
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
        EXPECT_EQ(Run.ConvertedCount, 1);
        EXPECT_EQ(ReadFileBytes(in / "p.jww"), result);
        std::vector<std::string> names;
        for (int g = 1; g <= 5; ++g) {
            const std::string name = "p.BK" + std::to_string(g);
            SCOPED_TRACE(name);
            const int from = c.After[std::size_t(g - 1)];
            if (from < 0)
                continue;
            names.push_back(name);
            if (!fs::exists(in / name)) {
                ADD_FAILURE() << "missing";
            } else if (from == 0) {
                EXPECT_EQ(ReadFileBytes(in / name), previous);
            } else {
                EXPECT_EQ(ReadText(in / name), "gen" + std::to_string(from));
            }
        }
        names.push_back("p.jww");
        EXPECT_EQ(Names(in), names);
    }
}

TEST(CollisionPolicy, MoveCopiesIntoTheMoveFolderAndKeepsTheFile) {
    TempDir dir;
    fs::create_directory(dir / "old");
    WriteText(dir / "図面 1.jww", "previous");
    WriteText(dir / "old" / test::U8("図面 1.jww"), "older copy");
    ASSERT_TRUE(ApplyCollisionPolicy(CollisionMove, (dir / "図面 1.jww").string(),
                                     (dir / "old" / test::U8("図面 1.jww")).string()));
    EXPECT_EQ(ReadText(dir / "図面 1.jww"), "previous");
    EXPECT_EQ(ReadText(dir / "old" / test::U8("図面 1.jww")), "previous");
}

TEST(CollisionPolicy, AFailedStepAnswersFalseAndKeepsTheFile) {
    TempDir dir;
    WriteText(dir / "p.jww", "previous");
    // A folder in the way of the backup name cannot be replaced by a file.
    fs::create_directories(dir / "p.BAK" / "x");
    fs::create_directories(dir / "p.BK1" / "x");
    fs::create_directories(dir / "old" / "p.jww" / "x");
    const std::string p = (dir / "p.jww").string();
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionBak, p, ""));
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionBk, p, ""));
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionMove, p, (dir / "old" / "p.jww").string()));
    EXPECT_EQ(ReadText(dir / "p.jww"), "previous");
}

TEST(FileCopy, CopiesEveryBlockAndReplacesAReadOnlyTarget) {
    TempDir dir;
    std::vector<unsigned char> data(2048 * 3 + 17);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = (unsigned char)(i * 7);
    test::WriteFileBytes(dir / "src", data);
    WriteText(dir / "dst", "old");
    fs::permissions(dir / "dst", fs::perms::owner_read);
#ifdef _WIN32
    // Windows keeps a read-only file from being replaced.
    EXPECT_FALSE(FileCopy((dir / "src").string(), (dir / "dst").string()));
    EXPECT_EQ(ReadText(dir / "dst"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    return;
#endif
    ASSERT_TRUE(FileCopy((dir / "src").string(), (dir / "dst").string()));
    EXPECT_EQ(ReadFileBytes(dir / "dst"), data);
    EXPECT_NE(fs::status(dir / "dst").permissions() & fs::perms::owner_write, fs::perms::none);
    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(FileCopy, TheCopyIsNoMoreReadableThanItsSource) {
    VELLIMOR_SKIP_ON_WINDOWS("no POSIX permission bits");
    TempDir dir;
    const struct {
        fs::perms Source, Copy;
    } cases[] = {
        {fs::perms(0600), fs::perms(0600)},
        {fs::perms(0640), fs::perms(0640)},
        {fs::perms(0444), fs::perms(0644)}, // read-only: the mark is not carried over
        {fs::perms(0666), fs::perms(0644)},
    };
    for (const auto& c : cases) {
        WriteText(dir / "src", "bytes");
        fs::permissions(dir / "src", c.Source);
        fs::remove(dir / "dst");
        ASSERT_TRUE(FileCopy((dir / "src").string(), (dir / "dst").string()));
        EXPECT_EQ(fs::status(dir / "dst").permissions(), c.Copy) << int(c.Source);
        fs::remove(dir / "src");
    }
}

TEST(FileCopy, FailuresAnswerFalseAndLeaveTheTarget) {
    TempDir dir;
    WriteText(dir / "dst", "old");
    EXPECT_FALSE(FileCopy((dir / "missing").string(), (dir / "dst").string()));
    EXPECT_FALSE(FileCopy((dir / "dst").string(), (dir / "no-folder" / "x").string()));
    EXPECT_EQ(ReadText(dir / "dst"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace vellimor
