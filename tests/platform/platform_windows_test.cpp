// The Windows platform layer on real files: names outside the ANSI code
// page, the replace over an existing file, read-only files, identity and the
// work folder.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor::platform {
namespace {

using test::Names;
using test::ReadText;
using test::TempDir;
using test::U8;

TEST(AtomicFile, ReplacesAnExistingFileWithAJapaneseNameInOneStep) {
    TempDir dir;
    const std::string target = (dir / "図面 ａ１.jww").string();
    test::WriteText(target, "the previous drawing");
    TAtomicFile file;
    ASSERT_TRUE(file.Create(target, true));
    EXPECT_TRUE(file.Replaces());
    EXPECT_EQ(FolderPart(file.TempPath()), FolderPart(target));
    EXPECT_EQ(NamePart(file.TempPath()).rfind(".図面 ａ１.jww.vellimor-", 0), 0u);
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit(true));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"図面 ａ１.jww"});
    EXPECT_EQ(StatusOf(target)->Mode, 0666u);
}

TEST(AtomicFile, AReadOnlyTargetIsNotReplacedAndNothingIsLeftBehind) {
    TempDir dir;
    const std::string target = (dir / "読取専用.jww").string();
    test::WriteText(target, "the previous drawing");
    ASSERT_TRUE(SetMode(target, 0444));
    EXPECT_EQ(StatusOf(target)->Mode, 0444u);
    for (bool keepMode : {true, false}) {
        TAtomicFile file;
        ASSERT_TRUE(file.Create(target, keepMode));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit(false));
        EXPECT_EQ(file.FailedStep(), TAtomicFile::TStep::Rename);
        EXPECT_FALSE(file.FailedText().empty());
        EXPECT_EQ(ReadText(target), "the previous drawing");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"読取専用.jww"});
    }
    // Removing does not ask about the mode, as on POSIX.
    EXPECT_TRUE(RemoveFile(target));
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(FileStatus, NamesIgnoreCaseAndEitherSeparator) {
    TempDir dir;
    test::WriteText(dir / "Plan.JWW", "abc");
    test::WriteText(dir / "other.jww", "abc");
    fs::create_directory(dir / "フォルダ");
    const std::string base = dir.Path().string();
    std::optional<TFileStatus> a = StatusOf(base + "\\Plan.JWW");
    std::optional<TFileStatus> b = StatusOf(base + "/plan.jww");
    std::optional<TFileStatus> other = StatusOf(base + "\\other.jww");
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(a->Kind, TPathKind::File);
    EXPECT_EQ(a->Size, 3);
    EXPECT_EQ(a->Id, b->Id);
    EXPECT_FALSE(a->Id == other->Id);
    EXPECT_EQ(KindOf(base + "\\フォルダ"), TPathKind::Folder);
    EXPECT_EQ(KindOf(base + "\\missing"), TPathKind::None);
    EXPECT_EQ(KindOf(""), TPathKind::None);

    EXPECT_TRUE(SameName("C:\\Data\\Plan.JWW", "c:\\data\\plan.jww"));
    EXPECT_TRUE(SameName("ＰＬＡＮ.jww", "ｐｌａｎ.JWW")); // full-width letters have case too
    EXPECT_FALSE(SameName("plan1.jww", "plan2.jww"));
    EXPECT_LT(CompareNames("a.jww", "B.jww"), 0);
}

TEST(WorkFolder, MadeUnderTheTemporaryFolderAndRemovedWhenEmptied) {
    std::string path;
    {
        TWorkFolder folder;
        ASSERT_TRUE(folder.Create("vellimor-images-"));
        path = folder.Path();
        ASSERT_EQ(path.back(), '\\');
        EXPECT_EQ(FolderPart(path.substr(0, path.size() - 1)), TemporaryFolder() + "\\");
        EXPECT_EQ(KindOf(path), TPathKind::Folder);

        TFile work;
        ASSERT_TRUE(work.CreateNew(path + "画像.bmp", 0600));
        ASSERT_TRUE(work.WriteAll("BM", 2));
        ASSERT_TRUE(work.Close());
        EXPECT_FALSE(TFile().CreateNew(path + "画像.bmp", 0600));

        TWorkFolder other;
        ASSERT_TRUE(other.Create("vellimor-images-"));
        EXPECT_NE(other.Path(), path);
        const std::string kept = other.Path();
        test::WriteText(kept + "left", "x");
        other.Remove();
        EXPECT_EQ(KindOf(kept), TPathKind::Folder);
        EXPECT_TRUE(RemoveFile(kept + "left"));
        EXPECT_TRUE(RemoveEmptyFolder(kept));

        ASSERT_TRUE(RemoveFile(path + "画像.bmp"));
    }
    EXPECT_EQ(KindOf(path), TPathKind::None);
}

} // namespace
} // namespace vellimor::platform
