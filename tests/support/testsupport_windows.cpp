// The test helpers that need the system: temporary folders and running
// programs, on Windows.

#include "support/testsupport.h"

#include <random>
#include <stdexcept>

#include "platform/testing/childprocess.h"

namespace fs = std::filesystem;

namespace vellimor::test {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path dir = fs::temp_directory_path() / ("vellimor-test-" + std::to_string(random()));
        if (fs::create_directory(dir)) {
            Dir = dir;
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TFileSizeLimit::TFileSizeLimit(unsigned long long) {
    throw std::logic_error("no file-size limit on Windows");
}

TFileSizeLimit::~TFileSizeLimit() = default;

TSmallFileSystem::TSmallFileSystem(unsigned long long) : Why("no tmpfs on Windows") {}

TSmallFileSystem::~TSmallFileSystem() = default;

bool CanActAsOtherUsers() {
    return false;
}

bool AsUser(const TOtherUser&, const std::function<bool()>&) {
    throw std::logic_error("no setuid on Windows");
}

int RunCommand(const std::string&, std::string&, bool) {
    throw std::logic_error("no /bin/sh on Windows");
}

std::string ShellQuote(const std::string&) {
    throw std::logic_error("no /bin/sh on Windows");
}

int RunProgram(const std::vector<std::string>& args, std::string& output, bool mergeStderr) {
    output.clear();
    platform::TChildProcess child;
    if (!child.Start(args, ""))
        return -1;
    std::string err;
    while (child.ReadSome(100, output, err)) {
    }
    if (mergeStderr)
        output += err;
    return child.Wait(120000);
}

} // namespace vellimor::test
