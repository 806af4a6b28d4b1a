// The Qt window's wiring of a run: 変換開始 starts it, the log shows its
// lines in their colours and the status bar its texts, questions go through
// the dialogs, the Esc key stops it while clicks and keys are ignored, and
// closing the window during it waits for its end.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "window/settingsfile.h"
#include "gui/formfixture.h"
#include "gui/qt/logview.h"
#include "gui/qt/radiogroup.h"

namespace vellimor::test {
namespace {

using TQtRun = TFormFixture;

const QColor Navy(0, 0, 128), Black(0, 0, 0), Red(255, 0, 0), Maroon(128, 0, 0);

// The log as text and colour of every line.
std::vector<std::pair<QString, QColor>> Log(const TForm1& f) {
    std::vector<std::pair<QString, QColor>> lines;
    for (int i = 0; i < f.RichEdit1->LineCount(); ++i)
        lines.emplace_back(f.RichEdit1->LineText(i), f.RichEdit1->LineColour(i));
    return lines;
}

// Calls act once, when the status bar first tells that the first entry is read.
void WhenTheFirstEntryIsRead(TForm1& f, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    QObject::connect(f.StatusBar1, &QStatusBar::messageChanged, &f,
                     [done, act = std::move(act)](const QString& text) {
                         if (*done || !text.startsWith("読み込み中です(1/"))
                             return;
                         *done = true;
                         act();
                     });
}

TEST_F(TQtRun, StartConvertsAndTheLogAndStatusBarShowIt) {
    const QStringList sources = CopyExamples("src");
    const QString bad = Touch("src/not-a-drawing.jww");
    std::filesystem::create_directories(Dir / "out");
    TForm1& f = Open({Path("src")});
    f.RadioGroup1->SetItemIndex(2);
    f.Edit1->setText(Path("out"));
    RunBatch();
    EXPECT_EQ(Dialogs.Questions, QStringList{"変換開始します。よろしいですか？"});
    EXPECT_EQ(Dialogs.Defaults, std::vector<TAskDefault>{TAskDefault::Yes});
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);

    // Each entry's line in its colour, and under it its detail line, black
    // and indented, which every converted entry has.
    const auto log = Log(f);
    ASSERT_GE(log.size(), 11u);
    EXPECT_TRUE(log[0].first.startsWith("変換開始："));
    EXPECT_EQ(log[0].second, Navy);
    const QString out = Path("out") + "/";
    const std::vector<std::pair<QString, QColor>> entries = {
        {sources[0] + " → " + out + "1_blocks-a3.jww", Black},
        {sources[1] + " → " + out + "2_images-v700.jww", Black},
        {bad + "...[Error]JWW形式ファイルではない", Red},
        {sources[2] + " → " + out + "4_old-v300.jww", Black},
        {sources[3] + " → " + out + "5_plan-a4.jww", Black},
    };
    std::size_t line = 1;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.first.toStdString());
        ASSERT_LT(line + 1, log.size());
        EXPECT_EQ(log[line], entry);
        ++line;
        const bool detail = log[line].first.startsWith("  ");
        EXPECT_TRUE(detail || entry.second == Red);
        if (detail) {
            EXPECT_EQ(log[line].second, Black);
            ++line;
        }
    }
    ASSERT_EQ(line, log.size() - 1);
    EXPECT_TRUE(log.back().first.startsWith("変換終了："));
    EXPECT_EQ(log.back().second, Navy);
    EXPECT_EQ(f.StatusBar1->currentMessage(),
              "変換終了しました。(変換:4、欠落:0、未変換:1　／計:5)");
    // Under this test's locale, which writes numbers with a decimal comma,
    // the drawings are the same bytes as under the C locale.
    for (const char* name : {"1_blocks-a3.jww", "2_images-v700.jww", "4_old-v300.jww"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(Dir / "out" / name),
                  ConvertedInCLocale(SourceDir() / "examples" / (name + 2)));
    }
    // The window takes input again.
    Dialogs.AnswerQuestions = false;
    QTest::mouseClick(f.ButtonC, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Questions.size(), 2);
}

