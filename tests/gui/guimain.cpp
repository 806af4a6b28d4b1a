// The window tests' main: one QApplication for every test, on Qt's offscreen
// platform unless another is asked for, and under a locale that writes
// numbers with a decimal comma where one is installed: Qt takes the C
// library's locale from the environment, and nothing the window makes the
// core write may depend on it.
#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("LC_ALL") && std::setlocale(LC_ALL, "de_DE.UTF-8"))
        qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vellimor");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
