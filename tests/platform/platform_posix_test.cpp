#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/folderlock.h"
#include "platform/paths.h"
#include "platform/workfolder.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor::platform {
namespace {

using test::Names;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// Yields 0xFFFF when there is no status. No permission value expected here equals it, so a missing
// file fails the comparison instead of dereferencing an empty optional.
TMode ModeOf(const fs::path& p) {
    std::optional<TFileStatus> s = StatusOf(p.string());
    return s ? s->Mode : 0xFFFF;
}

// The 64 KiB write runs into a 4096-byte limit, so it fails with part of the data possibly already
// in the temporary file. Commit must then refuse, or a truncated drawing would replace the old
// one.
TEST(AtomicFile, AWriteThatFailsBeforeCommitKeepsTheOldFile) {
    TempDir dir;
    const std::string target = (dir / "plan.jww").string();
    WriteText(target, "the previous drawing");
    const std::string big(64 * 1024, 'x');
    {
        TAtomicFile file;
        ASSERT_TRUE(file.Create(target, true));
        EXPECT_TRUE(file.Replaces());
        // Set only after Create, so the limit bears on the write alone. Being declared after file,
        // it is also lifted before file's destructor cleans up.
        test::TFileSizeLimit limit(4096);
        EXPECT_FALSE(file.Write(big.data(), big.size()));
        EXPECT_EQ(file.FailedStep(), TAtomicFile::TStep::Write);
        EXPECT_EQ(file.FailedText(), "File too large");
        EXPECT_FALSE(file.Commit(true));
    }
    EXPECT_EQ(ReadText(target), "the previous drawing");
    // Read after the block, once the destructor has run: the temporary file has to be gone as
    // well.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plan.jww"});
}

TEST(AtomicFile, CommitMovesTheFileIntoPlaceWithTheChosenMode) {
    struct Case {
        bool Existing;  // a file of mode 0604 is at the target before
        bool KeepMode;  // Create's keepMode
        bool Commit;    // false: the object is dropped without Commit
        TMode Expected; // 0: NewFileMode()
    };
    // In order: the old mode is kept; it is given up for the default; there is no old file whose
    // mode could be kept, so the default applies despite KeepMode; and a dropped object leaves the
    // old content and mode alone.
    const Case cases[] = {
        {true, true, true, 0604},
        {true, false, true, 0},
        {false, true, true, 0},
        {true, true, false, 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Existing << c.KeepMode << c.Commit);
        TempDir dir;
        const std::string target = (dir / "図面.jww").string();
        if (c.Existing) {
            WriteText(target, "old");
            ASSERT_TRUE(SetMode(target, 0604));
        }
        {
            TAtomicFile file;
            ASSERT_TRUE(file.Create(target, c.KeepMode));
            EXPECT_EQ(file.Replaces(), c.Existing);
            if (c.Existing) {
                // Hidden, beside the target, named after it.
                EXPECT_EQ(FolderPart(file.TempPath()), FolderPart(target));
                // rfind with position 0 can match only at the start, so this is a prefix test;
                // whatever follows the last hyphen is left open.
                EXPECT_EQ(NamePart(file.TempPath()).rfind(".図面.jww.vellimor-", 0), 0u);
            } else if (file.TempPath().empty()) {
                // A new file has no name at all until it is committed.
                EXPECT_TRUE(Names(dir.Path()).empty());
            }
            ASSERT_TRUE(file.Write("new", 3));
            if (c.Commit) {
                ASSERT_TRUE(file.Commit(true));
            }
        }
        if (!c.Commit && !c.Existing) {
            EXPECT_TRUE(Names(dir.Path()).empty());
            continue;
        }
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"図面.jww"});
        EXPECT_EQ(ReadText(target), c.Commit ? "new" : "old");
        // An Expected of 0 stands for the default, which depends on the umask of the run and so
        // can't be written into the table.
        EXPECT_EQ(ModeOf(target), c.Expected ? c.Expected : NewFileMode());
    }
}

