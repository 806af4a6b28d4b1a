#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/parallelentries.h"
#include "batch/pathname.h"
#include "cli/usageerror.h"
#include "messages/messages.h"
#include "platform/paths.h"

namespace vellimor {

namespace {

struct TChoice {
    const char* Word;
    int Value;
};

const std::vector<TChoice> DestModeChoices = {
    {"same", DestSameFolder}, {"numbered", DestNumbered}, {"prefixed", DestPrefixed},
    {"0", DestSameFolder},    {"1", DestNumbered},        {"2", DestPrefixed},
};

const std::vector<TChoice> CollisionChoices = {
    {"overwrite", CollisionOverwrite},
    {"bak", CollisionBak},
    {"bk", CollisionBk},
    {"move", CollisionMove},
    {"0", CollisionOverwrite},
    {"1", CollisionBak},
    {"2", CollisionBk},
    {"3", CollisionMove},
};

std::optional<int> Choose(const std::vector<TChoice>& choices, const std::string& word) {
    for (const TChoice& c : choices) {
        if (SameTextAscii(word, c.Word))
            return c.Value;
    }
    return std::nullopt;
}

std::string ChoiceError(TMessage id, const std::vector<TChoice>& choices,
                        const std::string& value) {
    std::vector<std::string> words;
    for (const TChoice& c : choices)
        words.push_back(c.Word);
    return WithSuggestion(Message(id, {value}), value, words);
}

// An absolute, lexically normal form of a folder the user typed.
std::string AbsoluteFolder(const std::string& path) {
    if (path.empty())
        return path;
    return NormaliseFolder(platform::AbsolutePath(path));
}

constexpr int64_t MaxMemoryLimitMiB = int64_t(1) << 30;

// A count of MiB written in decimal digits, 1 to MaxMemoryLimitMiB.
std::optional<int64_t> MebibyteCount(const std::string& text) {
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > MaxMemoryLimitMiB)
        return std::nullopt;
    return n;
}

} // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
    TCliOptions o;
    std::string destMode, onExisting, destFolder, moveFolder, jobs, memoryLimit, reportPath,
        previewFolder;

    CLI::App app("", "vellimor");
    app.set_help_flag();
    // On Windows too an argument beginning with "/" is a path (the root of
    // the current drive), never an option.
    app.allow_windows_style_options(false);
    app.allow_extras();
    auto flag = [&](const char* names, bool& target) {
        app.add_flag(names, target)->disable_flag_override();
    };
    flag("-h,--help", o.Help);
    flag("-V,--version", o.Version);
    flag("-y,--yes", o.AssumeYes);
    flag("-r,--recursive", o.Recursive);
    flag("-q,--quiet", o.Quiet);
    flag("--dry-run", o.DryRun);
    auto value = [&](const char* name, std::string& target) {
        return app.add_option(name, target)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    CLI::Option* destModeOption = value("--dest-mode", destMode);
    CLI::Option* onExistingOption = value("--on-existing", onExisting);
    CLI::Option* destFolderOption = value("--dest-folder", destFolder);
    CLI::Option* moveFolderOption = value("--move-folder", moveFolder);
    CLI::Option* jobsOption = value("--jobs", jobs);
    CLI::Option* memoryLimitOption = value("--memory-limit", memoryLimit);
    CLI::Option* reportOption = value("--report", reportPath);
    CLI::Option* previewOption = value("--preview", previewFolder);
    app.add_option("paths", o.Paths);

    o.Error = ParseArguments(app, args);
    if (!o.Error.empty())
        return o;
    o.Error = TakeLeftovers(app, o.Paths);
    if (!o.Error.empty())
        return o;
    if (o.Help || o.Version)
        return o;

    if (destModeOption->count()) {
        if (auto v = Choose(DestModeChoices, destMode))
            o.Settings.DestMode = *v;
        else
            o.Error = ChoiceError(TMessage::BadDestMode, DestModeChoices, destMode);
    }
    if (onExistingOption->count() && o.Error.empty()) {
        if (auto v = Choose(CollisionChoices, onExisting))
            o.Settings.CollisionMode = *v;
        else
            o.Error = ChoiceError(TMessage::BadOnExisting, CollisionChoices, onExisting);
    }
    // One drawing per processor at a time unless told otherwise.
    o.Settings.Jobs = 0;
    if (jobsOption->count() && o.Error.empty()) {
        const bool digits = !jobs.empty() && jobs.size() <= 4 &&
                            jobs.find_first_not_of("0123456789") == std::string::npos;
        const int n = digits ? std::stoi(jobs) : 0;
        if (n >= 1 && n <= int(MaxJobs))
            o.Settings.Jobs = n;
        else
            o.Error = Message(TMessage::BadJobs, {jobs});
    }
    if (memoryLimitOption->count() && o.Error.empty()) {
        if (auto mib = MebibyteCount(memoryLimit))
            o.Settings.ExplodeMemoryLimit = *mib << 20;
        else
            o.Error =
                Message(TMessage::BadMemoryLimit, {std::to_string(MaxMemoryLimitMiB), memoryLimit});
    }
    if (!o.Error.empty())
        return o;
    for (CLI::Option* given : {reportOption, previewOption}) {
        if (given->count() && (given == reportOption ? reportPath : previewFolder).empty()) {
            o.Error = Message(TMessage::NeedsValue, {given->get_name()});
            return o;
        }
    }
    o.ReportPath = platform::AbsolutePath(reportPath);
    // A folder would only fail once the whole run was done.
    if (!reportPath.empty() &&
        (platform::IsPathSeparator(reportPath.back()) || platform::FolderExists(o.ReportPath))) {
        o.Error = Message(TMessage::ReportIsFolder, {reportPath});
        return o;
    }
    o.PreviewFolder = AbsoluteFolder(previewFolder);
    o.Settings.DestFolder = AbsoluteFolder(destFolder);
    o.Settings.MoveFolder = AbsoluteFolder(moveFolder);
    // A folder that the chosen mode would not use is a mistake worth stopping
    // for: without it the sources would be converted in place.
    if (destFolderOption->count() && o.Settings.DestMode == DestSameFolder)
        o.Error = Message(destModeOption->count() ? TMessage::DestFolderUnusedWithSame
                                                  : TMessage::DestFolderNeedsMode);
    else if (moveFolderOption->count() && o.Settings.CollisionMode != CollisionMove)
        o.Error = Message(TMessage::MoveFolderNeedsMove);
    return o;
}

int ExitCodeFor(TBatchOutcome outcome, const TBatchRun& run, bool interrupted) {
    switch (outcome) {
    case TBatchOutcome::Invalid:
        return UsageErrorStatus;
    case TBatchOutcome::Cancelled:
        return interrupted ? 130 : 2;
    case TBatchOutcome::Aborted:
        return 130;
    case TBatchOutcome::Finished:
        break;
    }
    return run.ConvertedCount == int(run.Entries.size()) ? 0 : 1;
}

} // namespace vellimor
