// vellimor-gui: the batch run in a window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include "gui/mainwindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vellimor");
    QApplication::setApplicationDisplayName("Vellimor");
    QApplication::setWindowIcon(QIcon(":/vellimor.png"));

    vellimor::TFormSetup setup;
    // The program's folder is usually not writable: the settings live in the
    // user's configuration folder of the application.
    setup.SettingsPath =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/vellimor.dat";
    setup.Arguments = QApplication::arguments().mid(1);
    vellimor::TForm1 form(setup);
    form.show();
    return app.exec();
}
