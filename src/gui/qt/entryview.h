// The view of one entry of the last run: how it ended (its log line in the
// log's colour), its figures or why it failed, line by line as the model
// broke them, and the picture of the trimmed drawing with the deleted
// entities in the deletion colour. The picture grows with the window.
#pragma once

#include <QDialog>

#include "window/entrycontent.h"

class QLabel;
class QSvgWidget;

namespace vellimor {

class TEntryView : public QDialog {
    Q_OBJECT

  public:
    explicit TEntryView(const TEntryContent& content, QWidget* parent = nullptr);

    QLabel* Outcome;     // the entry's log line
    QLabel* Figures;     // the detail, one line of the content a line
    QSvgWidget* Picture; // the picture, hidden when there is none
};

} // namespace vellimor
