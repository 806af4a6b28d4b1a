#include "cli/detailtext.h"

#include <cstdlib>
#include <string_view>

namespace vellimor {

namespace {

struct TKindName {
    int Kind;
    const char* Japanese;
    const char* EnglishOne;
    const char* EnglishMany;
};

constexpr TKindName KindNames[] = {
    {KindSen, "線", "line", "lines"},
    {KindEnko, "円弧", "arc", "arcs"},
    {KindTen, "点", "point", "points"},
    {KindMoji, "文字", "text", "texts"},
    {KindSunpou, "寸法", "dimension", "dimensions"},
    {KindSolid, "ソリッド", "solid", "solids"},
};

std::string Count(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The deleted entities by kind, only the kinds that lost any.
std::string DeletedByKind(const TCutFigures& f, TLanguage language) {
    std::string list;
    for (const TKindName& k : KindNames) {
        const int64_t n = f.Kinds[std::size_t(k.Kind)].Deleted;
        if (n == 0)
            continue;
        if (language == TLanguage::Japanese)
            list += (list.empty() ? "" : "・") + std::string(k.Japanese) + " " + std::to_string(n);
        else
            list += (list.empty() ? "" : ", ") + Count(n, k.EnglishOne, k.EnglishMany);
    }
    return list;
}

// The run's reason texts that no step explains further, in English.
struct TReasonName {
    const char* Reason;
    const char* English;
};

constexpr TReasonName ReasonNames[] = {
    {"[Error]ファイル名が無い", "the name is empty"},
    {"[Error]ファイルが存在しない", "no such file"},
    {"[Error]拡張子が.JWWではない", "the name does not end in .jww"},
    {"[Error]JWW形式ファイルではない", "not a JWW drawing (no \"JwwData.\" signature)"},
    {"[Error]以前のファイルのバックアップ失敗", "the previous file could not be kept"},
};

std::string EnglishReason(const std::string& reason) {
    for (const TReasonName& r : ReasonNames)
        if (reason == r.Reason)
            return r.English;
    return reason;
}

} // namespace

TLanguage DetectLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string_view(value).substr(0, 2) == "ja" ? TLanguage::Japanese
                                                                : TLanguage::English;
    }
    return TLanguage::English;
}

std::string FiguresText(const TCutFigures& f, TLanguage language) {
    const int64_t deleted = f.Total(&TKindFigures::Deleted);
    const int64_t kept = f.Total(&TKindFigures::Kept);
    const std::string byKind = DeletedByKind(f, language);
    const int64_t images = f.ImagesDropped();
    if (language == TLanguage::Japanese) {
        std::string text = "削除 " + std::to_string(deleted);
        if (!byKind.empty())
            text += "（" + byKind + "）";
        text += "、保持 " + std::to_string(kept) + "、分解したブロック " +
                std::to_string(f.InsertsDissolved);
        if (images > 0)
            text += "、削除した画像 " + std::to_string(images);
        return text;
    }
    std::string text = "deleted " + std::to_string(deleted);
    if (!byKind.empty())
        text += " (" + byKind + ")";
    text += ", kept " + std::to_string(kept) + ", " + Count(f.InsertsDissolved, "block", "blocks") +
            " dissolved";
    if (images > 0)
        text += ", " + Count(images, "image", "images") + " dropped";
    return text;
}

std::string ReasonText(const TEntryReport& r, TLanguage language) {
    std::string why;
    if (r.Loaded && !r.Load && r.Cause == r.Load.Message)
        why = std::string(LoadStageName(r.Load.Stage)) + " " + r.Load.Message;
    else if (!r.Cause.empty())
        why = r.Cause;
    else if (language == TLanguage::Japanese)
        return ""; // the log line says it all
    else
        why = EnglishReason(r.Reason);
    return (language == TLanguage::Japanese ? "理由：" : "reason: ") + why;
}

std::string DetailLine(const TEntryReport& r, TLanguage language) {
    std::string line;
    if (r.Trimmed)
        line = FiguresText(r.Figures, language);
    const std::string reason =
        r.Outcome == TEntryOutcome::Converted ? std::string() : ReasonText(r, language);
    if (!line.empty() && !reason.empty())
        line += language == TLanguage::Japanese ? "。" : "; ";
    line += reason;
    return line.empty() ? line : "  " + line;
}

std::string PaperFrameCaption(TLanguage language) {
    return language == TLanguage::Japanese ? "用紙枠" : "paper frame";
}

std::string DeletedCaption(TLanguage language) {
    return language == TLanguage::Japanese ? "削除（用紙の外）" : "deleted: outside the paper";
}

std::string ReportFailedText(TLanguage language) {
    return language == TLanguage::Japanese ? "報告を書き込めません：" : "cannot write the report ";
}

std::string PreviewFailedText(TLanguage language) {
    return language == TLanguage::Japanese ? "図を書き込めません：" : "cannot write the picture: ";
}

std::string DryRunNote(TLanguage language) {
    return language == TLanguage::Japanese
               ? "試行のみ：ファイルの書き込み・名前の変更・コピー・削除は行っていません"
               : "Dry run: no file was written, renamed, copied or deleted.";
}

} // namespace vellimor
