// Signals that stop the real program, and what a killed run leaves for the
// next one: the image work folder (in the child's own TMPDIR) and the
// temporary files of saves never outlive the program, whichever way it ends.
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::TChildOptions;
using test::TempDir;
using test::TVellimorProcess;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

// The id of a process that has ended.
pid_t EndedProcess() {
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

struct TSignalFixture : ::testing::Test {
    TempDir Dir;
    void SetUp() override {
        for (const char* d : {"in", "out", "tmp"})
            fs::create_directory(Dir / d);
    }
    // Starts a numbered run into out/ on n copies of a drawing with many
    // bound images, with its work folder under tmp/, one drawing after the
    // other: a forced exit cannot stop drawings converted side by side on
    // other threads from making a file after it cleaned up (the next run
    // removes such leftovers of a process that no longer exists). out/ holds
    // a previous result of each, kept as .BAK. The run holds at its second
    // save, its file complete beside the destination, until signals stop
    // signals have come (0: for good).
    std::unique_ptr<TVellimorProcess> Start(int n, int signals) const {
        for (int i = 0; i < n; ++i)
            for (const char* folder : {"in", "out"})
                fs::copy_file(test::ImageDrawing(300, 4096),
                              Dir / folder / ("p" + std::to_string(i) + ".jww"),
                              fs::copy_options::overwrite_existing);
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.TempFolder = (Dir / "tmp").string();
        test::HoldAtSave(o, 2, signals, Held());
        return std::make_unique<TVellimorProcess>(
            std::vector<std::string>{"--jobs", "1", "--dest-mode", "numbered", "--dest-folder",
                                     "out", "--on-existing", "bak", "in"},
            o);
    }
    std::string Held() const { return (Dir / "held").string(); }
    // Nothing of the program is left in tmp/ or as a hidden file in out/, and
    // every result is a whole drawing.
    void ExpectNothingLeft() const {
        EXPECT_TRUE(Names(Dir / "tmp").empty());
        for (const std::string& name : Names(Dir / "out")) {
            SCOPED_TRACE(name);
            ASSERT_NE(name[0], '.');
            TJwwData doc;
            EXPECT_TRUE(LoadFromFile(doc, (Dir / "out" / name).string()));
        }
    }
    void Clear() const {
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        fs::remove(Held());
    }
};

TEST_F(TSignalFixture, TerminateAndHangUpFinishTheFileInHandLikeCtrlC) {
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        auto child = Start(6, 1);
        ASSERT_TRUE(child->WaitForFile(Held())) << child->Out << child->Err;
        child->Signal(sig);
        EXPECT_EQ(child->Finish(), 130);
        // The second drawing, in hand when the signal came, was finished.
        EXPECT_TRUE(Contains(child->Out, "変換中断しました。(変換:2、欠落:0、未変換:0　／計:6)"))
            << child->Out;
        ExpectNothingLeft();
        Clear();
    }
}

TEST_F(TSignalFixture, ASecondStopSignalEndsAtOnceAndRemovesWhatTheRunMade) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        // Held with the second drawing's save complete beside its destination
        // and its images in the work folder.
        auto child = Start(6, 0);
        ASSERT_TRUE(child->WaitForFile(Held())) << child->Out << child->Err;
        child->Signal(sig);
        // Two signals sent at once may reach the program as one.
        ASSERT_TRUE(child->WaitForOutput("処理中のファイルを終えてから止めます")) << child->Err;
        child->Signal(sig);
        EXPECT_EQ(child->Finish(), 130);
        EXPECT_TRUE(Contains(child->Err, "vellimor: すぐに止めました")) << child->Err;
        ExpectNothingLeft();
        // The second destination is still its previous result.
        EXPECT_EQ(test::ReadFileBytes(Dir / "out" / "p1.jww"),
                  test::ReadFileBytes(test::ImageDrawing(300, 4096)));
        Clear();
    }
}

// A run that finds the work folders and temporary files of ended runs (as a
// SIGKILL leaves them) removes them, and only them: not those of a process
// that still runs, not names that merely look alike, not through links.
TEST_F(TSignalFixture, LeftoversOfEndedRunsAreRemovedAndNothingElse) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getpid());
    const fs::path tmp = Dir / "tmp", in = Dir / "in", elsewhere = Dir / "elsewhere";
    auto folderWithFiles = [](const fs::path& folder) {
        fs::create_directory(folder);
        for (const char* f : {"1", "2", "17"})
            test::WriteText(folder / f, "image bytes");
    };
    folderWithFiles(tmp / ("vellimor-images-" + ended + "-a1B2c3"));
    folderWithFiles(tmp / ("vellimor-images-" + alive + "-a1B2c3"));
    folderWithFiles(tmp / "vellimor-images-a1B2c3");
    folderWithFiles(tmp / ("vellimor-images-" + ended + "-toolong"));
    folderWithFiles(elsewhere);
    fs::create_directory_symlink(elsewhere, tmp / ("vellimor-images-" + ended + "-link00"));
    test::WriteText(tmp / ("vellimor-images-" + ended + "-file00"), "not a folder");

    test::CopyDrawing(test::SmallDrawing(), in / "a.jww");
    const std::vector<std::string> stale = {".a.jww.vellimor-" + ended + "-x9Y8z7",
                                            ".b.jww.vellimor-" + ended + "-000000"};
    const std::vector<std::string> kept = {
        ".a.jww.vellimor-" + alive + "-x9Y8z7", ".a.jww.vellimor-x9Y8z7",
        "a.jww.vellimor-" + ended + "-x9Y8z7", ".a.jww.vellimor-" + ended + "-x9Y8"};
    for (const std::string& name : stale)
        test::WriteText(in / name, "half a drawing");
    for (const std::string& name : kept)
        test::WriteText(in / name, "someone else's");

    TChildOptions o;
    o.WorkDir = Dir.Path().string();
    o.TempFolder = tmp.string();
    test::TRunResult r = test::RunVellimor({"--yes", "in/a.jww"}, o);
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;

    EXPECT_EQ(Names(tmp), (std::vector<std::string>{"vellimor-images-" + alive + "-a1B2c3",
                                                    "vellimor-images-" + ended + "-file00",
                                                    "vellimor-images-" + ended + "-link00",
                                                    "vellimor-images-" + ended + "-toolong",
                                                    "vellimor-images-a1B2c3"}));
    EXPECT_EQ(Names(tmp / ("vellimor-images-" + alive + "-a1B2c3")).size(), 3u);
    EXPECT_EQ(Names(elsewhere).size(), 3u);
    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(in / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(in / name)) << name;
}

} // namespace
} // namespace vellimor
