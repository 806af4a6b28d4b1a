// The session's end on the real command-line program. A program that uses
// the window system's library gets no control event at logoff or shutdown;
// Windows sends its top-level windows WM_QUERYENDSESSION and WM_ENDSESSION,
// so the program keeps a hidden one. Here they are sent to that window of
// the real program, found by its class, while its run is held at its first
// save: the end is a first stop like Ctrl-C that the window waits on, and a
// cancelled end changes nothing.
#include "cli/heldrun.h"
#include "platform/signals.h"
#include "platform/windows_system.h"

namespace vellimor::test {
namespace {

// The program's hidden window, waited for up to 20 seconds.
HWND SessionWindow(const TVellimorProcess& child) {
    return reinterpret_cast<HWND>(child.Window(platform::SessionWindowClass, 20000));
}

// Sends message as the system does, waiting up to 10 seconds for the answer;
// false when none came (the program ended while it was handled).
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM& answer) {
    DWORD_PTR result = 0;
    const bool answered = ::SendMessageTimeoutW(window, message, wParam, ENDSESSION_LOGOFF,
                                                SMTO_NORMAL, 10000, &result) != 0;
    answer = LPARAM(result);
    return answered;
}

// Whether the program writes the note of a first stop within about
// milliseconds.
bool StopNoted(TVellimorProcess& child, int milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    while (!Contains(child.Err, "vellimor: stopping") &&
           SecondsSince(start) * 1000 < milliseconds && child.ReadSome(20)) {
    }
    return Contains(child.Err, "vellimor: stopping");
}

using TSessionEnd = THeldRunTest;

// The session ends while the run is held at its first save: the query lets
// it end at once, and the end holds the program until it has finished the
// drawing in hand and ended by itself, whether it is the first stop or a
// Ctrl-C came first (an end is never taken as the stop that stops at once).
TEST_F(TSessionEnd, TheSessionsEndFinishesTheFileInHandAndStops) {
    for (const bool ctrlCFirst : {false, true}) {
        SCOPED_TRACE(ctrlCFirst ? "after a Ctrl-C" : "as the first stop");
        Refill();
        auto child = StartHeld(ctrlCFirst ? 2 : 1);
        ASSERT_TRUE(child);
        const HWND window = SessionWindow(*child);
        ASSERT_NE(window, nullptr);
        if (ctrlCFirst) {
            child->Signal(0);
            ASSERT_TRUE(child->WaitForOutput("vellimor: stopping")) << child->Err;
        }
        LPARAM answer = 0;
        ASSERT_TRUE(Send(window, WM_QUERYENDSESSION, 0, answer));
        EXPECT_EQ(answer, TRUE);
        EXPECT_TRUE(::IsWindow(window));
        const auto ended = std::chrono::steady_clock::now();
        // The program ends while the window handles the end.
        EXPECT_FALSE(Send(window, WM_ENDSESSION, TRUE, answer));
        EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
        // By itself, not at the end of the wait.
        EXPECT_LT(SecondsSince(ended), 4.0);
        EXPECT_TRUE(Contains(child->Err, "vellimor: stopping after the file in hand"))
            << child->Err;
        EXPECT_FALSE(Contains(child->Err, "stopped at once")) << child->Err;
        ExpectTheFileInHandSavedWhole();
    }
}

// An end cancelled after the query (another program refused it) is no stop:
// the run goes on, until a Ctrl-C stops it after the drawing in hand.
TEST_F(TSessionEnd, ACancelledEndLeavesTheRunGoing) {
    auto child = StartHeld(1);
    ASSERT_TRUE(child);
    const HWND window = SessionWindow(*child);
    ASSERT_NE(window, nullptr);
    LPARAM answer = 0;
    ASSERT_TRUE(Send(window, WM_QUERYENDSESSION, 0, answer));
    EXPECT_EQ(answer, TRUE);
    ASSERT_TRUE(Send(window, WM_ENDSESSION, FALSE, answer));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(StopNoted(*child, 500)) << child->Err;
    EXPECT_TRUE(::IsWindow(window));
    child->Signal(0);
    EXPECT_EQ(child->Finish(), 130) << child->Out << child->Err;
    EXPECT_TRUE(Contains(child->Err, "vellimor: stopping after the file in hand")) << child->Err;
    ExpectTheFileInHandSavedWhole();
}

} // namespace
} // namespace vellimor::test
