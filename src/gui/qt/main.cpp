// vellimor-gui: the batch run in a window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include "gui/qt/mainwindow.h"
#include "gui/qt/qttext.h"
#include "gui/qt/qttranslations.h"
#include "messages/language.h"
#include "platform/signals.h"
#include "window/settingsfile.h"

int main(int argc, char** argv) {
    using namespace vellimor;
    QApplication app(argc, argv);
    // No display name of its own: Qt would append it to every window title,
    // and window managers would show more than the caption.
    QApplication::setApplicationName("Vellimor");
    QApplication::setWindowIcon(QIcon(":/vellimor.png"));
    // Every text of the window, and of the run it starts, in the language
    // the environment asks for, as on the command line; Qt's own file
    // dialogs in the same one.
    SetLanguage(UserLanguage());
    InstallQtTranslations(CurrentLanguage());

    TWindowSetup setup;
    // Beside the program on Windows when its folder is writable; otherwise
    // in the user's configuration folder of the application.
    const QString userFile =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/vellimor.dat";
    setup.SettingsPath = SettingsFileLocation(CorePath(userFile));
    for (const QString& argument : QApplication::arguments().mid(1))
        setup.Arguments.push_back(CorePath(argument));
    setup.HomeFolder = CorePath(QDir::homePath());
    // SIGTERM, SIGHUP and Ctrl-C finish the file in hand and close the
    // window (the window polls for them); a second one ends at once.
    platform::InstallInterruptHandler("", 130);
    TForm1 form(std::move(setup));
    form.show();
    return app.exec();
}
