#include "gui/qt/pagecontrol.h"

#include <QTabBar>

namespace vellimor {

namespace {

class TFixedHeightTabBar : public QTabBar {
  public:
    TFixedHeightTabBar(int height, QWidget* parent) : QTabBar(parent), Height(height) {}

  protected:
    QSize tabSizeHint(int index) const override {
        return QSize(QTabBar::tabSizeHint(index).width(), Height);
    }

  private:
    int Height;
};

} // namespace

TPageControl::TPageControl(int tabHeight, QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TFixedHeightTabBar(tabHeight, this));
    setTabPosition(QTabWidget::South);
}

} // namespace vellimor
