#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "gui/formfixture.h"
#include "gui/logview.h"
#include "gui/radiogroup.h"

namespace vellimor::test {
namespace {

class TWindowRun : public TFormFixture {
  protected:
    // A window listing copies of the example drawings, set to write into the
    // folder "out" in destination mode destMode.
    TForm1& OpenWithExamples(int destMode) {
        Sources = CopyExamples("src");
        std::filesystem::create_directories(Dir / "out");
        TForm1& f = Open(Sources);
        f.RadioGroup1->SetItemIndex(destMode);
        f.Edit1->setText(Path("out"));
        return f;
    }
    QStringList Sources;
};

const QColor Navy(0, 0, 128), Black(0, 0, 0), Red(255, 0, 0), Olive(128, 128, 0), Maroon(128, 0, 0);

// The log as text and colour of every line.
std::vector<std::pair<QString, QColor>> Log(const TForm1& f) {
    std::vector<std::pair<QString, QColor>> lines;
    for (int i = 0; i < f.RichEdit1->LineCount(); ++i)
        lines.emplace_back(f.RichEdit1->LineText(i), f.RichEdit1->LineColour(i));
    return lines;
}

QString Folder(const QString& path) {
    return path + "/";
}

TEST_F(TWindowRun, SettingsProblemsShowTheirMessageTabAndField) {
    const QStringList sources = CopyExamples("src");
    std::filesystem::create_directories(Dir / "out");
    struct Case {
        bool EmptyList;
        int DestMode, CollisionMode;
        QString DestFolder, MoveFolder;
        QString Message;
        int Tab;
        int Focus; // 0 the list, 1 the destination folder, 2 the move-to folder
    };
    const QString out = Path("out"), missing = Path("missing");
    const Case cases[] = {
        {true, 0, 1, "", "", "変換元ファイル名の指定を行って下さい。", 0, 0},
        {false, 1, 1, "", "", "変換先フォルダの入力・指定を行って下さい。", 1, 1},
        {false, 2, 1, missing, "", "変換先フォルダが存在しません。確認を行って下さい。", 1, 1},
        {false, 0, 3, "", "", "移動先フォルダの入力・指定を行って下さい。", 1, 2},
        {false, 0, 3, "", missing, "移動先フォルダが存在しません。確認を行って下さい。", 1, 2},
        {false, 0, 3, "", Path("src"),
         "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。",
         1, 2},
        {false, 1, 3, out, Folder(out), "変換先フォルダと移動先フォルダを同じにしないで下さい。", 1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        Dialogs = TScriptedDialogs();
        TForm1& f = Open(c.EmptyList ? QStringList() : sources);
        f.RadioGroup1->SetItemIndex(c.DestMode);
        f.RadioGroup2->SetItemIndex(c.CollisionMode);
        f.Edit1->setText(c.DestFolder);
        f.Edit2->setText(c.MoveFolder);
        f.PageControl1->setCurrentWidget(f.TabSheet3);
        EXPECT_EQ(RunBatch(), TBatchOutcome::Invalid);
        EXPECT_EQ(Dialogs.Messages, QStringList{c.Message});
        EXPECT_TRUE(Dialogs.Questions.isEmpty());
        EXPECT_EQ(f.PageControl1->currentIndex(), c.Tab);
        QWidget* const fields[] = {f.ListBox1, f.Edit1, f.Edit2};
        EXPECT_EQ(f.focusWidget(), fields[c.Focus]);
        EXPECT_EQ(f.RichEdit1->LineCount(), 0);
        // What the user typed stays as it was.
        EXPECT_EQ(f.Edit1->text(), c.DestFolder);
    }
}

TEST_F(TWindowRun, ConvertsEveryDrawingAndLogsEachInItsColour) {
    const QStringList sources = CopyExamples("src");
    const QString bad = Touch("src/not-a-drawing.jww");
    const QString gone = Touch("src/removed.jww");
    std::filesystem::create_directories(Dir / "out");
    TForm1& f = Open({Path("src")});
    ASSERT_EQ(f.Sources().Count(), 6);
    std::filesystem::remove(gone.toStdString());
    f.RadioGroup1->SetItemIndex(2);
    f.Edit1->setText(Path("out"));

    EXPECT_EQ(RunBatch(), TBatchOutcome::Finished);
    EXPECT_EQ(Dialogs.Questions, QStringList{"変換開始します。よろしいですか？"});
    EXPECT_TRUE(Dialogs.Warnings.isEmpty());
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet3);

    const auto log = Log(f);
    ASSERT_EQ(log.size(), 8u);
    EXPECT_TRUE(log.front().first.startsWith("変換開始："));
    EXPECT_EQ(log.front().second, Navy);
    const QString out = Folder(Path("out"));
    const std::vector<std::pair<QString, QColor>> entries = {
        {sources[0] + " → " + out + "1_blocks-a3.jww", Black},
        {sources[1] + " → " + out + "2_images-v700.jww", Black},
        {bad + "...[Error]JWW形式ファイルではない", Red},
        {sources[2] + " → " + out + "4_old-v300.jww", Black},
        {sources[3] + " → " + out + "5_plan-a4.jww", Black},
        {gone + "...[Error]ファイルが存在しない", Red},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(log[i + 1].first, entries[i].first);
        EXPECT_EQ(log[i + 1].second, entries[i].second);
    }
    EXPECT_TRUE(log.back().first.startsWith("変換終了："));
    EXPECT_EQ(log.back().second, Navy);
    EXPECT_EQ(f.StatusBar1->currentMessage(),
              "変換終了しました。(変換:4、欠落:0、未変換:2　／計:6)");
    EXPECT_EQ(Names(Dir / "out"), (std::vector<std::string>{"1_blocks-a3.jww", "2_images-v700.jww",
                                                            "4_old-v300.jww", "5_plan-a4.jww"}));
    for (const char* name : {"1_blocks-a3.jww", "2_images-v700.jww", "4_old-v300.jww"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(Dir / "out" / name),
                  ConvertedInCLocale(SourceDir() / "examples" / (name + 2)));
    }
    // The bound images went through the window's own work folder, which is
    // empty between runs and goes when the window closes.
    const std::string work = f.ImageFolder();
    ASSERT_FALSE(work.empty());
    EXPECT_TRUE(Names(work).empty());
    f.close();
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(TWindowRun, InPlaceOverwriteNeedsTheWarningAnswered) {
    const QStringList sources = CopyExamples("src");
    const auto before = ReadFileBytes(sources[0].toStdString());
    TForm1& f = Open(sources);
    f.RadioGroup2->SetItemIndex(0);
    Dialogs.AnswerWarnings = false;
    EXPECT_EQ(RunBatch(), TBatchOutcome::Cancelled);
    ASSERT_EQ(Dialogs.Warnings.size(), 1);
    EXPECT_EQ(Dialogs.Warnings[0], "変換元と変換先が同じで上書き指定となっており、\r\n"
                                   "変換元のファイルは上書変換されます。\r\n"
                                   "本当によろしいですか？");
    EXPECT_EQ(ReadFileBytes(sources[0].toStdString()), before);
    EXPECT_EQ(f.RichEdit1->LineCount(), 0);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.TabSheet1);
}

TEST_F(TWindowRun, EscBetweenFilesStopsTheRunAndOtherInputIsIgnored) {
    TForm1& f = OpenWithExamples(1);
    QObject::connect(&f, &TForm1::ProgressShown, [&](int position, int total) {
        EXPECT_EQ(total, 4);
        if (position != 1)
            return;
        // Clicks and keys are ignored while the run goes on; Esc is not.
        QTest::mouseClick(f.ButtonC, Qt::LeftButton);
        QTest::keyClick(f.ListBox1, Qt::Key_Delete);
        QTest::keyClick(f.ListBox1, Qt::Key_Escape);
    });
    EXPECT_EQ(RunBatch(), TBatchOutcome::Aborted);
    EXPECT_EQ(Dialogs.Questions, QStringList{"変換開始します。よろしいですか？"});
    EXPECT_EQ(f.Sources().Count(), 4);

    // Drawings are converted side by side: those in hand when Esc came
    // (at least the first, at most all four) finish and are logged in list
    // order; no other one starts.
    const std::vector<std::string> names = {"blocks-a3.jww", "images-v700.jww", "old-v300.jww",
                                            "plan-a4.jww"};
    const std::vector<std::string> written = Names(Dir / "out");
    const std::size_t k = written.size();
    ASSERT_GE(k, 1u);
    ASSERT_LE(k, 4u);
    EXPECT_EQ(written, std::vector<std::string>(names.begin(), names.begin() + long(k)));
    const auto log = Log(f);
    ASSERT_EQ(log.size(), k + 2);
    for (std::size_t i = 0; i < k; ++i)
        EXPECT_EQ(log[i + 1].first,
                  Sources[int(i)] + " → " + Folder(Path("out")) + QString::fromStdString(names[i]));
    EXPECT_TRUE(log[k + 1].first.startsWith("変換中断："));
    EXPECT_EQ(log[k + 1].second, Maroon);
    EXPECT_EQ(f.StatusBar1->currentMessage(),
              QString::fromStdString("変換中断しました。(変換:" + std::to_string(k) +
                                     "、欠落:0、未変換:0　／計:4)"));

    // The window takes input again.
    Dialogs.AnswerQuestions = false;
    QTest::mouseClick(f.ButtonC, Qt::LeftButton);
    EXPECT_EQ(Dialogs.Questions.size(), 2);
}

TEST_F(TWindowRun, ClosingDuringARunAsksAndStopsAfterTheFilesInHand) {
    TForm1& f = OpenWithExamples(1);
    QObject::connect(&f, &TForm1::ProgressShown, [&](int position, int) {
        if (position == 1)
            f.close();
    });
    EXPECT_EQ(RunBatch(), TBatchOutcome::Aborted);
    ASSERT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_TRUE(Dialogs.Questions[1].startsWith("変換中です。"));
    EXPECT_FALSE(f.isVisible());
    // The drawings in hand finish, side by side; the first is always one.
    const std::vector<std::string> written = Names(Dir / "out");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0], "blocks-a3.jww");
    // Shut down as usual: the settings hold the folder of the run.
    TWindowSettings stored;
    ASSERT_TRUE(LoadSettings(SettingsPath().toStdString(), stored));
    EXPECT_EQ(stored.DestMode, 1);
    EXPECT_EQ(stored.DestFolder, Folder(Path("out")).toStdString());
}

