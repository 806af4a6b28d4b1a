// The Windows platform layer on real files: names outside the ANSI code
// page, the replace over an existing file, read-only files, identity, the
// work folder and the environment.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/folderlock.h"
#include "platform/memory.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/workfolder.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor::platform {
namespace {

using test::Names;
using test::ReadText;
using test::TempDir;
using test::U8;

// A rename replaces a file in one step only within one volume, so the temporary file has to lie in
// the target's own folder.
TEST(AtomicFile, ReplacesAnExistingFileWithAJapaneseNameInOneStep) {
    TempDir dir;
    const std::string target = (dir / "図面 ａ１.jww").string();
    test::WriteText(target, "the previous drawing");
    TAtomicFile file;
    ASSERT_TRUE(file.Create(target, true));
    EXPECT_TRUE(file.Replaces());
    EXPECT_EQ(FolderPart(file.TempPath()), FolderPart(target));
    // Searching backwards from position 0 can only match at 0, so this asks whether the name
    // starts with the prefix: a dot, the whole target name, then the tag. What follows the tag is
    // left open.
    EXPECT_EQ(NamePart(file.TempPath()).rfind(".図面 ａ１.jww.vellimor-", 0), 0u);
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit(true));
    EXPECT_EQ(ReadText(target), "new");
    // The listing holds exactly one name, so the temporary file is gone and the Japanese name came
    // through the rename unchanged.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"図面 ａ１.jww"});
    // Windows keeps a read-only attribute rather than permission bits, so a writable file reads as
    // 0666 and a read-only one as 0444.
    EXPECT_EQ(StatusOf(target)->Mode, 0666u);
}

TEST(AtomicFile, AReadOnlyTargetIsNotReplacedAndNothingIsLeftBehind) {
    TempDir dir;
    const std::string target = (dir / "読取専用.jww").string();
    test::WriteText(target, "the previous drawing");
    ASSERT_TRUE(SetMode(target, 0444));
    EXPECT_EQ(StatusOf(target)->Mode, 0444u);
    // The refusal must not depend on whether the mode is kept. Create and Write succeed in both
    // rounds, so the read-only target is met only at Commit.
    for (bool keepMode : {true, false}) {
        TAtomicFile file;
        ASSERT_TRUE(file.Create(target, keepMode));
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_FALSE(file.Commit(false));
        EXPECT_EQ(file.FailedStep(), TAtomicFile::TStep::Rename);
        EXPECT_FALSE(file.FailedText().empty());
        EXPECT_EQ(ReadText(target), "the previous drawing");
        // Checked while the object is still alive: the failed Commit itself has to delete the
        // temporary file, not leave it to the destructor.
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"読取専用.jww"});
    }
    // Removing does not ask about the mode, as on POSIX.
    EXPECT_TRUE(RemoveFile(target));
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(FileStatus, NamesIgnoreCaseAndEitherSeparator) {
    TempDir dir;
    test::WriteText(dir / "Plan.JWW", "abc");
    // Same size and contents as the first file, so a different Id below can only come from the
    // file's identity.
    test::WriteText(dir / "other.jww", "abc");
    fs::create_directory(dir / "フォルダ");
    const std::string base = dir.Path().string();
    // The two spellings differ in case and in the last separator, yet must reach one file and give
    // one Id.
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
    // Compared by byte value, 'B' (0x42) would sort before 'a' (0x61); a negative result needs
    // case to be ignored.
    EXPECT_LT(CompareNames("a.jww", "B.jww"), 0);
}

TEST(WorkFolder, MadeUnderTheTemporaryFolderAndRemovedWhenEmptied) {
    std::string path;
    {
        // The inner scope ends this object's life before the last check, which relies on its
        // destructor to remove the folder.
        TWorkFolder folder;
        ASSERT_TRUE(folder.Create("vellimor-images-"));
        path = folder.Path();
        ASSERT_EQ(path.back(), '\\');
        // The closing separator is cut off first, so that FolderPart answers the parent and not
        // the work folder itself. FolderPart keeps its own separator, hence the one added on the
        // right.
        EXPECT_EQ(FolderPart(path.substr(0, path.size() - 1)), TemporaryFolder() + "\\");
        EXPECT_EQ(KindOf(path), TPathKind::Folder);

        TFile work;
        ASSERT_TRUE(work.CreateNew(path + "画像.bmp", 0600));
        ASSERT_TRUE(work.WriteAll("BM", 2));
        ASSERT_TRUE(work.Close());
        // CreateNew must refuse a name that is already taken, even though the first handle is
        // closed.
        EXPECT_FALSE(TFile().CreateNew(path + "画像.bmp", 0600));

        TWorkFolder other;
        ASSERT_TRUE(other.Create("vellimor-images-"));
        EXPECT_NE(other.Path(), path);
        // Copied before Remove, so the checks below do not depend on what Path() answers
        // afterwards.
        const std::string kept = other.Path();
        test::WriteText(kept + "left", "x");
        other.Remove();
        // Remove leaves a folder that still holds a file, so the test deletes the file and then
        // the folder by hand.
        EXPECT_EQ(KindOf(kept), TPathKind::Folder);
        EXPECT_TRUE(RemoveFile(kept + "left"));
        EXPECT_TRUE(RemoveEmptyFolder(kept));

        // The folder has to be empty before its owner goes out of scope, or it would stay as the
        // other one did.
        ASSERT_TRUE(RemoveFile(path + "画像.bmp"));
    }
    EXPECT_EQ(KindOf(path), TPathKind::None);
}

