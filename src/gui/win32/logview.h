// The run's log: a read-only rich edit control ("RICHEDIT50W" of
// Msftedit.dll) with both scroll bars and no line wrapping, one paragraph
// per log line in the line's colour.
#pragma once

#include <string>

#include "batch/frontend.h"
#include "gui/win32/winapi.h"

namespace vellimor::win32 {

// The colour of a log line: navy, black, red, olive, maroon.
COLORREF LogColour(TLogColour colour);

class TLogView {
  public:
    // Creates the control as child id of parent. Msftedit.dll must be
    // loaded; the control is destroyed with its parent.
    void Create(HWND parent, int id);
    HWND Handle() const { return Control; }

    void Clear();
    // Adds a line at the end and scrolls to it; the oldest lines go once
    // the log holds more than its limit of characters.
    void AddLine(const std::wstring& text, COLORREF colour);
    // Replaces the last line (adds one to an empty log).
    void ReplaceLastLine(const std::wstring& text, COLORREF colour);

  private:
    long Length() const;
    // Replaces the characters from first to the end by text in colour.
    void ReplaceEnd(long first, const std::wstring& text, COLORREF colour);

    HWND Control = nullptr;
    int Lines = 0;
};

} // namespace vellimor::win32
