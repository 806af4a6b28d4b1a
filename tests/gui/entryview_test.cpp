// The Qt window's view of an entry: double-clicking a list entry after a run
// opens it with the entry's log line, its detail lines unwrapped, and its
// picture drawn with the deleted entities in their colour.
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <QTest>

#include "gui/formfixture.h"
#include "gui/qt/entryview.h"
#include "gui/qt/logview.h"
#include "gui/qt/radiogroup.h"
#include "picture/svgpicture.h"

namespace vellimor::test {
namespace {

// The pixels of image in the deletion colour's hue, below the legend (which
// names the deleted entities in that colour too). Antialiasing blends thin
// lines with the background, so the hue is what is compared, closely: real
// drawings have pens of a neighbouring hue.
int DeletionPixels(const QImage& image) {
    const int hue = QColor(DeletedColour).hue();
    int n = 0;
    for (int y = image.height() / 6; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.saturation() > 60 && std::abs(c.hue() - hue) < 3;
        }
    return n;
}

class TQtEntryView : public TFormFixture {
  protected:
    // A window listing the drawings of folder, run into the folder "out".
    void Run(const QString& folder) {
        std::filesystem::create_directories(Dir / "out");
        TForm1& f = Open({folder});
        f.RadioGroup1->SetItemIndex(2);
        f.Edit1->setText(Path("out"));
        RunBatch();
        ASSERT_EQ(int(f.Model().EntryReports().size()), f.ListBox1->count());
    }
    // Double-clicks the list's row and answers the view it opened, or null.
    TEntryView* DoubleClick(int row) {
        QListWidget* list = Form->ListBox1;
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        const auto views = Form->findChildren<TEntryView*>();
        return views.isEmpty() ? nullptr : views.back();
    }
    // Opens the view of every list entry, as the user does, and checks that
    // it shows what the model holds of it, the picture drawn; answers the
    // entries whose picture shows deleted entities.
    int CheckEveryEntry() {
        int withDeletions = 0;
        for (int row = 0; row < Form->ListBox1->count(); ++row) {
            SCOPED_TRACE(Form->ListBox1->item(row)->text().toStdString());
            const std::optional<TEntryContent> content = Form->Model().EntryContent(row);
            TEntryView* view = DoubleClick(row);
            if (!view || !content) {
                ADD_FAILURE() << "no view opened";
                continue;
            }
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
            EXPECT_EQ(view->windowTitle(), Form->ListBox1->item(row)->text());
            // The entry's line of the log, in its colour.
            EXPECT_EQ(view->Outcome->text().toStdString(), content->Outcome);
            EXPECT_EQ(view->Outcome->palette().color(QPalette::WindowText),
                      LogColour(content->OutcomeColour));
            EXPECT_TRUE(view->Outcome->isVisible());
            // The detail lines as the model broke them, none wrapped again.
            QStringList lines;
            for (const std::string& l : content->Lines)
                lines << QString::fromStdString(l);
            EXPECT_EQ(view->Figures->text(), lines.join('\n'));
            EXPECT_FALSE(view->Figures->wordWrap());
            EXPECT_GE(view->width(), view->Figures->sizeHint().width());
            EXPECT_GE(view->width(), view->Outcome->sizeHint().width());
            if (!content->Picture) {
                EXPECT_FALSE(view->Picture->isVisible());
                view->close();
                continue;
            }
            EXPECT_TRUE(view->Picture->isVisible());
            // It grows with its window.
            const QSize size = view->Picture->size();
            view->resize(view->size() + QSize(100, 80));
            QCoreApplication::processEvents();
            EXPECT_EQ(view->Picture->size(), size + QSize(100, 80));
            // The picture shows the deleted entities in their colour, and
            // only then: at its own size, where a text of a few millimetres
            // is some pixels high (in a small window it may be less than one).
            view->Picture->setFixedSize(content->Picture->PixelsWide, content->Picture->PixelsHigh);
            QCoreApplication::processEvents();
            const TEntryReport& report = Form->Model().EntryReports()[std::size_t(row)];
            const bool deleted = report.Figures.Total(&TKindFigures::Deleted) > 0;
            // A few pixels of another pen may blend to nearly that hue.
            const int pixels = DeletionPixels(view->Picture->grab().toImage());
            EXPECT_EQ(pixels > 10, deleted) << pixels << " pixels";
            withDeletions += pixels > 10;
            view->close();
        }
        return withDeletions;
    }
};

TEST_F(TQtEntryView, DoubleClickShowsTheEntrysLineFiguresAndPicture) {
    CopyExamples("src");
    const QString bad = Touch("src/not-a-drawing.jww");
    Run(Path("src"));
    ASSERT_EQ(Form->ListBox1->count(), 5);
    // Every drawing but the bad one loses entities outside its paper.
    EXPECT_EQ(CheckEveryEntry(), 4);

    // The failed entry's view is no empty window: its red line tells why.
    TEntryView* view = DoubleClick(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Outcome->text(), bad + "...[Error]JWW形式ファイルではない");
    EXPECT_EQ(view->Outcome->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_GE(view->height(), view->Outcome->sizeHint().height());
}

TEST_F(TQtEntryView, RealDrawingsShowTheirFiguresAndPicture) {
    VELLIMOR_REQUIRE_CORPUS();
    std::filesystem::create_directories(Dir / "src");
    for (const auto& p : CorpusFiles())
        std::filesystem::copy_file(p, Dir / "src" / p.filename());
    Run(Path("src"));
    CheckEveryEntry();
}

} // namespace
} // namespace vellimor::test
