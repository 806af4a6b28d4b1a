// The place of an entry's picture in its view: the trimmed drawing with what
// the trimming deleted in its own colour.
//
// PICTURE: the picture is not drawn yet. The pane keeps the picture it is
// given (SVG text, as the model hands it over) and paints an empty sheet in
// its place; a painter of the picture's scene with GDI replaces Paint.
#pragma once

#include <string>

#include "gui/win32/winapi.h"

namespace vellimor::win32 {

class TPicturePane {
  public:
    // Creates the pane as a child of parent showing picture.
    void Create(HWND parent, const std::string& picture);
    HWND Handle() const { return Pane; }

  private:
    template <typename T> friend LRESULT CALLBACK ObjectProcedure(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND pane);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc, const RECT& area) const;

    HWND Pane = nullptr;
    std::string Picture;
};

} // namespace vellimor::win32
