// TVellimorProcess on Windows: the child runs on a console of its own, to
// which Signal sends Ctrl-C as a console control event.

#include "cli/process.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/testing/childprocess.h"
#include "support/testsupport.h"

namespace vellimor::test {

TVellimorProcess::TVellimorProcess(const std::vector<std::string>& args,
                                   const TChildOptions& options)
    : Child(std::make_unique<platform::TChildProcess>()) {
    if (options.Terminal || options.FileSizeLimit >= 0 || options.MemoryLimit >= 0 ||
        options.StdoutPipe || !options.StdoutFile.empty())
        throw std::runtime_error("no terminal and no file-size limit for a child on Windows");
    std::vector<std::string> argv{ProgramPath("vellimor").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // As on POSIX: no colour switch and no locale from the tests' own
    // environment, only what the test sets.
    std::vector<std::string> unset{"NO_COLOR", "LC_ALL", "LC_MESSAGES", "LANG"};
    // A LANG of the test's own replaces Lang, as on POSIX.
    std::vector<std::string> set = options.Environment;
    const bool ownLang = std::any_of(set.begin(), set.end(),
                                     [](const std::string& s) { return s.rfind("LANG=", 0) == 0; });
    if (!options.Lang.empty() && !ownLang)
        set.push_back("LANG=" + options.Lang);
    // The system's temporary folder is the first of TMP and TEMP.
    if (!options.TempFolder.empty()) {
        unset.insert(unset.end(), {"TMP", "TEMP"});
        set.insert(set.end(), {"TMP=" + options.TempFolder, "TEMP=" + options.TempFolder});
    }
    if (!Child->Start(argv, options.WorkDir, unset, set))
        throw std::runtime_error("vellimor could not be started");
}

TVellimorProcess::~TVellimorProcess() = default;

bool TVellimorProcess::ReadSome(int timeoutMs) {
    return Child->ReadSome(timeoutMs, Out, Err);
}

void TVellimorProcess::Type(const std::string&) {
    throw std::runtime_error("no terminal for a child on Windows");
}

void TVellimorProcess::Signal(int) {
    if (!Child->Interrupt())
        throw std::runtime_error("Ctrl-C could not be sent");
}

void TVellimorProcess::CloseConsole() {
    if (!Child->CloseConsole())
        throw std::runtime_error("the console's closing could not be sent");
}

std::uintptr_t TVellimorProcess::Window(const std::string& className, int milliseconds) const {
    for (int waited = 0;; waited += 20) {
        if (const std::uintptr_t window = Child->Window(className))
            return window;
        if (waited >= milliseconds)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int TVellimorProcess::Reap(bool hung) {
    // A child still running is ended by Wait, so a hang fails its test.
    return Child->Wait(hung ? 0 : 5000);
}

} // namespace vellimor::test
