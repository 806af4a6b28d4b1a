// vellimor-gui: the batch run in a window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include "batch/settingsfile.h"
#include "gui/mainwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // No display name of its own: Qt would append it to every window title,
    // and window managers would show more than the caption.
    QApplication::setApplicationName("Vellimor");
    QApplication::setWindowIcon(QIcon(":/vellimor.png"));

    vellimor::TFormSetup setup;
    // Beside the program on Windows when its folder is writable; otherwise
    // in the user's configuration folder of the application.
    const QString userFile =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/vellimor.dat";
    setup.SettingsPath = QString::fromStdString(
        vellimor::SettingsFileLocation(QDir::toNativeSeparators(userFile).toStdString()));
    setup.Arguments = QApplication::arguments().mid(1);
    vellimor::TForm1 form(setup);
    form.show();
    return app.exec();
}
