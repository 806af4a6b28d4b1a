#include "cli/process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/testsupport.h"

namespace vellimor::test {

namespace {

[[noreturn]] void ExecVellimor(const std::vector<std::string>& args, const TChildOptions& o) {
    if (!o.WorkDir.empty() && chdir(o.WorkDir.c_str()) != 0)
        _exit(127);
    if (o.FileSizeLimit >= 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{rlim_t(o.FileSizeLimit), rlim_t(o.FileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    signal(SIGINT, SIG_DFL);
    unsetenv("NO_COLOR");
    std::string binary = ProgramPath("vellimor").string();
    std::vector<char*> argv;
    argv.push_back(binary.data());
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
}

} // namespace

TVellimorProcess::TVellimorProcess(const std::vector<std::string>& args,
                                   const TChildOptions& options) {
    if (options.Terminal) {
        int master = -1;
        winsize ws{};
        ws.ws_col = 200;
        ws.ws_row = 50;
        Pid = forkpty(&master, nullptr, nullptr, &ws);
        if (Pid < 0)
            throw std::runtime_error("forkpty failed");
        if (Pid == 0)
            ExecVellimor(args, options);
        OutFd = master;
        return;
    }
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
    Pid = fork();
    if (Pid < 0)
        throw std::runtime_error("fork failed");
    if (Pid == 0) {
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        ExecVellimor(args, options);
    }
    close(out[1]);
    close(err[1]);
    OutFd = out[0];
    ErrFd = err[0];
}

TVellimorProcess::~TVellimorProcess() {
    if (Pid > 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
    if (OutFd >= 0)
        close(OutFd);
    if (ErrFd >= 0)
        close(ErrFd);
}

// Reads what is there within timeoutMs; false once every output is closed.
bool TVellimorProcess::ReadSome(int timeoutMs) {
    pollfd fds[2];
    int n = 0;
    if (OutFd >= 0)
        fds[n++] = {OutFd, POLLIN, 0};
    if (ErrFd >= 0)
        fds[n++] = {ErrFd, POLLIN, 0};
    if (n == 0)
        return false;
    if (poll(fds, nfds_t(n), timeoutMs) <= 0)
        return true;
    for (int i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buf[4096];
        ssize_t got = read(fds[i].fd, buf, sizeof buf);
        bool isOut = fds[i].fd == OutFd;
        if (got > 0) {
            (isOut ? Out : Err).append(buf, std::size_t(got));
        } else {
            // End of output (a pseudo-terminal answers EIO once the child is gone).
            close(fds[i].fd);
            (isOut ? OutFd : ErrFd) = -1;
        }
    }
    return true;
}

void TVellimorProcess::Type(const std::string& text) {
    if (write(OutFd, text.data(), text.size()) != ssize_t(text.size()))
        throw std::runtime_error("write to terminal failed");
}

void TVellimorProcess::Signal(int sig) {
    kill(Pid, sig);
}

int TVellimorProcess::Reap() {
    int status = 0;
    waitpid(Pid, &status, 0);
    Pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace vellimor::test
