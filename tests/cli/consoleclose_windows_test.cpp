// The console's closing on the real program: a first stop like Ctrl-C, which
// finishes the file in hand within the seconds Windows gives a closing
// console, and leaves nothing half-written when the run does not finish in
// that time. The closing is delivered as Windows delivers it, on a new thread
// of the program's own control routine (Wine sends none itself).
// And the program where its hidden window for the session's end cannot be
// made, as without a display (Wine without an X server, as these tests run;
// with a display, tests/win32 sends the session's end to the window).
#include "cli/heldrun.h"
#include "platform/signals.h"

namespace vellimor::test {
namespace {

using TConsoleClose = THeldRunTest;

TEST_F(TConsoleClose, ClosingTheConsoleFinishesTheFileInHandAndStops) {
    auto child = StartHeld(1);
    ASSERT_TRUE(child);
    const auto closed = std::chrono::steady_clock::now();
    child->CloseConsole();
    EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
    // The program ended by itself, not at the end of the wait.
    EXPECT_LT(SecondsSince(closed), 4.0);
    EXPECT_TRUE(Contains(child->Err, "vellimor: stopping after the file in hand")) << child->Err;
    EXPECT_FALSE(Contains(child->Err, "stopped at once")) << child->Err;
    ExpectTheFileInHandSavedWhole();
}

TEST_F(TConsoleClose, ARunThatOutlastsTheClosingsWaitLeavesNothingHalfWritten) {
    // Held for good: the save in hand never finishes.
    auto child = StartHeld(0);
    ASSERT_TRUE(child);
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
    ExpectLaterFilesUntouchedAndNothingLeft();
}

using TSessionWindow = THeldRunTest;

// Where its window cannot be made, the program says nothing of it, and its
// run and its stop go on as ever.
TEST_F(TSessionWindow, WithoutADisplayTheProgramRunsWithoutTheWindow) {
    auto child = StartHeld(1);
    ASSERT_TRUE(child);
    if (child->Window(platform::SessionWindowClass, 2000) != 0)
        GTEST_SKIP() << "a display is there: the program made its window";
    child->Signal(0);
    EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
    EXPECT_EQ(child->Err,
              "vellimor: stopping after the file in hand (Ctrl-C again stops at once)\n");
    ExpectTheFileInHandSavedWhole();
}

} // namespace
} // namespace vellimor::test