TEST(FolderLock, OneHolderAtATimeWhileOthersStillUseTheFolder) {
    TempDir dir;
    const std::string folder = (dir / "図面").string();
    fs::create_directory(U8(folder));
    using TResult = TFolderLock::TResult;
    TFolderLock first, second;
    ASSERT_EQ(first.TryLock(folder), TResult::Held);
    // Both objects live in one process, so the lock belongs to the object and not to the process.
    EXPECT_EQ(second.TryLock(folder), TResult::Busy);
    // Held, the folder is still listed, written into and asked about.
    test::WriteText(folder + "\\a.jww", "a");
    EXPECT_EQ(Names(U8(folder)), std::vector<std::string>{"a.jww"});
    EXPECT_EQ(KindOf(folder), TPathKind::Folder);
    // Moving hands the lock over without a gap: the folder stays busy until the new owner releases
    // it. The object that was refused can then try again.
    TFolderLock moved = std::move(first);
    EXPECT_EQ(second.TryLock(folder), TResult::Busy);
    moved.Release();
    EXPECT_EQ(second.TryLock(folder), TResult::Held);
    // What is not a folder cannot be locked, and is not taken for a free one.
    TFolderLock file, missing;
    EXPECT_EQ(file.TryLock(folder + "\\a.jww"), TResult::Failed);
    EXPECT_EQ(missing.TryLock((dir / "missing").string()), TResult::Failed);
    EXPECT_FALSE(missing.FailedText().empty());
}

TEST(LinkFile, GivesAFileASecondNameAndNeverReplacesOne) {
    TempDir dir;
    test::WriteText(dir / "図面.jww", "bytes");
    test::WriteText(dir / "b", "other");
    ASSERT_TRUE(LinkFile((dir / "図面.jww").string(), (dir / "図面.BAK").string()));
    // One Id for both names shows a second link to the same file; a copy would have the same bytes
    // but another Id.
    EXPECT_EQ(StatusOf((dir / "図面.jww").string())->Id, StatusOf((dir / "図面.BAK").string())->Id);
    EXPECT_EQ(ReadText(dir / "図面.BAK"), "bytes");
    EXPECT_FALSE(LinkFile((dir / "図面.jww").string(), (dir / "b").string()));
    EXPECT_EQ(ReadText(dir / "b"), "other");
}

TEST(LargeBlock, IsAlignedAndWritableToItsEnd) {
    // The blocks are held together until the checks are done, so the allocator cannot pass by
    // giving out one address again.
    void* blocks[3];
    for (void*& block : blocks) {
        block = AllocateLargeBlock();
        ASSERT_NE(block, nullptr);
        // 2 << 20 is 2097152, so each block must start on a 2 MiB boundary.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t(2) << 20), 0u);
        auto* bytes = static_cast<unsigned char*>(block);
        bytes[0] = bytes[LargeBlockBytes - 1] = 0xAB;
        EXPECT_EQ(bytes[LargeBlockBytes - 1], 0xAB);
    }
    EXPECT_NE(blocks[0], blocks[1]);
    for (void* block : blocks)
        FreeLargeBlock(block);
    FreeLargeBlock(nullptr);
}

TEST(EnvironmentVariable, ReadsTheWideEnvironmentAsUtf8) {
    // The C library's wide setter keeps the system's environment in step;
    // the narrow environment could not hold these characters.
    std::wstring longWide;
    std::string longUtf8;
    // Each character is one UTF-16 unit but three UTF-8 bytes, so the value is 100 units and 300
    // bytes long. A buffer sized by the wrong count would cut it short.
    for (int i = 0; i < 100; ++i) {
        longWide += L"図";
        longUtf8 += "図";
    }
    ASSERT_EQ(_wputenv(L"VELLIMOR_TEST_VALUE=図面 ａ１"), 0);
    EXPECT_EQ(EnvironmentVariable("VELLIMOR_TEST_VALUE"), std::optional<std::string>("図面 ａ１"));
    ASSERT_EQ(_wputenv((L"VELLIMOR_TEST_VALUE=" + longWide).c_str()), 0);
    EXPECT_EQ(EnvironmentVariable("VELLIMOR_TEST_VALUE"), longUtf8);
    ASSERT_EQ(_wputenv(L"VELLIMOR_TEST_VALUE="), 0); // removes it
    // A removed variable answers no value at all, which differs from an empty string.
    EXPECT_EQ(EnvironmentVariable("VELLIMOR_TEST_VALUE"), std::nullopt);
}

} // namespace
} // namespace vellimor::platform
