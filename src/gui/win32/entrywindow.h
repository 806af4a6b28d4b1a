// The view of one entry of the last run, opened by double-clicking it in the
// source list: its path as the caption, how it ended in its log colour, its
// figures or its reason line by line, and its picture. Resizable: the
// picture takes what the texts leave.
#pragma once

#include <memory>

#include "gui/win32/fonts.h"
#include "gui/win32/handles.h"
#include "gui/win32/picturepane.h"
#include "gui/win32/scale.h"
#include "window/entrycontent.h"

namespace vellimor::win32 {

class TEntryWindow {
  public:
    // Opens the view of content, owned by owner (it goes when owner goes).
    TEntryWindow(HWND owner, const TEntryContent& content);
    TEntryWindow(const TEntryWindow&) = delete;
    TEntryWindow& operator=(const TEntryWindow&) = delete;

    // The view's window; null once the user closed it.
    HWND Handle() const { return Window.Get(); }
    HWND OutcomeLine() const { return Outcome; }
    HWND DetailLines() const { return Details; }
    // The picture's pane; null when the entry has no picture.
    HWND PicturePane() const { return Picture.Handle(); }

  private:
    template <typename T> friend LRESULT CALLBACK ObjectProcedure(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND window);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate(HWND window);
    void OnSize();
    void OnGetMinMaxInfo(MINMAXINFO& info) const;
    void OnDpiChanged(UINT dpi, const RECT& suggested);
    LRESULT OnCtlColorStatic(HDC dc, HWND control) const;
    void OnNcDestroy();

    void ApplyFonts();
    // The pixel height of a line of its texts, with a little room.
    int LineHeight() const;
    // The client size the texts need, and the picture's room below them.
    SIZE NaturalClientSize() const;

    TEntryContent Content;
    TScale Scale;
    TFontSet Fonts;
    HWND Outcome = nullptr;
    HWND Details = nullptr;
    TPicturePane Picture;
    TWindow Window;
};

} // namespace vellimor::win32