// Create found no target, so Replaces is false, yet that answer is out of date by the time of
// Commit. A plain POSIX link to the final name would fail because the name is taken; Commit has to
// end in a replacement all the same, with no temporary name left over.
TEST(AtomicFile, AFileThatAppearsAtTheTargetMeanwhileIsReplacedInOneStep) {
    TempDir dir;
    const std::string target = (dir / "new.jww").string();
    TAtomicFile file;
    ASSERT_TRUE(file.Create(target, true));
    ASSERT_FALSE(file.Replaces());
    ASSERT_TRUE(file.Write("new", 3));
    WriteText(target, "came meanwhile");
    ASSERT_TRUE(file.Commit(false));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"new.jww"});
}

// Another user's file replaced in a folder they share: a member of the
// file's group keeps the group (and the permissions), so that the previous
// owner can still write the file that now belongs to the member; a user
// outside the group replaces it all the same, under the user's own group.
TEST(AtomicFile, AReplacementByAnotherMemberOfTheGroupKeepsTheGroup) {
    VELLIMOR_REQUIRE_OTHER_USERS();
    const uint32_t shared = 54400;
    const test::TOtherUser owner{54321, 54321, {shared}}, member{54322, 54322, {shared}},
        outsider{54323, 54323, {}};
    struct Case {
        const char* Name;
        test::TOtherUser By;
        mode_t FolderMode;
        uint32_t Group;   // the new file's group
        bool OwnerWrites; // the previous owner may write it
    };
    const Case cases[] = {
        {"a member of the group", member, 0775, shared, true},
        {"a user outside the group", outsider, 0777, outsider.Gid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        fs::permissions(dir.Path(), fs::perms(0755));
        const fs::path folder = dir / "shared", plan = folder / "plan.jww";
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), owner.Uid, shared), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.FolderMode), 0);
        WriteText(plan, "the owner's drawing");
        ASSERT_EQ(::chown(plan.c_str(), owner.Uid, shared), 0);
        ASSERT_EQ(::chmod(plan.c_str(), 0664), 0);
        ASSERT_TRUE(test::AsUser(c.By, [&] {
            TAtomicFile file;
            return file.Create(plan.string(), true) && file.Write("converted", 9) &&
                   file.Commit(true);
        }));
        const std::optional<TFileStatus> after = StatusOf(plan.string());
        ASSERT_TRUE(after);
        EXPECT_EQ(ReadText(plan), "converted");
        EXPECT_EQ(after->Owner, c.By.Uid);
        EXPECT_EQ(after->Group, c.Group);
        EXPECT_EQ(after->Mode, 0664u);
        EXPECT_EQ(test::AsUser(owner, [&] { return ::access(plan.c_str(), W_OK) == 0; }),
                  c.OwnerWrites);
    }
}

