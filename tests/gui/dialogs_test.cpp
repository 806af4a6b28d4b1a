// Qt's own message boxes as the window shows its questions: the default
// button Enter presses, Esc for No, and their buttons in the window's
// language; Qt's own file dialogs in Japanese through Qt's translation.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include "gui/qt/dialogs.h"
#include "gui/qt/qttranslations.h"
#include "window/testlanguage.h"

namespace vellimor::test {
namespace {

struct TShownBox {
    QString Yes, No, Default;
};

// Asks through Qt's dialogs and, once the box shows, notes its buttons and
// presses key in it; answers the answer.
bool AskAndPress(TAskKind kind, TAskDefault defaultButton, Qt::Key key, TShownBox& shown) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box";
            return;
        }
        shown.Yes = box->button(QMessageBox::Yes)->text();
        shown.No = box->button(QMessageBox::No)->text();
        shown.Default = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, key);
    });
    TQtDialogs dialogs;
    return dialogs.Ask(nullptr, "よろしいですか？", kind, defaultButton);
}

TEST(QtDialogs, EnterPressesTheDefaultButtonAndEscNo) {
    const struct {
        TAskKind Kind;
        TAskDefault Default;
        Qt::Key Key;
        bool Answer;
    } cases[] = {
        {TAskKind::Question, TAskDefault::Yes, Qt::Key_Return, true},
        {TAskKind::Warning, TAskDefault::No, Qt::Key_Return, false},
        {TAskKind::Question, TAskDefault::Yes, Qt::Key_Escape, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        TShownBox shown;
        EXPECT_EQ(AskAndPress(c.Kind, c.Default, c.Key, shown), c.Answer);
        EXPECT_EQ(shown.Default, c.Default == TAskDefault::Yes ? shown.Yes : shown.No);
    }
}

TEST(QtDialogs, SpeakTheWindowsLanguage) {
    // The questions' buttons come from the catalogue, whatever translations
    // of Qt are installed; Qt's own file dialogs from Qt's translation.
    const struct {
        TLanguage Language;
        const char* Yes;
        const char* No;
    } cases[] = {
        {TLanguage::Japanese, "はい(&Y)", "いいえ(&N)"},
        {TLanguage::English, "&Yes", "&No"},
    };
    for (const auto& c : cases) {
        const TLanguageScope language(c.Language);
        TShownBox shown;
        AskAndPress(TAskKind::Question, TAskDefault::Yes, Qt::Key_Escape, shown);
        EXPECT_EQ(shown.Yes, QString::fromUtf8(c.Yes));
        EXPECT_EQ(shown.No, QString::fromUtf8(c.No));
    }

    EXPECT_EQ(InstallQtTranslations(TLanguage::English), nullptr);
    QTranslator* translator = InstallQtTranslations(TLanguage::Japanese);
    if (!translator)
        GTEST_SKIP() << "Qt's translations are not installed (Debian's qt6-translations-l10n)";
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_NE(lookIn, "Look in:");
    EXPECT_FALSE(JapaneseCharacters(lookIn.toStdString()).empty()) << lookIn.toStdString();
}

} // namespace
} // namespace vellimor::test
