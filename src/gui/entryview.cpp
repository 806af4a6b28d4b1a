#include "gui/entryview.h"

#include <QLabel>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

#include "batch/detailtext.h"

namespace vellimor {

TEntryView::TEntryView(const TEntryReport& report, const std::string& picture, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromStdString(report.Source));
    auto* layout = new QVBoxLayout(this);
    // The detail line without the indent it has under a log line.
    Figures = new QLabel(QString::fromStdString(DetailLine(report)).trimmed(), this);
    Figures->setWordWrap(true);
    Figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Figures);
    Picture = new QSvgWidget(this);
    Picture->load(QByteArray::fromStdString(picture));
    Picture->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    Picture->setVisible(!picture.empty());
    layout->addWidget(Picture, 1);
    // The picture opens at up to 640 by 480 in its own proportions, so that
    // no band of the window's background surrounds it.
    QSize size(480, 0);
    if (!picture.empty()) {
        size = Picture->renderer()->defaultSize().scaled(640, 480, Qt::KeepAspectRatio);
        Picture->setMinimumSize(size / 2);
    }
    const QMargins m = layout->contentsMargins();
    resize(size.width() + m.left() + m.right(), size.height() +
                                                    Figures->heightForWidth(size.width()) +
                                                    layout->spacing() + m.top() + m.bottom());
}

} // namespace vellimor
