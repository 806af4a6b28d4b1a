// The run and the system's failures and locks: a source that cannot be
// opened and a folder that cannot be locked are reported with the system's
// reason, never as a broken drawing or a free folder, and what ended runs
// left is removed only where the run holds the lock.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"
#include "platform/folderlock.h"

namespace fs = std::filesystem;

namespace vellimor::test {
namespace {

// Every descriptor this process may open is in use for as long as it lives.
class TNoDescriptorsLeft {
  public:
    TNoDescriptorsLeft() {
        getrlimit(RLIMIT_NOFILE, &Before);
        rlimit lowered = Before;
        lowered.rlim_cur = std::min<rlim_t>(Before.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::dup(0)) >= 0;)
            Taken.push_back(fd);
    }
    ~TNoDescriptorsLeft() {
        for (int fd : Taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &Before);
    }

  private:
    rlimit Before{};
    std::vector<int> Taken;
};

TEST_F(TRunFixture, ASourceThatCannotBeOpenedIsNotCalledABrokenDrawing) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' own checks open a pipe to probe memory; without a
    // descriptor left they report every virtual call as one on no object.
    GTEST_SKIP() << "the sanitizers need descriptors of their own";
#endif
    CopyDrawing(SmallDrawing(), In("a.jww"));
    Run.Entries = {In("a.jww")};
    Run.Settings.Jobs = 1;
    {
        TNoDescriptorsLeft none;
        ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    }
    EXPECT_EQ(Line(1).Text, In("a.jww") + "...[Error]ファイルを開けない");
    ASSERT_EQ(Run.Reports.size(), 1u);
    EXPECT_EQ(PhraseIn(TLanguage::English, Run.Reports[0].Cause),
              "cannot open the file: Too many open files");
    EXPECT_EQ(PhraseIn(TLanguage::Japanese, Run.Reports[0].Cause),
              "ファイルを開けません：開いているファイルが多すぎます");
    EXPECT_EQ(ReadFileBytes(In("a.jww")), ReadFileBytes(SmallDrawing()));
}

TEST_F(TRunFixture, AFolderWhoseLockCannotBeTakenIsLeftAlone) {
    CopyDrawing(SmallDrawing(), In("a.jww"));
    // Not a file a lock can be taken on, in a folder others may write into
    // but not list: a run that took the folder as free would work beside
    // one that can lock it.
    fs::create_directory(Dir / "in" / ".vellimor-lock");
    fs::permissions(Dir / "in", fs::perms(0733));
    Run.Entries = {In("a.jww")};
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Line(1).Text,
              In("a.jww") + " → " + In("a.jww") + "...[Error]変換先フォルダをロックできない");
    EXPECT_EQ(Run.FailedCount, 1);
    ASSERT_EQ(Run.Reports.size(), 1u);
    EXPECT_EQ(PhraseIn(TLanguage::English, Run.Reports[0].Cause),
              "cannot lock the folder " + Folder("in") + ": .vellimor-lock: Is a directory");
    EXPECT_EQ(PhraseIn(TLanguage::Japanese, Run.Reports[0].Cause),
              "フォルダ " + Folder("in") + " をロックできません：.vellimor-lock: フォルダです");
    EXPECT_EQ(Names(Dir / "in"), (std::vector<std::string>{".vellimor-lock", "a.jww"}));
}

// The hidden file of a save whose process this run cannot see (a run in
// another PID namespace, or on another machine, sees other process ids) is
// removed only where this run holds the folder's lock: while another run
// holds it, the file may be that run's save in hand.
TEST_F(TRunFixture, TemporaryFilesAreRemovedOnlyInAFolderTheRunHolds) {
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    CopyDrawing(SmallDrawing(), In("a.jww"));
    const fs::path save = Dir / "in" / (".a.jww.vellimor-" + std::to_string(ended) + "-x9Y8z7");
    WriteText(save, "a save in hand");
    Run.Entries = {In("a.jww")};
    platform::TFolderLock other;
    ASSERT_EQ(other.TryLock(Folder("in")), platform::TFolderLock::TResult::Held);
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Run.FailedCount, 1);
    EXPECT_EQ(ReadText(save), "a save in hand");

    other.Release();
    FrontEnd = TRecordingFrontEnd();
    ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
    EXPECT_EQ(Run.ConvertedCount, 1);
    EXPECT_FALSE(fs::exists(save));
}

} // namespace
} // namespace vellimor::test
