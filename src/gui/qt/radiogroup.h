// A framed group of radio buttons with one chosen item, its items spread
// evenly over the group's height.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace vellimor {

class TRadioGroup : public QGroupBox {
  public:
    // A group with the given caption (empty for none) and items.
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent);
    // The chosen item, -1 when none is.
    int ItemIndex() const { return Buttons.checkedId(); }
    // Chooses item index; an index outside the items chooses none.
    void SetItemIndex(int index);
    // The button of item index.
    QRadioButton* Item(int index) const;

  private:
    QButtonGroup Buttons;
};

} // namespace vellimor
