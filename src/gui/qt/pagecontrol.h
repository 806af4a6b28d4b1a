// A tab control with its tabs at the bottom and tabs of a fixed height, so
// that its pages keep the room the window's layout gives them whatever the
// font's line height.
#pragma once

#include <QTabWidget>

namespace vellimor {

class TPageControl : public QTabWidget {
  public:
    // Tabs of tabHeight pixels at the bottom.
    TPageControl(int tabHeight, QWidget* parent);
};

} // namespace vellimor
