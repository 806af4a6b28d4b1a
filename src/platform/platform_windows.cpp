// The platform layer on Windows. Paths arrive as UTF-8 and are converted to
// UTF-16 here, and every file is opened with the wide functions: the narrow
// ones would go through the ANSI code page and fail on names outside it.

#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/codeset.h"
#include "platform/displaylanguage.h"
#include "platform/faultinjection.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/folderlock.h"
#include "platform/forcedexit.h"
#include "platform/lasterror.h"
#include "platform/longpaths.h"
#include "platform/memory.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/stalename.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/utf8path.h"
#include "platform/windows_system.h"
#include "platform/workfolder.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <io.h>
#include <mutex>
#include <shellapi.h>
#include <utility>

namespace vellimor::platform {

namespace {

// The folder a relative path is taken from.
std::string CurrentFolder() {
    std::wstring wide(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetCurrentDirectoryW(DWORD(wide.size()), wide.data());
        if (n == 0)
            return {};
        // A folder that does not fit answers the room it needs.
        if (n < wide.size())
            return Utf8FromWide(std::wstring_view(wide.data(), n));
        wide.resize(n);
    }
}

// Every path this layer gives the system goes through here: "/" becomes
// "\", and a path too long for MAX_PATH takes the extended-length form,
// which every version of Windows takes at any length (the manifest's
// long-path setting is honoured only where the system's setting allows it).
std::wstring WidePath(const std::string& path) {
    const bool absolute =
        path.size() >= 3 && ((IsPathSeparator(path[0]) && IsPathSeparator(path[1])) ||
                             (path[1] == ':' && IsPathSeparator(path[2])));
    return WideFromUtf8(ExtendedLengthPath(path, absolute ? std::string() : CurrentFolder()));
}

HANDLE StreamHandle(std::FILE* stream) {
    intptr_t h = ::_get_osfhandle(::_fileno(stream));
    return h == -1 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(h);
}

// The failure the test-only fault injection mode makes of this call, as
// GetLastError says it; false (the error untouched) when the call goes ahead.
bool Faulted(TFaultCall call) {
    TFaultKind kind;
    if (!FaultHere(call, kind))
        return false;
    static constexpr DWORD codes[FaultKindCount] = {
        ERROR_DISK_FULL,      ERROR_IO_DEVICE,         ERROR_ACCESS_DENIED,
        ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION, ERROR_NOT_ENOUGH_MEMORY};
    ::SetLastError(codes[int(kind)]);
    return true;
}

bool IsConsole(HANDLE h) {
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

// A read-only attribute stands for a mode without the owner's write bit;
// Windows keeps nothing else of the POSIX permissions.
TMode ModeOfAttributes(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0777;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

DWORD AttributesWithMode(DWORD attributes, TMode mode) {
    if (mode & 0200)
        attributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    else
        attributes |= FILE_ATTRIBUTE_READONLY;
    attributes &= ~DWORD(FILE_ATTRIBUTE_DIRECTORY);
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// Letters for the random portion of temporary names, drawn from a generator
// seeded once per process with the clock, the process and the counter.
std::string RandomLetters(std::size_t n) {
    static std::atomic<uint64_t> state{0};
    uint64_t expected = state.load();
    if (expected == 0) {
        LARGE_INTEGER counter{};
        ::QueryPerformanceCounter(&counter);
        uint64_t seed = uint64_t(counter.QuadPart) ^ (uint64_t(::GetCurrentProcessId()) << 32) ^
                        ::GetTickCount64();
        state.compare_exchange_strong(expected, seed | 1);
    }
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // splitmix64 step: a new value for every letter of every caller.
        uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        out += Letters[z % (sizeof Letters - 1)];
    }
    return out;
}

constexpr UINT SjisCodePage = 932;

// The bytes of the Shift-JIS character that starts rest: 2 after a lead
// byte, else 1.
std::size_t SjisCharacterBytes(std::string_view rest) {
    unsigned char b = (unsigned char)rest[0];
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    return lead && rest.size() >= 2 ? 2 : 1;
}

// Converts one Shift-JIS character to UTF-16; false when it is none. The
// system's table gives the single bytes 0x80, 0xA0 and 0xFD to 0xFF private
// meanings; here, as in the C libraries' CP932, they are no characters.
bool SjisCharacter(std::string_view c, std::wstring& wide) {
    unsigned char b = (unsigned char)c[0];
    if (c.size() == 1 && (b == 0x80 || b == 0xA0 || b >= 0xFD || (b >= 0x81 && b <= 0x9F) ||
                          (b >= 0xE0 && b <= 0xFC)))
        return false;
    wchar_t w[2];
    int n =
        ::MultiByteToWideChar(SjisCodePage, MB_ERR_INVALID_CHARS, c.data(), int(c.size()), w, 2);
    if (n <= 0)
        return false;
    wide.append(w, std::size_t(n));
    return true;
}

// The bytes of the UTF-8 character that starts rest, when it is a valid
// one; 0 otherwise.
std::size_t Utf8CharacterBytes(std::string_view rest, std::wstring& wide) {
    unsigned char b = (unsigned char)rest[0];
    std::size_t n = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    if (n == 0 || n > rest.size())
        return 0;
    wchar_t w[2];
    int got = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, rest.data(), int(n), w, 2);
    if (got <= 0)
        return 0;
    wide.assign(w, std::size_t(got));
    return n;
}

std::size_t SjisToUtf8Prefix(std::string_view text, std::string& out) {
    std::wstring wide;
    std::size_t done = 0;
    while (done < text.size()) {
        std::size_t n = SjisCharacterBytes(text.substr(done));
        if (!SjisCharacter(text.substr(done, n), wide))
            break;
        done += n;
    }
    out += Utf8FromWide(wide);
    return done;
}

std::size_t Utf8ToSjisPrefix(std::string_view text, std::string& out) {
    std::size_t done = 0;
    std::wstring wide;
    while (done < text.size()) {
        std::size_t n = Utf8CharacterBytes(text.substr(done), wide);
        if (n == 0)
            break;
        char sjis[4];
        BOOL usedDefault = FALSE;
        int got = ::WideCharToMultiByte(SjisCodePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                        int(wide.size()), sjis, sizeof sjis, nullptr, &usedDefault);
        if (got <= 0 || usedDefault)
            break;
        out.append(sjis, std::size_t(got));
        done += n;
    }
    return done;
}

constexpr int NameAttempts = 100;

void RemoveForcedExitPaths() {
    for (TForcedExitPath& p : ForcedExitPaths) {
        if (!p.Ready.load())
            continue;
        if (!p.Folder) {
            ::DeleteFileW(WidePath(p.Path).c_str());
            continue;
        }
        for (uint32_t n = p.Files.load(); n > 0; --n)
            ::DeleteFileW(WidePath(std::string(p.Path) + std::to_string(n)).c_str());
        ::RemoveDirectoryW(WidePath(p.Path).c_str());
    }
}

// True unless the process pid is known not to run any more (one this user
// may not look at still runs).
bool ProcessExists(long pid) {
    if (pid == long(::GetCurrentProcessId()))
        return true;
    HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;
    bool running = ::WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    ::CloseHandle(h);
    return running;
}

// True when rest is "<pid>-XXXXXX" and no process pid runs any more.
bool LeftByEndedProcess(std::string_view rest) {
    const long pid = PidOfStaleName(rest);
    return pid > 0 && !ProcessExists(pid);
}

// Calls f with the name of every folder (folders) or plain file (!folders)
// in folder, links passed over. In the user's temporary folder everything
// is the user's own; elsewhere RemoveStaleTempFiles asks more.
template <typename F> void ForEachEntry(const std::string& folder, bool folders, F f) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(WidePath(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..")
            continue;
        const DWORD a = data.dwFileAttributes;
        if (a & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        if (bool(a & FILE_ATTRIBUTE_DIRECTORY) == folders)
            f(Utf8FromWide(name));
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

std::atomic<int> Interrupts{0};
std::atomic<const char*> FirstInterruptNote{""};
std::atomic<const char*> LastInterruptNote{""};
int InterruptExitStatus = 130;

std::atomic<const char*> SessionEndReason{""};

// How long a closing console or the session's end waits for the run to
// finish the file in hand and the program to end: Windows ends the process
// about 5 seconds after such an event.
constexpr DWORD ClosingWaitMs = 4500;

// What a second stop does: the temporary files of the saves in hand and the
// work folders go, and the program ends at once.
[[noreturn]] void StopAtOnce() {
    WriteText(stderr, LastInterruptNote.load());
    RemoveForcedExitPaths();
    ::TerminateProcess(::GetCurrentProcess(), UINT(InterruptExitStatus));
    for (;;)
        ::Sleep(INFINITE);
}

// A stop after which Windows ends the process as soon as the caller returns
// (the console's closing, the session's end). It counts as a stop, the first
// one writing its note, but never as the stop that stops at once: this
// thread waits while the program finishes the file in hand and goes all the
// way through its exit (the summary, the report), whose end ends this thread
// with the process; a program still running just before Windows would end it
// stops as a second stop does, so that no half-written file is left.
[[noreturn]] void StopBeforeTheEnd() {
    if (Interrupts.fetch_add(1) == 0)
        WriteText(stderr, FirstInterruptNote.load());
    ::Sleep(ClosingWaitMs);
    StopAtOnce();
}

// The control handler runs on a thread of its own, so it may write as any
// thread does.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        StopBeforeTheEnd();
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    if (Interrupts.fetch_add(1) > 0)
        StopAtOnce();
    WriteText(stderr, FirstInterruptNote.load());
    return TRUE;
}

// A program that uses the window system's library (this one does, through
// the shell's) gets no control event at logoff and shutdown: Windows asks its
// top-level windows instead, and ends a program without one at once. This
// window, never shown, takes those messages. The query lets the session end,
// naming what the program does meanwhile; the end itself is a stop as the
// console's closing is.
LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        ::ShutdownBlockReasonCreate(window, WideFromUtf8(SessionEndReason.load()).c_str());
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            StopBeforeTheEnd();
        ::ShutdownBlockReasonDestroy(window);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// The session window's thread. Where no window can be made (no display, as
// under Wine without an X server) the program goes on without one.
DWORD WINAPI RunSessionWindow(void*) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const std::wstring name = WideFromUtf8(SessionWindowClass);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = OnSessionMessage;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name.c_str();
    if (!::RegisterClassExW(&windowClass))
        return 0;
    // Top-level, as the session's messages go to top-level windows only (a
    // message-only window gets none).
    if (!::CreateWindowExW(0, name.c_str(), L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                           instance, nullptr))
        return 0;
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    return 0;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                  nullptr);
    std::string utf8(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), utf8.data(), n, nullptr,
                              nullptr);
    return utf8;
}

std::optional<std::size_t> ConvertPrefix(std::string_view text, TCodeSet from, TCodeSet to,
                                         std::string& out) {
    if (from == to) {
        out += text;
        return text.size();
    }
    return from == TCodeSet::Sjis ? SjisToUtf8Prefix(text, out) : Utf8ToSjisPrefix(text, out);
}

int CompareNames(std::string_view a, std::string_view b) {
    std::wstring wa = WideFromUtf8(a), wb = WideFromUtf8(b);
    int c = ::CompareStringOrdinal(wa.data(), int(wa.size()), wb.data(), int(wb.size()), TRUE);
    return c == CSTR_LESS_THAN ? -1 : c == CSTR_GREATER_THAN ? 1 : 0;
}

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> args;
    int n = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    if (!wide)
        return args;
    for (int i = 1; i < n; ++i)
        args.push_back(Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
}

TInterfaceLanguage InterfaceLanguage() {
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_JAPANESE
               ? TInterfaceLanguage::Japanese
               : TInterfaceLanguage::Other;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const std::wstring wide = WideFromUtf8(name);
    std::wstring value(64, L'\0');
    for (;;) {
        // A variable set to an empty text answers 0 too, without the error
        // of one that is not set.
        ::SetLastError(ERROR_SUCCESS);
        DWORD n = ::GetEnvironmentVariableW(wide.c_str(), value.data(), DWORD(value.size()));
        if (n == 0)
            return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                              : std::optional<std::string>("");
        // A value that does not fit answers the room it needs.
        if (n < value.size())
            return Utf8FromWide(std::wstring_view(value.data(), n));
        value.resize(n);
    }
}

std::string ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0)
            return {};
        if (n < path.size())
            return Utf8FromWide(std::wstring_view(path.data(), n));
        path.resize(path.size() * 2);
    }
}

