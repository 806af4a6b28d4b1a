// An entry's picture in its view: the trimmed drawing with what the
// trimming deleted in its own colour, painted from its scene with GDI+ and
// GDI at the pane's size and DPI, through a bitmap so that resizing does not
// flicker.
#pragma once

#include <memory>

#include "gui/win32/winapi.h"
#include "picture/scene.h"

namespace vellimor::win32 {

class TPicturePane {
  public:
    // Creates the pane as a child of parent showing scene.
    void Create(HWND parent, std::shared_ptr<const TPictureScene> scene);
    HWND Handle() const { return Pane; }

  private:
    template <typename T> friend LRESULT CALLBACK ObjectProcedure(HWND, UINT, WPARAM, LPARAM);
    void Attach(HWND pane);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint(HDC dc, const RECT& area) const;

    HWND Pane = nullptr;
    std::shared_ptr<const TPictureScene> Scene;
};

} // namespace vellimor::win32
