#include "gui/qt/entryview.h"

#include <algorithm>

#include <QLabel>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

#include "gui/qt/logview.h"

namespace vellimor {

TEntryView::TEntryView(const TEntryContent& content, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(content.Title));
    auto* layout = new QVBoxLayout(this);

    Outcome = new QLabel(QString::fromStdString(content.Outcome), this);
    QPalette palette = Outcome->palette();
    palette.setColor(QPalette::WindowText, LogColour(content.OutcomeColour));
    Outcome->setPalette(palette);
    Outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Outcome);

    // The model broke the detail between its phrases; no word is broken here.
    QStringList lines;
    for (const std::string& line : content.Lines)
        lines << QString::fromStdString(line);
    Figures = new QLabel(lines.join('\n'), this);
    Figures->setWordWrap(false);
    Figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Figures->setVisible(!lines.isEmpty());
    layout->addWidget(Figures);

    Picture = new QSvgWidget(this);
    const bool drawn = !content.PictureSvg.empty();
    Picture->setVisible(drawn);
    if (!drawn) {
        // Only the texts: the window is as large as they are.
        layout->addStretch(1);
        adjustSize();
        return;
    }
    Picture->load(QByteArray::fromStdString(content.PictureSvg));
    Picture->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    layout->addWidget(Picture, 1);
    // The picture opens at up to 640 by 480 in its own proportions, so that
    // no band of the window's background surrounds it, and never narrower
    // than the texts above it.
    const QSize size = Picture->renderer()->defaultSize().scaled(640, 480, Qt::KeepAspectRatio);
    Picture->setMinimumSize(size / 2);
    const QMargins m = layout->contentsMargins();
    const int texts = Outcome->sizeHint().height() + layout->spacing() +
                      (lines.isEmpty() ? 0 : Figures->sizeHint().height() + layout->spacing());
    const int width = std::max({size.width(), Outcome->sizeHint().width(),
                                lines.isEmpty() ? 0 : Figures->sizeHint().width()});
    resize(width + m.left() + m.right(), size.height() + texts + m.top() + m.bottom());
}

} // namespace vellimor
