// Pictures of the Win32 window for a person to look at (scripts/screenshot):
// every page before and after a run of the drawings in a folder, the
// question that starts the run as its message box shows it, and the views of
// a converted and of a failed entry. Run under Wine on an X display:
//
//   screenshots.exe OUT_FOLDER DRAWINGS_FOLDER [SUFFIX]
//
// writes OUT_FOLDER/win32-NN-what[SUFFIX].png; the DPI is the system's, the
// language the environment's.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "gui/win32/dialogs.h"
#include "gui/win32/handles.h"
#include "gui/win32/mainwindow.h"
#include "messages/language.h"
#include "platform/process.h"
#include "platform/utf8path.h"
#include "win32/screencapture.h"
#include "win32/windowfixture.h"

namespace {

using namespace vellimor;
using namespace vellimor::win32;
namespace fs = std::filesystem;

fs::path OutFolder;
std::wstring Suffix;

void Save(HWND window, const std::wstring& name) {
    const fs::path path = OutFolder / (L"win32-" + name + Suffix + L".png");
    if (!test::WritePng(path, test::CaptureWindow(window)))
        std::cerr << "cannot write " << platform::Utf8FromPath(path) << "\n";
}

// Runs the window's messages for a while, so that it paints.
void Pump(TMainWindow& window, int milliseconds) {
    test::PumpMessages(window, milliseconds);
}

// The message box a question shows, owned by owner; null until it shows.
HWND MessageBoxOf(HWND owner) {
    HWND found = nullptr;
    for (HWND w = ::FindWindowW(L"#32770", nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        ::GetClassNameW(w, name, 16);
        if (std::wstring(name) == L"#32770" && ::GetWindow(w, GW_OWNER) == owner &&
            ::IsWindowVisible(w))
            found = w;
    }
    return found;
}

// The system's dialogs; the first question is pictured while it shows and
// then answered Yes, as a person would.
class TPicturedDialogs : public TSystemDialogs {
  public:
    bool Ask(HWND owner, const std::wstring& text, TAskKind kind,
             TAskDefault defaultButton) override {
        std::thread answer([owner] {
            for (int i = 0; i < 500; ++i) {
                if (const HWND box = MessageBoxOf(owner)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    Save(box, L"04-question");
                    ::PostMessageW(box, WM_COMMAND, IDYES, 0);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        const bool yes = TSystemDialogs::Ask(owner, text, kind, defaultButton);
        answer.join();
        return yes;
    }
};

// The row of the source list whose path ends in name.
int Row(HWND list, const std::string& name) {
    const std::vector<std::string> entries = test::ListEntries(list);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].size() >= name.size() &&
            entries[i].compare(entries[i].size() - name.size(), name.size(), name) == 0)
            return int(i);
    }
    return -1;
}

void ShowEntryOf(TMainWindow& window, const std::string& name, const std::wstring& shot) {
    const HWND list = window.Control(TControlId::ListBox1);
    const std::size_t before = window.EntryViews().size();
    const int row = Row(list, name);
    test::DoubleClick(list, test::RowCentre(list, row));
    Pump(window, 800);
    if (window.EntryViews().size() == before) {
        std::cerr << "no entry view opened\n";
        return;
    }
    const HWND view = window.EntryViews().back()->Handle();
    Save(view, shot);
    ::DestroyWindow(view);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
    if (args.size() < 2) {
        std::cerr << "usage: screenshots OUT_FOLDER DRAWINGS_FOLDER [SUFFIX]\n";
        return 2;
    }
    OutFolder = platform::PathFromUtf8(args[0]);
    const fs::path drawings = platform::PathFromUtf8(args[1]);
    if (args.size() > 2)
        Suffix = WideFromUtf8(args[2]);
    // The language of the environment, as the program takes it.
    SetLanguage(UserLanguage());
    const TComApartment apartment;

    TWindowSetup setup;
    const fs::path settings = OutFolder / L"win32-settings" / L"vellimor.dat";
    fs::remove_all(settings.parent_path());
    setup.SettingsPath = platform::Utf8FromPath(settings);
    for (const fs::directory_entry& e : fs::directory_iterator(drawings))
        setup.Arguments.push_back(platform::Utf8FromPath(e.path()));
    const fs::path converted = OutFolder / L"win32-converted";
    fs::remove_all(converted);
    fs::create_directories(converted);

    TPicturedDialogs dialogs;
    TMainWindow window(setup, dialogs);
    window.Show();
    Pump(window, 1000);
    const HWND main = window.Handle();
    Save(main, L"01-sources");
    window.ShowPage(TWindowPage::Destination);
    Pump(window, 300);
    Save(main, L"02-destination");
    window.ShowPage(TWindowPage::Log);
    Pump(window, 300);
    Save(main, L"03-log");

    // Numbered copies into a folder of their own, chosen as a person would.
    window.ShowPage(TWindowPage::Destination);
    ::SendMessageW(window.RadioItem(TControlId::RadioGroup1, 1), BM_CLICK, 0, 0);
    ::SetWindowTextW(window.Control(TControlId::Edit1), converted.wstring().c_str());
    window.ShowPage(TWindowPage::Sources);
    ::SendMessageW(window.Control(TControlId::Button3), BM_CLICK, 0, 0);
    for (int i = 0; i < 6000 && window.Model().Running(); ++i)
        Pump(window, 10);
    Pump(window, 500);
    Save(main, L"05-log-after");
    window.ShowPage(TWindowPage::Sources);
    Pump(window, 300);
    Save(main, L"06-sources-after");
    window.ShowPage(TWindowPage::Destination);
    Pump(window, 300);
    Save(main, L"07-destination-after");

    window.ShowPage(TWindowPage::Sources);
    ShowEntryOf(window, "plan-a4.jww", L"08-entry");
    ShowEntryOf(window, "壊れた図面.jww", L"09-entry-failed");

    // A wide window: the list, the log and the buttons follow its edges.
    RECT r;
    ::GetWindowRect(main, &r);
    ::SetWindowPos(main, nullptr, 0, 0, (r.right - r.left) * 3 / 2, (r.bottom - r.top) * 3 / 2,
                   SWP_NOMOVE | SWP_NOZORDER);
    Pump(window, 300);
    Save(main, L"10-sources-wide");
    window.ShowPage(TWindowPage::Log);
    Pump(window, 300);
    Save(main, L"11-log-wide");

    ::SendMessageW(main, WM_CLOSE, 0, 0);
    Pump(window, 200);
    return 0;
}