TEST(NewFileMode, FollowsTheMaskTheProgramStartedWithAndNeverRereadsIt) {
    // A fresh process, so that the mode is computed under the changed mask.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const mode_t before = umask(027);
    EXPECT_EXIT(
        {
            std::string problems;
            if (NewFileMode() != 0640)
                problems += "mode under 027 is not 0640; ";
            umask(077);
            if (NewFileMode() != 0640)
                problems += "mode was computed again; ";
            {
                // Gone before the exit, which runs no destructor.
                TempDir dir;
                TAtomicFile file;
                if (!file.Create((dir / "new.jww").string(), true) || !file.Commit(false))
                    problems += "no file; ";
                else if (ModeOf(dir / "new.jww") != 0640)
                    problems += "the new file did not get 0640; ";
            }
            if (umask(0) != 077)
                problems += "the mask was changed; ";
            std::fputs(problems.c_str(), stderr);
            std::exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "^$");
    umask(before);
}

TEST(FileStatus, KindsAndIdentityFollowLinks) {
    TempDir dir;
    WriteText(dir / "a", "a");
    // Same content and size as "a", so only the identity can tell the two apart.
    WriteText(dir / "b", "a");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "a", dir / "link-to-a");
    fs::create_symlink(dir / "folder", dir / "link-to-folder");
    fs::create_symlink(dir / "missing", dir / "dangling");
    // Opening a FIFO for reading waits for a writer, so a KindOf that opened the path could hang
    // here.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    const struct {
        const char* Name;
        TPathKind Kind;
    } cases[] = {
        {"a", TPathKind::File},         {"folder", TPathKind::Folder},
        {"link-to-a", TPathKind::File}, {"link-to-folder", TPathKind::Folder},
        {"dangling", TPathKind::None},  {"missing", TPathKind::None},
        {"fifo", TPathKind::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindOf((dir / c.Name).string()), c.Kind) << c.Name;
    EXPECT_EQ(KindOf(""), TPathKind::None);

    std::optional<TFileStatus> a = StatusOf((dir / "a").string());
    std::optional<TFileStatus> link = StatusOf((dir / "link-to-a").string());
    std::optional<TFileStatus> b = StatusOf((dir / "b").string());
    ASSERT_TRUE(a && link && b);
    EXPECT_EQ(a->Id, link->Id);
    EXPECT_FALSE(a->Id == b->Id);
    EXPECT_EQ(a->Owner, uint32_t(getuid()));
    EXPECT_EQ(a->Size, 1);
}

TEST(FolderLock, OneHolderAtATimeAndNoneAfterItsProcessIsKilled) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    using TResult = TFolderLock::TResult;
    {
        TFolderLock first, second;
        ASSERT_EQ(first.TryLock(folder), TResult::Held);
        EXPECT_EQ(second.TryLock(folder), TResult::Busy);
        EXPECT_FALSE(second.IsHeld());
        TFolderLock moved = std::move(first);
        EXPECT_EQ(second.TryLock(folder), TResult::Busy);
        moved.Release();
        EXPECT_EQ(second.TryLock(folder), TResult::Held);
    }
    TFolderLock missing;
    EXPECT_EQ(missing.TryLock((dir / "missing").string()), TResult::Failed);
    EXPECT_EQ(missing.FailedText(), "No such file or directory");
    EXPECT_TRUE(Names(dir.Path()).empty()) << "a lock leaves nothing in the folder";

    // A process killed while it holds the lock leaves no stale lock behind.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TFolderLock held;
        char c = held.TryLock(folder) == TResult::Held ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(TFolderLock().TryLock(folder), TResult::Busy);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(TFolderLock().TryLock(folder), TResult::Held);
}

// A process of another user that takes the lock of a folder under its own
// file-creation mask and holds it until it is let go.
class THolderProcess {
  public:
    THolderProcess(const test::TOtherUser& user, const std::string& folder, mode_t mask) {
        if (::pipe(Answer) != 0 || ::pipe(Go) != 0)
            throw std::runtime_error("pipe failed");
        Child = ::fork();
        if (Child == 0) {
            ::umask(mask);
            const std::vector<gid_t> groups(user.Groups.begin(), user.Groups.end());
            char c = 'x';
            if (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(user.Gid) == 0 &&
                ::setuid(user.Uid) == 0) {
                TFolderLock lock;
                c = char('0' + int(lock.TryLock(folder)));
                (void)!::write(Answer[1], &c, 1);
                (void)!::read(Go[0], &c, 1);
                lock.Release();
                ::_exit(0);
            }
            (void)!::write(Answer[1], &c, 1);
            ::_exit(1);
        }
        char c = 0;
        if (Child < 0 || ::read(Answer[0], &c, 1) != 1)
            throw std::runtime_error("the holder did not answer");
        Result = c == 'x' ? TFolderLock::TResult(-1) : TFolderLock::TResult(c - '0');
    }
    ~THolderProcess() { LetGo(); }
    void LetGo() {
        if (Child > 0) {
            (void)!::write(Go[1], "g", 1);
            ::waitpid(Child, nullptr, 0);
            Child = -1;
            for (int fd : {Answer[0], Answer[1], Go[0], Go[1]})
                ::close(fd);
        }
    }
    TFolderLock::TResult Result;

