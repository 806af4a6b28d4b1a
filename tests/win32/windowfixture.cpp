#include "win32/windowfixture.h"

namespace vellimor::test {

using namespace vellimor::win32;
namespace fs = std::filesystem;

std::string TextOf(HWND window) {
    std::wstring text(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return Utf8FromWide(text);
}

std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> entries;
    const int count = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::wstring text(std::size_t(::SendMessageW(list, LB_GETTEXTLEN, WPARAM(i), 0)) + 1,
                          L'\0');
        text.resize(std::size_t(
            ::SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()))));
        entries.push_back(Utf8FromWide(text));
    }
    return entries;
}

std::vector<TLogLine> LogLines(HWND edit) {
    std::vector<TLogLine> lines;
    const int count = int(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const long start = long(::SendMessageW(edit, EM_LINEINDEX, WPARAM(i), 0));
        const long length = long(::SendMessageW(edit, EM_LINELENGTH, WPARAM(start), 0));
        std::wstring text(std::size_t(length) + 1, L'\0');
        TEXTRANGEW range{{start, start + length}, text.data()};
        text.resize(std::size_t(
            ::SendMessageW(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
        CHARRANGE first{start, start + 1};
        ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR;
        ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        lines.push_back({Utf8FromWide(text), format.crTextColor});
    }
    // An empty control still has its one empty line.
    if (lines.size() == 1 && lines[0].Text.empty())
        lines.clear();
    return lines;
}

std::string StatusText(HWND bar) {
    const LRESULT length = ::SendMessageW(bar, SB_GETTEXTLENGTHW, 0, 0);
    std::wstring text(std::size_t(LOWORD(length)) + 1, L'\0');
    ::SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    return Utf8FromWide(text);
}

RECT PlaceInParent(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SendDrop(HWND window, const std::vector<fs::path>& paths) {
    std::wstring names;
    for (const fs::path& p : paths) {
        names += p.wstring();
        names += L'\0';
    }
    names += L'\0';
    const HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    ::GlobalUnlock(memory);
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

void Click(HWND window, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, where);
    ::SendMessageW(window, WM_LBUTTONUP, 0, where);
}

void DoubleClick(HWND window, POINT at) {
    Click(window, at);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    ::SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    ::SendMessageW(window, WM_LBUTTONUP, 0, where);
}

POINT RowCentre(HWND list, int row) {
    RECT r{};
    ::SendMessageW(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    return {r.left + 4, (r.top + r.bottom) / 2};
}

HWND WaitForMessageBox(DWORD thread, HWND other) {
    struct TSearch {
        HWND Other, Found = nullptr;
    } search{other};
    for (int i = 0; i < 1000 && !search.Found; ++i) {
        ::EnumThreadWindows(
            thread,
            [](HWND w, LPARAM out) {
                auto& s = *reinterpret_cast<TSearch*>(out);
                wchar_t name[16] = {};
                ::GetClassNameW(w, name, 16);
                if (std::wstring(name) != L"#32770" || !::IsWindowVisible(w) || w == s.Other)
                    return TRUE;
                s.Found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (!search.Found)
            ::Sleep(10);
    }
    return search.Found;
}

std::string MessageBoxText(HWND box) {
    std::string text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        text += TextOf(child);
    return text;
}

TMainWindow& TWin32WindowTest::Open(const std::vector<fs::path>& arguments,
                                    win32::TDialogs* dialogs) {
    TWindowSetup setup;
    setup.SettingsPath = platform::Utf8FromPath(SettingsPath());
    for (const fs::path& p : arguments)
        setup.Arguments.push_back(platform::Utf8FromPath(p));
    setup.HomeFolder = platform::Utf8FromPath(Dir.Path());
    Window.reset();
    Window = std::make_unique<TMainWindow>(setup, dialogs ? *dialogs : Dialogs);
    EXPECT_NE(Window->Handle(), nullptr);
    Window->Show();
    Pump(50);
    return *Window;
}

void PumpMessages(TMainWindow& window, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            window.Dispatch(message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
}

void TWin32WindowTest::Pump(int milliseconds) {
    PumpMessages(*Window, milliseconds);
}

bool TWin32WindowTest::PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds) {
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Pump(5);
    }
    return true;
}

void TWin32WindowTest::Press(TControlId button) {
    ::SendMessageW(Window->Control(button), BM_CLICK, 0, 0);
}

std::vector<fs::path> TWin32WindowTest::CopyExamples(const std::string& folder) const {
    fs::create_directories(Dir / folder);
    std::vector<fs::path> paths;
    for (const char* name : {"blocks-a3.jww", "images-v700.jww", "old-v300.jww", "plan-a4.jww"}) {
        fs::copy_file(SourceDir() / "examples" / name, Dir / folder / name);
        paths.push_back(Dir / folder / name);
    }
    return paths;
}

} // namespace vellimor::test
