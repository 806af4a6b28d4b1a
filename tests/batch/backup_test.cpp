#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batch/backup.h"
#include "batch/filecopy.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::ReadText;
using test::TempDir;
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

TEST(CollisionPolicy, BkRotationMovesGenerationsUpAndDropsTheOldest) {
    struct Case {
        std::vector<int> Present; // generations present before
        std::vector<int>
            After; // generation g after holds old generation After[g-1] (0: the file, -1: none)
    };
    const Case cases[] = {
        {{1, 5}, {0, 1, -1, -1, -1}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
        {{2, 4}, {0, -1, 2, -1, 4}},
        {{}, {0, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteText(dir / "p.jww", "gen0");
        for (int g : c.Present)
            WriteText(dir / ("p.BK" + std::to_string(g)), "gen" + std::to_string(g));
        ASSERT_TRUE(ApplyCollisionPolicy(CollisionBk, (dir / "p.jww").string(), ""));
        EXPECT_EQ(ReadText(dir / "p.jww"), "gen0");
        for (int g = 1; g <= 5; ++g) {
            fs::path bk = dir / ("p.BK" + std::to_string(g));
            SCOPED_TRACE(bk.string());
            int from = c.After[g - 1];
            if (from < 0)
                EXPECT_FALSE(fs::exists(bk));
            else
                EXPECT_EQ(ReadText(bk), "gen" + std::to_string(from));
        }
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
