// The running process: its arguments and environment variables, and the
// file it was started from, as UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellimor::platform {

// The program's arguments after its own name, as UTF-8 text. argc and argv
// are main's; on Windows they are only counted, the text comes from the
// system's wide command line (argv holds ANSI code page text there).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The value of the environment variable name (set to an empty text counts
// as set), or nothing when it is not set. On Windows the name is looked up
// in the wide environment and the value converted to UTF-8 (the narrow one
// holds ANSI code page text); elsewhere the bytes are the environment's own.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// The path of the running program's own executable file, as UTF-8; empty
// when the system does not say.
std::string ProgramFile();

} // namespace vellimor::platform