  private:
    pid_t Child = -1;
    int Answer[2] = {-1, -1}, Go[2] = {-1, -1};
};

// Run by one user, a folder that can be written into and entered but not
// listed is locked as any other; in a folder of a group two members share,
// each one's lock keeps the other out, whatever their file-creation masks.
TEST(FolderLock, HoldsInFoldersThatCannotBeListedAndAcrossUsers) {
    VELLIMOR_REQUIRE_OTHER_USERS();
    using TResult = TFolderLock::TResult;
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms(0755));
    const test::TOtherUser a{54321, 54321, {54400}}, b{54322, 54322, {54400}};
    struct Case {
        const char* Name;
        mode_t Mode;
        test::TOtherUser Second;
        bool LockFile; // whether the lock needs a file in the folder
    };
    const Case cases[] = {
        {"write and enter only, one user", 0333, a, true},
        {"shared by a group", 0770, b, false},
        {"shared by a group, written into but not listed", 0730, b, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path folder = dir / c.Name;
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), a.Uid, 54400), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.Mode), 0);
        {
            THolderProcess first(a, folder.string(), 077);
            ASSERT_EQ(first.Result, TResult::Held);
            THolderProcess second(c.Second, folder.string(), 077);
            EXPECT_EQ(second.Result, TResult::Busy);
            // Where every writer may list the folder, nothing is made in it.
            EXPECT_EQ(Names(folder), c.LockFile ? std::vector<std::string>{".vellimor-lock"}
                                                : std::vector<std::string>{});
            second.LetGo();
            first.LetGo();
            THolderProcess after(c.Second, folder.string(), 077);
            EXPECT_EQ(after.Result, TResult::Held);
        }
        EXPECT_TRUE(Names(folder).empty()) << "a lock leaves nothing in the folder";
    }
}

TEST(LinkFile, GivesAFileASecondNameAndNeverReplacesOne) {
    TempDir dir;
    WriteText(dir / "a", "bytes");
    WriteText(dir / "b", "other");
    ASSERT_TRUE(LinkFile((dir / "a").string(), (dir / "c").string()));
    // Equal identities show a second name for the same file, not a copy.
    EXPECT_EQ(StatusOf((dir / "a").string())->Id, StatusOf((dir / "c").string())->Id);
    EXPECT_FALSE(LinkFile((dir / "a").string(), (dir / "b").string()));
    EXPECT_EQ(ReadText(dir / "b"), "other");
}

