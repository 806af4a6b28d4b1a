// TVellimorProcess on POSIX: fork and exec, on pipes or a pseudo-terminal.

#include "cli/process.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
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
    // The child starts with the signals as a shell would leave them, so that
    // the program's own handling is what the tests see.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ})
        signal(sig, SIG_DFL);
    if (o.FileSizeLimit >= 0) {
        rlimit lim{rlim_t(o.FileSizeLimit), rlim_t(o.FileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    if (o.MemoryLimit >= 0) {
        rlimit lim{rlim_t(o.MemoryLimit), rlim_t(o.MemoryLimit)};
        setrlimit(RLIMIT_AS, &lim);
    }
    if (o.OpenFileLimit >= 0) {
        rlimit lim{rlim_t(o.OpenFileLimit), rlim_t(o.OpenFileLimit)};
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    if (o.User >= 0) {
        const std::vector<gid_t> groups(o.Groups.begin(), o.Groups.end());
        if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid_t(o.Group)) != 0 ||
            setuid(uid_t(o.User)) != 0)
            _exit(127);
    }
    if (!o.TempFolder.empty())
        setenv("TMPDIR", o.TempFolder.c_str(), 1);
    for (const char* name : {"NO_COLOR", "LC_ALL", "LC_MESSAGES", "LANG"})
        unsetenv(name);
    if (!o.Lang.empty())
        setenv("LANG", o.Lang.c_str(), 1);
    for (const std::string& setting : o.Environment)
        putenv(const_cast<char*>(setting.c_str()));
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
        ws.ws_col = (unsigned short)options.Columns;
        ws.ws_row = 50;
        int piped[2] = {-1, -1};
        if (options.StdoutPipe && pipe(piped) != 0)
            throw std::runtime_error("pipe failed");
        Pid = forkpty(&master, nullptr, nullptr, &ws);
        if (Pid < 0)
            throw std::runtime_error("forkpty failed");
        if (Pid == 0) {
            if (!options.StdoutFile.empty()) {
                int file = open(options.StdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(file, 1);
            } else if (options.StdoutPipe) {
                dup2(piped[1], 1);
                close(piped[0]);
            }
            ExecVellimor(args, options);
        }
        if (options.StdoutPipe) {
            close(piped[1]);
            PipeFd = piped[0];
        }
        OutFd = master;
        return;
    }
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        throw std::runtime_error("pipe failed");
#ifdef F_SETPIPE_SZ
    if (options.HoldOutput && fcntl(out[1], F_SETPIPE_SZ, 4096) < 0)
        throw std::runtime_error("F_SETPIPE_SZ failed");
#endif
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
    if (PipeFd >= 0)
        close(PipeFd);
}

// Reads what is there within timeoutMs; false once every output is closed.
bool TVellimorProcess::ReadSome(int timeoutMs) {
    pollfd fds[3];
    int n = 0;
    for (int fd : {OutFd, ErrFd, PipeFd}) {
        if (fd >= 0)
            fds[n++] = {fd, POLLIN, 0};
    }
    if (n == 0)
        return false;
    if (poll(fds, nfds_t(n), timeoutMs) <= 0)
        return true;
    for (int i = 0; i < n; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buf[4096];
        ssize_t got = read(fds[i].fd, buf, sizeof buf);
        int& fd = fds[i].fd == OutFd ? OutFd : fds[i].fd == ErrFd ? ErrFd : PipeFd;
        std::string& text = &fd == &OutFd ? Out : &fd == &ErrFd ? Err : Piped;
        if (got > 0) {
            text.append(buf, std::size_t(got));
        } else {
            // End of output (a pseudo-terminal answers EIO once the child is gone).
            close(fd);
            fd = -1;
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

int TVellimorProcess::Reap(bool hung) {
    // A child that hangs fails its test instead of holding up the suite.
    if (hung)
        kill(Pid, SIGKILL);
    int status = 0;
    waitpid(Pid, &status, 0);
    Pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace vellimor::test
