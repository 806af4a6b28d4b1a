// Stop signals to the window: SIGTERM, SIGHUP and Ctrl-C finish the file in
// hand, stop the run, write the settings and close the window, leaving no
// temporary file or work folder; a second signal ends the program at once
// after removing the save in hand's temporary file. The signals come from
// outside, to a real window in a process of its own: the real vellimor-gui
// when no run is going, and during a run this test program started again
// for the child test below, which shows the window and starts its run. The
// program's test-only hold point keeps the run's first save waiting until
// the signals have come, so that they meet it in hand whatever the timing.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>

#include "gui/formfixture.h"
#include "platform/signals.h"

namespace vellimor::test {
namespace {

// Set for the child test only: the test folder it works in.
constexpr const char* ChildFolderVariable = "VELLIMOR_TEST_STOP_FOLDER";
constexpr const char* StatusPrefix = "window status: ";
// Set for the dialog child only: the dialog its stop signal comes in.
constexpr const char* ChildDialogVariable = "VELLIMOR_TEST_STOP_DIALOG";

// The dialogs a stop may meet open, by the name the tests give the child:
// how the destination page is set, whether the child clears the list
// instead of starting the run, and the text the dialog starts with. The
// start question comes before the in-place warning and is answered Yes.
struct TDialogCase {
    const char* Name;
    int DestMode, CollisionMode;
    bool DestFolder, ClearList;
    const char* Text;
};
constexpr TDialogCase DialogCases[] = {
    {"start question", 1, 1, true, false, "変換開始します。よろしいですか？"},
    {"in-place warning", 0, 0, false, false, "変換元と変換先が同じで上書き指定となっており、"},
    {"settings message", 1, 1, false, false, "変換先フォルダの入力・指定を行って下さい。"},
    {"clear-list question", 1, 1, true, true, "変換元ファイル一覧を全て解除します。"},
};

// The child's half, skipped unless a stop-signal test started it: the window
// on the drawings in the folder's "src", converting into "out" as in the
// window's own program (with its stop handling), until the window closes;
// it then tells the status bar's last text.
TEST(TStopSignalChild, RunsTheWindowUntilItCloses) {
    const QString folder = qEnvironmentVariable(ChildFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "the window of the stop-signal tests, run by them only";
    const std::filesystem::path dir = U8(CorePath(folder));
    TWindowSetup setup;
    setup.SettingsPath = CorePath(folder + "/config/vellimor.dat");
    setup.Arguments = {CorePath(folder + "/src")};
    setup.HomeFolder = CorePath(folder);
    TScriptedDialogs dialogs;
    // The status the parent looks for is the Japanese one.
    const TLanguageScope japanese(TLanguage::Japanese);
    platform::InstallInterruptHandler("", 130);
    TForm1 form(std::move(setup), &dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowDestination({2, 1, CorePath(folder + "/out"), ""});
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    std::cout << StatusPrefix << form.StatusBar1->currentMessage().toStdString() << std::endl;
}

// The child's half of the dialog tests, skipped unless one started it: the
// window with Qt's own message boxes on the drawings in "src", its stop
// handling as in the window's own program; it writes "asked" once the
// dialog named is open and leaves it open, and tells what the window
// showed once the window has closed.
TEST(TStopSignalChild, WaitsInADialogUntilTheWindowCloses) {
    const QString folder = qEnvironmentVariable(ChildFolderVariable);
    const QString name = qEnvironmentVariable(ChildDialogVariable);
    if (folder.isEmpty() || name.isEmpty())
        GTEST_SKIP() << "the window of the stop-signal tests, run by them only";
    const TDialogCase* c = std::find_if(std::begin(DialogCases), std::end(DialogCases),
                                        [&](const TDialogCase& d) { return name == d.Name; });
    ASSERT_NE(c, std::end(DialogCases));
    TWindowSetup setup;
    setup.SettingsPath = CorePath(folder + "/config/vellimor.dat");
    setup.Arguments = {CorePath(folder + "/src")};
    setup.HomeFolder = CorePath(folder);
    platform::InstallInterruptHandler("", 130);
    const TLanguageScope japanese(TLanguage::Japanese); // the texts the cases name
    TForm1 form(std::move(setup));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ShowDestination(
        {c->DestMode, c->CollisionMode, c->DestFolder ? CorePath(folder + "/out") : "", ""});
    QTimer watch;
    bool asked = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || asked)
            return;
        if (box->text().startsWith(QString::fromUtf8(c->Text))) {
            asked = true;
            std::ofstream(U8(CorePath(folder + "/asked")));
        } else {
            box->button(QMessageBox::Yes)->click();
        }
    });
    watch.start(10);
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(c->ClearList ? form.ButtonC : form.Button3, Qt::LeftButton);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, 60000));
    std::cout << StatusPrefix << form.StatusBar1->currentMessage().toStdString() << std::endl;
    std::cout << "dialog open: " << (QApplication::activeModalWidget() != nullptr) << std::endl;
    std::cout << "sources listed: " << form.Model().Sources().Count() << std::endl;
}

