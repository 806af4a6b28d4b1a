// vellimor-gui.exe: the batch run in a native Windows window.
#include "gui/win32/dialogs.h"
#include "gui/win32/handles.h"
#include "gui/win32/messageloop.h"
#include "messages/language.h"
#include "platform/process.h"
#include "window/settingsfile.h"

namespace {

using namespace vellimor;
using namespace vellimor::win32;

// A folder of the user's (the roaming application data, the documents);
// empty when the system names none.
std::wstring KnownFolder(const KNOWNFOLDERID& id) {
    TTaskText path;
    wchar_t* text = nullptr;
    if (FAILED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &text)))
        return {};
    path.Reset(text);
    return path.Get();
}

// A name given on the command line as the full path it names from the
// present folder.
std::string FullPath(const std::string& name) {
    const std::wstring wide = WideFromUtf8(name);
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size())
        return name;
    full.resize(n);
    return Utf8FromWide(full);
}

} // namespace

int main(int argc, char** argv) {
    // Every text of the window, and of the run it starts, in the language
    // of the environment or, where it names none, of the system's display.
    SetLanguage(UserLanguage());
    const TComApartment apartment;
    TWindowSetup setup;
    // Beside the program when its folder is writable, as a program unpacked
    // into a folder of the user's is; else in the user's application data.
    const std::wstring appData = KnownFolder(FOLDERID_RoamingAppData);
    setup.SettingsPath = SettingsFileLocation(
        appData.empty() ? std::string() : Utf8FromWide(appData + L"\\Vellimor\\vellimor.dat"));
    // Drawings dropped on the program's icon or sent to it arrive here.
    for (const std::string& argument : platform::ProgramArguments(argc, argv)) {
        if (!argument.empty())
            setup.Arguments.push_back(FullPath(argument));
    }
    setup.HomeFolder = Utf8FromWide(KnownFolder(FOLDERID_Documents));

    TSystemDialogs dialogs;
    TMainWindow window(std::move(setup), dialogs);
    window.QuitWhenDestroyed();
    window.Show(SW_SHOWDEFAULT);
    return RunMessageLoop(window);
}
