// The Qt painter of a picture's scene, painted into real images of shapes
// both taller and wider than the picture's.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "gui/qt/scenepainter.h"
#include "support/paintedscene.h"

namespace vellimor::test {
namespace {

TEST(ScenePainter, PaintsTheSceneFittedIntoItsTarget) {
    const TPictureScene scene = PainterTestScene();
    for (const QSize size : {QSize(800, 600), QSize(1000, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " by " << size.height());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(PainterUnderlay));
        QPainter painter(&image);
        PaintScene(painter, QRectF(QPointF(0, 0), QSizeF(size)), scene);
        painter.end();
        CheckPaintedScene(size.width(), size.height(), [&image](int x, int y) {
            return TSceneColour(image.pixel(x, y) & 0xffffff);
        });
    }
}

} // namespace
} // namespace vellimor::test
