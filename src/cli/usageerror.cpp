#include "cli/usageerror.h"

#include <CLI/CLI.hpp>

#include "cli/options.h"
#include "cli/suggest.h"
#include "messages/messages.h"
#include "platform/platform.h"

namespace vellimor {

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

std::string UsageErrorText(const CLI::App& app, const CLI::ParseError& error) {
    const std::string what = error.what();
    // The parser names the option at the start of its own text.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        const std::string overrideWord = " was given a disallowed flag override";
        if (std::size_t at = what.find(overrideWord); at != std::string::npos) {
            std::string name = what.substr(0, at);
            return Message(TMessage::TakesNoValue, {(name.size() == 1 ? "-" : "--") + name});
        }
        for (const std::string& name : OptionNames(app)) {
            if (what.rfind(name + ":", 0) == 0)
                return Message(TMessage::NeedsValue, {name});
        }
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        return Message(TMessage::MissingArgument, {what.substr(0, what.find(' '))});
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        std::size_t colon = what.find(": ");
        return Message(TMessage::ExtraArgument,
                       {colon == std::string::npos ? what : what.substr(colon + 2)});
    }
    return Message(TMessage::UnusableArguments, {what});
}

std::string TakeLeftovers(const CLI::App& app, std::vector<std::string>& paths) {
    bool onlyPaths = false;
    for (const std::string& extra : app.remaining()) {
        if (!onlyPaths && extra == "--") {
            onlyPaths = true;
            continue;
        }
        if (!onlyPaths && extra.size() > 1 && extra[0] == '-') {
            std::string name = extra.substr(0, extra.find('='));
            return WithSuggestion(Message(TMessage::UnknownOption, {name}), name, OptionNames(app));
        }
        paths.push_back(extra);
    }
    return {};
}

int AnswerBeforeWork(const char* program, const std::string& error, bool help, TMessage usage,
                     bool version) {
    if (!error.empty()) {
        platform::WriteText(stderr, std::string(program) + ": " + error + "\n" +
                                        Message(TMessage::TryHelp, {program}) + "\n");
        return UsageErrorStatus;
    }
    if (help) {
        platform::WriteText(stdout, UsageText(usage));
        return 0;
    }
    if (version) {
        platform::WriteText(stdout, std::string(program) + " " + VellimorVersion + "\n");
        return 0;
    }
    return -1;
}

} // namespace vellimor
