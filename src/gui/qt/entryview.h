// The view of one entry of the last run: how it ended (its log line in the
// log's colour), its figures or why it failed, line by line as the model
// broke them, and the picture of the trimmed drawing with the deleted
// entities in the deletion colour. The picture grows with the window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>

#include "window/entrycontent.h"

class QLabel;

namespace vellimor {

// The picture of a scene, painted at the widget's size with its shape kept.
class TScenePicture : public QWidget {
  public:
    TScenePicture(std::shared_ptr<const TPictureScene> scene, QWidget* parent);
    // The scene's own size within 640 by 480, its shape kept.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const TPictureScene> Scene;
};

class TEntryView : public QDialog {
    Q_OBJECT

  public:
    explicit TEntryView(const TEntryContent& content, QWidget* parent = nullptr);

    QLabel* Outcome;     // the entry's log line
    QLabel* Figures;     // the detail, one line of the content a line
    TScenePicture* Picture; // the picture, hidden when there is none
};

} // namespace vellimor
