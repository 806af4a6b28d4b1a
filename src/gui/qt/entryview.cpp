#include "gui/qt/entryview.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "gui/qt/logview.h"
#include "gui/qt/scenepainter.h"

namespace vellimor {

TScenePicture::TScenePicture(std::shared_ptr<const TPictureScene> scene, QWidget* parent)
    : QWidget(parent), Scene(std::move(scene)) {}

QSize TScenePicture::sizeHint() const {
    if (!Scene || Scene->PixelsWide <= 0 || Scene->PixelsHigh <= 0)
        return QSize(0, 0);
    return QSize(Scene->PixelsWide, Scene->PixelsHigh).scaled(640, 480, Qt::KeepAspectRatio);
}

void TScenePicture::paintEvent(QPaintEvent*) {
    if (!Scene)
        return;
    QPainter painter(this);
    PaintScene(painter, QRectF(rect()), *Scene);
}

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

    Picture = new TScenePicture(content.Picture, this);
    const bool drawn = content.Picture != nullptr;
    Picture->setVisible(drawn);
    if (!drawn) {
        // Only the texts: the window is as large as they are.
        layout->addStretch(1);
        adjustSize();
        return;
    }
    layout->addWidget(Picture, 1);
    // The picture opens at up to 640 by 480 in its own proportions, so that
    // no band of the window's background surrounds it, and never narrower
    // than the texts above it.
    const QSize size = Picture->sizeHint();
    Picture->setMinimumSize(size / 2);
    const QMargins m = layout->contentsMargins();
    const int texts = Outcome->sizeHint().height() + layout->spacing() +
                      (lines.isEmpty() ? 0 : Figures->sizeHint().height() + layout->spacing());
    const int width = std::max({size.width(), Outcome->sizeHint().width(),
                                lines.isEmpty() ? 0 : Figures->sizeHint().width()});
    resize(width + m.left() + m.right(), size.height() + texts + m.top() + m.bottom());
}

} // namespace vellimor
