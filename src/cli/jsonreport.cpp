#include "cli/jsonreport.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "jww/jwwfile.h"
#include "messages/messages.h"
#include "platform/filestatus.h"
#include "platform/lasterror.h"
#include "platform/terminal.h"

namespace vellimor {

namespace {

using TJson = nlohmann::ordered_json;

constexpr const char* KindKeys[] = {"", "lines", "arcs", "points", "texts", "dimensions", "solids"};

TJson OrNull(int64_t v) {
    return v < 0 ? TJson() : TJson(v);
}

TJson OrNull(const std::string& s) {
    return s.empty() ? TJson() : TJson(s);
}

TJson LoadObject(const TEntryReport& r) {
    if (!r.Loaded)
        return TJson();
    TJson load;
    load["ok"] = bool(r.Load);
    load["stage"] = LoadStageName(r.Load.Stage);
    load["offset"] = OrNull(r.Load.Offset);
    load["message"] = OrNull(r.Load.Message);
    return load;
}

TJson FiguresObject(const TCutFigures& f) {
    TJson kinds;
    for (int kind = KindSen; kind <= KindSolid; ++kind) {
        const TKindFigures& k = f.Kinds[std::size_t(kind)];
        kinds[KindKeys[kind]] = {
            {"before", k.Before}, {"copies", k.Copies}, {"deleted", k.Deleted}, {"after", k.Kept}};
    }
    return kinds;
}

} // namespace

std::string ReportLine(const TEntryReport& r) {
    TJson o;
    o["source"] = r.Source;
    o["destination"] = OrNull(r.Destination);
    o["outcome"] = OutcomeName(r.Outcome);
    o["reason"] = OrNull(r.Reason);
    o["cause"] = OrNull(PhraseIn(TLanguage::English, r.Cause));
    o["load"] = LoadObject(r);
    o["trimmed"] = r.Trimmed;
    if (r.Trimmed) {
        o["kinds"] = FiguresObject(r.Figures);
        o["insertsBefore"] = r.Figures.Kinds[KindBlock].Before;
        o["insertsDissolved"] = r.Figures.InsertsDissolved;
        o["imagesBefore"] = r.Figures.ImagesBefore;
        o["imagesDropped"] = r.Figures.ImagesDropped();
    }
    o["unchanged"] = r.Unchanged;
    o["previousFile"] = OrNull(r.PreviousFile);
    o["bytesIn"] = OrNull(r.BytesIn);
    o["bytesOut"] = OrNull(r.BytesOut);
    o["milliseconds"] = r.Milliseconds;
    o["dryRun"] = r.DryRun;
    return o.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

namespace {

// True when a and b are one file that the system could name.
bool SameFile(const platform::TFileStatus& a, const std::optional<platform::TFileStatus>& b) {
    return b && a.Kind == b->Kind && a.Id == b->Id && !(a.Id == platform::TFileId{});
}

// Why the report file at path could not be written, in the user's language.
std::string PathError(const std::string& path, const std::string& systemText) {
    return PhraseText(TPhrase(TMessage::PathFailed, {path, SystemText(systemText)}));
}

} // namespace

bool TReportFile::Open(const std::string& path, std::string& error) {
    Path = path;
    const std::optional<platform::TFileStatus> at = platform::StatusOf(path);
    if (at) {
        for (std::FILE* stream : {stdout, stderr}) {
            if (SameFile(*at, platform::StatusOfStream(stream))) {
                StreamOut = stream;
                return true;
            }
        }
    }
    const bool through = at && at->Kind == platform::TPathKind::Other;
    if (through ? Through.OpenWrite(path) : File.Create(platform::ResolveLinks(path), true))
        return true;
    error = PathError(path, through ? platform::LastErrorText() : File.FailedText());
    return false;
}

bool TReportFile::Add(const TEntryReport& report, std::string& error) {
    const std::string line = ReportLine(report) + "\n";
    if (Through.IsOpen() ? Through.WriteAll(line.data(), line.size())
                         : File.Write(line.data(), line.size()))
        return true;
    error = PathError(Path, Through.IsOpen() ? platform::LastErrorText() : File.FailedText());
    return false;
}

bool TReportFile::Close(std::string& error) {
    if (StreamOut)
        return true;
    if (Through.IsOpen()) {
        if (Through.Close())
            return true;
        error = PathError(Path, platform::LastErrorText());
        return false;
    }
    if (File.Commit(false))
        return true;
    error = PathError(Path, File.FailedText());
    return false;
}

std::string ReportPathRefusal(const std::string& path) {
    // A device or a pipe is never read: reading would take what it holds.
    if (platform::FileExists(path) && IsJwwFile(path))
        return Message(TMessage::ReportHoldsDrawing, {path});
    return std::string();
}

std::string ReportPlanRefusal(const std::string& path, const TRunPlan& plan) {
    const TPathKey report = KeyOf(platform::ResolveLinks(path));
    for (const TPlannedEntry& e : plan.Entries) {
        if (e.SourceKey && *e.SourceKey == report)
            return Message(TMessage::ReportIsSource, {path, e.Source});
        for (std::size_t k = 0; k < e.OutputKeys.size(); ++k) {
            if (!(e.OutputKeys[k] == report))
                continue;
            // The destination comes first, then the files kept.
            if (k == 0)
                return Message(TMessage::ReportIsDestination, {path, e.Source});
            return Message(TMessage::ReportIsKept, {path, e.Destination});
        }
    }
    return std::string();
}

} // namespace vellimor
