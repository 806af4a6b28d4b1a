// A replacing file takes the previous file's mode and owner: POSIX
// permission bits and owners, which Windows does not have.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/jwwfixtures.h"
#include "batch/runfixture.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::S;
using test::TRunFixture;

// The four collision policies run with the previous file being the source itself and again with it
// waiting in out/, eight combinations in all.
TEST_F(TRunFixture, TheNewFileTakesTheModeAndOwnerOfTheFileItReplaces) {
    // Giving a file to another user takes root. As root the file goes to an id other than the
    // process's own 0, so the checks at the end pass only if the owner was carried over. Otherwise
    // chown is called with the ids the process already has.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    for (int mode : {DestSameFolder, DestNumbered}) {
        for (int policy : {CollisionOverwrite, CollisionBak, CollisionBk, CollisionMove}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " policy " + std::to_string(policy));
            fs::remove_all(Dir / "out");
            fs::create_directory(Dir / "out");
            test::CopyDrawing(test::SmallDrawing(), In("p.jww"));
            const std::string dest = mode == DestNumbered ? S(Dir / "out" / "p.jww") : In("p.jww");
            if (mode == DestNumbered)
                test::CopyDrawing(test::SmallDrawing(), dest);
            // Set before the run on the file about to be replaced; in the same-folder mode that is
            // the source. 0640 differs from the 0644 a new file gets under the common umask 022.
            ASSERT_EQ(::chmod(dest.c_str(), 0640), 0);
            ASSERT_EQ(::chown(dest.c_str(), owner, group), 0);
            FrontEnd = test::TRecordingFrontEnd();
            Run.Entries = {In("p.jww")};
            Run.Settings = {mode, policy, Folder("out"), Folder("old")};
            ASSERT_EQ(Run.Run(), TBatchOutcome::Finished);
            ASSERT_EQ(Run.ConvertedCount, 1) << Line(1).Text;
            struct stat st {};
            ASSERT_EQ(::stat(dest.c_str(), &st), 0);
            // The mask drops the file type: a regular file reads 0100640, which leaves 0640.
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            EXPECT_EQ(st.st_uid, owner);
            EXPECT_EQ(st.st_gid, group);
        }
    }
    // Placed after both loops, so the mode has been checked in all the combinations before the
    // test is reported as skipped.
    if (!root)
        GTEST_SKIP() << "not root: only the mode was checked, not a change of owner";
}

} // namespace
} // namespace vellimor