class TStopSignals : public TFormFixture {
  protected:
    // The folders of TMPDIR: the work folders the window left behind.
    std::vector<std::string> WorkFolders() const { return Names(Dir / "tmp"); }
    // The window's environment: its settings, its work folder and Qt's
    // runtime folder in the test's folder.
    QProcessEnvironment Environment() const {
        std::filesystem::create_directories(Dir / "tmp");
        std::filesystem::create_directories(Dir / "run");
        std::filesystem::permissions(Dir / "run", std::filesystem::perms::owner_all);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", Path("tmp"));
        env.insert("XDG_RUNTIME_DIR", Path("run"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        return env;
    }
    // Starts the child test's window on the example drawings in "src",
    // its first save held until stops stop signals have come (0: for
    // good), and waits until that save is in hand.
    void StartRun(QProcess& child, int stops) {
        std::filesystem::create_directories(Dir / "out");
        CopyExamples("src");
        QProcessEnvironment env = Environment();
        env.insert(ChildFolderVariable, Path(""));
        env.insert("VELLIMOR_TEST_HOLD", "1:" + QString::number(stops) + ":" + Path("held"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TStopSignalChild.*"});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Dir / "held"); }, child))
            << "the run's first save was not reached";
    }
    static bool WaitFor(const std::function<bool()>& done, QProcess& child) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 30000 || child.state() != QProcess::Running)
                return done();
            QThread::msleep(5);
        }
        return true;
    }
    // Every source is as it was, and every file in "out" is a whole
    // converted drawing under its numbered name: no temporary file beside.
    void ExpectNothingHalfDone() {
        EXPECT_EQ(Names(Dir / "src"), (std::vector<std::string>{"blocks-a3.jww", "images-v700.jww",
                                                                "old-v300.jww", "plan-a4.jww"}));
        const char* examples[] = {"blocks-a3.jww", "images-v700.jww", "old-v300.jww",
                                  "plan-a4.jww"};
        for (const char* name : examples) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ReadFileBytes(Dir / "src" / name),
                      ReadFileBytes(SourceDir() / "examples" / name));
        }
        for (const std::string& name : Names(Dir / "out")) {
            SCOPED_TRACE(name);
            const std::size_t cut = name.find('_');
            ASSERT_NE(cut, std::string::npos);
            const std::string source = name.substr(cut + 1);
            EXPECT_EQ(std::to_string(std::find(std::begin(examples), std::end(examples), source) -
                                     std::begin(examples) + 1),
                      name.substr(0, cut));
            EXPECT_EQ(ReadFileBytes(Dir / "out" / name),
                      ConvertedInCLocale(SourceDir() / "examples" / source));
        }
        EXPECT_TRUE(WorkFolders().empty());
    }
};