TEST(WorkFolder, IsPrivateAndRemovedWhenEmptied) {
    TempDir base;
    ASSERT_EQ(setenv("TMPDIR", base.Path().c_str(), 1), 0);
    // The destructor runs even when a failed ASSERT returns early. Declared after base, it goes
    // first, so TMPDIR never names a folder that is already deleted.
    struct TRestore {
        ~TRestore() { unsetenv("TMPDIR"); }
    } restore;
    std::string path;
    {
        TWorkFolder folder;
        ASSERT_TRUE(folder.Create("vellimor-images-"));
        path = folder.Path();
        ASSERT_EQ(path.back(), PathSeparator);
        // Path ends in a separator, so the last character is cut off first; otherwise FolderPart
        // would not give the parent.
        EXPECT_EQ(FolderPart(path.substr(0, path.size() - 1)), base.Path().string() + "/");
        EXPECT_EQ(KindOf(path), TPathKind::Folder);
        EXPECT_EQ(ModeOf(path), 0700u);

        // Work files are created exclusively, never through a link.
        TFile work;
        ASSERT_TRUE(work.CreateNew(path + "img.bmp", 0600));
        ASSERT_TRUE(work.Close());
        EXPECT_FALSE(TFile().CreateNew(path + "img.bmp", 0600));
        // The link's target does not exist. An ordinary create would follow the link and make
        // "elsewhere" outside the work folder; an exclusive one fails on the link itself.
        fs::create_symlink(base / "elsewhere", path + "link.bmp");
        EXPECT_FALSE(TFile().CreateNew(path + "link.bmp", 0600));
        EXPECT_FALSE(fs::exists(base / "elsewhere"));

        // A folder that still holds files is left where it is.
        TWorkFolder other;
        ASSERT_TRUE(other.Create("vellimor-images-"));
        ASSERT_NE(other.Path(), path);
        // Copied first, because Remove clears Path even when the folder stays.
        const std::string kept = other.Path();
        WriteText(kept + "left", "x");
        other.Remove();
        EXPECT_TRUE(other.Path().empty());
        EXPECT_EQ(KindOf(kept), TPathKind::Folder);

        ASSERT_TRUE(RemoveFile(path + "img.bmp"));
        // Has to remove the link itself, since its target does not exist. Both entries must go
        // before the block ends, or the destructor would leave the folder in place.
        ASSERT_TRUE(RemoveFile(path + "link.bmp"));
    }
    EXPECT_EQ(KindOf(path), TPathKind::None);
}

// A run in another PID namespace sees none of this one's processes, so that
// every work folder's id looks ended to it: it still removes only the folders
// no live run holds.
TEST(WorkFolder, ACleanupThatCannotSeeTheLiveRunLeavesItsFolderAlone) {
    TempDir base;
    ASSERT_EQ(setenv("TMPDIR", base.Path().c_str(), 1), 0);
    struct TRestore {
        ~TRestore() { unsetenv("TMPDIR"); }
    } restore;
    // The live run: a process that holds a work folder with a file in it
    // until its pipe is closed.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ::close(go[1]);
        TWorkFolder folder;
        const bool made = folder.Create("vellimor-images-");
        const std::string file = folder.NewFile();
        if (made)
            TFile().CreateNew(file, 0600);
        char c = made ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(go[0], &c, 1);
        ::_exit(0); // as if killed: the folder stays behind
    }
    struct TLetGo {
        pid_t Child;
        int Fds[4];
        void operator()() {
            for (int& fd : Fds)
                if (fd >= 0)
                    ::close(std::exchange(fd, -1));
            if (Child > 0)
                ::waitpid(std::exchange(Child, -1), nullptr, 0);
        }
        ~TLetGo() { (*this)(); }
    } letGo{live, {ready[0], ready[1], go[0], go[1]}};
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    const std::vector<std::string> made = Names(base.Path());
    ASSERT_EQ(made.size(), 1u);

    // The cleanup, from a new PID namespace: its answer is its exit status.
    auto cleanupElsewhere = [] {
        const pid_t cleaner = ::fork();
        if (cleaner == 0) {
            if (::unshare(CLONE_NEWPID) != 0)
                ::_exit(100);
            const pid_t inside = ::fork();
            if (inside == 0)
                ::_exit(RemoveStaleWorkFolders("vellimor-images-"));
            int status = 0;
            ::waitpid(inside, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 101);
        }
        int status = 0;
        ::waitpid(cleaner, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
    };
    const int whileLive = cleanupElsewhere();
    if (whileLive == 100)
        GTEST_SKIP() << "cannot make a PID namespace (needs root)";
    EXPECT_EQ(whileLive, 0);
    ASSERT_EQ(Names(base.Path()), made);
    EXPECT_EQ(Names(base / made[0]), std::vector<std::string>{"1"});

    letGo();
    // Once its process has ended, the folder is one an ended run left.
    EXPECT_EQ(cleanupElsewhere(), 1);
    EXPECT_TRUE(Names(base.Path()).empty());
}

} // namespace
} // namespace vellimor::platform
