// What TVellimorProcess does the same way on every system.

#include "cli/process.h"

#include <chrono>
#include <filesystem>

#include "support/testsupport.h"

namespace vellimor::test {

void HoldAtSave(TChildOptions& options, int save, int signals, const std::string& marker) {
    options.Environment.push_back("VELLIMOR_TEST_HOLD=" + std::to_string(save) + ":" +
                                  std::to_string(signals) + ":" + marker);
}

bool TVellimorProcess::ReadUntil(const std::function<bool()>& shown) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!shown()) {
        if (std::chrono::steady_clock::now() > end || !ReadSome(100))
            return shown();
    }
    return true;
}

bool TVellimorProcess::WaitForOutput(const std::string& text) {
    return ReadUntil(
        [&] { return Out.find(text) != std::string::npos || Err.find(text) != std::string::npos; });
}

bool TVellimorProcess::WaitForFile(const std::string& path) {
    return ReadUntil([&] { return std::filesystem::exists(U8(path)); });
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
