// A real Win32 window in the test's process, on the X display Wine draws
// on, with its settings file in a fresh temporary folder and its dialogs
// answered by the test; and what a test reads back from its controls
// through their own messages.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/win32/handles.h"
#include "gui/win32/mainwindow.h"
#include "platform/utf8path.h"
#include "support/languagesetting.h"
#include "support/testsupport.h"
#include "win32/scripteddialogs.h"
#include "window/testlanguage.h"

namespace vellimor::test {

// A line of the log as the rich edit control holds it.
struct TLogLine {
    std::string Text;
    COLORREF Colour;
};

// The text of a window (a label, an edit box, a button).
std::string TextOf(HWND window);
// The entries of a list box, in order.
std::vector<std::string> ListEntries(HWND list);
// The lines of a rich edit control with the colour of each one's first character.
std::vector<TLogLine> LogLines(HWND edit);
// The text of a status bar's first part.
std::string StatusText(HWND bar);
// A rectangle of window in the client coordinates of its parent.
RECT PlaceInParent(HWND window);
// A drop of paths as the shell makes it (a DROPFILES block with wide
// names), sent to window as WM_DROPFILES; the window gives it back.
void SendDrop(HWND window, const std::vector<std::filesystem::path>& paths);
// Mouse clicks as the system sends them, in client coordinates of window.
void Click(HWND window, POINT at);
void DoubleClick(HWND window, POINT at);
// The middle of a list box's row, in its client coordinates.
POINT RowCentre(HWND list, int row);
// The visible message box or dialog of thread once it shows (but other, a
// box already seen), waiting up to about ten seconds; null if none showed.
HWND WaitForMessageBox(DWORD thread, HWND other = nullptr);
// The texts of a message box's controls, one after the other.
std::string MessageBoxText(HWND box);
// Runs the thread's messages, as window's message loop does, for about milliseconds.
void PumpMessages(win32::TMainWindow& window, int milliseconds);

class TWin32WindowTest : public ::testing::Test {
  protected:
    // Creates and shows a window started with arguments (absolute paths),
    // its dialogs answered by the test unless others are given.
    win32::TMainWindow& Open(const std::vector<std::filesystem::path>& arguments = {},
                             win32::TDialogs* dialogs = nullptr);
    // Runs the thread's messages for about milliseconds.
    void Pump(int milliseconds);
    // Runs messages until done answers true; false after timeout.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMilliseconds = 60000);
    // Presses a button with a click, as BM_CLICK does.
    void Press(TControlId button);
    // Where the window keeps its settings: a folder that does not exist yet.
    std::filesystem::path SettingsPath() const { return Dir.Path() / "config" / "vellimor.dat"; }
    // Copies the example drawings into folder (made if needed); their paths, sorted.
    std::vector<std::filesystem::path> CopyExamples(const std::string& folder) const;

    // The texts the tests expect are the Japanese ones, unless a test
    // chooses another language before it opens the window.
    TLanguageScope Language{TLanguage::Japanese};
    win32::TComApartment Apartment;
    TempDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<win32::TMainWindow> Window;
};

} // namespace vellimor::test
