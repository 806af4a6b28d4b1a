#include "gui/threadfrontend.h"

#include <QMetaObject>
#include <QObject>

#include "document/jwwdata.h"
#include "picture/svgpicture.h"

namespace vellimor {

namespace {

// Queues call on the context's thread. The call may run after this front end
// is gone, so it holds the target, never the front end.
template <typename F> void Post(QObject* context, F call) {
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// Runs call on the context's thread and waits for its answer.
template <typename F> auto Wait(QObject* context, F call) {
    decltype(call()) answer{};
    QMetaObject::invokeMethod(
        context, [&] { answer = call(); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

void TThreadFrontEnd::SetStatus(const std::string& text) {
    Post(Context, [target = &Target, text] { target->SetStatus(text); });
}

void TThreadFrontEnd::ClearLog() {
    Post(Context, [target = &Target] { target->ClearLog(); });
}

void TThreadFrontEnd::AddLogLine(const std::string& text, TLogColour colour) {
    Post(Context, [target = &Target, text, colour] { target->AddLogLine(text, colour); });
}

void TThreadFrontEnd::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    Post(Context, [target = &Target, text, colour] { target->ReplaceEntryLine(text, colour); });
}

void TThreadFrontEnd::SetProgress(int position, int total) {
    Post(Context, [target = &Target, position, total] { target->SetProgress(position, total); });
}

bool TThreadFrontEnd::Confirm(const std::string& text) {
    return Wait(Context, [&] { return Target.Confirm(text); });
}

bool TThreadFrontEnd::ConfirmWarning(const std::string& text) {
    return Wait(Context, [&] { return Target.ConfirmWarning(text); });
}

void TThreadFrontEnd::ShowMessage(const std::string& text, TBatchTab tab, TBatchField focus) {
    Wait(Context, [&] {
        Target.ShowMessage(text, tab, focus);
        return true;
    });
}

bool TThreadFrontEnd::AbortRequested() {
    return Wait(Context, [&] { return Target.AbortRequested(); });
}

void TThreadFrontEnd::EntryDone(const TEntryReport& report, const TTrimmedDrawing*) {
    Post(Context, [target = &Target, report] { target->EntryDone(report, nullptr); });
}

void TThreadFrontEnd::DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) {
    if (!Pictures || PictureEntityCount(trimmed.Doc, &trimmed.Deleted) > Limits.MaxEntities ||
        PictureBytes.load() >= Limits.MaxTotalBytes)
        return;
    std::string svg = DrawSvgPicture(trimmed.Doc, &trimmed.Deleted, CatalogueLegend(report.Source));
    PictureBytes += svg.size();
    Post(Context, [pictures = Pictures, position = report.Position, svg = std::move(svg)] {
        pictures(position, svg);
    });
}

} // namespace vellimor