// Without a run, the real program closes at once on each stop signal,
// writing its settings and removing its work folder.
TEST_F(TStopSignals, TheIdleWindowClosesAndWritesItsSettings) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        std::filesystem::remove_all(Dir / "config");
        QProcess gui;
        gui.setProcessEnvironment(Environment());
        gui.start(VELLIMOR_GUI_PROGRAM, {});
        ASSERT_TRUE(gui.waitForStarted());
        // The work folder is made when the window is first shown.
        ASSERT_TRUE(WaitFor([&] { return !WorkFolders().empty(); }, gui));
        ::kill(pid_t(gui.processId()), sig);
        ASSERT_TRUE(gui.waitForFinished(20000));
        EXPECT_EQ(gui.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gui.exitCode(), 0);
        EXPECT_TRUE(std::filesystem::exists(Dir / "config" / "Vellimor" / "vellimor.dat"));
        EXPECT_TRUE(WorkFolders().empty());
    }
}

// During a run, each stop signal lets the file in hand finish, stops the
// run before the next file, writes the settings and closes the window.
TEST_F(TStopSignals, ARunFinishesTheFileInHandStopsAndCloses) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        for (const char* folder : {"src", "out", "config", "held"})
            std::filesystem::remove_all(Dir / folder);
        QProcess child;
        StartRun(child, 1);
        ::kill(pid_t(child.processId()), sig);
        ASSERT_TRUE(child.waitForFinished(60000));
        const std::string out = child.readAllStandardOutput().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find(std::string(StatusPrefix) + "変換中断しました。"), std::string::npos)
            << out;
        EXPECT_TRUE(std::filesystem::exists(Dir / "config" / "vellimor.dat"));
        // The held save was finished, not abandoned.
        EXPECT_FALSE(Names(Dir / "out").empty());
        ExpectNothingHalfDone();
    }
}

// A stop signal while the window waits in a question or a message ends it
// at once as answered No: the run it would have started does not start,
// and the window closes with its settings written as for a stop without a
// question (before, the stop waited until someone answered).
TEST_F(TStopSignals, AStopInADialogEndsItAndClosesAtOnce) {
    const int stops[] = {SIGTERM, SIGHUP, SIGINT, SIGTERM};
    for (std::size_t i = 0; i < std::size(DialogCases); ++i) {
        const TDialogCase& c = DialogCases[i];
        SCOPED_TRACE(c.Name);
        for (const char* folder : {"src", "out", "config", "asked", "tmp"})
            std::filesystem::remove_all(Dir / folder);
        std::filesystem::create_directories(Dir / "out");
        CopyExamples("src");
        QProcess child;
        QProcessEnvironment env = Environment();
        env.insert(ChildFolderVariable, Path(""));
        env.insert(ChildDialogVariable, QString::fromUtf8(c.Name));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=TStopSignalChild.WaitsInADialogUntilTheWindowCloses"});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(Dir / "asked"); }, child))
            << "the dialog did not open";
        ::kill(pid_t(child.processId()), stops[i]);
        const bool ended = child.waitForFinished(15000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        ASSERT_TRUE(ended) << "the window waited in its dialog";
        const std::string out = child.readAllStandardOutput().toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("dialog open: 0"), std::string::npos) << out;
        // The list was not cleared, nothing was converted.
        EXPECT_NE(out.find("sources listed: 4"), std::string::npos) << out;
        EXPECT_TRUE(Names(Dir / "out").empty());
        EXPECT_TRUE(std::filesystem::exists(Dir / "config" / "vellimor.dat"));
        ExpectNothingHalfDone();
    }
}

// A second signal ends the run at once: the held save never takes its
// place and its temporary file goes with the work folder.
TEST_F(TStopSignals, ASecondSignalEndsAtOnceLeavingNothingBehind) {
    QProcess child;
    StartRun(child, 0);
    ::kill(pid_t(child.processId()), SIGTERM);
    // Two signals sent before the first is taken would count as one: the
    // later ones are sent until the program has ended.
    for (int i = 0; i < 200 && !child.waitForFinished(100); ++i)
        ::kill(pid_t(child.processId()), SIGTERM);
    ASSERT_EQ(child.state(), QProcess::NotRunning);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 130);
    EXPECT_LE(Names(Dir / "out").size(), 3u);
    ExpectNothingHalfDone();
}

} // namespace
} // namespace vellimor::test
