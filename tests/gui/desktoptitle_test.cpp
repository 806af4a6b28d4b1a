// The title a window manager shows for the real vellimor-gui: started on an
// X server of its own (Xvfb), its main window's properties read back with
// xprop, as a window manager reads them.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "support/testsupport.h"
#include "window/windowlayout.h"

namespace vellimor::test {
namespace {

// Runs program with args to its end under env; its standard output.
QString Output(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(DesktopTitle, IsExactlyTheCaptionAndTheClassTheApplicationName) {
#ifdef _WIN32
    GTEST_SKIP() << "X11 window properties are read on Linux only";
#endif
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString xprop = QStandardPaths::findExecutable("xprop");
    const QString xwininfo = QStandardPaths::findExecutable("xwininfo");
    if (xvfb.isEmpty() || xprop.isEmpty() || xwininfo.isEmpty())
        GTEST_SKIP() << "Xvfb, xprop and xwininfo are needed (Debian's xvfb and x11-utils)";

    TempDir dir;
    QProcess server;
    // Xvfb picks a free display and writes its number once it takes clients.
    server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(10000))
        display += server.readAllStandardOutput();
    ASSERT_TRUE(display.contains('\n')) << "Xvfb did not start";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Its settings and its work folder in the test's folder, not the user's.
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir.Path() / "config").string()));
    env.insert("TMPDIR", QString::fromStdString(dir.Path().string()));
    QProcess gui;
    gui.setProcessEnvironment(env);
    gui.start(VELLIMOR_GUI_PROGRAM, {});
    ASSERT_TRUE(gui.waitForStarted());

    // The main window: the top-level window of the program's class, once
    // its title is set.
    const QRegularExpression mainWindow(R"re(^\s*(0x[0-9a-f]+) .*\("vellimor-gui" "([^"]*)"\))re",
                                        QRegularExpression::MultilineOption);
    QString properties, className;
    QElapsedTimer clock;
    clock.start();
    while (properties.isEmpty() && clock.elapsed() < 20000 && gui.state() == QProcess::Running) {
        const QRegularExpressionMatch m =
            mainWindow.match(Output(xwininfo, {"-root", "-children"}, env));
        if (m.hasMatch()) {
            className = m.captured(2);
            properties = Output(xprop, {"-id", m.captured(1), "_NET_WM_NAME", "WM_NAME"}, env);
            if (!properties.contains("_NET_WM_NAME("))
                properties.clear();
        }
        if (properties.isEmpty())
            QThread::msleep(50);
    }
    EXPECT_EQ(className.toStdString(), "Vellimor");
    EXPECT_EQ(properties.toStdString(), "_NET_WM_NAME(UTF8_STRING) = \"" + WindowCaption() +
                                            "\"\nWM_NAME(STRING) = \"" + WindowCaption() + "\"\n");
    gui.kill();
    gui.waitForFinished();
    server.terminate();
    server.waitForFinished();
}

} // namespace
} // namespace vellimor::test
