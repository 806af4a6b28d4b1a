// Starts vellimor-gui.exe with drawings on its command line and works it
// as a person would, from another process: presses 変換開始, answers Yes,
// waits for the run's summary in the status bar and closes the window.
// scripts/check-package-windows runs it on the program of the zip.
//
//   drivewindow.exe PROGRAM DRAWING...
//
// Prints the summary; exits 0 when the run ended and the program closed.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "gui/win32/mainwindow.h"
#include "platform/process.h"

namespace {

using namespace vellimor;
using namespace vellimor::win32;

// Waits up to seconds for find to answer a window.
template <typename F> HWND WaitFor(F find, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (const HWND w = find())
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

struct TSearch {
    DWORD Process = 0;
    const wchar_t* Class = nullptr;
    HWND Owner = nullptr;
    HWND Found = nullptr;
};

// A visible top-level window of the process, of the class, owned by owner.
HWND TopWindow(DWORD process, const wchar_t* windowClass, HWND owner) {
    TSearch search{process, windowClass, owner};
    ::EnumWindows(
        [](HWND w, LPARAM p) {
            auto& s = *reinterpret_cast<TSearch*>(p);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            wchar_t name[64] = {};
            ::GetClassNameW(w, name, 64);
            if (pid != s.Process || std::wstring(name) != s.Class || !::IsWindowVisible(w) ||
                (s.Owner && ::GetWindow(w, GW_OWNER) != s.Owner))
                return TRUE;
            s.Found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The descendant of window with the command id id.
HWND Child(HWND window, int id) {
    std::pair<int, HWND> search{id, nullptr};
    ::EnumChildWindows(
        window,
        [](HWND w, LPARAM p) {
            auto& s = *reinterpret_cast<std::pair<int, HWND>*>(p);
            if (::GetDlgCtrlID(w) != s.first)
                return TRUE;
            s.second = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

std::string TextOf(HWND window) {
    wchar_t text[512] = {};
    ::SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    return Utf8FromWide(text);
}

int Fail(const std::string& why) {
    std::cerr << "drivewindow: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
    if (args.size() < 2)
        return Fail("usage: drivewindow PROGRAM DRAWING...");
    const std::wstring program = WideFromUtf8(args[0]);
    std::wstring command = L"\"" + program + L"\"";
    for (std::size_t i = 1; i < args.size(); ++i)
        command += L" \"" + WideFromUtf8(args[i]) + L"\"";
    // The window in Japanese, whose summary this program waits for, whatever
    // language the environment it was started in asks for.
    ::SetEnvironmentVariableW(L"LC_ALL", L"ja_JP.UTF-8");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return Fail("cannot start " + args[0]);
    ::CloseHandle(process.hThread);
    const DWORD pid = process.dwProcessId;

    const HWND window = WaitFor([&] { return TopWindow(pid, L"VellimorWindow", nullptr); }, 60);
    if (!window)
        return Fail("no window");
    const HWND list = Child(window, CommandId(TControlId::ListBox1));
    const LRESULT listed = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (listed != LRESULT(args.size() - 1))
        return Fail("the list holds " + std::to_string(listed) + " entries");
    ::PostMessageW(Child(window, CommandId(TControlId::Button3)), BM_CLICK, 0, 0);
    const HWND question = WaitFor([&] { return TopWindow(pid, L"#32770", window); }, 30);
    if (!question)
        return Fail("no question");
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);

    const HWND status = Child(window, StatusBarId);
    std::string summary;
    for (int i = 0; i < 1200 && summary.find("変換終了しました") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        summary = TextOf(status);
    }
    std::cout << summary << std::endl;
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    const bool closed = ::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    ::CloseHandle(process.hProcess);
    if (summary.find("変換終了しました") == std::string::npos)
        return Fail("the run did not end");
    return closed ? 0 : Fail("the window did not close");
}
