// Carries the calls of a batch run on a worker thread over to a front end
// that lives on the window's thread, whatever the toolkit. Reports are
// queued in the order they are made and run by Deliver on the window's
// thread; questions and the abort poll wait until the window's thread has
// answered them, after everything reported before. Once detached (the
// window is going away), nothing more is queued and every question still
// waiting, or asked later, is answered as No and the abort poll as "stop";
// once refused (the window is stopping), the same, but reports still go on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "batch/frontend.h"
#include "picture/scene.h"

namespace vellimor {

// Receives, on the window's thread, the picture of the entry at 0-based
// position as a scene: the trimmed drawing with its deleted entities in the
// deletion colour.
using TPictureSink =
    std::function<void(std::size_t position, std::shared_ptr<const TPictureScene> scene)>;

// What the pictures of one run may cost: a drawing of more entities, kept
// and deleted together as the picture draws both, is not drawn (its picture
// takes seconds and tens of megabytes), and once the pictures handed over
// hold this many bytes, no further one is made, so that a long list of
// large drawings cannot fill the memory.
struct TPictureLimits {
    int64_t MaxEntities = 200'000;
    std::size_t MaxTotalBytes = std::size_t(256) << 20;
};

class TRunBridge : public TBatchFrontEnd {
  public:
    // Forwards to target on the window's thread; wake is called (on the
    // worker thread) whenever a call has been queued, and must make the
    // window's thread call Deliver. With pictures, every trimmed drawing
    // within limits is drawn on the converting thread and handed over.
    TRunBridge(TBatchFrontEnd& target, std::function<void()> wake, TPictureSink pictures = {},
               TPictureLimits limits = {});

    // On the window's thread: runs every call queued so far, in order.
    void Deliver();
    // On the window's thread: drops what is queued and answers every
    // question from now on without the window.
    void Detach();
    // On the window's thread: answers the question the worker waits for, if
    // any, and every later one without the window: questions No, the abort
    // poll "stop". Reports are still delivered, so that the run's end comes.
    void Refuse();

    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetProgress(int position, int total) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TSettingField field) override;
    // Waits for the window's thread, so that a key pressed before the poll
    // is seen by it.
    bool AbortRequested() override;
    // The report goes on; the drawing, gone by then, does not.
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override;
    // Safe on several threads at once.
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override;
    // What the scene of such a drawing takes, when it would be drawn.
    int64_t PictureMemoryBound(int64_t entities, int64_t textBytes) const override;

    // Queues call for the window's thread; false once detached.
    bool Post(std::function<void()> call);

  private:
    // Runs ask on the window's thread and waits for its answer; fallback
    // when detached before it ran.
    bool Wait(std::function<bool()> ask, bool fallback);

    TBatchFrontEnd& Target;
    std::function<void()> WakeWindow;
    TPictureSink Pictures;
    TPictureLimits Limits;
    std::atomic<std::size_t> PictureBytes{0};

    std::mutex Lock;
    std::condition_variable Answered;
    std::deque<std::function<void()>> Queue;
    bool Detached = false;
    bool Refused = false;
};

} // namespace vellimor
