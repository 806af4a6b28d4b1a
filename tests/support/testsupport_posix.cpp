// The test helpers that need the system: temporary folders, file-size
// limits and running programs, on POSIX.

#include "support/testsupport.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vellimor::test {

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "vellimor-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    Dir = tmpl;
}

TFileSizeLimit::TFileSizeLimit(unsigned long long bytes) {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    OldLimit = lim.rlim_cur;
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    lim.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(OldLimit);
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, OldHandler);
}

TSmallFileSystem::TSmallFileSystem(unsigned long long bytes) {
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", Folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
        0)
        IsMounted = true;
    else
        Why = std::strerror(errno);
}

TSmallFileSystem::~TSmallFileSystem() {
    if (IsMounted)
        ::umount2(Folder.Path().c_str(), MNT_DETACH);
}

bool CanActAsOtherUsers() {
    return geteuid() == 0;
}

bool AsUser(const TOtherUser& user, const std::function<bool()>& f) {
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const std::vector<gid_t> groups(user.Groups.begin(), user.Groups.end());
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid_t(user.Gid)) != 0 ||
            setuid(uid_t(user.Uid)) != 0)
            _exit(2);
        _exit(f() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int RunCommand(const std::string& command, std::string& output, bool mergeStderr) {
    output.clear();
    std::string cmd = command + (mergeStderr ? " 2>&1" : "");
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    int status = pclose(pipe);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

std::string ShellQuote(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

int RunProgram(const std::vector<std::string>& args, std::string& output, bool mergeStderr) {
    std::string command;
    for (const std::string& a : args)
        command += (command.empty() ? "" : " ") + ShellQuote(a);
    return RunCommand(command, output, mergeStderr);
}

} // namespace vellimor::test
