#include "gui/qt/layoutpage.h"

namespace vellimor {

void TLayoutPage::Place(QWidget* control, const TControlSpec& spec) {
    Controls.emplace_back(control, &spec);
    PlaceControl(control, spec);
}

void TLayoutPage::PlaceControl(QWidget* control, const TControlSpec& spec) {
    const TDipRect r = PlaceIn(spec, width(), height());
    control->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

void TLayoutPage::resizeEvent(QResizeEvent* event) {
    for (const auto& [control, spec] : Controls)
        PlaceControl(control, *spec);
    QWidget::resizeEvent(event);
}

} // namespace vellimor
