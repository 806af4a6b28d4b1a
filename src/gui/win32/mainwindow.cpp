#include "gui/win32/mainwindow.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "gui/win32/windowclass.h"
#include "messages/messages.h"

namespace vellimor::win32 {

namespace {

constexpr const wchar_t* WindowClass = L"VellimorWindow";
// The window's own font height, in device-independent pixels: tabs and the
// status bar.
constexpr int WindowFontHeight = 13;
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

std::wstring WindowText(HWND window) {
    std::wstring text(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info))
        return TRUE;
    auto& screens = *reinterpret_cast<std::vector<TScreenArea>*>(list);
    const RECT& r = info.rcWork;
    const TScreenArea area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // The primary screen first.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        screens.insert(screens.begin(), area);
    else
        screens.push_back(area);
    return TRUE;
}

// Ends a dialog of the window's thread that the window owns: a message box
// as if No were pressed (an OK box takes it as OK), any other as cancelled.
BOOL CALLBACK EndOwnedDialog(HWND window, LPARAM owner) {
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, int(std::size(name)));
    if (std::wstring_view(name) == L"#32770" &&
        ::GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner))
        ::EndDialog(window, ::GetDlgItem(window, IDNO) ? IDNO : IDCANCEL);
    return TRUE;
}

bool IsKeyDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

} // namespace

TMainWindow::TMainWindow(TWindowSetup setup, TDialogs& dialogs)
    : Dialogs(dialogs), RichEditLibrary(::LoadLibraryW(L"Msftedit.dll")) {
    INITCOMMONCONTROLSEX classes{sizeof classes,
                                 ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
    RegisterClassOnce(WindowClass, ObjectProcedure<TMainWindow>, ::GetSysColorBrush(COLOR_BTNFACE),
                      true);
    WindowModel = std::make_unique<TWindowModel>(*this, std::move(setup));
    ::CreateWindowExW(WindowExStyle, WindowClass, WideFromUtf8(WindowCaption()).c_str(),
                      WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
}

TMainWindow::~TMainWindow() {
    Window.Reset();
    // A run still going stops here, and its calls find no window.
    WindowModel.reset();
}

void TMainWindow::Show(int showCommand) {
    Model().FormShow();
    ::ShowWindow(Handle(), showCommand);
    ::UpdateWindow(Handle());
    // The keys start in the source list, as Tab would take them there.
    ::SetFocus(Control(TControlId::ListBox1));
}

std::vector<const TEntryWindow*> TMainWindow::EntryViews() const {
    std::vector<const TEntryWindow*> open;
    for (const auto& entry : Entries) {
        if (entry->Handle())
            open.push_back(entry.get());
    }
    return open;
}

// ---- Messages -------------------------------------------------------------------

void TMainWindow::Attach(HWND window) {
    Window.Reset(window);
    WakeTarget = window;
}

LRESULT TMainWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = Window.Get();
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        OnEndSession(wParam != FALSE);
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam)))
            return TRUE;
        return ::DefWindowProcW(window, message, wParam, lParam);
    case WakeMessage:
        OnWake();
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy();
        return ::DefWindowProcW(window, message, wParam, lParam);
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void TMainWindow::OnCreate(HWND window) {
    Scale = TScale::Of(window);
    Pages.Create(window, TabsId);
    Controls.Create(Pages);
    Status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0,
                               0, 0, 0, window, reinterpret_cast<HMENU>(INT_PTR(StatusBarId)),
                               ::GetModuleHandleW(nullptr), nullptr);
    // One part as wide as the bar.
    int right = -1;
    ::SendMessageW(Status, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&right));
    Controls.Choose(TControlId::RadioGroup1, 0);
    Controls.Choose(TControlId::RadioGroup2, 1);
    ApplyFonts();
    ::DragAcceptFiles(window, TRUE);
}

void TMainWindow::ApplyFonts() {
    TFontSet fonts(Scale.Dpi);
    Controls.SetFonts(fonts);
    const HFONT font = fonts.Ui(WindowFontHeight);
    for (HWND control : {Pages.Tabs(), Status})
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // The old fonts go only now that no control uses them.
    Fonts = std::move(fonts);
    ::SendMessageW(Control(TControlId::ListBox1), LB_SETHORIZONTALEXTENT,
                   WPARAM(Scale(ScrollWidth)), 0);
}

