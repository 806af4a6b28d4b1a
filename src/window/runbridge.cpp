#include "window/runbridge.h"

#include <memory>

#include "document/jwwdata.h"
#include "picture/scene.h"

namespace vellimor {

TRunBridge::TRunBridge(TBatchFrontEnd& target, std::function<void()> wake, TPictureSink pictures,
                       TPictureLimits limits)
    : Target(target), WakeWindow(std::move(wake)), Pictures(std::move(pictures)), Limits(limits) {}

bool TRunBridge::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Detached)
            return false;
        Queue.push_back(std::move(call));
    }
    WakeWindow();
    return true;
}

void TRunBridge::Deliver() {
    // One call at a time, outside the lock: a call may show a dialog whose
    // message loop delivers again, or the worker may queue more meanwhile.
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> hold(Lock);
            if (Queue.empty())
                return;
            call = std::move(Queue.front());
            Queue.pop_front();
        }
        call();
    }
}

void TRunBridge::Detach() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> hold(Lock);
        Detached = true;
        dropped.swap(Queue);
    }
    Answered.notify_all();
}

void TRunBridge::Refuse() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Refused = true;
    }
    Answered.notify_all();
}

bool TRunBridge::Wait(std::function<bool()> ask, bool fallback) {
    // Shared with the queued call, which may still run on the window's
    // thread after a detached wait has given up.
    struct TAnswer {
        bool Done = false;
        bool Value = false;
    };
    auto answer = std::make_shared<TAnswer>();
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Refused)
            return fallback;
    }
    const bool queued = Post([this, answer, ask = std::move(ask)] {
        const bool value = ask();
        std::lock_guard<std::mutex> hold(Lock);
        answer->Value = value;
        answer->Done = true;
        Answered.notify_all();
    });
    if (!queued)
        return fallback;
    std::unique_lock<std::mutex> hold(Lock);
    Answered.wait(hold, [&] { return answer->Done || Detached || Refused; });
    return answer->Done ? answer->Value : fallback;
}

void TRunBridge::SetStatus(const std::string& text) {
    Post([target = &Target, text] { target->SetStatus(text); });
}

void TRunBridge::ClearLog() {
    Post([target = &Target] { target->ClearLog(); });
}

void TRunBridge::AddLogLine(const std::string& text, TLogColour colour) {
    Post([target = &Target, text, colour] { target->AddLogLine(text, colour); });
}

void TRunBridge::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    Post([target = &Target, text, colour] { target->ReplaceEntryLine(text, colour); });
}

void TRunBridge::SetProgress(int position, int total) {
    Post([target = &Target, position, total] { target->SetProgress(position, total); });
}

bool TRunBridge::Confirm(const std::string& text) {
    return Wait([target = &Target, text] { return target->Confirm(text); }, false);
}

bool TRunBridge::ConfirmWarning(const std::string& text) {
    return Wait([target = &Target, text] { return target->ConfirmWarning(text); }, false);
}

void TRunBridge::ShowMessage(const std::string& text, TSettingField field) {
    Wait(
        [target = &Target, text, field] {
            target->ShowMessage(text, field);
            return true;
        },
        true);
}

bool TRunBridge::AbortRequested() {
    return Wait([target = &Target] { return target->AbortRequested(); }, true);
}

void TRunBridge::EntryDone(const TEntryReport& report, const TTrimmedDrawing*) {
    Post([target = &Target, report] { target->EntryDone(report, nullptr); });
}

void TRunBridge::DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) {
    if (!Pictures || PictureEntityCount(trimmed.Doc, &trimmed.Deleted) > Limits.MaxEntities ||
        PictureBytes.load() >= Limits.MaxTotalBytes)
        return;
    auto scene = std::make_shared<const TPictureScene>(
        MakePictureScene(trimmed.Doc, &trimmed.Deleted, CatalogueLegend(report.Source)));
    PictureBytes += PictureSceneBytes(*scene);
    Post([pictures = Pictures, position = report.Position, scene = std::move(scene)] {
        pictures(position, scene);
    });
}

int64_t TRunBridge::PictureMemoryBound(int64_t entities, int64_t textBytes) const {
    return Pictures && entities <= Limits.MaxEntities ? PictureSceneBound(entities, textBytes) : 0;
}

} // namespace vellimor
