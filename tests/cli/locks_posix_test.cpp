// Runs that meet in one folder, as real processes: the folder lock holds
// whatever the folder's permissions and whoever runs, and locks never cost
// the run its drawings.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "batch/jwwfixtures.h"
#include "cli/process.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::TChildOptions;
using test::TempDir;
using test::TRunResult;
using test::TVellimorProcess;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

// The user the runs act as: the folders' permissions hold for it, as they
// never do for root.
constexpr uid_t User = 54321;

void GiveToUser(const fs::path& p, mode_t mode) {
    ASSERT_EQ(::chown(p.c_str(), User, User), 0) << p;
    ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

// Two runs of one user on a folder it may write into and enter but not list:
// the second one, started while the first is in the middle of the folder,
// leaves every entry alone, so that every original survives as its backup.
TEST(FolderLocks, ARunOnAFolderThatCannotBeListedKeepsASecondRunOut) {
    VELLIMOR_REQUIRE_OTHER_USERS();
    // The program is started as that user: the checkout must be open to it
    // (a checkout in a private folder, as mktemp makes them, is not).
    const std::string program = test::ProgramPath("vellimor").string();
    if (!test::AsUser({User, User, {}}, [&] { return ::access(program.c_str(), X_OK) == 0; }))
        GTEST_SKIP() << "the user " << User << " cannot start " << program;
    TempDir dir;
    fs::permissions(dir.Path(), fs::perms(0755));
    const fs::path folder = dir / "drop", tmp = dir / "tmp";
    fs::create_directory(folder);
    fs::create_directory(tmp);
    GiveToUser(tmp, 0700);
    const int n = 192;
    std::vector<std::string> args = {"--yes", "--jobs", "1", "--on-existing", "bak"};
    for (int i = 0; i < n; ++i) {
        const fs::path p = folder / ("p" + std::to_string(i) + ".jww");
        test::CopyDrawing(test::SmallDrawing(), p);
        GiveToUser(p, 0644);
        args.push_back(p.string());
    }
    GiveToUser(folder, 0333);
    TChildOptions o;
    o.User = o.Group = User;
    o.TempFolder = tmp.string();
    o.HoldOutput = true;
    // The first run is held still after its first entry.
    TVellimorProcess first(args, o);
    ASSERT_TRUE(first.WaitForOutput(" → "));
    first.Signal(SIGSTOP);
    o.HoldOutput = false;
    const TRunResult second = test::RunVellimor(args, o);
    first.Signal(SIGCONT);
    EXPECT_EQ(first.Finish(), 0) << first.Out << first.Err;
    EXPECT_EQ(second.Status, 1) << second.Out << second.Err;
    EXPECT_EQ(Count(second.Out, "...[Error]別の変換処理が使用中\n"), n) << second.Out;

    const std::vector<unsigned char> original = ReadFileBytes(test::SmallDrawing());
    for (int i = 0; i < n; ++i) {
        const std::string p = "p" + std::to_string(i);
        EXPECT_TRUE(ReadFileBytes(folder / (p + ".BAK")) == original) << p << " lost its original";
        EXPECT_TRUE(ReadFileBytes(folder / (p + ".jww")) != original) << p << " was not converted";
    }
    EXPECT_EQ(Names(folder).size(), std::size_t(2 * n)) << "nothing else is left in the folder";
}

// More folders than the run may open files: every folder is locked in turn
// while the run is in it, and every drawing is converted, one after the
// other and side by side.
TEST(FolderLocks, ARunOverMoreFoldersThanItMayOpenFilesConvertsThemAll) {
    const int limit = 64, folders = 100;
    for (const char* jobs : {"1", "8"}) {
        SCOPED_TRACE(jobs);
        TempDir dir;
        for (int i = 0; i < folders; ++i) {
            const fs::path folder = dir / "all" / ("f" + std::to_string(i));
            fs::create_directories(folder);
            test::CopyDrawing(test::SmallDrawing(), folder / "plan.jww");
        }
        TChildOptions o;
        o.WorkDir = dir.Path().string();
        o.OpenFileLimit = limit;
        const TRunResult r = test::RunVellimor({"--yes", "-r", "--jobs", jobs, "all"}, o);
        EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
        EXPECT_TRUE(Contains(r.Out, "(変換:100、欠落:0、未変換:0　／計:100)")) << r.Out;
        const std::vector<unsigned char> original = ReadFileBytes(test::SmallDrawing());
        for (int i = 0; i < folders; ++i) {
            const fs::path folder = dir / "all" / ("f" + std::to_string(i));
            EXPECT_EQ(Names(folder), (std::vector<std::string>{"plan.BAK", "plan.jww"})) << i;
            EXPECT_TRUE(ReadFileBytes(folder / "plan.BAK") == original) << i;
        }
    }
}

} // namespace
} // namespace vellimor
