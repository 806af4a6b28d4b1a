// The Qt window's own wiring: its controls built from the layout table and
// following it when the window is resized, its size from and to the
// settings file, and drops reaching the list.
#include <QDropEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include "gui/formfixture.h"
#include "gui/qt/layoutpage.h"
#include "gui/qt/logview.h"
#include "gui/qt/qttranslations.h"
#include "gui/qt/radiogroup.h"
#include "window/settingsfile.h"

namespace vellimor::test {
namespace {

using TQtWindow = TFormFixture;
using C = TControlId;

// Every control of the window with the table's entry it was built from.
std::vector<std::pair<QWidget*, const TControlSpec*>> Controls(const TForm1& f) {
    const std::pair<C, QWidget*> named[] = {
        {C::Label1, f.Label1},     {C::LabelA1, f.LabelA1},
        {C::ListBox1, f.ListBox1}, {C::ButtonA, f.ButtonA},
        {C::ButtonR, f.ButtonR},   {C::ButtonC, f.ButtonC},
        {C::Button3, f.Button3},   {C::Button4, f.Button4},
        {C::Label2, f.Label2},     {C::RadioGroup1, f.RadioGroup1},
        {C::Label3, f.Label3},     {C::Edit1, f.Edit1},
        {C::Button1, f.Button1},   {C::RadioGroup2, f.RadioGroup2},
        {C::Label4, f.Label4},     {C::Edit2, f.Edit2},
        {C::Button2, f.Button2},   {C::RichEdit1, f.RichEdit1},
    };
    std::vector<std::pair<QWidget*, const TControlSpec*>> controls;
    for (const auto& [id, widget] : named)
        controls.emplace_back(widget, &Control(id));
    return controls;
}

QWidget* PageOf(const TForm1& f, TWindowPage page) {
    QWidget* const pages[] = {f.TabSheet1, f.TabSheet2, f.TabSheet3};
    return pages[int(page)];
}

// Every control stands where the table puts it in a page of its page's size.
void ExpectPlacedByTheTable(const TForm1& f) {
    for (const auto& [widget, spec] : Controls(f)) {
        SCOPED_TRACE(widget->metaObject()->className() + (" " + spec->Caption));
        const QWidget* page = PageOf(f, spec->Page);
        EXPECT_EQ(widget->parentWidget(), page);
        const TDipRect r = PlaceIn(*spec, page->width(), page->height());
        EXPECT_EQ(widget->geometry(), QRect(r.Left, r.Top, r.Width, r.Height));
        EXPECT_TRUE(page->rect().contains(widget->geometry()));
    }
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

TEST_F(TQtWindow, ControlsStandWhereTheLayoutPutsThemAndGrowWithTheWindow) {
    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SCOPED_TRACE(language == TLanguage::Japanese ? "Japanese" : "English");
        SetLanguage(language);
        TForm1& f = Open();
        EXPECT_EQ(f.windowTitle().toStdString(), WindowCaption());
        // The English window opens wider, for its longer run summary.
        const int width = language == TLanguage::English ? EnglishClientWidth : 463;
        EXPECT_EQ(f.size(), QSize(width, DefaultClientHeight));
        EXPECT_EQ(f.minimumSize(), QSize(MinimumClientWidth, MinimumClientHeight));
        EXPECT_GT(f.maximumWidth(), 4000);
        EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(f.PageControl1->tabPosition(), QTabWidget::South);
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);
        for (TWindowPage page : {TWindowPage::Sources, TWindowPage::Destination, TWindowPage::Log})
            EXPECT_EQ(f.PageControl1->tabText(int(page)).toStdString(), PageCaption(page));
        EXPECT_EQ(f.StatusBar1->geometry(), QRect(0, 345, width, 19));
        // Hidden pages are laid out when first shown.
        for (int page : {1, 2, 0}) {
            f.PageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        // At the default size the pages hold the table's places, which keep
        // their distance to the edges of a page a little larger.
        for (QWidget* page : {PageOf(f, TWindowPage::Sources), PageOf(f, TWindowPage::Log)}) {
            EXPECT_GE(page->width(), BasePageWidth + width - 463);
            EXPECT_GE(page->height(), BasePageHeight);
            EXPECT_LE(page->width(), BasePageWidth + width - 463 + 4);
            EXPECT_LE(page->height(), BasePageHeight + 4);
        }
        ExpectPlacedByTheTable(f);
        EXPECT_EQ(f.ListBox1->width(), f.TabSheet1->width() - 16);

        // Texts, captions and settings of the controls.
        for (const auto& [widget, spec] : Controls(f)) {
            SCOPED_TRACE(spec->Caption);
            EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), spec->FontHeight);
            if (auto* b = qobject_cast<QPushButton*>(widget)) {
                EXPECT_EQ(b->text().toStdString(), spec->Caption);
            }
            if (auto* l = qobject_cast<QLabel*>(widget); l && widget != f.LabelA1) {
                EXPECT_EQ(l->text().toStdString(), spec->Caption);
            }
            if (auto* g = dynamic_cast<TRadioGroup*>(widget)) {
                EXPECT_EQ(g->title().toStdString(), spec->Caption);
                for (std::size_t i = 0; i < spec->Items.size(); ++i)
                    EXPECT_EQ(g->Item(int(i))->text().toStdString(), spec->Items[i]);
            }
        }
        EXPECT_EQ(f.RadioGroup1->ItemIndex(), 0);
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
        EXPECT_EQ(f.LabelA1->text(), "0 Files");
        EXPECT_EQ(f.LabelA1->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(f.ListBox1->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_TRUE(f.RichEdit1->isReadOnly());
        EXPECT_EQ(f.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(f.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(f.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // The font found for the window has the glyphs of the texts, and every
        // text fits its control.
        const QFontMetrics window(f.font());
        for (QChar c : QString("変換元ファイル一覧：～→（）")) {
            SCOPED_TRACE(QString(c).toStdString());
            EXPECT_TRUE(window.inFont(c));
        }
        std::vector<QAbstractButton*> texts = {f.ButtonA, f.ButtonR, f.ButtonC, f.Button3,
                                               f.Button4, f.Button1, f.Button2};
        for (int i = 0; i < 4; ++i)
            texts.push_back(f.RadioGroup2->Item(i));
        for (int i = 0; i < 3; ++i)
            texts.push_back(f.RadioGroup1->Item(i));
        for (QAbstractButton* b : texts) {
            SCOPED_TRACE(b->text().toStdString());
            const int width =
                QFontMetrics(b->font()).horizontalAdvance(QString(b->text()).remove('&'));
            EXPECT_LE(width + 8, b->width());
            EXPECT_LE(QFontMetrics(b->font()).height(), b->height());
            // A radio item's text follows its mark.
            if (qobject_cast<QRadioButton*>(b)) {
                EXPECT_LE(b->sizeHint().width(), b->width());
            }
        }
        for (QLabel* l : {f.Label1, f.Label2, f.Label3, f.Label4}) {
            SCOPED_TRACE(l->text().toStdString());
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width());
        }

        // Larger: the list, the log, the fields and the radio groups grow, the
        // buttons below the list and beside the fields keep to their edges.
        const QRect list = f.ListBox1->geometry(), start = f.Button3->geometry(),
                    pick = f.Button1->geometry();
        f.resize(800, 600);
        QCoreApplication::processEvents();
        for (int page : {1, 2, 0}) {
            f.PageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
        }
        ExpectPlacedByTheTable(f);
        const int dx = 800 - width, dy = 600 - DefaultClientHeight;
        EXPECT_EQ(f.ListBox1->geometry(), list.adjusted(0, 0, dx, dy));
        EXPECT_EQ(f.Button3->geometry(), start.translated(0, dy));
        EXPECT_EQ(f.Button1->geometry(), pick.translated(dx, 0));
        EXPECT_EQ(f.RichEdit1->geometry(), f.TabSheet3->rect());
        EXPECT_EQ(f.StatusBar1->geometry(), QRect(0, 581, 800, 19));

        // Never smaller than the least size.
        f.resize(300, 200);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.size(), QSize(MinimumClientWidth, MinimumClientHeight));
    }
}

// Every text the window shows: its title, each widget's texts (captions,
// tabs, tips, accessible names, what the edit boxes, the list and the
// status bar hold), and what it gives its own dialogs and questions. The
// texts Qt gives widgets of its own (the tab bar's scroll buttons) go into
// qtTexts.
QStringList WindowTexts(TForm1& f, TScriptedDialogs& dialogs, QStringList& qtTexts) {
    QStringList texts = {f.windowTitle()};
    QList<QWidget*> widgets = f.findChildren<QWidget*>();
    widgets.prepend(&f);
    for (QWidget* w : widgets) {
        QStringList& into = qobject_cast<QTabBar*>(w->parentWidget()) ? qtTexts : texts;
        into << w->toolTip() << w->statusTip() << w->whatsThis() << w->accessibleName();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            texts << g->title();
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i) << t->tabToolTip(i);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w))
            texts << e->text() << e->placeholderText();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            texts << e->toPlainText() << e->placeholderText();
        if (auto* l = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < l->count(); ++i)
                texts << l->item(i)->text();
        }
        if (auto* s = qobject_cast<QStatusBar*>(w))
            texts << s->currentMessage();
    }
    // The dialogs' titles and filter, and the question of 全解除, answered No.
    dialogs.AnswerQuestions = false;
    for (QPushButton* b : {f.ButtonA, f.Button1, f.Button2, f.ButtonC})
        QTest::mouseClick(b, Qt::LeftButton);
    texts << dialogs.Titles << dialogs.Filters << dialogs.Questions;
    texts.removeAll(QString());
    texts.sort();
    qtTexts.removeAll(QString());
    return texts;
}

