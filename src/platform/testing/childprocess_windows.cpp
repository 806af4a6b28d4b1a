// TChildProcess on Windows.

#include "platform/testing/childprocess.h"

#include "platform/windows_system.h"

#include <chrono>
#include <cwchar>
#include <thread>

namespace vellimor::platform {

namespace {

// One argument as CommandLineToArgvW reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring QuotedArgument(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// This process's environment block without the variables named in unset and
// with set added: NAME=VALUE texts, each ended by a zero, and one zero more.
std::wstring EnvironmentBlock(const std::vector<std::string>& unset,
                              const std::vector<std::string>& set) {
    std::wstring block;
    wchar_t* strings = ::GetEnvironmentStringsW();
    for (const wchar_t* p = strings; p && *p; p += std::wcslen(p) + 1) {
        std::wstring_view entry(p);
        std::wstring_view name = entry.substr(0, entry.find(L'=', 1));
        bool dropped = false;
        for (const std::string& u : unset) {
            std::wstring wide = WideFromUtf8(u);
            dropped = dropped || ::CompareStringOrdinal(name.data(), int(name.size()), wide.data(),
                                                        int(wide.size()), TRUE) == CSTR_EQUAL;
        }
        if (!dropped)
            block.append(entry).push_back(L'\0');
    }
    if (strings)
        ::FreeEnvironmentStringsW(strings);
    for (const std::string& s : set)
        block.append(WideFromUtf8(s)).push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

// The tests' own process keeps running when the Ctrl-C it sends to a child's
// console reaches it too.
BOOL WINAPI IgnoreControl(DWORD) {
    return TRUE;
}

} // namespace

struct TChildProcess::TState {
    PROCESS_INFORMATION Info{};
    HANDLE Out = INVALID_HANDLE_VALUE;
    HANDLE Err = INVALID_HANDLE_VALUE;
    bool Started = false;

    static void CloseHandleOf(HANDLE& h) {
        if (h != INVALID_HANDLE_VALUE && h != nullptr)
            ::CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
};

TChildProcess::TChildProcess() : State(std::make_unique<TState>()) {}

TChildProcess::~TChildProcess() {
    if (State->Started) {
        ::TerminateProcess(State->Info.hProcess, 1);
        ::WaitForSingleObject(State->Info.hProcess, 5000);
        ::CloseHandle(State->Info.hProcess);
        ::CloseHandle(State->Info.hThread);
    }
    TState::CloseHandleOf(State->Out);
    TState::CloseHandleOf(State->Err);
}

bool TChildProcess::Start(const std::vector<std::string>& args, const std::string& workDir,
                          const std::vector<std::string>& unset,
                          const std::vector<std::string>& set) {
    if (args.empty() || State->Started)
        return false;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outWrite = nullptr, errWrite = nullptr;
    HANDLE outRead = nullptr, errRead = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inherit, 0) ||
        !::CreatePipe(&errRead, &errWrite, &inherit, 0))
        return false;
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE null = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                OPEN_EXISTING, 0, nullptr);

    std::wstring commandLine;
    for (const std::string& a : args)
        commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(WideFromUtf8(a));
    std::wstring program = WideFromUtf8(args[0]);
    std::wstring environment = EnvironmentBlock(unset, set);
    std::wstring folder = WideFromUtf8(workDir);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    startup.hStdInput = null;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    BOOL ok = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                               folder.empty() ? nullptr : folder.c_str(), &startup, &State->Info);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (null != INVALID_HANDLE_VALUE)
        ::CloseHandle(null);
    if (!ok) {
        ::CloseHandle(outRead);
        ::CloseHandle(errRead);
        return false;
    }
    State->Out = outRead;
    State->Err = errRead;
    State->Started = true;
    return true;
}

bool TChildProcess::ReadSome(int timeoutMs, std::string& out, std::string& err) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool any = false;
        for (HANDLE* h : {&State->Out, &State->Err}) {
            if (*h == INVALID_HANDLE_VALUE)
                continue;
            DWORD available = 0;
            if (!::PeekNamedPipe(*h, nullptr, 0, nullptr, &available, nullptr)) {
                // The child closed its end: everything it wrote has been read.
                TState::CloseHandleOf(*h);
                continue;
            }
            if (available == 0)
                continue;
            char buffer[4096];
            DWORD got = 0;
            DWORD ask = available < sizeof buffer ? available : DWORD(sizeof buffer);
            if (::ReadFile(*h, buffer, ask, &got, nullptr) && got > 0) {
                (h == &State->Out ? out : err).append(buffer, got);
                any = true;
            }
        }
        if (State->Out == INVALID_HANDLE_VALUE && State->Err == INVALID_HANDLE_VALUE)
            return false;
        if (any || std::chrono::steady_clock::now() >= end)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TChildProcess::Interrupt() {
    if (!State->Started)
        return false;
    // Only a process on the same console can send it a control event. A
    // child that has ended takes none, as a signal to an ended POSIX child
    // changes nothing; a console just busy is asked again.
    ::FreeConsole();
    for (int attempt = 0; !::AttachConsole(State->Info.dwProcessId); ++attempt) {
        if (::WaitForSingleObject(State->Info.hProcess, 0) == WAIT_OBJECT_0)
            return true;
        if (attempt == 50)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::SetConsoleCtrlHandler(IgnoreControl, TRUE);
    BOOL sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    ::FreeConsole();
    return sent != 0;
}

bool TChildProcess::CloseConsole() {
    if (!State->Started)
        return false;
    // Windows sends a console's control events by starting kernel32's
    // control routine on a new thread of each of the console's processes,
    // with the event as its argument; the system's libraries lie at the same
    // addresses in every process. Wine sends no closing of its own: closing
    // its console window ends the processes without one.
    const FARPROC routine = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine");
    if (!routine)
        return false;
    HANDLE thread = ::CreateRemoteThread(
        State->Info.hProcess, nullptr, 0,
        reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(routine)),
        reinterpret_cast<void*>(DWORD_PTR(CTRL_CLOSE_EVENT)), 0, nullptr);
    if (!thread)
        return ::WaitForSingleObject(State->Info.hProcess, 0) == WAIT_OBJECT_0;
    ::CloseHandle(thread);
    return true;
}

unsigned long TChildProcess::Id() const {
    return State->Info.dwProcessId;
}

std::uintptr_t TChildProcess::Window(const std::string& className) const {
    const std::wstring name = WideFromUtf8(className);
    for (HWND w = nullptr; (w = ::FindWindowExW(nullptr, w, name.c_str(), nullptr));) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (State->Started && owner == State->Info.dwProcessId)
            return reinterpret_cast<std::uintptr_t>(w);
    }
    return 0;
}

int TChildProcess::Wait(int timeoutMs) {
    if (!State->Started)
        return -1;
    if (::WaitForSingleObject(State->Info.hProcess, DWORD(timeoutMs)) != WAIT_OBJECT_0) {
        ::TerminateProcess(State->Info.hProcess, 1);
        ::WaitForSingleObject(State->Info.hProcess, 5000);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(State->Info.hProcess, &code);
    ::CloseHandle(State->Info.hProcess);
    ::CloseHandle(State->Info.hThread);
    State->Started = false;
    return code == STILL_ACTIVE ? -1 : int(code);
}

} // namespace vellimor::platform
