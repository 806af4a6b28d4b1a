// A page of the window whose controls stand where the window's layout table
// puts them (PlaceIn) for the page's size, again whenever the page is resized.
#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "window/windowlayout.h"

namespace vellimor {

class TLayoutPage : public QWidget {
  public:
    TLayoutPage() = default;
    // Puts control, a child of this page, at the place spec gives it.
    void Place(QWidget* control, const TControlSpec& spec);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceControl(QWidget* control, const TControlSpec& spec);

    std::vector<std::pair<QWidget*, const TControlSpec*>> Controls;
};

} // namespace vellimor
