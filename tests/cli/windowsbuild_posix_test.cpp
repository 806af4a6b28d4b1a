// The Windows build, run under Wine, against this build: the same drawings
// give the same output bytes, the same outcome and the same summary.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::RunProgram;

// The first of the names found on PATH or as given, or empty.
fs::path FindProgram(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (const std::string& name : names) {
        if (name.front() == '/') {
            if (fs::exists(name))
                return name;
            continue;
        }
        for (std::size_t start = 0; start <= folders.size();) {
            std::size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
            if (end > start && fs::exists(candidate))
                return candidate;
            start = end + 1;
        }
    }
    return {};
}

std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos)
        return "";
    std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

TEST(WindowsBuild, WritesTheSameBytesAsThisBuildOnTheCorpusAndTheExamples) {
    const char* built = std::getenv("VELLIMOR_WINDOWS_BUILD");
    const fs::path folder = built && *built ? fs::path(built) : test::SourceDir() / "build/windows";
    const fs::path exe = folder / "vellimor.exe";
    const fs::path wine = FindProgram({"wine", "wine64", "/usr/lib/wine/wine64"});
    if (!fs::exists(exe) || wine.empty())
        GTEST_SKIP() << "needs the windows preset built (" << exe << ") and Wine";
    // The prefix the Windows suite uses, made once.
    setenv("WINEPREFIX", (test::SourceDir() / "build/wine").c_str(), 0);
    setenv("WINEDEBUG", "-all", 0);

    test::TempDir dir;
    fs::create_directory(dir / "in");
    std::size_t drawings = 0;
    std::vector<fs::path> sources = test::CorpusFiles();
    for (const auto& e : fs::directory_iterator(test::SourceDir() / "examples")) {
        if (e.path().extension() == ".jww")
            sources.push_back(e.path());
    }
    for (const fs::path& p : sources) {
        fs::copy_file(p, dir.Path() / "in" / p.filename());
        ++drawings;
    }
    ASSERT_GE(drawings, 4u);
    if (test::CorpusDir().empty())
        std::printf("  the shared corpus is absent: the examples only\n");

    const std::string in = (dir.Path() / "in").string();
    fs::create_directory(dir / "linux");
    fs::create_directory(dir / "windows");
    std::string linuxOut, windowsOut;
    const int linuxStatus =
        RunProgram({test::ProgramPath("vellimor").string(), "--dest-mode", "prefixed",
                    "--dest-folder", (dir.Path() / "linux").string(), in},
                   linuxOut);
    // Wine now and then fails to start a program on a busy machine, printing
    // nothing at all; such a start is tried again (the program itself always
    // prints its start line).
    int windowsStatus = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        windowsOut.clear();
        windowsStatus =
            RunProgram({wine.string(), exe.string(), "--dest-mode", "prefixed", "--dest-folder",
                        "Z:" + (dir.Path() / "windows").string(), "Z:" + in},
                       windowsOut);
        if (!windowsOut.empty())
            break;
    }
    EXPECT_EQ(windowsStatus, linuxStatus) << windowsOut;
    EXPECT_EQ(LastLine(windowsOut), LastLine(linuxOut));

    const std::vector<std::string> names = Names(dir / "linux");
    EXPECT_EQ(Names(dir / "windows"), names);
    EXPECT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFileBytes(dir.Path() / "windows" / name),
                  ReadFileBytes(dir.Path() / "linux" / name))
            << name;
    }
}

} // namespace
} // namespace vellimor
