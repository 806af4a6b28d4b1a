#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "batch/backup.h"
#include "batch/filecopy.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::ReadFileBytes;
using test::TempDir;

void Write(const fs::path& p, const std::string& text) {
    test::WriteFileBytes(p, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string Read(const fs::path& p) {
    std::vector<unsigned char> b = ReadFileBytes(p);
    return std::string(b.begin(), b.end());
}

TEST(CollisionPolicy, BakReplacesAnOlderBackup) {
    TempDir dir;
    Write(dir / "p.jww", "previous");
    Write(dir / "p.BAK", "older");
    ASSERT_TRUE(ApplyCollisionPolicy(CollisionBak, (dir / "p.jww").string(), ""));
    EXPECT_FALSE(fs::exists(dir / "p.jww"));
    EXPECT_EQ(Read(dir / "p.BAK"), "previous");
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
        Write(dir / "p.jww", "gen0");
        for (int g : c.Present)
            Write(dir / ("p.BK" + std::to_string(g)), "gen" + std::to_string(g));
        ASSERT_TRUE(ApplyCollisionPolicy(CollisionBk, (dir / "p.jww").string(), ""));
        EXPECT_FALSE(fs::exists(dir / "p.jww"));
        for (int g = 1; g <= 5; ++g) {
            fs::path bk = dir / ("p.BK" + std::to_string(g));
            SCOPED_TRACE(bk.string());
            int from = c.After[g - 1];
            if (from < 0)
                EXPECT_FALSE(fs::exists(bk));
            else
                EXPECT_EQ(Read(bk), "gen" + std::to_string(from));
        }
    }
}

TEST(CollisionPolicy, MoveCopiesIntoTheMoveFolderAndKeepsTheFile) {
    TempDir dir;
    fs::create_directory(dir / "old");
    Write(dir / "図面 1.jww", "previous");
    Write(dir / "old" / "図面 1.jww", "older copy");
    ASSERT_TRUE(ApplyCollisionPolicy(CollisionMove, (dir / "図面 1.jww").string(),
                                     (dir / "old").string() + "/"));
    EXPECT_EQ(Read(dir / "図面 1.jww"), "previous");
    EXPECT_EQ(Read(dir / "old" / "図面 1.jww"), "previous");
}

TEST(CollisionPolicy, AFailedStepAnswersFalseAndKeepsTheFile) {
    TempDir dir;
    Write(dir / "p.jww", "previous");
    // A folder in the way of the backup name cannot be replaced by a file.
    fs::create_directories(dir / "p.BAK" / "x");
    fs::create_directories(dir / "p.BK1" / "x");
    fs::create_directories(dir / "old" / "p.jww" / "x");
    const std::string p = (dir / "p.jww").string();
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionBak, p, ""));
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionBk, p, ""));
    EXPECT_FALSE(ApplyCollisionPolicy(CollisionMove, p, (dir / "old").string() + "/"));
    EXPECT_EQ(Read(dir / "p.jww"), "previous");
}

TEST(FileCopy, CopiesEveryBlockAndReplacesAReadOnlyTarget) {
    TempDir dir;
    std::vector<unsigned char> data(2048 * 3 + 17);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = (unsigned char)(i * 7);
    test::WriteFileBytes(dir / "src", data);
    Write(dir / "dst", "old");
    fs::permissions(dir / "dst", fs::perms::owner_read);
    ASSERT_TRUE(FileCopy((dir / "src").string(), (dir / "dst").string()));
    EXPECT_EQ(ReadFileBytes(dir / "dst"), data);
    EXPECT_NE(fs::status(dir / "dst").permissions() & fs::perms::owner_write, fs::perms::none);
    // Only the two files: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(FileCopy, FailuresAnswerFalseAndLeaveTheTarget) {
    TempDir dir;
    Write(dir / "dst", "old");
    EXPECT_FALSE(FileCopy((dir / "missing").string(), (dir / "dst").string()));
    EXPECT_FALSE(FileCopy((dir / "dst").string(), (dir / "no-folder" / "x").string()));
    EXPECT_EQ(Read(dir / "dst"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace vellimor