std::string LastErrorText() {
    DWORD error = ::GetLastError();
    wchar_t* text = nullptr;
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                               reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (n == 0)
        n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string message = n ? Utf8FromWide(std::wstring_view(text, n)) : std::string();
    if (text)
        ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' '))
        message.pop_back();
    if (message.empty())
        message = "Windows error " + std::to_string(error);
    ::SetLastError(error);
    return message;
}

namespace {

// Opens path for its status only: no access asked for, so that the status of
// a file another program holds open is read too. Backup semantics opens
// folders.
HANDLE OpenForStatus(const std::string& path) {
    return ::CreateFileW(WidePath(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

TFileStatus StatusOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD type = ::GetFileType(h);
    BOOL ok = ::GetFileInformationByHandle(h, &info);
    TFileStatus s;
    if (!ok) {
        s.Kind = TPathKind::Other;
        return s;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        s.Kind = TPathKind::Folder;
    else if (type == FILE_TYPE_DISK)
        s.Kind = TPathKind::File;
    else
        s.Kind = TPathKind::Other;
    s.Id = TFileId{info.dwVolumeSerialNumber,
                   (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    s.Mode = ModeOfAttributes(info.dwFileAttributes);
    s.Size = int64_t((uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    return s;
}

} // namespace

std::optional<TFileStatus> StatusOf(const std::string& path) {
    if (path.empty() || Faulted(TFaultCall::Status))
        return std::nullopt;
    HANDLE h = OpenForStatus(path);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    TFileStatus s = StatusOfHandle(h);
    ::CloseHandle(h);
    return s;
}

bool IsMissing(const std::string& path) {
    if (Faulted(TFaultCall::Status))
        return false;
    if (::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string ResolveLinks(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    // The system names the file a handle reached through every link; a link
    // to nothing opens nothing and is left as it is.
    HANDLE h = OpenForStatus(path);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    std::wstring wide(32768, L'\0');
    const DWORD n = ::GetFinalPathNameByHandleW(h, wide.data(), DWORD(wide.size()),
                                                FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(h);
    if (n == 0 || n >= wide.size())
        return path;
    wide.resize(n);
    if (wide.rfind(L"\\\\?\\UNC\\", 0) == 0)
        wide = L"\\\\" + wide.substr(8);
    else if (wide.rfind(L"\\\\?\\", 0) == 0)
        wide = wide.substr(4);
    return Utf8FromWide(wide);
}

TPathKind KindOf(const std::string& path) {
    std::optional<TFileStatus> s = StatusOf(path);
    return s ? s->Kind : TPathKind::None;
}

bool SetMode(const std::string& path, TMode mode) {
    if (Faulted(TFaultCall::Mode))
        return false;
    std::wstring wide = WidePath(path);
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return true;
    return ::SetFileAttributesW(wide.c_str(), AttributesWithMode(attributes, mode)) != 0;
}

TMode NewFileMode() {
    return 0666;
}

bool MayGiveAwayFiles() {
    return false;
}

bool TFile::CloseNative(TNativeHandle h) {
    // A close that fails has closed the handle all the same.
    const bool closed = ::CloseHandle(h) != 0;
    return !Faulted(TFaultCall::Close) && closed;
}

bool TFile::OpenRead(const std::string& path) {
    *this = TFile();
    if (Faulted(TFaultCall::Open))
        return false;
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    Handle = h;
    Owned = true;
    return true;
}

bool TFile::OpenWrite(const std::string& path) {
    *this = TFile();
    if (Faulted(TFaultCall::Open))
        return false;
    HANDLE h =
        ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    Handle = h;
    Owned = true;
    return true;
}

bool TFile::CreateNew(const std::string& path, TMode mode) {
    *this = TFile();
    if (Faulted(TFaultCall::Create))
        return false;
    // CREATE_NEW fails on anything already there, a link included: nothing
    // is followed. A file created read-only still gives this handle write
    // access.
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                             nullptr, CREATE_NEW, AttributesWithMode(0, mode), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    Handle = h;
    Owned = true;
    return true;
}

bool TFile::CreateUnnamedBeside(const std::string&) {
    // Windows has no files without a name; the caller names one instead.
    *this = TFile();
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool TFile::LinkAs(const std::string&) {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool TFile::CreateTempBeside(const std::string& target, std::string& tempPath) {
    *this = TFile();
    std::string stem = FolderPart(target) + "." + NamePart(target) + ".vellimor-" +
                       std::to_string(::GetCurrentProcessId()) + "-";
    if (Faulted(TFaultCall::Create))
        return false;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        tempPath = stem + RandomLetters(6);
        HANDLE h =
            ::CreateFileW(WidePath(tempPath).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            Handle = h;
            Owned = true;
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return false;
}

int64_t TFile::Read(void* dst, std::size_t n) {
    if (Faulted(TFaultCall::Read))
        return -1;
    DWORD got = 0;
    DWORD ask = n > 0x40000000u ? 0x40000000u : DWORD(n);
    if (!::ReadFile(Handle, dst, ask, &got, nullptr)) {
        // The writer of a pipe closing it is the end of the input.
        if (::GetLastError() == ERROR_BROKEN_PIPE)
            return 0;
        return -1;
    }
    return int64_t(got);
}

bool TFile::Rewind() {
    if (::GetFileType(Handle) != FILE_TYPE_DISK) {
        ::SetLastError(ERROR_SEEK_ON_DEVICE);
        return false;
    }
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(Handle, start, nullptr, FILE_BEGIN) != 0;
}

bool TFile::WriteAll(const void* src, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(src);
    if (n > 0 && Faulted(TFaultCall::Write))
        return false;
    while (n > 0) {
        DWORD put = 0;
        DWORD ask = n > 0x40000000u ? 0x40000000u : DWORD(n);
        if (!::WriteFile(Handle, p, ask, &put, nullptr))
            return false;
        if (put == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += put;
        n -= put;
    }
    return true;
}

int64_t TFile::Size() const {
    LARGE_INTEGER size{};
    if (Faulted(TFaultCall::Status) || ::GetFileType(Handle) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(Handle, &size))
        return -1;
    return int64_t(size.QuadPart);
}

bool TFile::SetMode(TMode mode) {
    FILE_BASIC_INFO info{};
    if (Faulted(TFaultCall::Mode) ||
        !::GetFileInformationByHandleEx(Handle, FileBasicInfo, &info, sizeof info))
        return false;
    info.FileAttributes = AttributesWithMode(info.FileAttributes, mode);
    return ::SetFileInformationByHandle(Handle, FileBasicInfo, &info, sizeof info) != 0;
}

bool TFile::SetOwner(uint32_t, uint32_t) {
    // A new file's owner is its creator; MayGiveAwayFiles says so.
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool TFile::SetGroup(uint32_t) {
    ::SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool TFile::Sync() {
    return !Faulted(TFaultCall::Sync) && ::FlushFileBuffers(Handle) != 0;
}

bool TFile::Reserve(int64_t, int64_t) {
    return false; // writing is not helped enough to be worth the call
}

bool TFile::SetSize(int64_t size) {
    LARGE_INTEGER at, was;
    at.QuadPart = 0;
    if (Faulted(TFaultCall::Write) || !::SetFilePointerEx(Handle, at, &was, FILE_CURRENT))
        return false;
    at.QuadPart = size;
    const bool set = ::SetFilePointerEx(Handle, at, nullptr, FILE_BEGIN) && ::SetEndOfFile(Handle);
    ::SetFilePointerEx(Handle, was, nullptr, FILE_BEGIN);
    return set;
}

bool RenameFile(const std::string& from, const std::string& to) {
    if (Faulted(TFaultCall::Rename))
        return false;
    std::wstring target = WidePath(to);
    // A read-only file is not replaced, as Windows itself refuses; asked
    // first because Wine replaces it.
    DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // One step that replaces a file already there; the write-through flag
    // returns only once the move is on the disk.
    return ::MoveFileExW(WidePath(from).c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool LinkFile(const std::string& existing, const std::string& newPath) {
    return !Faulted(TFaultCall::Rename) &&
           ::CreateHardLinkW(WidePath(newPath).c_str(), WidePath(existing).c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& path) {
    if (Faulted(TFaultCall::Remove))
        return false;
    std::wstring wide = WidePath(path);
    if (::DeleteFileW(wide.c_str()))
        return true;
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return true;
    // A read-only file is removed as on POSIX, where its mode does not
    // protect its name.
    DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        ::SetFileAttributesW(wide.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        if (::DeleteFileW(wide.c_str()))
            return true;
        DWORD again = ::GetLastError();
        ::SetFileAttributesW(wide.c_str(), attributes);
        ::SetLastError(again);
        return false;
    }
    ::SetLastError(error);
    return false;
}

bool MakeFolder(const std::string& path) {
    return !Faulted(TFaultCall::Create) && ::CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
}

bool RemoveEmptyFolder(const std::string& path) {
    return !Faulted(TFaultCall::Remove) && ::RemoveDirectoryW(WidePath(path).c_str()) != 0;
}

std::string TemporaryFolder() {
    std::wstring buffer(MAX_PATH + 2, L'\0');
    DWORD n = ::GetTempPathW(DWORD(buffer.size()), buffer.data());
    // A folder that does not fit answers the room it needs.
    if (n > buffer.size()) {
        buffer.resize(n);
        n = ::GetTempPathW(DWORD(buffer.size()), buffer.data());
    }
    std::string base =
        n > 0 && n < buffer.size() ? Utf8FromWide(std::wstring_view(buffer.data(), n)) : "";
    while (base.size() > 3 && IsPathSeparator(base.back()))
        base.pop_back();
    if (base.empty())
        base = "C:\\Windows\\Temp";
    return base;
}

namespace {

// Adds to out the files in folder that take accepts and, when recursive,
// those of its subfolders, depth first in the order the system lists them
// (as std::filesystem's iterators would, which cannot list past MAX_PATH
// here); false when the listing must end. The paths are made as those
// iterators make them: the folder's path joined with the name, in lexically
// normal form. A folder reached through a link is not entered.
bool AddFilesInFolder(const std::filesystem::path& folder, bool recursive,
                      const std::function<bool(const std::string&)>& take,
                      std::vector<std::string>& out, bool top) {
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileW(WidePath(Utf8FromPath(folder / L"*")).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return !top && ::GetLastError() == ERROR_ACCESS_DENIED;
    bool going = true;
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..")
            continue;
        const std::filesystem::path entry = folder / std::wstring(name);
        const std::string path = Utf8FromPath(entry.lexically_normal());
        const DWORD a = data.dwFileAttributes;
        const bool link = a & FILE_ATTRIBUTE_REPARSE_POINT;
        if (a & FILE_ATTRIBUTE_DIRECTORY) {
            if (recursive && !link)
                going = AddFilesInFolder(entry, true, take, out, false);
            continue;
        }
        if (!take(path))
            continue;
        // A link to a file counts as the file it leads to.
        if (!link || KindOf(path) == TPathKind::File)
            out.push_back(path);
    } while (going && ::FindNextFileW(find, &data));
    going = going && ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(find);
    return going;
}

} // namespace

std::vector<std::string> FilesInFolder(const std::string& folder, bool recursive,
                                       const std::function<bool(const std::string&)>& take) {
    std::vector<std::string> files;
    AddFilesInFolder(PathFromUtf8(folder), recursive, take, files, true);
    return files;
}

bool TWorkFolder::Create(std::string_view prefix) {
    if (!Folder.empty())
        return true;
    RemoveStaleWorkFolders(prefix);
    // The user's temporary folder is the user's own; a new folder in it
    // inherits that protection.
    std::string stem = TemporaryFolder() + PathSeparator + std::string(prefix) +
                       std::to_string(::GetCurrentProcessId()) + "-";
    if (Faulted(TFaultCall::Create))
        return false;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string name = stem + RandomLetters(6);
        if (::CreateDirectoryW(WidePath(name).c_str(), nullptr)) {
            Folder = name + PathSeparator;
            Slot = TakeForcedExitPath(Folder, true);
            return true;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

void TWorkFolder::Remove() {
    if (Folder.empty())
        return;
    RemoveFiles();
    ReleaseForcedExitPath(std::exchange(Slot, -1));
    ::RemoveDirectoryW(WidePath(Folder.substr(0, Folder.size() - 1)).c_str());
    Folder.clear();
}

int RemoveStaleWorkFolders(std::string_view prefix) {
    const std::string base = TemporaryFolder() + PathSeparator;
    int removed = 0;
    ForEachEntry(base, true, [&](const std::string& name) {
        if (!LeftByEndedProcess(WorkFolderStamp(name, prefix)))
            return;
        const std::string folder = base + name + PathSeparator;
        ForEachEntry(folder, false, [&](const std::string& file) { RemoveFile(folder + file); });
        if (::RemoveDirectoryW(WidePath(folder).c_str()))
            ++removed;
    });
    return removed;
}

int RemoveStaleTempFiles(const std::string& folder) {
    std::string dir = folder.empty() ? std::string(".") : folder;
    if (!IsPathSeparator(dir.back()))
        dir += PathSeparator;
    int removed = 0;
    ForEachEntry(dir, false, [&](const std::string& name) {
        if (!LeftByEndedProcess(TempFileStamp(name)))
            return;
        // A process of another machine writing into a shared folder has a
        // number unknown here; its file is open, and one that is open cannot
        // be opened alone, so it stays.
        HANDLE h = ::CreateFileW(WidePath(dir + name).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            ++removed;
        }
    });
    return removed;
}

TFolderLock::TResult TFolderLock::TryLock(const std::string& folder) {
    Release();
    Failure.clear();
    // The lock is a named event of the user's session, named after the
    // folder's identity, so that every spelling of the folder meets the
    // same lock; whoever creates it holds it. Nothing in the folder is
    // opened for longer than this query, so listing, writing and renaming
    // in it go on, and the event ends with its last handle, however the
    // holding process ends.
    if (Faulted(TFaultCall::Lock))
        return Fail(LastErrorText());
    HANDLE h = ::CreateFileW(WidePath(folder).c_str(), 0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Fail(LastErrorText());
    BY_HANDLE_FILE_INFORMATION info{};
    BOOL ok = ::GetFileInformationByHandle(h, &info);
    const std::string why = ok ? folder + " is not a folder" : LastErrorText();
    ::CloseHandle(h);
    if (!ok || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(why);
    wchar_t name[80];
    std::swprintf(name, 80, L"Local\\vellimor-folder-lock-%08lx-%08lx%08lx",
                  info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, name);
    if (!event)
        return Fail(LastErrorText());
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(event);
        return TResult::Busy;
    }
    Handle.Handle = event;
    Handle.Owned = true;
    return TResult::Held;
}

void TFolderLock::Release() {
    // Closing the last handle of the event ends the lock.
    Handle.Close();
}

bool IsTerminal(std::FILE* stream) {
    return IsConsole(StreamHandle(stream));
}

int TerminalWidth(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(StreamHandle(stream), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool EnableTerminalEscapes(std::FILE* stream) {
    HANDLE h = StreamHandle(stream);
    DWORD mode = 0;
    if (h == INVALID_HANDLE_VALUE || !::GetConsoleMode(h, &mode))
        return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
        return true;
    return ::SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void WriteText(std::FILE* stream, std::string_view text) {
    HANDLE h = StreamHandle(stream);
    if (!IsConsole(h)) {
        // Lines end in a line feed alone, as on every other system, and
        // the bytes are the UTF-8 text unchanged.
        std::fflush(stream);
        ::_setmode(::_fileno(stream), _O_BINARY);
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
        return;
    }
    std::fflush(stream);
    std::wstring wide = WideFromUtf8(text);
    const wchar_t* p = wide.data();
    std::size_t left = wide.size();
    while (left > 0) {
        DWORD put = 0;
        DWORD ask = left > 8192 ? 8192 : DWORD(left);
        if (!::WriteConsoleW(h, p, ask, &put, nullptr) || put == 0)
            return;
        p += put;
        left -= put;
    }
}

bool ReadLine(std::FILE* stream, std::string& line) {
    line.clear();
    HANDLE h = StreamHandle(stream);
    if (!IsConsole(h)) {
        int c;
        while ((c = std::fgetc(stream)) != EOF && c != '\n')
            line += char(c);
        return c != EOF || !line.empty();
    }
    std::wstring wide;
    for (;;) {
        wchar_t c = 0;
        DWORD got = 0;
        if (!::ReadConsoleW(h, &c, 1, &got, nullptr) || got == 0) {
            line = Utf8FromWide(wide);
            return !wide.empty();
        }
        if (c == L'\n')
            break;
        if (c != L'\r')
            wide += c;
    }
    line = Utf8FromWide(wide);
    return true;
}

bool IsPipe(std::FILE* stream) {
    HANDLE h = StreamHandle(stream);
    return h != INVALID_HANDLE_VALUE && ::GetFileType(h) == FILE_TYPE_PIPE;
}

std::optional<TFileStatus> StatusOfStream(std::FILE* stream) {
    HANDLE h = StreamHandle(stream);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return StatusOfHandle(h);
}

void SetInterruptNotes(const char* first, const char* last) {
    FirstInterruptNote.store(first);
    LastInterruptNote.store(last);
}

void SetSessionEndReason(const char* reason) {
    SessionEndReason.store(reason);
}

void InstallInterruptHandler(const char* note, int exitStatus) {
    FirstInterruptNote.store(note);
    InterruptExitStatus = exitStatus;
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    static std::once_flag windowStarted;
    std::call_once(windowStarted, [] {
        if (const HANDLE thread = ::CreateThread(nullptr, 0, RunSessionWindow, nullptr, 0, nullptr))
            ::CloseHandle(thread);
    });
}

int InterruptCount() {
    return Interrupts.load();
}

void KeepFreedMemoryForReuse() {
    // The Windows heap keeps freed blocks of its own accord.
}

int64_t MemoryCeiling() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return INT64_MAX;
    const DWORDLONG ceiling =
        status.ullTotalPhys < status.ullTotalVirtual ? status.ullTotalPhys : status.ullTotalVirtual;
    return ceiling < DWORDLONG(INT64_MAX) ? int64_t(ceiling) : INT64_MAX;
}

void* AllocateLargeBlock() {
    // One alignment more is reserved than needed and only the aligned portion
    // committed: no other thread can take the spot in between, and the
    // reservation is found again from the block (its allocation base). The
    // committed pages take memory only when touched.
    if (Faulted(TFaultCall::Allocate))
        return nullptr;
    constexpr std::size_t align = std::size_t(2) << 20;
    void* reserved = ::VirtualAlloc(nullptr, LargeBlockBytes + align, MEM_RESERVE, PAGE_NOACCESS);
    if (!reserved)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t aligned = (start + align - 1) & ~std::uintptr_t(align - 1);
    void* block = ::VirtualAlloc(reinterpret_cast<void*>(aligned), LargeBlockBytes, MEM_COMMIT,
                                 PAGE_READWRITE);
    if (!block)
        ::VirtualFree(reserved, 0, MEM_RELEASE);
    return block;
}

void FreeLargeBlock(void* block) {
    MEMORY_BASIC_INFORMATION info{};
    if (block && ::VirtualQuery(block, &info, sizeof info))
        ::VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}

TLocalTime LocalTimeNow() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    TLocalTime t;
    t.Year = now.wYear;
    t.Month = now.wMonth;
    t.Day = now.wDay;
    t.Hour = now.wHour;
    t.Minute = now.wMinute;
    t.Second = now.wSecond;
    return t;
}

} // namespace vellimor::platform
