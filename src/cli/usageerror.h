// Usage errors of the command-line parser in the catalogue's words, shared
// by vellimor and jwwtool.
#pragma once

#include <string>
#include <vector>

#include "messages/messages.h"

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace vellimor {

// The exit status of every usage error.
constexpr int UsageErrorStatus = 2;

// message followed by the words the user most likely meant by typed, out of
// candidates (nothing when no guess is convincing).
std::string WithSuggestion(std::string message, const std::string& typed,
                           const std::vector<std::string>& candidates);

// Every spelling of every option of app ("-r", "--recursive").
std::vector<std::string> OptionNames(const CLI::App& app);

// Parses args (in the order given) with app and its subcommands. An option
// given as "--name=" with nothing after the "=" is a usage error, and its
// value is never taken from the next argument. Answers what went wrong in the
// current language, or empty.
std::string ParseArguments(CLI::App& app, const std::vector<std::string>& args);

// The first argument app left over that looks like an option, as an unknown
// option with a suggestion; empty when there is none. "--" and everything
// after it are never options; the other leftovers are added to paths.
std::string TakeLeftovers(const CLI::App& app, std::vector<std::string>& paths);

// What a program answers before any work: a usage error (exit status 2), its
// help text usage, or its version line, printed in the current language.
// Answers the exit status, or -1 when none of them was asked for.
int AnswerBeforeWork(const char* program, const std::string& error, bool help, TMessage usage,
                     bool version);

} // namespace vellimor