void TMainWindow::OnSize() {
    if (!Status)
        return;
    RECT client;
    ::GetClientRect(Handle(), &client);
    // The status bar takes its own height at the bottom.
    ::SendMessageW(Status, WM_SIZE, 0, 0);
    RECT bar;
    ::GetWindowRect(Status, &bar);
    const RECT pages = Pages.Place({0, 0, client.right, client.bottom - (bar.bottom - bar.top)});
    Controls.Place(Scale, pages.right - pages.left, pages.bottom - pages.top);
    // Everything again, in order: each page's background, then the
    // controls on it.
    ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

SIZE TMainWindow::MinimumClientSize() const {
    const SIZE overhead = Pages.Overhead();
    RECT bar{};
    ::GetWindowRect(Status, &bar);
    const int width = std::max(Scale(MinimumClientWidth), int(overhead.cx) + Scale(BasePageWidth));
    const int height =
        std::max(Scale(MinimumClientHeight),
                 int(overhead.cy) + Scale(BasePageHeight) + int(bar.bottom - bar.top));
    return {width, height};
}

SIZE TMainWindow::OuterSize(SIZE client) const {
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&outer, WindowStyle, FALSE, WindowExStyle, Scale.Dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

void TMainWindow::OnGetMinMaxInfo(MINMAXINFO& info) {
    if (!Status)
        return;
    const SIZE least = OuterSize(MinimumClientSize());
    info.ptMinTrackSize = {least.cx, least.cy};
}

void TMainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
    Scale.Dpi = dpi;
    ApplyFonts();
    ::SetWindowPos(Handle(), nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    OnSize();
}

void TMainWindow::OnCommand(int id, int code) {
    TWindowModel& model = Model();
    if (id == CommandId(TControlId::ListBox1)) {
        if (code == LBN_DBLCLK) {
            const HWND list = Control(TControlId::ListBox1);
            model.EntryActivated(int(::SendMessageW(list, LB_GETCARETINDEX, 0, 0)));
        }
        return;
    }
    if (code != BN_CLICKED)
        return;
    switch (TControlId(id - CommandId(TControlId::Label1))) {
    case TControlId::ButtonA:
        model.ButtonAClick();
        break;
    case TControlId::ButtonR:
        model.ButtonRClick();
        break;
    case TControlId::ButtonC:
        model.ButtonCClick();
        break;
    case TControlId::Button1:
        model.Button1Click();
        break;
    case TControlId::Button2:
        model.Button2Click();
        break;
    case TControlId::Button3:
        model.Button3Click();
        break;
    case TControlId::Button4:
        ::SendMessageW(Handle(), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void TMainWindow::OnNotify(const NMHDR& header) {
    if (header.hwndFrom == Pages.Tabs() && header.code == TCN_SELCHANGE)
        Pages.TabChosen();
}

void TMainWindow::OnDropFiles(HDROP handle) {
    const TDrop drop(handle);
    const UINT count = ::DragQueryFileW(drop.Get(), 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> paths;
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(std::size_t(::DragQueryFileW(drop.Get(), i, nullptr, 0)) + 1, L'\0');
        name.resize(::DragQueryFileW(drop.Get(), i, name.data(), UINT(name.size())));
        if (!name.empty())
            paths.push_back(Utf8FromWide(name));
    }
    Model().Drop(paths);
}

void TMainWindow::OnClose() {
    if (Model().CloseRequested())
        Window.Reset();
}

bool TMainWindow::OnQueryEndSession() {
    // Without a run the session may end, and its end closes the window; the
    // end may still be cancelled, so a question open stays open till then.
    // During a run the session waits: the run stops after the files in hand
    // (a question open is ended as answered No), and the window closes
    // (ending the program) once it has stopped.
    if (!Model().Running())
        return true;
    if (Model().StopWithoutAsking())
        return true;
    // What the system shows while the window holds the session's end back.
    ::ShutdownBlockReasonCreate(Handle(),
                                WideFromUtf8(Message(TMessage::WindowEndSessionReason)).c_str());
    return false;
}

void TMainWindow::OnEndSession(bool ending) {
    // The session may end the process as soon as this returns: the run
    // stops after the files in hand, and the window closes with its
    // settings written, before it returns.
    if (!ending)
        return;
    Model().StopWithoutAsking();
    MSG message{};
    while (Window.Get() && Model().Running()) {
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            break;
        }
        Dispatch(message);
    }
    if (Window.Get())
        OnClose();
    // A message box ended below this call (the end came inside its loop)
    // sees its end at its next message; the loop above may have taken the
    // one its ending posted.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool TMainWindow::OnSetCursor(HWND over, int hitTest) {
    // While busy the client area shows that work goes on in the background.
    if (!Busy || hitTest != HTCLIENT || (over != Handle() && !::IsChild(Handle(), over)))
        return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
    return true;
}

void TMainWindow::OnWake() {
    // Cleared first: a call queued from now on posts a new wake.
    WakePosted = false;
    Model().Deliver();
}

void TMainWindow::OnNcDestroy() {
    ::ShutdownBlockReasonDestroy(Handle());
    WakeTarget = nullptr;
    Window.Release();
    if (QuitOnDestroy)
        ::PostQuitMessage(0);
}

void TMainWindow::Dispatch(MSG& message) {
    if (PreTranslate(message))
        return;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

bool TMainWindow::PreTranslate(MSG& message) {
    const HWND window = Handle();
    if (!window || (message.hwnd != window && !::IsChild(window, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
        Model().Escape();
        return true;
    }
    const bool key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
    const bool mouse = message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    if (Busy && (key || mouse)) {
        // Alt+F4 still closes the window, as its caption's button does.
        return !(message.message == WM_SYSKEYDOWN && message.wParam == VK_F4);
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && IsKeyDown(VK_CONTROL)) {
        const int step = IsKeyDown(VK_SHIFT) ? 2 : 1;
        ShowPage(TWindowPage((int(Pages.Current()) + step) % 3));
        return true;
    }
    return ::IsDialogMessageW(window, &message) != FALSE;
}

// ---- The view's side of the model -------------------------------------------------

void TMainWindow::Wake() {
    if (!WakePosted.exchange(true))
        ::PostMessageW(WakeTarget.load(), WakeMessage, 0, 0);
}

void TMainWindow::ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                              int scrollWidth) {
    const HWND list = Control(TControlId::ListBox1);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries) {
        const std::wstring text = WideFromUtf8(entry);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ScrollWidth = scrollWidth;
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, WPARAM(Scale(scrollWidth)), 0);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    const HWND count = Control(TControlId::LabelA1);
    ::SetWindowTextW(count, WideFromUtf8(countText).c_str());
    ::UpdateWindow(count);
}

std::vector<int> TMainWindow::SelectedSources() {
    const HWND list = Control(TControlId::ListBox1);
    const LRESULT count = ::SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    if (count <= 0)
        return {};
    std::vector<int> rows(static_cast<std::size_t>(count));
    rows.resize(
        std::size_t(std::max<LRESULT>(0, ::SendMessageW(list, LB_GETSELITEMS, WPARAM(count),
                                                        reinterpret_cast<LPARAM>(rows.data())))));
    return rows;
}

void TMainWindow::ShowDestination(const TDestinationControls& controls) {
    Controls.Choose(TControlId::RadioGroup1, controls.DestMode);
    Controls.Choose(TControlId::RadioGroup2, controls.CollisionMode);
    ::SetWindowTextW(Control(TControlId::Edit1), WideFromUtf8(controls.DestFolder).c_str());
    ::SetWindowTextW(Control(TControlId::Edit2), WideFromUtf8(controls.MoveFolder).c_str());
}

TDestinationControls TMainWindow::ReadDestination() {
    TDestinationControls controls;
    controls.DestMode = Controls.Chosen(TControlId::RadioGroup1);
    controls.CollisionMode = Controls.Chosen(TControlId::RadioGroup2);
    controls.DestFolder = Utf8FromWide(WindowText(Control(TControlId::Edit1)));
    controls.MoveFolder = Utf8FromWide(WindowText(Control(TControlId::Edit2)));
    return controls;
}

TWindowPlace TMainWindow::Place() {
    RECT outer;
    if (::IsZoomed(Handle()) || ::IsIconic(Handle())) {
        // The place it has when restored, given in the coordinates of the
        // work area of its screen.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(Handle(), &placement);
        outer = placement.rcNormalPosition;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
        ::OffsetRect(&outer, monitor.rcWork.left - monitor.rcMonitor.left,
                     monitor.rcWork.top - monitor.rcMonitor.top);
    } else {
        ::GetWindowRect(Handle(), &outer);
    }
    const SIZE frame = OuterSize({0, 0});
    return {outer.left, outer.top, Scale.Dip(outer.right - outer.left - frame.cx),
            Scale.Dip(outer.bottom - outer.top - frame.cy)};
}

void TMainWindow::SetPlace(const TWindowPlace& place) {
    const SIZE least = MinimumClientSize();
    const SIZE outer = OuterSize({std::max(Scale(place.Width), int(least.cx)),
                                  std::max(Scale(place.Height), int(least.cy))});
    ::SetWindowPos(Handle(), nullptr, place.Left, place.Top, outer.cx, outer.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<TScreenArea> TMainWindow::Screens() {
    std::vector<TScreenArea> screens;
    ::EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

void TMainWindow::SetStatus(const std::string& text) {
    ::SendMessageW(Status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(WideFromUtf8(text).c_str()));
}

void TMainWindow::ClearLog() {
    Controls.Log().Clear();
}

void TMainWindow::AddLogLine(const std::string& text, TLogColour colour) {
    Controls.Log().AddLine(WideFromUtf8(text), LogColour(colour));
}

void TMainWindow::ReplaceLastLogLine(const std::string& text, TLogColour colour) {
    Controls.Log().ReplaceLastLine(WideFromUtf8(text), LogColour(colour));
}

void TMainWindow::ShowPage(TWindowPage page) {
    Pages.Show(page);
}

void TMainWindow::Focus(TWindowControl control) {
    switch (control) {
    case TWindowControl::SourceList:
        ::SetFocus(Control(TControlId::ListBox1));
        break;
    case TWindowControl::DestFolder:
        ::SetFocus(Control(TControlId::Edit1));
        break;
    case TWindowControl::MoveFolder:
        ::SetFocus(Control(TControlId::Edit2));
        break;
    }
}

void TMainWindow::SetBusy(bool busy) {
    Busy = busy;
}

bool TMainWindow::Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) {
    return Dialogs.Ask(Handle(), WideFromUtf8(text), kind, defaultButton);
}

void TMainWindow::Tell(const std::string& text) {
    Dialogs.Tell(Handle(), WideFromUtf8(text));
}

std::vector<std::string> TMainWindow::ChooseFiles(const std::string& title,
                                                  const std::string& folder,
                                                  const std::string& filterName,
                                                  const std::string& pattern) {
    std::vector<std::string> files;
    for (const std::wstring& file :
         Dialogs.ChooseFiles(Handle(), WideFromUtf8(title), WideFromUtf8(folder),
                             WideFromUtf8(filterName), L"*" + WideFromUtf8(pattern)))
        files.push_back(Utf8FromWide(file));
    return files;
}

std::string TMainWindow::ChooseFolder(const std::string& title, const std::string& folder) {
    return Utf8FromWide(Dialogs.ChooseFolder(Handle(), WideFromUtf8(title), WideFromUtf8(folder)));
}

void TMainWindow::CancelDialog() {
    // The message box's or dialog's own loop returns once this call is back in it.
    ::EnumThreadWindows(::GetCurrentThreadId(), EndOwnedDialog, reinterpret_cast<LPARAM>(Handle()));
}

void TMainWindow::ShowEntry(const TEntryContent& content) {
    // Views the user closed go first.
    std::erase_if(Entries, [](const auto& entry) { return !entry->Handle(); });
    Entries.push_back(std::make_unique<TEntryWindow>(Handle(), content));
}

void TMainWindow::Close() {
    OnClose();
}

} // namespace vellimor::win32
