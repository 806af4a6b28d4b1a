// Qt's own message boxes as the window shows its questions: the default
// button Enter presses, Esc for No, and their buttons in Japanese when the
// user's language is Japanese.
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

TEST(QtDialogs, SpeakJapaneseWhenTheUserDoes) {
    EXPECT_EQ(InstallQtTranslations(TLanguage::English), nullptr);
    TShownBox english;
    AskAndPress(TAskKind::Question, TAskDefault::Yes, Qt::Key_Escape, english);

    QTranslator* translator = InstallQtTranslations(TLanguage::Japanese);
    if (!translator)
        GTEST_SKIP() << "Qt's translations are not installed (Debian's qt6-translations-l10n)";
    TShownBox japanese;
    AskAndPress(TAskKind::Warning, TAskDefault::No, Qt::Key_Escape, japanese);
    // The file dialogs' texts come from the same translation.
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_NE(japanese.Yes, english.Yes);
    EXPECT_NE(japanese.No, english.No);
    EXPECT_TRUE(japanese.Yes.contains("はい")) << japanese.Yes.toStdString();
    EXPECT_TRUE(japanese.No.contains("いいえ")) << japanese.No.toStdString();
    EXPECT_NE(lookIn, "Look in:");
}

} // namespace
} // namespace vellimor::test
