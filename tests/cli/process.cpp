// What TVellimorProcess does the same way on every system.

#include "cli/process.h"

#include <chrono>

namespace vellimor::test {

bool TVellimorProcess::WaitForOutput(const std::string& text) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || !ReadSome(100))
            return Out.find(text) != std::string::npos;
    }
    return true;
}

int TVellimorProcess::Finish() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ReadSome(100) && std::chrono::steady_clock::now() < end) {
    }
    return Reap(std::chrono::steady_clock::now() >= end);
}

TRunResult RunVellimor(const std::vector<std::string>& args, const TChildOptions& options) {
    TVellimorProcess p(args, options);
    int status = p.Finish();
    return {status, p.Out, p.Err};
}

} // namespace vellimor::test
