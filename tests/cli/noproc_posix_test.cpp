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
    auto withoutProc = [](const std::string& arguments) {
        const std::string command = "unshare -m --propagation private sh -c 'umount -l /proc && \"" +
                                    test::ProgramPath("vellimor").string() + "\" " + arguments +
                                    "' >/dev/null 2>&1";
        return std::system(command.c_str());
    };
    if (withoutProc("--version") != 0)
        GTEST_SKIP() << "the program cannot be started without /proc here (no mount namespace "
                        "to be had, or a sanitizer's runtime that reads /proc)";
    EXPECT_EQ(withoutProc("-y --dest-mode numbered --dest-folder \"" + (dir / "out").string() +
                          "\" \"" + (dir / "a.jww").string() + "\""),
              0);
    EXPECT_EQ(test::Names(dir / "out"), std::vector<std::string>{"a.jww"});
}

} // namespace
} // namespace vellimor
