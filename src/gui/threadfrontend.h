// Carries the calls of a batch run on a worker thread over to a front end
// that lives on the window's thread. Reports are queued in the order they
// are made; questions and the abort poll wait until the window's thread has
// answered them, after everything reported before.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "batch/frontend.h"

class QObject;

namespace vellimor {

// Receives, on the window's thread, the picture of the entry at 0-based
// position as SVG text: the trimmed drawing with its deleted entities in
// the deletion colour.
using TPictureSink = std::function<void(std::size_t position, const std::string& svg)>;

// What the pictures of one run may cost: a drawing of more entities, kept
// and deleted together as the picture draws both, is not drawn (its picture
// takes seconds and tens of megabytes), and once the pictures handed over
// hold this many bytes of SVG text, no further one is drawn, so that a long
// list of large drawings cannot fill the memory.
struct TPictureLimits {
    int64_t MaxEntities = 200'000;
    std::size_t MaxTotalBytes = std::size_t(256) << 20;
};

class TThreadFrontEnd : public TBatchFrontEnd {
  public:
    // Forwards to target, which is called only on the thread of context;
    // with pictures, every trimmed drawing within limits is drawn on the
    // converting thread and handed to pictures.
    TThreadFrontEnd(TBatchFrontEnd& target, QObject* context, TPictureSink pictures = {},
                    TPictureLimits limits = {})
        : Target(target), Context(context), Pictures(std::move(pictures)), Limits(limits) {}

    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetProgress(int position, int total) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TBatchTab tab, TBatchField focus) override;
    // Waits for the window's thread, so that a key pressed before the poll
    // is seen by it.
    bool AbortRequested() override;
    // The report goes on; the drawing, gone by then, does not.
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override;
    // Safe on several threads at once.
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override;

  private:
    TBatchFrontEnd& Target;
    QObject* Context;
    TPictureSink Pictures;
    TPictureLimits Limits;
    std::atomic<std::size_t> PictureBytes{0};
};

} // namespace vellimor
