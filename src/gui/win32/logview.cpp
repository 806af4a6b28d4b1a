#include "gui/win32/logview.h"

namespace vellimor::win32 {

namespace {

// The log keeps at most this many characters; older lines go first.
constexpr long MaxLogCharacters = 4096000;

} // namespace

COLORREF LogColour(TLogColour colour) {
    switch (colour) {
    case TLogColour::Navy:
        return RGB(0, 0, 128);
    case TLogColour::Black:
        return RGB(0, 0, 0);
    case TLogColour::Red:
        return RGB(255, 0, 0);
    case TLogColour::Olive:
        return RGB(128, 128, 0);
    case TLogColour::Maroon:
        return RGB(128, 0, 0);
    }
    return RGB(0, 0, 0);
}

void TLogView::Create(HWND parent, int id) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                        ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                        ES_DISABLENOSCROLL;
    Control = ::CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"", style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(INT_PTR(id)), ::GetModuleHandleW(nullptr),
                                nullptr);
    // No target device and a line width of 1: no line wraps.
    ::SendMessageW(Control, EM_SETTARGETDEVICE, 0, 1);
    // Room for a line beyond the limit before the oldest lines go.
    ::SendMessageW(Control, EM_EXLIMITTEXT, 0, 2 * MaxLogCharacters);
    ::SendMessageW(Control, EM_SETUNDOLIMIT, 0, 0);
}

long TLogView::Length() const {
    GETTEXTLENGTHEX how{GTL_NUMCHARS | GTL_PRECISE, 1200}; // characters of UTF-16
    return long(::SendMessageW(Control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0));
}

void TLogView::ReplaceEnd(long first, const std::wstring& text, COLORREF colour) {
    // The view follows the log down to its end, but keeps its column: the
    // control would scroll to the end of the line it writes.
    POINT before{};
    ::SendMessageW(Control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&before));
    CHARRANGE range{first, Length()};
    ::SendMessageW(Control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = colour;
    ::SendMessageW(Control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    ::SendMessageW(Control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(Control, WM_VSCROLL, SB_BOTTOM, 0);
    POINT after{};
    ::SendMessageW(Control, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&after));
    after.x = before.x;
    ::SendMessageW(Control, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&after));
}

void TLogView::Clear() {
    ::SetWindowTextW(Control, L"");
    Lines = 0;
}

void TLogView::AddLine(const std::wstring& text, COLORREF colour) {
    // A paragraph ends in CR in a rich edit control.
    ReplaceEnd(Length(), Lines > 0 ? L"\r" + text : text, colour);
    ++Lines;
    while (Lines > 1 && Length() > MaxLogCharacters) {
        const long second = long(::SendMessageW(Control, EM_LINEINDEX, 1, 0));
        CHARRANGE first{0, second};
        ::SendMessageW(Control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
        ::SendMessageW(Control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        --Lines;
    }
}

void TLogView::ReplaceLastLine(const std::wstring& text, COLORREF colour) {
    if (Lines == 0) {
        AddLine(text, colour);
        return;
    }
    const long last = long(::SendMessageW(Control, EM_GETLINECOUNT, 0, 0)) - 1;
    ReplaceEnd(long(::SendMessageW(Control, EM_LINEINDEX, WPARAM(last), 0)), text, colour);
}

} // namespace vellimor::win32