TEST_F(TQtWindow, EveryTextIsInTheWindowsLanguage) {
    SetLanguage(TLanguage::English);
    QStringList qtTexts;
    const QStringList english = WindowTexts(Open(), Dialogs, qtTexts);
    EXPECT_GE(english.size(), 29);
    for (const QString& text : english + qtTexts) {
        EXPECT_EQ(JapaneseCharacters(text.toStdString()), std::vector<std::string>())
            << text.toStdString();
    }
    EXPECT_TRUE(english.contains("&Start")) << english.join(" | ").toStdString();

    // In Japanese, exactly the texts of the original window, and Qt's own
    // in Japanese too where its translation is installed (the program
    // installs it at start).
    SetLanguage(TLanguage::Japanese);
    Dialogs = TScriptedDialogs();
    QTranslator* translator = InstallQtTranslations(TLanguage::Japanese);
    QStringList japanese = {Q(WindowCaption())};
    for (const std::string& text : JapaneseWindowTexts())
        japanese << Q(text);
    japanese.sort();
    qtTexts.clear();
    EXPECT_EQ(WindowTexts(Open(), Dialogs, qtTexts), japanese);
    if (translator) {
        EXPECT_FALSE(qtTexts.isEmpty());
        for (const QString& text : qtTexts) {
            EXPECT_FALSE(JapaneseCharacters(text.toStdString()).empty()) << text.toStdString();
        }
        Form.reset();
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

TEST_F(TQtWindow, OpensAtTheSizeOfItsSettingsAndStoresItsNewSize) {
    std::filesystem::create_directories(Dir / "config");
    WriteText(SettingsPath().toStdString(),
              "100\r\n50\r\n/in/\r\n2\r\n/out/\r\n3\r\n/old/\r\n700\r\n500\r\n");
    TForm1& f = Open();
    EXPECT_EQ(f.pos(), QPoint(100, 50));
    EXPECT_EQ(f.size(), QSize(700, 500));
    EXPECT_EQ(f.ListBox1->width(), f.TabSheet1->width() - 16);
    EXPECT_GT(f.ListBox1->width(), 441 + 200);
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(f.RadioGroup2->ItemIndex(), 3);
    EXPECT_EQ(f.Edit1->text(), "/out/");
    EXPECT_EQ(f.Edit2->text(), "/old/");

    f.RadioGroup2->SetItemIndex(-1); // none chosen is stored as the default
    f.Edit1->setText("/D/out");
    f.move(120, 60);
    f.resize(650, 450);
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadText(SettingsPath().toStdString()),
              "120\r\n60\r\n/in/\r\n2\r\n/D/out/\r\n1\r\n/old/\r\n650\r\n450\r\n");
}

TEST_F(TQtWindow, DropsReachTheListWithItsScrollWidth) {
    // A path of 40 bytes: rows (13 div 2 + 1) × (40 + 1) pixels wide.
    const std::string name = std::string(40 - (Dir.Path().string().size() + 1), 'n');
    ASSERT_GT(name.size(), 4u);
    const QString longest = Touch(name.substr(0, name.size() - 4) + ".jww");
    ASSERT_EQ(longest.size(), 40);
    std::filesystem::create_directories(Dir / "in");
    const QString a = Touch("in/a.jww");
    Touch("in/b.dxf");
    TForm1& f = Open();
    Drop(f, {Touch("notes.txt"), longest, Path("in")});
    ASSERT_EQ(f.ListBox1->count(), 2);
    EXPECT_EQ(f.ListBox1->item(0)->text(), a);
    EXPECT_EQ(f.ListBox1->item(1)->text(), longest);
    EXPECT_EQ(f.LabelA1->text(), "2 Files");
    EXPECT_EQ(f.ListBox1->item(0)->sizeHint().width(), 287);
    // Rows hold the font's whole line.
    EXPECT_GE(f.ListBox1->item(0)->sizeHint().height(), f.ListBox1->fontMetrics().height());
    EXPECT_EQ(f.ListBox1->horizontalScrollBar()->maximum(),
              std::max(0, 287 - f.ListBox1->viewport()->width()));

    // The rows selected in the list are those 解除 removes.
    f.ListBox1->item(1)->setSelected(true);
    QTest::mouseClick(f.ButtonR, Qt::LeftButton);
    ASSERT_EQ(f.ListBox1->count(), 1);
    EXPECT_EQ(f.ListBox1->item(0)->text(), a);
    EXPECT_EQ(f.LabelA1->text(), "1 Files");
}

} // namespace
} // namespace vellimor::test
