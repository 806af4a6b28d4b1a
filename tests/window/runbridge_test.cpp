// The bridge between a run's worker thread and the window's thread: calls
// arrive in order, questions wait for their answer, detaching answers No,
// and the pictures of a run stay within their limits.
#include <atomic>
#include <thread>

#include "batch/recordingfrontend.h"
#include "blocks/explode.h"
#include "window/runbridge.h"
#include "window/windowfixture.h"

namespace vellimor::test {
namespace {

TEST(RunBridge, CallsArriveInOrderAndQuestionsWaitForTheWindowsAnswer) {
    TRecordingFrontEnd target;
    target.AnswerStart = true;
    target.AnswerWarning = false;
    TWakeSignal window;
    TRunBridge bridge(target, [&window] { window.Wake(); });
    bool confirmed = false, warned = true, aborted = true;
    std::thread worker([&] {
        bridge.ClearLog();
        bridge.AddLogLine("one", TLogColour::Black);
        bridge.SetStatus("status");
        bridge.ReplaceEntryLine("one again", TLogColour::Red);
        confirmed = bridge.Confirm("start?");
        warned = bridge.ConfirmWarning("overwrite?");
        aborted = bridge.AbortRequested();
        bridge.AddLogLine("two", TLogColour::Navy);
    });
    // Everything reaches the target on this thread, the window's.
    const bool delivered =
        window.DeliverUntil([&] { bridge.Deliver(); }, [&] { return target.Log.size() == 2; });
    worker.join();
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(warned);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(target.Clears, 1);
    ASSERT_EQ(target.Log.size(), 2u);
    EXPECT_EQ(target.Log[0].Text, "one again");
    EXPECT_EQ(target.Log[0].Colour, TLogColour::Red);
    EXPECT_EQ(target.Log[1].Text, "two");
    EXPECT_EQ(target.Statuses, std::vector<std::string>{"status"});
    EXPECT_EQ(target.Questions, std::vector<std::string>{"start?"});
    EXPECT_EQ(target.Warnings, std::vector<std::string>{"overwrite?"});
    EXPECT_EQ(target.Polls, 1);
}

TEST(RunBridge, DetachingAnswersEveryQuestionNoAndTheAbortPollStop) {
    TRecordingFrontEnd target;
    std::atomic<int> wakes{0};
    TRunBridge bridge(target, [&] { ++wakes; });
    std::atomic<bool> answered{false};
    bool confirmed = true;
    std::thread worker([&] {
        confirmed = bridge.Confirm("start?");
        answered = true;
    });
    // The question waits for a window that never answers it.
    while (wakes.load() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(answered.load());
    bridge.Detach();
    worker.join();
    EXPECT_FALSE(confirmed);
    // From now on nothing is queued and nothing waits.
    EXPECT_FALSE(bridge.ConfirmWarning("overwrite?"));
    EXPECT_TRUE(bridge.AbortRequested());
    EXPECT_FALSE(bridge.Post([] {}));
    bridge.AddLogLine("late", TLogColour::Black);
    bridge.Deliver();
    EXPECT_TRUE(target.Questions.empty());
    EXPECT_TRUE(target.Warnings.empty());
    EXPECT_TRUE(target.Log.empty());
    EXPECT_EQ(wakes.load(), 1);
}

// The pictures a run keeps are bounded: a drawing over the entity limit is
// not drawn, and once the pictures hold the byte budget no further one is.
TEST(RunBridge, PicturesStayWithinTheirLimits) {
    TBindImageStore images;
    TJwwData doc(images);
    ASSERT_TRUE(LoadFromFile(doc, Utf8(SourceDir() / "examples" / "plan-a4.jww")));
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_GT(cut.Deleted, 0);
    const TTrimmedDrawing trimmed{doc, cut.DeletedEntries};
    // The picture draws the kept entities and the deleted ones.
    const int64_t entities = cut.Kept + cut.Deleted;
    struct TCase {
        TPictureLimits Limits;
        std::size_t Drawn; // of three pictures
    } cases[] = {
        {{}, 3},
        {{entities - 1, std::size_t(1) << 30}, 0},
        {{entities, 1}, 1}, // the first reaches the budget
    };
    for (const TCase& c : cases) {
        TRecordingFrontEnd target;
        std::vector<std::size_t> drawn;
        TRunBridge bridge(
            target, [] {},
            [&](std::size_t position, std::shared_ptr<const TPictureScene> scene) {
                ASSERT_NE(scene, nullptr);
                EXPECT_FALSE(scene->Groups.empty());
                drawn.push_back(position);
            },
            c.Limits);
        for (std::size_t i = 0; i < 3; ++i) {
            TEntryReport report;
            report.Position = i;
            bridge.DrawingInHand(report, trimmed);
        }
        EXPECT_TRUE(drawn.empty()) << "handed over on the window's thread only";
        bridge.Deliver();
        EXPECT_EQ(drawn.size(), c.Drawn);
    }
    images.RemoveWorkFolder();
}

} // namespace
} // namespace vellimor::test
