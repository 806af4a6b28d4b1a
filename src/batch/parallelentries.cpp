#include "batch/parallelentries.h"

#include <algorithm>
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
    void ShowMessage(const std::string&, TSettingField) override {}
    bool AbortRequested() override { return false; }
    // The entry's drawing is gone by the time it is told again.
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing*) override {
        Calls.push_back({TCall::Done, {}, TLogColour::Black});
        Done = report;
    }
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override {
        Outer.DrawingInHand(report, trimmed);
    }
    int64_t PictureMemoryBound(int64_t entities, int64_t textBytes) const override {
        return Outer.PictureMemoryBound(entities, textBytes);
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
    // Waiting to be converted again alone; Report and Counts hold the first
    // conversion, told should the run stop before the second.
    bool Alone = false;
    std::unique_ptr<TRecordedFrontEnd> Report;
    TEntryCounts Counts;
};

// What the threads of one side-by-side run share: the entries' slots, the
// stop and the first exception, guarded by Mutex (a done slot's report and
// counts are the reporter's alone).
class TSideBySide {
  public:
    TSideBySide(std::size_t count, const TRunPlan& plan, const TParallelEntries::TConvert& convert,
                TBatchFrontEnd& frontEnd)
        : Count(count), Plan(plan), Convert(convert), FrontEnd(frontEnd), Slots(count) {}

    // A worker: converts the entries it picks until none is left or the run stops.
    void Work();
    // The reporter, on the calling thread: tells every entry in list order and
    // polls AbortRequested; answers whether the user stopped the run.
    bool ReportInOrder(const std::function<void(const TEntryCounts&)>& add);
    // Lets no further entry start and wakes the waiting workers.
    void Stop();
    // The first exception of a conversion; read once the workers stopped.
    std::exception_ptr FirstError() const { return Error; }

  private:
    // The scheduler: the first waiting entry whose earlier touching entries
    // are all done, or Count; called with Mutex held.
    std::size_t Pick();

    const std::size_t Count;
    const TRunPlan& Plan;
    const TParallelEntries::TConvert& Convert;
    TBatchFrontEnd& FrontEnd;
    std::vector<TEntrySlot> Slots;
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Stopping = false;
    std::exception_ptr Error;
    std::size_t FirstWaiting = 0;
    std::size_t Running = 0;      // entries being converted
    std::size_t AloneWaiting = 0; // entries waiting to be converted again alone
    bool AloneRunning = false;    // one is, and no other entry may start
};

std::size_t TSideBySide::Pick() {
    while (FirstWaiting < Count && Slots[FirstWaiting].State != TEntrySlot::Waiting)
        ++FirstWaiting;
    if (AloneRunning)
        return Count;
    if (AloneWaiting > 0) {
        // No entry starts until the others are done; then the first of
        // those waiting to run alone does.
        if (Running > 0)
            return Count;
        for (std::size_t i = FirstWaiting; i < Count; ++i)
            if (Slots[i].State == TEntrySlot::Waiting && Slots[i].Alone)
                return i;
    }
    for (std::size_t i = FirstWaiting; i < Count; ++i) {
        if (Slots[i].State != TEntrySlot::Waiting)
            continue;
        bool ready = true;
        for (std::size_t j : Plan.EarlierTouching(i))
            ready = ready && Slots[j].State == TEntrySlot::Done;
        if (ready)
            return i;
    }
    return Count;
}

void TSideBySide::Work() {
    TJwwData doc;
    std::unique_lock lock(Mutex);
    for (;;) {
        std::size_t i = Count;
        Changed.wait(lock, [&] {
            if (Stopping || FirstWaiting >= Count)
                return true;
            i = Pick();
            return i < Count || FirstWaiting >= Count;
        });
        if (Stopping || i >= Count)
            return;
        TEntrySlot& slot = Slots[i];
        const bool alone = slot.Alone;
        if (alone) {
            slot.Alone = false;
            --AloneWaiting;
            AloneRunning = true;
        }
        slot.State = TEntrySlot::Running;
        ++Running;
        lock.unlock();
        auto report = std::make_unique<TRecordedFrontEnd>(FrontEnd);
        TEntryCounts counts;
        std::exception_ptr failed;
        try {
            counts = Convert(i, doc, *report);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        --Running;
        AloneRunning = AloneRunning && !alone;
        slot.Report = std::move(report);
        const bool again = !failed && counts.RetryAlone && !alone;
        slot.Counts = std::move(counts);
        if (again) {
            // Memory the other entries held may be what this one lacked.
            slot.Alone = true;
            ++AloneWaiting;
            slot.State = TEntrySlot::Waiting;
            FirstWaiting = std::min(FirstWaiting, i);
        } else {
            slot.State = TEntrySlot::Done;
        }
        if (failed && !Error) {
            Error = failed;
            Stopping = true;
        }
        Changed.notify_all();
    }
}

bool TSideBySide::ReportInOrder(const std::function<void(const TEntryCounts&)>& add) {
    bool aborted = false;
    std::size_t next = 0;     // the next entry to report
    std::size_t progress = 0; // entries whose progress was shown
    while (next < Count) {
        if (!aborted && FrontEnd.AbortRequested()) {
            aborted = true;
            std::lock_guard lock(Mutex);
            Stopping = true;
        }
        std::unique_lock lock(Mutex);
        // The progress of the next entry shows once it is taken up, as
        // in a run in turn.
        const bool show = progress <= next && Slots[next].State != TEntrySlot::Waiting;
        if (show) {
            lock.unlock();
            FrontEnd.SetProgress(int(next + 1), int(Count));
            progress = next + 1;
            continue;
        }
        // An entry waiting to run again alone when the run stops is told
        // as its first conversion ended.
        if (Slots[next].State == TEntrySlot::Done ||
            (Slots[next].State == TEntrySlot::Waiting && Slots[next].Alone && Stopping)) {
            const TEntrySlot& s = Slots[next];
            lock.unlock();
            s.Report->TellAgain(FrontEnd);
            add(s.Counts);
            Slots[next].Report.reset();
            ++next;
            continue;
        }
        if (Slots[next].State == TEntrySlot::Waiting && Stopping) {
            ++next; // never to start
            continue;
        }
        Changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    return aborted;
}

void TSideBySide::Stop() {
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Changed.notify_all();
}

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
    TSideBySide run(Count, Plan, Convert, frontEnd);
    auto work = [&] { run.Work(); };

    // No entry starts once the user asked to stop, not even the first.
    if (frontEnd.AbortRequested())
        return true;
    // Fewer jobs than asked for when the system has fewer threads to give;
    // those that start will do.
    TPoolWork workers(work, Jobs);
    if (workers.Helpers() == 0)
        return std::nullopt;
    auto stopAll = [&] {
        run.Stop();
        workers.Wait();
    };

    bool aborted = false;
    try {
        aborted = run.ReportInOrder(add);
    } catch (...) {
        stopAll();
        throw;
    }
    stopAll();
    if (std::exception_ptr error = run.FirstError())
        std::rethrow_exception(error);
    return aborted;
}

} // namespace vellimor
