// The console's closing on the real program: a first stop like Ctrl-C, which
// finishes the file in hand within the seconds Windows gives a closing
// console, and leaves nothing half-written when the run does not finish in
// that time. The closing is delivered as Windows delivers it, on a new thread
// of the program's own control routine (Wine sends none itself).
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "batch/jwwfixtures.h"
#include "cli/process.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::TChildOptions;
using test::TempDir;
using test::TVellimorProcess;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct TConsoleClose : ::testing::Test {
    TempDir Dir;
    // A drawing with something outside its paper, so that its conversion
    // changes it; the run's work folder is under tmp/.
    const fs::path Drawing = test::LargeDrawing();
    std::vector<unsigned char> Previous;

    void SetUp() override {
        for (const char* d : {"in", "out", "tmp", "expected"})
            fs::create_directory(Dir / d);
        // out/ holds a previous result of each drawing, kept as .BAK when
        // the new one takes its place.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "p" + std::to_string(i) + ".jww";
            test::CopyDrawing(Drawing, Dir / "in" / name);
            test::CopyDrawing(Drawing, Dir / "out" / name);
        }
        Previous = ReadFileBytes(Drawing);
    }
    // Starts a run one drawing after the other, held at its first save until
    // signals stops have come (0: for good).
    std::unique_ptr<TVellimorProcess> Start(int signals) const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.TempFolder = (Dir / "tmp").string();
        o.Environment = {"LANG=C"};
        test::HoldAtSave(o, 1, signals, (Dir / "held").string());
        return std::make_unique<TVellimorProcess>(
            std::vector<std::string>{"--jobs", "1", "--dest-mode", "numbered", "--dest-folder",
                                     "out", "--on-existing", "bak", "--report", "report.jsonl",
                                     "in"},
            o);
    }
    // The later destinations still hold their previous results, and nothing
    // of the run is left in tmp/ or as a hidden file in out/.
    void ExpectLaterFilesUntouchedAndNothingLeft(const std::vector<std::string>& names) const {
        EXPECT_EQ(Names(Dir / "out"), names);
        for (const char* later : {"p1.jww", "p2.jww", "p3.jww"})
            EXPECT_EQ(ReadFileBytes(Dir / "out" / later), Previous) << later;
        EXPECT_TRUE(Names(Dir / "tmp").empty());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReadFileBytes(Dir / "in" / ("p" + std::to_string(i) + ".jww")), Previous);
    }
};

TEST_F(TConsoleClose, ClosingTheConsoleFinishesTheFileInHandAndStops) {
    // The drawing as a run that is not stopped converts it.
    TChildOptions plain;
    plain.WorkDir = Dir.Path().string();
    ASSERT_EQ(test::RunVellimor(
                  {"--dest-mode", "numbered", "--dest-folder", "expected", "in/p0.jww"}, plain)
                  .Status,
              0);
    const std::vector<unsigned char> converted = ReadFileBytes(Dir / "expected" / "p0.jww");
    ASSERT_NE(converted, Previous);

    auto child = Start(1);
    ASSERT_TRUE(child->WaitForFile((Dir / "held").string())) << child->Out << child->Err;
    const auto closed = std::chrono::steady_clock::now();
    child->CloseConsole();
    EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
    // The program ended by itself, not at the end of the wait.
    EXPECT_LT(SecondsSince(closed), 4.0);
    EXPECT_TRUE(Contains(child->Err, "vellimor: stopping after the file in hand")) << child->Err;
    EXPECT_FALSE(Contains(child->Err, "stopped at once")) << child->Err;

    // The drawing in hand was saved whole, its previous result kept.
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.jww"), converted);
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.BAK"), Previous);
    ExpectLaterFilesUntouchedAndNothingLeft({"p0.BAK", "p0.jww", "p1.jww", "p2.jww", "p3.jww"});
    // The report was written to its end, as after Ctrl-C: the one entry done.
    const std::string report = test::ReadText(Dir / "report.jsonl");
    EXPECT_TRUE(Contains(report, "p0.jww")) << report;
    EXPECT_FALSE(Contains(report, "p1.jww")) << report;
    EXPECT_TRUE(!report.empty() && report.back() == '\n');
}

TEST_F(TConsoleClose, ARunThatOutlastsTheClosingsWaitLeavesNothingHalfWritten) {
    // Held for good: the save in hand never finishes.
    auto child = Start(0);
    ASSERT_TRUE(child->WaitForFile((Dir / "held").string())) << child->Out << child->Err;
    const auto closed = std::chrono::steady_clock::now();
    child->CloseConsole();
    EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
    // It waited for the run, within the 5 seconds Windows gives.
    const double waited = SecondsSince(closed);
    EXPECT_GE(waited, 4.0);
    EXPECT_LT(waited, 10.0);
    EXPECT_TRUE(Contains(child->Err, "vellimor: stopped at once")) << child->Err;
    // The save held never took its place, and its temporary file is gone;
    // the previous result was kept before.
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.jww"), Previous);
    EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.BAK"), Previous);
    ExpectLaterFilesUntouchedAndNothingLeft({"p0.BAK", "p0.jww", "p1.jww", "p2.jww", "p3.jww"});
}

} // namespace
} // namespace vellimor
