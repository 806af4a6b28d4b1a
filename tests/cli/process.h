// Runs the real vellimor binary as a child process with its output captured,
// optionally under a file-size limit, on a pipe or on a pseudo-terminal
// (those two on POSIX only).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace vellimor::platform {
class TChildProcess;
}

namespace vellimor::test {

struct TChildOptions {
    std::string WorkDir;     // folder to run in; empty: the test's own
    long FileSizeLimit = -1; // RLIMIT_FSIZE in bytes (SIGXFSZ as the system has it); -1: none
    long MemoryLimit = -1;   // RLIMIT_AS in bytes; -1: none
    std::string TempFolder;  // TMPDIR (Windows: TMP and TEMP) of the child; empty: the test's own
    bool Terminal = false;   // stdin, stdout and stderr on one pseudo-terminal
    int Columns = 200;       // the terminal's width
    // With Terminal: stdout into this file instead of the terminal.
    std::string StdoutFile;
    // With Terminal: stdout into a pipe read into Piped instead.
    bool StdoutPipe = false;
    // Without Terminal: stdout on a pipe of a single page (Linux), so that the
    // child runs at most a page of output ahead of what the test has read. A
    // run with more lines than that is still going when the test acts on its
    // first line, however fast it converts.
    bool HoldOutput = false;
    // POSIX, for tests that run as root: the child acts as user User of
    // group Group, with the supplementary groups Groups; -1: as the test.
    long User = -1;
    long Group = -1;
    std::vector<long> Groups;
    // The child's RLIMIT_NOFILE (both limits); -1: the test's.
    long OpenFileLimit = -1;
    // LC_ALL, LC_MESSAGES and LANG are removed; then LANG is set to Lang
    // (unless empty: most tests expect the Japanese texts) and these
    // NAME=VALUE are set.
    std::string Lang = "ja_JP.UTF-8";
    std::vector<std::string> Environment;
};

// Holds the child at a known moment, through the program's test-only hold
// point (VELLIMOR_TEST_HOLD): its save-th save to be put in place waits,
// once the file at marker is made, until signals stop signals have come
// (0: for good, so that a second stop signal or a kill meets it there).
void HoldAtSave(TChildOptions& options, int save, int signals, const std::string& marker);

class TVellimorProcess {
  public:
    TVellimorProcess(const std::vector<std::string>& args, const TChildOptions& options = {});
    ~TVellimorProcess();
    TVellimorProcess(const TVellimorProcess&) = delete;
    TVellimorProcess& operator=(const TVellimorProcess&) = delete;

    // Reads what the child writes within about timeoutMs into Out and Err
    // (less once something came); false once it has closed its output.
    bool ReadSome(int timeoutMs);
    // Reads output until Out or Err holds text (true) or the child closed
    // its output or 20 seconds passed (false).
    bool WaitForOutput(const std::string& text);
    // Reads output until the file at path exists (true) or the child closed
    // its output or 20 seconds passed (false).
    bool WaitForFile(const std::string& path);
    // Writes to the child's terminal (only with Terminal).
    void Type(const std::string& text);
    // Sends the signal sig (on Windows: Ctrl-C, whatever sig).
    void Signal(int sig);
#ifdef _WIN32
    // Closes the child's console, as the user closing its window does.
    void CloseConsole();
    // The handle of the child's top-level window of class className, as a
    // number, waited for up to milliseconds; 0 when it has none.
    std::uintptr_t Window(const std::string& className, int milliseconds) const;
#endif
#ifndef _WIN32
    // The child's process id.
    pid_t Id() const {
        return Pid;
    }
#endif
    // Reads the rest of the output and waits for the child: its exit status,
    // or 128 + the signal that ended it.
    int Finish();

    std::string Out;   // stdout (with Terminal: everything the terminal showed)
    std::string Err;   // stderr (empty with Terminal)
    std::string Piped; // stdout with StdoutPipe

  private:
    // Reads output until shown() or the child closed its output or 20
    // seconds passed; answers shown().
    bool ReadUntil(const std::function<bool()>& shown);
    // Waits for the child once its output is closed (ends it first when
    // hung): its exit status.
    int Reap(bool hung);

#ifdef _WIN32
    std::unique_ptr<platform::TChildProcess> Child;
#else
    pid_t Pid = -1;
    int OutFd = -1;
    int ErrFd = -1;
    int PipeFd = -1;
#endif
};

// Runs vellimor to its end with stdin from /dev/null.
struct TRunResult {
    int Status;
    std::string Out, Err;
};
TRunResult RunVellimor(const std::vector<std::string>& args, const TChildOptions& options = {});

} // namespace vellimor::test