TEST_F(TQtRun, EscKeyStopsTheRunWhileClicksAndOtherKeysAreIgnored) {
    const QStringList sources = CopyExamples("src");
    std::filesystem::create_directories(Dir / "out");
    TForm1& f = Open(sources);
    f.RadioGroup1->SetItemIndex(1);
    f.Edit1->setText(Path("out"));
    WhenTheFirstEntryIsRead(f, [&] {
        QTest::mouseClick(f.ButtonC, Qt::LeftButton);
        f.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(f.ButtonR, Qt::LeftButton);
        QTest::keyClick(f.ListBox1, Qt::Key_Delete);
        QTest::keyClick(f.ListBox1, Qt::Key_Escape);
    });
    RunBatch();
    EXPECT_EQ(Dialogs.Questions, QStringList{"変換開始します。よろしいですか？"});
    EXPECT_EQ(f.ListBox1->count(), 4);
    const auto log = Log(f);
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().first.startsWith("変換中断：")) << log.back().first.toStdString();
    EXPECT_EQ(log.back().second, Maroon);
    EXPECT_TRUE(f.StatusBar1->currentMessage().startsWith("変換中断しました。"));
    // The drawings in hand when Esc came finish, the first always among them.
    const std::vector<std::string> written = Names(Dir / "out");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "blocks-a3.jww");
}

TEST_F(TQtRun, QuestionsGoThroughTheDialogsWithTheirDefaultButtons) {
    const QStringList sources = CopyExamples("src");
    const auto before = ReadFileBytes(sources[0].toStdString());
    TForm1& f = Open(sources);

    // 全解除 through its accelerator asks; only Yes empties the list.
    Dialogs.AnswerQuestions = false;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
    // A button pressed by its accelerator clicks a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs.Questions.size() == 1; }));
    EXPECT_EQ(Dialogs.Questions[0], "変換元ファイル一覧を全て解除します。よろしいですか？");
    EXPECT_EQ(f.ListBox1->count(), 4);

    // Converting in place with 上書き warns, and the warning's Enter is No.
    Dialogs.AnswerQuestions = true;
    Dialogs.AnswerWarnings = false;
    f.RadioGroup2->SetItemIndex(0);
    RunBatch();
    ASSERT_EQ(Dialogs.Warnings.size(), 1);
    EXPECT_TRUE(Dialogs.Warnings[0].startsWith("変換元と変換先が同じで上書き指定となっており、"));
    EXPECT_EQ(Dialogs.Defaults,
              (std::vector<TAskDefault>{TAskDefault::Yes, TAskDefault::Yes, TAskDefault::No}));
    EXPECT_EQ(ReadFileBytes(sources[0].toStdString()), before);
    EXPECT_EQ(f.RichEdit1->LineCount(), 0);

    // Closing during a run asks, then waits for the drawings in hand.
    f.RadioGroup1->SetItemIndex(1);
    f.RadioGroup2->SetItemIndex(1);
    std::filesystem::create_directories(Dir / "out");
    f.Edit1->setText(Path("out"));
    WhenTheFirstEntryIsRead(f, [&] { f.close(); });
    RunBatch();
    ASSERT_EQ(Dialogs.Questions.size(), 4);
    EXPECT_TRUE(Dialogs.Questions[3].startsWith("変換中です。"));
    EXPECT_FALSE(f.isVisible());
    const std::vector<std::string> written = Names(Dir / "out");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "blocks-a3.jww");
    TWindowSettings stored;
    ASSERT_TRUE(LoadSettings(SettingsPath().toStdString(), stored));
    EXPECT_EQ(stored.DestMode, 1);
    EXPECT_EQ(stored.DestFolder, (Path("out") + "/").toStdString());
}

TEST_F(TQtRun, TheSummaryOfARunFitsTheStatusBarInBothLanguages) {
    // A run of a dozen drawings, whose counters have two digits.
    for (const char* folder : {"a", "b", "c"})
        CopyExamples(folder);
    std::filesystem::create_directories(Dir / "out");
    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SCOPED_TRACE(language == TLanguage::Japanese ? "Japanese" : "English");
        SetLanguage(language);
        TForm1& f = Open({Path("a"), Path("b"), Path("c")});
        f.RadioGroup1->SetItemIndex(2);
        f.Edit1->setText(Path("out"));
        RunBatch();
        const QString summary = f.StatusBar1->currentMessage();
        EXPECT_TRUE(summary.contains("12")) << summary.toStdString();
        // The text beside the size grip and the bar's margins.
        EXPECT_LE(f.StatusBar1->fontMetrics().horizontalAdvance(summary) + 24,
                  f.StatusBar1->width())
            << summary.toStdString();
    }
}

} // namespace
} // namespace vellimor::test
