// Starting a program as a child process with its output on pipes, for the
// tests that run the real programs on Windows. Not in the core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vellimor::platform {

class TChildProcess {
  public:
    TChildProcess();
    // Ends a child still running and lets everything go.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Starts args[0] with the arguments after it (UTF-8, quoted for the
    // child's command line), in workDir unless it is empty, with standard
    // input from the null device and standard output and error on pipes.
    // The child gets a console of its own, so that Interrupt reaches it
    // alone. Its environment is this process's without the variables named
    // in unset (compared without regard to case, as Windows does), with the
    // NAME=VALUE texts of set added. False when it could not be started.
    bool Start(const std::vector<std::string>& args, const std::string& workDir,
               const std::vector<std::string>& unset = {},
               const std::vector<std::string>& set = {});
    // Appends what the child wrote within timeoutMs to out and err; false
    // once both pipes are closed.
    bool ReadSome(int timeoutMs, std::string& out, std::string& err);
    // Sends the console control event of Ctrl-C to the child's console;
    // true also for a child that has ended already.
    bool Interrupt();
    // Closes the child's console as Windows delivers that: the system's
    // console control routine started on a new thread of the child with
    // CTRL_CLOSE_EVENT; true also for a child that has ended already.
    bool CloseConsole();
    // The handle of a top-level window of the child of class className
    // (UTF-8), as a number; 0 when it has none (yet).
    std::uintptr_t Window(const std::string& className) const;
    // Waits up to timeoutMs for the child to end; its exit status, or -1
    // when it is still running (it is then ended).
    int Wait(int timeoutMs);
    // The child's process id (0 before it has started), by which a test
    // finds its windows.
    unsigned long Id() const;

  private:
    struct TState;
    std::unique_ptr<TState> State;
};

} // namespace vellimor::platform
