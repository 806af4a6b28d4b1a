// gui_screenshots OUTDIR [FILE|FOLDER...]: shows the window with the given
// drawings, takes a picture of each tab, runs the batch into a destination
// folder inside OUTDIR with every question answered yes, and takes a
// picture of the log. Started by scripts/screenshot under Xvfb.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "gui/mainwindow.h"
#include "gui/radiogroup.h"
#include "gui/scripteddialogs.h"

using namespace vellimor;

namespace {

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Shoot(QWidget& window, const QString& path) {
    Settle(300);
    // The screen as the X server shows it; the widget itself where there is
    // no real screen.
    QPixmap picture = window.screen()->grabWindow(
        0, window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
        window.frameGeometry().height());
    if (picture.isNull())
        picture = window.grab();
    if (qEnvironmentVariableIsSet("SHOT_SCREEN"))
        window.screen()->grabWindow(0).save(path + ".screen.png");
    const bool saved = picture.save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path),
                picture.width(), picture.height());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vellimor");
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: gui_screenshots OUTDIR [FILE|FOLDER...]\n");
        return 2;
    }
    const QString out = args.takeFirst();
    const QString suffix = qEnvironmentVariable("SHOT_SUFFIX");
    QDir().mkpath(out + "/converted");

    test::TScriptedDialogs dialogs;
    TFormSetup setup;
    setup.SettingsPath = out + "/vellimor.dat";
    setup.Arguments = args;
    setup.Dialogs = &dialogs;
    TForm1 form(setup);
    form.show();
    form.RadioGroup1->SetItemIndex(2);
    form.Edit1->setText(QDir(out + "/converted").absolutePath());
    bool ok = true;
    form.PageControl1->setCurrentIndex(0);
    ok &= Shoot(form, out + "/1-sources" + suffix + ".png");
    form.PageControl1->setCurrentIndex(1);
    ok &= Shoot(form, out + "/2-destination" + suffix + ".png");

    QEventLoop loop;
    QObject::connect(&form, &TForm1::RunFinished, &loop, &QEventLoop::quit);
    form.Button3Click();
    loop.exec();
    ok &= Shoot(form, out + "/3-log" + suffix + ".png");
    form.close();
    return ok ? 0 : 1;
}
