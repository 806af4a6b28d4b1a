#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/pathname.h"
#include "cli/suggest.h"
#include "messages/messages.h"

namespace fs = std::filesystem;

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

// The message for a word that is none of choices, with the word meant when
// it can be guessed.
std::string WithSuggestion(std::string message, const std::string& typed,
                           const std::vector<std::string>& candidates) {
    std::vector<std::string> meant = Suggest(typed, candidates);
    if (meant.size() == 1)
        return message + Message(TMessage::DidYouMean, {meant[0]});
    if (meant.empty())
        return message;
    std::string list;
    for (const std::string& m : meant)
        list += (list.empty() ? "" : ", ") + m;
    return message + Message(TMessage::DidYouMeanOneOf, {list});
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
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    return NormaliseFolder(ec ? path : p.lexically_normal().string());
}

// Every spelling of every option of app.
std::vector<std::string> OptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* opt : app.get_options()) {
        for (const std::string& s : opt->get_snames())
            names.push_back("-" + s);
        for (const std::string& l : opt->get_lnames())
            names.push_back("--" + l);
    }
    return names;
}

// Our message for a value missing or given where none belongs; the parser
// names the option at the start of its own text.
std::string MismatchError(const CLI::App& app, const std::string& what) {
    const std::string overrideWord = " was given a disallowed flag override";
    if (std::size_t at = what.find(overrideWord); at != std::string::npos) {
        std::string name = what.substr(0, at);
        name = (name.size() == 1 ? "-" : "--") + name;
        return Message(TMessage::TakesNoValue, {name});
    }
    for (const std::string& name : OptionNames(app)) {
        if (what.rfind(name + ":", 0) == 0)
            return Message(TMessage::NeedsValue, {name});
    }
    return Message(TMessage::UnusableArguments, {what});
}

std::string UnknownOptionError(const CLI::App& app, const std::string& given) {
    std::string name = given.substr(0, given.find('='));
    return WithSuggestion(Message(TMessage::UnknownOption, {name}), name, OptionNames(app));
}

} // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
    TCliOptions o;
    std::string destMode, onExisting, destFolder, moveFolder;

    CLI::App app("", "vellimor");
    app.set_help_flag();
    app.allow_extras();
    auto flag = [&](const char* names, bool& target) {
        app.add_flag(names, target)->disable_flag_override();
    };
    flag("-h,--help", o.Help);
    flag("-V,--version", o.Version);
    flag("-y,--yes", o.AssumeYes);
    flag("-r,--recursive", o.Recursive);
    auto value = [&](const char* name, std::string& target) {
        return app.add_option(name, target)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    CLI::Option* destModeOption = value("--dest-mode", destMode);
    CLI::Option* onExistingOption = value("--on-existing", onExisting);
    CLI::Option* destFolderOption = value("--dest-folder", destFolder);
    CLI::Option* moveFolderOption = value("--move-folder", moveFolder);
    app.add_option("paths", o.Paths);

    // The parser takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        o.Error = MismatchError(app, e.what());
        return o;
    } catch (const CLI::ParseError& e) {
        o.Error = Message(TMessage::UnusableArguments, {e.what()});
        return o;
    }
    // What the parser did not take: unknown options, and the "--" it keeps
    // among them.
    bool onlyPaths = false;
    for (const std::string& extra : app.remaining()) {
        if (!onlyPaths && extra == "--") {
            onlyPaths = true;
            continue;
        }
        if (!onlyPaths && extra.size() > 1 && extra[0] == '-') {
            o.Error = UnknownOptionError(app, extra);
            return o;
        }
        o.Paths.push_back(extra);
    }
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
    if (!o.Error.empty())
        return o;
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
