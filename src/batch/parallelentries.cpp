#include "batch/parallelentries.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "document/jwwdata.h"
#include "parallel/parallelfor.h"
#include "parallel/workerpool.h"

namespace vellimor {

namespace {

// Keeps what a conversion tells its front end, to be told again later.
class TRecordedFrontEnd : public TBatchFrontEnd {
  public:
    // Drawings in hand go straight on to outer.
    explicit TRecordedFrontEnd(TBatchFrontEnd& outer) : Outer(outer) {}

    void ClearLog() override {}
    void AddLogLine(const std::string& text, TLogColour colour) override {
        Calls.push_back({TCall::Add, text, colour});
    }
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override {
        Calls.push_back({TCall::Replace, text, colour});
    }
    void SetStatus(const std::string& text) override {
        // A status text followed by another one is never seen.
        if (!Calls.empty() && Calls.back().What == TCall::Status)
            Calls.back().Text = text;
        else
            Calls.push_back({TCall::Status, text, TLogColour::Black});
    }
    // A conversion asks nothing and is not stopped from within.
    bool Confirm(const std::string&) override { return false; }
    bool ConfirmWarning(const std::string&) override { return false; }
    void ShowMessage(const std::string&, TBatchTab, TBatchField) override {}
    bool AbortRequested() override { return false; }
    // The entry's drawing is gone by the time it is told again.
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing*) override {
        Calls.push_back({TCall::Done, {}, TLogColour::Black});
        Done = report;
    }
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override {
        Outer.DrawingInHand(report, trimmed);
    }

    void TellAgain(TBatchFrontEnd& to) const {
        for (const TCall& c : Calls) {
            switch (c.What) {
            case TCall::Add:
                to.AddLogLine(c.Text, c.Colour);
                break;
            case TCall::Replace:
                to.ReplaceEntryLine(c.Text, c.Colour);
                break;
            case TCall::Status:
                to.SetStatus(c.Text);
                break;
            case TCall::Done:
                to.EntryDone(Done, nullptr);
                break;
            }
        }
    }

  private:
    struct TCall {
        enum {
            Add,     // AddLogLine(Text, Colour)
            Replace, // ReplaceEntryLine(Text, Colour)
            Status,  // SetStatus(Text)
            Done,    // EntryDone with the report kept in Done
        } What;
        std::string Text;
        TLogColour Colour;
    };
    TBatchFrontEnd& Outer;
    std::vector<TCall> Calls;
    TEntryReport Done;
};

// One entry of a side-by-side run, as the threads share it.
struct TEntrySlot {
    enum {
        Waiting, // not taken up yet
        Running, // a worker converts it
        Done,    // converted; Report and Counts wait to be told in list order
    } State = Waiting;
    std::unique_ptr<TRecordedFrontEnd> Report;
    TEntryCounts Counts;
};

} // namespace

unsigned JobCount(int jobs, std::size_t entries) {
    unsigned n = jobs > 0 ? unsigned(jobs) : ProcessorCount();
    if (n > MaxJobs)
        n = MaxJobs;
    if (entries < n)
        n = entries > 0 ? unsigned(entries) : 1;
    return n;
}

std::optional<bool> TParallelEntries::Run(TBatchFrontEnd& frontEnd,
                                          const std::function<void(const TEntryCounts&)>& add) {
    std::vector<TEntrySlot> slots(Count);
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    std::exception_ptr error;
    std::size_t firstWaiting = 0;

    // The first waiting entry whose earlier touching entries are all done,
    // or Count; called with the mutex held.
    auto pick = [&]() -> std::size_t {
        while (firstWaiting < Count && slots[firstWaiting].State != TEntrySlot::Waiting)
            ++firstWaiting;
        for (std::size_t i = firstWaiting; i < Count; ++i) {
            if (slots[i].State != TEntrySlot::Waiting)
                continue;
            bool ready = true;
            for (std::size_t j : Plan.EarlierTouching(i))
                ready = ready && slots[j].State == TEntrySlot::Done;
            if (ready)
                return i;
        }
        return Count;
    };

    auto work = [&] {
        TJwwData doc;
        std::unique_lock lock(mutex);
        for (;;) {
            std::size_t i = Count;
            changed.wait(lock, [&] {
                if (stopping || firstWaiting >= Count)
                    return true;
                i = pick();
                return i < Count || firstWaiting >= Count;
            });
            if (stopping || i >= Count)
                return;
            slots[i].State = TEntrySlot::Running;
            lock.unlock();
            auto report = std::make_unique<TRecordedFrontEnd>(frontEnd);
            TEntryCounts counts;
            std::exception_ptr failed;
            try {
                counts = Convert(i, doc, *report);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            slots[i].Report = std::move(report);
            slots[i].Counts = counts;
            slots[i].State = TEntrySlot::Done;
            if (failed && !error) {
                error = failed;
                stopping = true;
            }
            changed.notify_all();
        }
    };

    // No entry starts once the user asked to stop, not even the first.
    if (frontEnd.AbortRequested())
        return true;
    // Fewer jobs than asked for when the system has fewer threads to give;
    // those that start will do.
    TPoolWork workers(work, Jobs);
    if (workers.Helpers() == 0)
        return std::nullopt;
    auto stopAll = [&] {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        workers.Wait();
    };

    bool aborted = false;
    std::size_t next = 0;     // the next entry to report
    std::size_t progress = 0; // entries whose progress was shown
    try {
        while (next < Count) {
            if (!aborted && frontEnd.AbortRequested()) {
                aborted = true;
                std::lock_guard lock(mutex);
                stopping = true;
            }
            std::unique_lock lock(mutex);
            // The progress of the next entry shows once it is taken up, as
            // in a run in turn.
            const bool show = progress <= next && slots[next].State != TEntrySlot::Waiting;
            if (show) {
                lock.unlock();
                frontEnd.SetProgress(int(next + 1), int(Count));
                progress = next + 1;
                continue;
            }
            if (slots[next].State == TEntrySlot::Done) {
                const TEntrySlot& s = slots[next];
                lock.unlock();
                s.Report->TellAgain(frontEnd);
                add(s.Counts);
                slots[next].Report.reset();
                ++next;
                continue;
            }
            if (slots[next].State == TEntrySlot::Waiting && stopping) {
                ++next; // never to start
                continue;
            }
            changed.wait_for(lock, std::chrono::milliseconds(50));
        }
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
    if (error)
        std::rethrow_exception(error);
    return aborted;
}

} // namespace vellimor
