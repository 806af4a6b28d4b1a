#include "cli/jsonreport.h"

#include <nlohmann/json.hpp>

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
    o["cause"] = OrNull(r.Cause);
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

bool TReportFile::Open(const std::string& path, std::string& error) {
    Path = path;
    if (File.Create(path, true))
        return true;
    error = path + ": " + File.FailedText();
    return false;
}

bool TReportFile::Add(const TEntryReport& report, std::string& error) {
    const std::string line = ReportLine(report) + "\n";
    if (File.Write(line.data(), line.size()))
        return true;
    error = Path + ": " + File.FailedText();
    return false;
}

bool TReportFile::Close(std::string& error) {
    if (File.Commit(false))
        return true;
    error = Path + ": " + File.FailedText();
    return false;
}

} // namespace vellimor
