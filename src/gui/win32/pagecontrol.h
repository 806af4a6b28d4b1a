// The window's three pages: a tab control with its tabs at the bottom and
// one page window per tab, laid over the tab control's display area. The
// pages are children of the tab control's parent (the tab control itself
// keeps no children well), and hand their controls' notifications to it.
#pragma once

#include <array>

#include "gui/win32/winapi.h"
#include "window/windowlayout.h"

namespace vellimor::win32 {

class TPageControl {
  public:
    // Creates the tab control (child id of parent) with the pages' captions
    // and the three page windows, the first one shown.
    void Create(HWND parent, int id);

    HWND Tabs() const { return TabControl; }
    HWND Page(TWindowPage page) const { return Pages[std::size_t(page)]; }
    TWindowPage Current() const;
    // Brings page to the front, its tab chosen.
    void Show(TWindowPage page);
    // Shows the page whose tab the user chose (after TCN_SELCHANGE).
    void TabChosen();

    // Places the tab control at area (in its parent's pixels) and the pages
    // over its display area; answers that area.
    RECT Place(const RECT& area);
    // How much wider and higher the tab control is than its display area
    // with its present font.
    SIZE Overhead() const;

  private:
    HWND TabControl = nullptr;
    std::array<HWND, 3> Pages{};
};

} // namespace vellimor::win32
