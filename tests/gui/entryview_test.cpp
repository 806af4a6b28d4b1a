#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSvgWidget>
#include <QTest>

#include "batch/detailtext.h"
#include "batch/recordingfrontend.h"
#include "gui/entryview.h"
#include "gui/formfixture.h"
#include "gui/radiogroup.h"
#include "gui/threadfrontend.h"
#include "jww/jwwfile.h"
#include "messages/language.h"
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

class TEntryViewTest : public TFormFixture {
  protected:
    // Double-clicks the list's row and answers the view it opened, or null.
    TEntryView* DoubleClick(int row) {
        QListWidget* list = Form->ListBox1;
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        const auto views = Form->findChildren<TEntryView*>();
        return views.isEmpty() ? nullptr : views.back();
    }
    // Opens the view of every list entry after a run, as the user does, and
    // checks its figures and picture against the run's report and against
    // what the trimming pass does to the drawing; answers the entries that
    // lost any entity.
    int CheckEveryEntry() {
        int withDeletions = 0;
        for (int row = 0; row < Form->Sources().Count(); ++row) {
            const std::string source = Form->Sources().Entries()[std::size_t(row)];
            SCOPED_TRACE(source);
            TEntryView* view = DoubleClick(row);
            if (!view) {
                ADD_FAILURE() << "no view opened";
                continue;
            }
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
            EXPECT_EQ(view->windowTitle().toStdString(), source);
            const TEntryReport& report = Form->EntryReports()[std::size_t(row)];
            EXPECT_EQ(report.Source, source);
            // The figures are the command line's detail line of this entry.
            EXPECT_EQ(view->Figures->text(), QString::fromStdString(DetailLine(report)).trimmed());
            if (!report.Trimmed) {
                EXPECT_EQ(report.Outcome, TEntryOutcome::Failed);
                EXPECT_FALSE(view->Picture->isVisible());
                view->close();
                continue;
            }
            // ... and they are what the trimming pass does to the drawing.
            TBindImageStore images;
            TJwwData doc(images);
            (void)LoadFromFile(doc, source);
            const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
            images.RemoveWorkFolder();
            EXPECT_EQ(report.Figures.Total(&TKindFigures::Deleted), cut.Deleted);
            EXPECT_EQ(report.Figures.Total(&TKindFigures::Kept), cut.Kept);
            EXPECT_TRUE(view->Figures->text().contains(QString::number(cut.Kept)));
            // The picture shows the deleted entities in their colour, and only
            // then.
            EXPECT_TRUE(view->Picture->isVisible());
            const int pixels = DeletionPixels(view->Picture->grab().toImage());
            EXPECT_EQ(pixels > 0, cut.Deleted > 0)
                << pixels << " pixels, " << cut.Deleted << " deleted";
            withDeletions += cut.Deleted > 0;
            view->close();
        }
        return withDeletions;
    }
};

TEST_F(TEntryViewTest, DoubleClickShowsTheRunsFiguresAndPictureOfTheEntry) {
    const QStringList sources = CopyExamples("src");
    const QString bad = Touch("src/not-a-drawing.jww");
    std::filesystem::create_directories(Dir / "out");
    TForm1& f = Open({Path("src")});
    ASSERT_EQ(f.Sources().Count(), 5);
    EXPECT_EQ(f.ShowEntry(0), nullptr); // nothing ran yet
    f.RadioGroup1->SetItemIndex(2);
    f.Edit1->setText(Path("out"));
    ASSERT_EQ(RunBatch(), TBatchOutcome::Finished);
    ASSERT_EQ(f.EntryReports().size(), 5u);
    EXPECT_EQ(f.EntryReports()[2].Source, bad.toStdString());
    EXPECT_EQ(f.EntryReports()[2].Outcome, TEntryOutcome::Failed);

    // Every drawing but the bad one loses entities outside its paper.
    EXPECT_EQ(CheckEveryEntry(), 4);
}

