#include "cli/usageerror.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/suggest.h"
#include "cli/version.h"
#include "messages/messages.h"
#include "platform/terminal.h"

namespace vellimor {

namespace {

// Put after the "=" of "--name=", so that the parser sees a value there
// instead of taking the next argument. No program argument holds a NUL.
const char EmptyValueMark = '\0';

bool Marked(const std::string& s) {
    return !s.empty() && s.back() == EmptyValueMark;
}

// "--name=" with nothing after the first "=" (a name of at least one
// character, as the parser splits it).
bool EndsInBareEquals(const std::string& arg) {
    return arg.size() > 3 && arg.compare(0, 2, "--") == 0 && arg[2] != '=' &&
           arg.find('=') == arg.size() - 1;
}

} // namespace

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

namespace {

// What went wrong in a parse of app that threw error, in the current language.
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

// Makes every option of app and its subcommands note in emptyOption the name
// of the first one given the empty value mark, and drop the mark from an
// argument taken whole as a value ("--dest-folder --x=" names "--x=").
void WatchEmptyValues(CLI::App& app, const std::shared_ptr<std::string>& emptyOption) {
    for (CLI::Option* opt : app.get_options()) {
        const std::string name = opt->get_name();
        opt->transform([emptyOption, name](std::string value) {
            if (value.size() == 1 && value[0] == EmptyValueMark && emptyOption->empty())
                *emptyOption = name;
            if (Marked(value))
                value.pop_back();
            return value;
        });
    }
    for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
        WatchEmptyValues(*sub, emptyOption);
}

} // namespace

std::string ParseArguments(CLI::App& app, const std::vector<std::string>& args) {
    auto emptyOption = std::make_shared<std::string>();
    WatchEmptyValues(app, emptyOption);
    // The parser takes the arguments last first.
    std::vector<std::string> reversed;
    for (auto a = args.rbegin(); a != args.rend(); ++a)
        reversed.push_back(EndsInBareEquals(*a) ? *a + EmptyValueMark : *a);
    std::string error;
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = UsageErrorText(app, e);
    }
    // The empty value comes first: whatever else went wrong may follow from it.
    if (!emptyOption->empty())
        return Message(TMessage::NeedsValue, {*emptyOption});
    return error;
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
        paths.push_back(Marked(extra) ? extra.substr(0, extra.size() - 1) : extra);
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
