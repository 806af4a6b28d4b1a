// A system without /proc mounted (some containers) still gets its drawings:
// a new file is then written under a hidden name and renamed, as one that
// replaces another always is.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "batch/jwwfixtures.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

TEST(NoProc, ANewDestinationIsWrittenWithoutProcMounted) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "out");
    test::CopyDrawing(test::SmallDrawing(), dir / "a.jww");
    // A private mount namespace, so that /proc goes away for the child only.
    if (std::system("unshare -m --propagation private true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace to be had (needs unshare and the right to use it)";
    const std::string command = "unshare -m --propagation private sh -c 'umount -l /proc && \"" +
                                test::ProgramPath("vellimor").string() +
                                "\" -y --dest-mode numbered --dest-folder \"" +
                                (dir / "out").string() + "\" \"" + (dir / "a.jww").string() +
                                "\"' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(test::Names(dir / "out"), std::vector<std::string>{"a.jww"});
}

} // namespace
} // namespace vellimor