TEST_F(TEntryViewTest, RealDrawingsShowTheirFiguresAndPicture) {
    VELLIMOR_REQUIRE_CORPUS();
    std::filesystem::create_directories(Dir / "src");
    std::filesystem::create_directories(Dir / "out");
    for (const auto& p : CorpusFiles())
        std::filesystem::copy_file(p, Dir / "src" / p.filename());
    TForm1& f = Open({Path("src")});
    f.RadioGroup1->SetItemIndex(2);
    f.Edit1->setText(Path("out"));
    ASSERT_EQ(RunBatch(), TBatchOutcome::Finished);
    ASSERT_EQ(int(f.EntryReports().size()), f.Sources().Count());
    CheckEveryEntry();
}

// The variables that choose the language set as given (the others unset)
// for as long as it lives; then they and the catalogue's language are as
// they were.
class TLanguageEnvironment {
  public:
    explicit TLanguageEnvironment(const char* lang) : Language(CurrentLanguage()) {
        for (const char* name : Names) {
            Saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("LANG", lang);
    }
    ~TLanguageEnvironment() {
        for (const TSaved& s : Saved) {
            if (s.Set)
                qputenv(s.Name, s.Value);
            else
                qunsetenv(s.Name);
        }
        SetLanguage(Language);
    }

  private:
    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    struct TSaved {
        const char* Name;
        bool Set;
        QByteArray Value;
    };
    std::vector<TSaved> Saved;
    TLanguage Language;
};

TEST_F(TEntryViewTest, FiguresAreInTheLanguageTheEnvironmentChooses) {
    const struct {
        const char* Lang;
        QString Figures; // the figures' start in that language
    } cases[] = {
        {"ja_JP.UTF-8", "削除 "},
        {"C", "deleted "},
    };
    const QStringList sources = CopyExamples("src");
    std::filesystem::create_directories(Dir / "out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lang);
        TLanguageEnvironment environment(c.Lang);
        TForm1& f = Open({sources[3]});
        f.RadioGroup1->SetItemIndex(2);
        f.Edit1->setText(Path("out"));
        ASSERT_EQ(RunBatch(), TBatchOutcome::Finished);
        TEntryView* view = DoubleClick(0);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->Figures->text().startsWith(c.Figures))
            << view->Figures->text().toStdString();
        view->close();
    }
}

// The pictures a run keeps are bounded: a drawing over the entity limit is
// not drawn, and once the pictures hold the byte budget no further one is.
TEST(ThreadFrontEndPictures, StayWithinTheirLimits) {
    TBindImageStore images;
    TJwwData doc(images);
    ASSERT_TRUE(LoadFromFile(doc, (SourceDir() / "examples" / "plan-a4.jww").string()));
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_GT(cut.Deleted, 0);
    const TTrimmedDrawing trimmed{doc, cut.DeletedEntries};
    // The picture draws the kept entities and the deleted ones.
    const int64_t entities = cut.Kept + cut.Deleted;
    struct TCase {
        TPictureLimits Limits;
        std::size_t Drawn; // of three pictures
    } cases[] = {
        {{}, 3},
        {{entities - 1, std::size_t(1) << 30}, 0},
        {{entities, 1}, 1}, // the first reaches the budget
    };
    for (const TCase& c : cases) {
        TRecordingFrontEnd target;
        QObject context;
        std::vector<std::size_t> drawn;
        TThreadFrontEnd frontEnd(
            target, &context,
            [&](std::size_t position, const std::string& svg) {
                EXPECT_NE(svg.find("<svg"), std::string::npos);
                drawn.push_back(position);
            },
            c.Limits);
        for (std::size_t i = 0; i < 3; ++i) {
            TEntryReport report;
            report.Position = i;
            frontEnd.DrawingInHand(report, trimmed);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(drawn.size(), c.Drawn);
    }
    images.RemoveWorkFolder();
}

} // namespace
} // namespace vellimor::test
