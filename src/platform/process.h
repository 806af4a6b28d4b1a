// The running process: the arguments it was started with and the file it
// was started from, as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace vellimor::platform {

// The program's arguments after its own name, as UTF-8 text. argc and argv
// are main's; on Windows they are only counted, the text comes from the
// system's wide command line (argv holds ANSI code page text there).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The path of the running program's own executable file, as UTF-8; empty
// when the system does not say.
std::string ProgramFile();

} // namespace vellimor::platform
