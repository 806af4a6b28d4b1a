#include "batch/detailtext.h"

#include "batch/pathname.h"
#include "messages/messages.h"

namespace vellimor {

namespace {

struct TKindText {
    int Kind;
    TMessage Text;
};

constexpr TKindText KindTexts[] = {
    {KindSen, TMessage::DetailLines},         {KindEnko, TMessage::DetailArcs},
    {KindTen, TMessage::DetailPoints},        {KindMoji, TMessage::DetailTexts},
    {KindSunpou, TMessage::DetailDimensions}, {KindSolid, TMessage::DetailSolids},
};

std::string Count(int64_t n) {
    return std::to_string(n);
}

} // namespace

std::string FiguresText(const TCutFigures& f) {
    std::string kinds;
    for (const TKindText& k : KindTexts) {
        const int64_t n = f.Kinds[std::size_t(k.Kind)].Deleted;
        if (n == 0)
            continue;
        if (!kinds.empty())
            kinds += Message(TMessage::DetailKindSeparator);
        kinds += Message(k.Text, {Count(n)});
    }
    std::string text =
        Message(TMessage::DetailFigures,
                {Count(f.Total(&TKindFigures::Deleted)),
                 kinds.empty() ? std::string() : Message(TMessage::DetailDeletedKinds, {kinds}),
                 Count(f.Total(&TKindFigures::Kept)), Count(f.InsertsDissolved)});
    if (f.ImagesDropped() > 0)
        text += Message(TMessage::DetailImagesDropped, {Count(f.ImagesDropped())});
    return text;
}

std::string ReasonText(const TEntryReport& r) {
    std::string why;
    if (r.Loaded && !r.Load && PhraseIn(TLanguage::English, r.Cause) == r.Load.Message) {
        why =
            Message(TMessage::ReasonInStage, {Message(LoadStageText(r.Load.Stage)), r.Load.Text()});
    } else if (!r.Cause.Empty()) {
        why = PhraseText(r.Cause);
    } else {
        return ""; // the log line says it all
    }
    return Message(TMessage::DetailReason, {why});
}

std::string EntryLineNote(const TEntryReport& r) {
    if (r.Unchanged)
        return Message(TMessage::LogUnchanged);
    if (r.PreviousFile.empty())
        return std::string();
    const bool beside = FolderPart(r.PreviousFile) == FolderPart(r.Destination);
    return Message(TMessage::LogPreviousFile, {beside ? NamePart(r.PreviousFile) : r.PreviousFile});
}

std::string DetailLine(const TEntryReport& r) {
    std::string line = r.Trimmed ? FiguresText(r.Figures) : std::string();
    const std::string reason =
        r.Outcome == TEntryOutcome::Converted ? std::string() : ReasonText(r);
    if (!line.empty() && !reason.empty())
        line += Message(TMessage::DetailThen);
    line += reason;
    return line.empty() ? line : "  " + line;
}

} // namespace vellimor
