// The --report file written through what stands at its path: a device and a
// FIFO take the lines as they come and stay what they are, a symbolic link
// stays and its target is replaced, and a path that leads to the program's
// own standard output (as /dev/stdout does) writes into it, in among the
// log lines.
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "batch/jwwfixtures.h"
#include "cli/process.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

// The report lines among the lines of text: those that are JSON objects.
std::vector<nlohmann::json> ReportLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        if (text.compare(start, 1, "{") == 0)
            lines.push_back(nlohmann::json::parse(text.substr(start, nl - start)));
    }
    return lines;
}

struct TReportThrough : ::testing::Test {
    test::TempDir Dir;
    void SetUp() override {
        fs::create_directory(Dir / "in");
        fs::create_directory(Dir / "out");
        for (const char* name : {"a.jww", "b.jww"})
            test::CopyDrawing(test::SmallDrawing(), Dir / "in" / name);
    }
    std::vector<std::string> Args(const std::string& report) const {
        return {"--dest-mode", "numbered", "--dest-folder", "out", "--report", report, "in"};
    }
    test::TRunResult Vellimor(const std::string& report) const {
        test::TChildOptions o;
        o.WorkDir = Dir.Path().string();
        return test::RunVellimor(Args(report), o);
    }
};

TEST_F(TReportThrough, ADeviceOrAFifoTakesTheLinesAndStaysWhatItIs) {
    // A device like /dev/null, made here so that no run can harm the real one.
    if (geteuid() == 0) {
        ASSERT_EQ(mknod((Dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        const test::TRunResult r = Vellimor("null");
        EXPECT_EQ(r.Status, 0) << r.Err;
        struct stat st {};
        ASSERT_EQ(lstat((Dir / "null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    }
    // The test holds the FIFO open at both ends, so that the program finds a
    // reader at once and the lines wait in it until the run is over.
    ASSERT_EQ(mkfifo((Dir / "fifo").c_str(), 0600), 0);
    const int fifo = open((Dir / "fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    const test::TRunResult r = Vellimor("fifo");
    std::string read;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fifo, buffer, sizeof buffer)) > 0;)
        read.append(buffer, std::size_t(n));
    close(fifo);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(fs::is_fifo(Dir / "fifo"));
    EXPECT_EQ(ReportLines(read).size(), 2u) << read;
    for (const std::string& name : test::Names(Dir.Path()))
        EXPECT_NE(name[0], '.') << "a temporary file beside the report";
}

TEST_F(TReportThrough, ASymbolicLinkStaysAndItsTargetIsReplaced) {
    fs::create_directory(Dir / "reports");
    test::WriteText(Dir / "reports" / "last.jsonl", "an earlier report\n");
    fs::create_symlink("reports/last.jsonl", Dir / "link.jsonl");
    fs::create_symlink("reports/new.jsonl", Dir / "dangling.jsonl");
    for (const char* link : {"link.jsonl", "dangling.jsonl"}) {
        SCOPED_TRACE(link);
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        const test::TRunResult r = Vellimor(link);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(fs::is_symlink(Dir / link));
        EXPECT_EQ(ReportLines(test::ReadText(Dir / link)).size(), 2u);
    }
    EXPECT_EQ(test::Names(Dir / "reports"), (std::vector<std::string>{"last.jsonl", "new.jsonl"}));
}

// /dev/stdout is a link to /proc/self/fd/1; one made here stands for it.
TEST_F(TReportThrough, APathToTheStandardOutputWritesIntoIt) {
    fs::create_symlink("/proc/self/fd/1", Dir / "stdout");
    // On a pipe.
    const test::TRunResult piped = Vellimor("stdout");
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_EQ(ReportLines(piped.Out).size(), 2u) << piped.Out;
    EXPECT_TRUE(fs::is_symlink(Dir / "stdout"));
    // Into a file: the report goes after each entry's lines, and the log
    // stays whole around it.
    fs::remove_all(Dir / "out");
    fs::create_directory(Dir / "out");
    std::string command = "cd " + test::ShellQuote(Dir.Path().string()) + " && LC_ALL=C.UTF-8 " +
                          test::ShellQuote(test::ProgramPath("vellimor").string());
    for (const std::string& a : Args("stdout"))
        command += " " + test::ShellQuote(a);
    std::string ignored;
    ASSERT_EQ(test::RunCommand(command + " > log.txt", ignored), 0);
    const std::string log = test::ReadText(Dir / "log.txt");
    EXPECT_EQ(ReportLines(log).size(), 2u) << log;
    EXPECT_NE(log.find("→"), std::string::npos) << log;
    EXPECT_NE(
        log.find("/out/a.jww\n  deleted 1 (lines 1), kept 8, blocks dissolved 0\n{\"source\""),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Conversion finished."), std::string::npos) << log;
    EXPECT_TRUE(fs::is_symlink(Dir / "stdout"));
}

} // namespace
} // namespace vellimor