TEST_F(TWindowRun, RealDrawingsAreConvertedInPlaceKeepingBakFiles) {
    VELLIMOR_REQUIRE_CORPUS();
    std::filesystem::create_directories(Dir / "src");
    QStringList sources;
    for (const auto& p : CorpusFiles()) {
        std::filesystem::copy_file(p, Dir / "src" / p.filename());
        sources << Path("src/" + p.filename().string());
    }
    TForm1& f = Open(sources);
    ASSERT_EQ(f.Sources().Count(), sources.size());
    EXPECT_EQ(RunBatch(), TBatchOutcome::Finished);

    // Every real drawing converts, those of Unicode builds of Jw_cad too; a
    // drawing the reader refused would be red and untouched.
    int black = 0, olive = 0, red = 0;
    const auto log = Log(f);
    ASSERT_EQ(int(log.size()), sources.size() + 2);
    for (std::size_t i = 1; i + 1 < log.size(); ++i) {
        const std::filesystem::path entry = f.Sources().Entries()[i - 1];
        SCOPED_TRACE(log[i].first.toStdString());
        const QColor colour = log[i].second;
        EXPECT_TRUE(log[i].first.startsWith(
            QString::fromStdString(entry.string() + " → " + entry.string())));
        EXPECT_TRUE(colour == Black || colour == Olive || colour == Red);
        (colour == Black ? black : colour == Olive ? olive : red)++;
        const auto original = ReadFileBytes(CorpusDir() / entry.filename());
        const std::filesystem::path bak = std::filesystem::path(entry).replace_extension(".BAK");
        if (colour == Red) {
            EXPECT_FALSE(std::filesystem::exists(bak));
            EXPECT_EQ(ReadFileBytes(entry), original);
        } else {
            ASSERT_TRUE(std::filesystem::exists(bak));
            EXPECT_EQ(ReadFileBytes(bak), original);
            EXPECT_EQ(ReadFileBytes(entry), ConvertedInCLocale(bak));
        }
    }
    EXPECT_EQ(black, sources.size());
    EXPECT_EQ(f.StatusBar1->currentMessage(),
              QString("変換終了しました。(変換:%1、欠落:%2、未変換:%3　／計:%4)")
                  .arg(black)
                  .arg(olive)
                  .arg(red)
                  .arg(sources.size()));
}

} // namespace
} // namespace vellimor::test
