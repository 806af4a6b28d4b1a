#include "gui/qt/radiogroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace vellimor {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        Buttons.addButton(button, i);
        layout->addWidget(button, 1);
    }
}

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = Buttons.button(index)) {
        button->setChecked(true);
        return;
    }
    // Exclusive groups refuse to uncheck their chosen button directly.
    Buttons.setExclusive(false);
    if (QAbstractButton* checked = Buttons.checkedButton())
        checked->setChecked(false);
    Buttons.setExclusive(true);
}

QRadioButton* TRadioGroup::Item(int index) const {
    return static_cast<QRadioButton*>(Buttons.button(index));
}

} // namespace vellimor
