// The native Windows view of the window model: the controls of the
// window's table on three pages, a status bar, resizable with the table's
// anchors and scaled to the DPI of the screen it is on. It maps the
// controls' messages to the model's handlers and shows what the model tells
// it; the rules are the model's.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "gui/win32/controls.h"
#include "gui/win32/dialogs.h"
#include "gui/win32/entrywindow.h"
#include "gui/win32/fonts.h"
#include "gui/win32/handles.h"
#include "gui/win32/pagecontrol.h"
#include "window/windowmodel.h"

namespace vellimor::win32 {

// The message the run's wake posts to the window.
constexpr UINT WakeMessage = WM_APP + 1;
// The command ids of the tab control and the status bar.
constexpr int TabsId = 10;
constexpr int StatusBarId = 11;

class TMainWindow final : public TWindowView {
  public:
    // Creates the window, hidden; dialogs answers its questions and
    // pickers and must outlive it.
    TMainWindow(TWindowSetup setup, TDialogs& dialogs);
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Starts the window (the model's FormShow: settings, place, command
    // line) and shows it.
    void Show(int showCommand = SW_SHOWNORMAL);
    // Ends the thread's message loop once the window is destroyed.
    void QuitWhenDestroyed() { QuitOnDestroy = true; }

    // The window; null once it is destroyed.
    HWND Handle() const { return Window.Get(); }
    HWND Control(TControlId id) const { return Controls.Handle(id); }
    HWND RadioItem(TControlId group, int item) const { return Controls.RadioItem(group, item); }
    HWND Tabs() const { return Pages.Tabs(); }
    HWND StatusBar() const { return Status; }
    TWindowPage CurrentPage() const { return Pages.Current(); }
    TWindowModel& Model() { return *WindowModel; }
    // The entry views opened so far that are still open, oldest first.
    std::vector<const TEntryWindow*> EntryViews() const;

    // Looks at a message taken from the thread's queue before it is
    // dispatched: Esc goes to the model, Ctrl+Tab turns the page, the Tab
    // key and the buttons' letters move as in a dialog, and while busy no
    // key or mouse message reaches the window but closing it. True when the
    // message was handled and must not be dispatched.
    bool PreTranslate(MSG& message);
    // Dispatches a message taken from the thread's queue, unless
    // PreTranslate handles it first.
    void Dispatch(MSG& message);

    // The view's side of the model.
    void Wake() override;
    void ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                     int scrollWidth) override;
    std::vector<int> SelectedSources() override;
    void ShowDestination(const TDestinationControls& controls) override;
    TDestinationControls ReadDestination() override;
    TWindowPlace Place() override;
    void SetPlace(const TWindowPlace& place) override;
    std::vector<TScreenArea> Screens() override;
    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceLastLogLine(const std::string& text, TLogColour colour) override;
    void ShowPage(TWindowPage page) override;
    void Focus(TWindowControl control) override;
    void SetBusy(bool busy) override;
    bool Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) override;
    void Tell(const std::string& text) override;
    std::vector<std::string> ChooseFiles(const std::string& title, const std::string& folder,
                                         const std::string& filterName,
                                         const std::string& pattern) override;
    std::string ChooseFolder(const std::string& title, const std::string& folder) override;
    void CancelDialog() override;
    void ShowEntry(const TEntryContent& content) override;
    void Close() override;

  private:
    template <typename T> friend LRESULT CALLBACK ObjectProcedure(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND window);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);

    // One function per message.
    void OnCreate(HWND window);
    void OnSize();
    void OnGetMinMaxInfo(MINMAXINFO& info);
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    void OnCommand(int id, int code);
    void OnNotify(const NMHDR& header);
    void OnDropFiles(HDROP drop);
    void OnClose();
    bool OnQueryEndSession();
    void OnEndSession(bool ending);
    bool OnSetCursor(HWND over, int hitTest);
    void OnWake();
    void OnNcDestroy();

    // Makes the fonts for the present DPI and gives them to every control.
    void ApplyFonts();
    // The least client size at which no control is cut off.
    SIZE MinimumClientSize() const;
    // The outer size of a window whose client area is client.
    SIZE OuterSize(SIZE client) const;

    TDialogs& Dialogs;
    TLibrary RichEditLibrary;
    TScale Scale;
    TFontSet Fonts;
    TPageControl Pages;
    TControls Controls;
    HWND Status = nullptr;
    int ScrollWidth = 0; // of the source list, in device-independent pixels
    bool Busy = false;
    bool QuitOnDestroy = false;
    std::atomic<bool> WakePosted{false};
    std::atomic<HWND> WakeTarget{nullptr};
    std::vector<std::unique_ptr<TEntryWindow>> Entries;
    TWindow Window;
    // Made once the view can take its calls; it goes after the window, in
    // the destructor's body, while every part of the view is still there.
    std::unique_ptr<TWindowModel> WindowModel;
};

} // namespace vellimor::win32
