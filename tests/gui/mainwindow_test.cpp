#include <QDropEvent>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include "batch/settingsfile.h"
#include "gui/formfixture.h"
#include "gui/logview.h"
#include "gui/radiogroup.h"

namespace vellimor::test {
namespace {

using TMainWindow = TFormFixture;

QStringList Entries(const TForm1& form) {
    QStringList list;
    for (const std::string& e : form.Sources().Entries())
        list << QString::fromStdString(e);
    return list;
}

QStringList ShownEntries(const TForm1& form) {
    QStringList list;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        list << form.ListBox1->item(i)->text();
    return list;
}

void Drop(TForm1& form, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // Through the window system's window, as a drop from a file manager comes:
    // the list under the point passes it on to the window.
    const QPoint at = form.ListBox1->mapTo(&form, QPoint(50, 50));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.windowHandle(), &drop);
}

TEST_F(TMainWindow, HasThePartsLayoutCaptionsAndTexts) {
    TForm1& f = Open();
    EXPECT_EQ(f.windowTitle(), "Vellimor Ver.1.04");
    EXPECT_EQ(f.size(), QSize(463, 364));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.PageControl1->tabPosition(), QTabWidget::South);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);
    const QStringList tabs = {"変換元の設定→変換開始", "変換先の設定", "変換ログ"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.PageControl1->tabText(i), tabs[i]);

    struct Place {
        QWidget* Widget;
        QRect Geometry;
        QString Text;
    };
    const Place places[] = {
        {f.StatusBar1, {0, 345, 463, 19}, ""},
        {f.LabelA1, {200, 8, 250, 13}, ""},
        {f.ListBox1, {8, 24, 441, 249}, ""},
        {f.ButtonA, {8, 280, 65, 33}, "追加(&A)"},
        {f.ButtonR, {80, 280, 65, 33}, "解除(&R)"},
        {f.ButtonC, {152, 280, 73, 33}, "全解除(&C)"},
        {f.Button3, {232, 280, 121, 33}, "変換開始(&G)"},
        {f.Button4, {360, 280, 89, 33}, "終了(&X)"},
        {f.RadioGroup1, {8, 20, 433, 85}, ""},
        {f.Edit1, {8, 128, 385, 21}, ""},
        {f.Button1, {400, 126, 41, 25}, "参照"},
        {f.RadioGroup2, {8, 160, 433, 105}, "変換先に同一ファイル名があった場合"},
        {f.Edit2, {8, 284, 385, 21}, ""},
        {f.Button2, {400, 283, 41, 25}, "参照"},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.Widget->metaObject()->className() + (" " + p.Text.toStdString()));
        EXPECT_EQ(p.Widget->geometry(), p.Geometry);
        if (auto* b = qobject_cast<QPushButton*>(p.Widget)) {
            EXPECT_EQ(b->text(), p.Text);
        }
        if (auto* g = qobject_cast<QGroupBox*>(p.Widget)) {
            EXPECT_EQ(g->title(), p.Text);
        }
    }
    const std::pair<QLabel*, QPoint> labels[] = {
        {f.Label1, {8, 4}}, {f.Label2, {8, 4}}, {f.Label3, {8, 112}}, {f.Label4, {8, 268}}};
    for (auto [label, at] : labels)
        EXPECT_EQ(label->pos(), at);
    EXPECT_EQ(f.Label1->text(), "変換元ファイル一覧：");
    EXPECT_EQ(f.Label4->text(), "移動先フォルダ：");
    EXPECT_EQ(f.RadioGroup1->Item(2)->text(),
              "指定フォルダに作成（全ファイル名の先頭に番号_を付加）");
    EXPECT_EQ(f.RadioGroup2->Item(2)->text(), "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)");
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
    EXPECT_EQ(f.Button3->font().pixelSize(), 16);
    EXPECT_EQ(f.RadioGroup1->font().pixelSize(), 12);
    EXPECT_EQ(f.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(f.RichEdit1->isReadOnly());
    EXPECT_EQ(f.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(f.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(TMainWindow, JapaneseTextsHaveAFontAndFitTheirControls) {
    TForm1& f = Open();
    // The font found for the window must have the glyphs of the texts.
    const QFontMetrics window(f.font());
    for (QChar c : QString("変換元ファイル一覧：～→（）")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(window.inFont(c));
    }
    // Hidden pages are laid out when first shown.
    f.PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    std::vector<QWidget*> texts = {f.ButtonA, f.ButtonR, f.ButtonC, f.Button3,
                                   f.Button4, f.Button1, f.Button2};
    for (int i = 0; i < 4; ++i)
        texts.push_back(f.RadioGroup2->Item(i));
    for (int i = 0; i < 3; ++i)
        texts.push_back(f.RadioGroup1->Item(i));
    for (QWidget* w : texts) {
        auto* b = static_cast<QAbstractButton*>(w);
        SCOPED_TRACE(b->text().toStdString());
        const int width = QFontMetrics(b->font()).horizontalAdvance(QString(b->text()).remove('&'));
        EXPECT_LE(width + 8, b->width());
        EXPECT_LE(QFontMetrics(b->font()).height(), b->height());
    }
    // Every control lies inside its tab page.
    for (QWidget* page : {f.TabSheet1, f.TabSheet2}) {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            SCOPED_TRACE(child->metaObject()->className());
            SCOPED_TRACE(QString("%1,%2 %3x%4 in %5x%6")
                             .arg(child->x())
                             .arg(child->y())
                             .arg(child->width())
                             .arg(child->height())
                             .arg(page->width())
                             .arg(page->height())
                             .toStdString());
            EXPECT_TRUE(page->rect().contains(child->geometry()));
        }
    }
}

TEST_F(TMainWindow, CommandLineListsExistingDrawingsOnlySorted) {
    const QString b = Touch("b.jww"), a = Touch("A.JWW"), dxf = Touch("c.dxf");
    TForm1& f = Open({b, "", dxf, a, Path("missing.jww"), b});
    EXPECT_EQ(Entries(f), (QStringList{a, b}));
    EXPECT_EQ(ShownEntries(f), (QStringList{a, b}));
    EXPECT_EQ(f.LabelA1->text(), "2 Files");
}

TEST_F(TMainWindow, DropsTakeNewDrawingsAndTheDrawingsInsideAFolder) {
    const QString a = Touch("a.jww"), b = Touch("b.jww");
    TForm1& f = Open({a});
    // A .txt and an already listed file among three: only the new drawing.
    Drop(f, {Touch("notes.txt"), a, b});
    EXPECT_EQ(Entries(f), (QStringList{a, b}));
    EXPECT_EQ(f.LabelA1->text(), "2 Files");

    // X.JWW and x.jww are two drawings on Linux.
    std::filesystem::create_directories(Dir / "in" / "deeper");
    const QString upper = Touch("in/X.JWW"), lower = Touch("in/x.jww");
    Touch("in/deeper/d.jww");
    Touch("in/e.dxf");
    Drop(f, {Path("in")});
    EXPECT_EQ(Entries(f), (QStringList{a, b, upper, lower}));
    EXPECT_EQ(f.LabelA1->text(), "4 Files");
}

TEST_F(TMainWindow, ScrollWidthFollowsTheLongestEntry) {
    const std::string name = std::string(40 - (Dir.Path().string().size() + 1), 'n');
    ASSERT_GT(name.size(), 4u);
    const QString path = Touch(name.substr(0, name.size() - 4) + ".jww");
    ASSERT_EQ(path.size(), 40);
    TForm1& f = Open({path});
    EXPECT_EQ(f.Sources().ScrollWidth(13), 287);
    EXPECT_EQ(f.ListBox1->item(0)->sizeHint().width(), 287);
    // Rows hold the font's whole line.
    EXPECT_GE(f.ListBox1->item(0)->sizeHint().height(), f.ListBox1->fontMetrics().height());
    EXPECT_EQ(f.ListBox1->horizontalScrollBar()->maximum(),
              std::max(0, 287 - f.ListBox1->viewport()->width()));
}

TEST_F(TMainWindow, RemovesTheSelectedEntriesAndClearsOnlyOnYes) {
    const QString a = Touch("a.jww"), b = Touch("b.jww"), c = Touch("c.jww");
    TForm1& f = Open({a, b, c});
    f.ButtonRClick(); // nothing selected
    EXPECT_EQ(f.Sources().Count(), 3);
    f.ListBox1->item(0)->setSelected(true);
    f.ListBox1->item(2)->setSelected(true);
    QTest::mouseClick(f.ButtonR, Qt::LeftButton);
    EXPECT_EQ(Entries(f), QStringList{b});
    EXPECT_EQ(f.LabelA1->text(), "1 Files");

    Dialogs.AnswerQuestions = false;
    QTest::mouseClick(f.ButtonC, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Questions,
              QStringList{"変換元ファイル一覧を全て解除します。よろしいですか？"});
    EXPECT_EQ(Entries(f), QStringList{b});
    // Through the button's accelerator this time.
    Dialogs.AnswerQuestions = true;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
    // A button pressed by its accelerator clicks a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs.Questions.size() == 2; }));
    EXPECT_EQ(f.Sources().Count(), 0);
    EXPECT_EQ(f.ListBox1->count(), 0);
    EXPECT_EQ(f.LabelA1->text(), "0 Files");
}

TEST_F(TMainWindow, OpenDialogAddsFilesAndRemembersItsFolder) {
    std::filesystem::create_directories(Dir / "in");
    const QString a = Touch("in/a.jww"), txt = Touch("in/b.txt");
    TForm1& f = Open();
    const QString home = QString::fromStdString(f.OpenFolder());
    QTest::mouseClick(f.ButtonA, Qt::LeftButton); // cancelled
    EXPECT_EQ(f.Sources().Count(), 0);
    EXPECT_EQ(QString::fromStdString(f.OpenFolder()), home);

    Dialogs.FilesToOpen = {txt, a};
    f.ButtonAClick();
    EXPECT_EQ(Entries(f), QStringList{a});
    EXPECT_EQ(f.OpenFolder(), (Dir / "in").string() + "/");
    EXPECT_EQ(Dialogs.Titles, (QStringList{"変換ファイル選択", "変換ファイル選択"}));
    EXPECT_EQ(Dialogs.Filters.first(), "Jw_cad図面ファイル(*.jww)");
    EXPECT_EQ(Dialogs.Folders, (QStringList{home, home}));
}

TEST_F(TMainWindow, FolderPickersFillTheirEditBoxes) {
    TForm1& f = Open();
    f.Edit1->setText(Path("start"));
    Dialogs.FolderToPick = Path("out");
    f.Button1Click();
    EXPECT_EQ(f.Edit1->text(), Path("out") + "/");
    Dialogs.FolderToPick.clear(); // cancelled
    f.Button2Click();
    EXPECT_EQ(f.Edit2->text(), "");
    EXPECT_EQ(Dialogs.Titles, (QStringList{"変換先フォルダの指定", "移動先フォルダの指定"}));
    EXPECT_EQ(Dialogs.Folders, (QStringList{Path("start"), ""}));
}

TEST_F(TMainWindow, ReadsItsSettingsAndStoresThemOnClose) {
    std::filesystem::create_directories(Dir / "config");
    WriteText(SettingsPath().toStdString(), "100\r\n50\r\n/in/\r\n7\r\n/out/\r\n-2\r\n/old/\r\n");
    TForm1& f = Open();
    EXPECT_EQ(f.pos(), QPoint(100, 50));
    EXPECT_EQ(f.OpenFolder(), "/in/");
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
    EXPECT_EQ(f.Edit1->text(), "/out/");
    EXPECT_EQ(f.Edit2->text(), "/old/");

    f.RadioGroup1->SetItemIndex(2);
    f.RadioGroup2->SetItemIndex(-1); // none chosen is stored as the default
    f.Edit1->setText("/D/out");
    f.Edit2->setText("");
    f.move(120, 60);
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadText(SettingsPath().toStdString()),
              "120\r\n60\r\n/in/\r\n2\r\n/D/out/\r\n1\r\n\r\n");
}

TEST_F(TMainWindow, MovesAWindowOffEveryScreenBackAndStartsWithDefaults) {
    TForm1& first = Open();
    EXPECT_EQ(first.pos(), QPoint(192, 107));
    EXPECT_EQ(first.OpenFolder(), QDir::homePath().toStdString() + "/");
    first.close();
    ASSERT_TRUE(std::filesystem::exists(SettingsPath().toStdString()));

    WriteText(SettingsPath().toStdString(), "-5000\r\n-5000\r\n");
    TForm1& second = Open();
    EXPECT_EQ(second.pos(),
              QPoint(192, 107) + QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    // Two lines only: no open folder and both modes 0.
    EXPECT_EQ(second.OpenFolder(), "");
    EXPECT_EQ(second.RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(second.RadioGroup2->ItemIndex(), 0);
}

} // namespace
} // namespace vellimor::test
