// A real main window on Qt's offscreen platform, with its settings file in a
// fresh temporary folder and its dialogs answered by the test.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <clocale>
#include <filesystem>
#include <memory>

#include "document/jwwdata.h"
#include "gui/qt/layoutpage.h"
#include "gui/qt/mainwindow.h"
#include "gui/qt/qttext.h"
#include "gui/scripteddialogs.h"
#include "jww/jwwfile.h"
#include "support/languagesetting.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"
#include "window/testlanguage.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vellimor::test {

class TFormFixture : public ::testing::Test {
  protected:
    // Shows a new window started with the given command-line arguments.
    TForm1& Open(const QStringList& arguments = {}) {
        Form.reset();
        TWindowSetup setup;
        setup.SettingsPath = SettingsPath().toStdString();
        for (const QString& argument : arguments)
            setup.Arguments.push_back(CorePath(argument));
        setup.HomeFolder = CorePath(Path("home"));
        Form = std::make_unique<TForm1>(std::move(setup), &Dialogs);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return *Form;
    }
    // Where the window keeps its settings: a folder that does not exist yet.
    QString SettingsPath() const { return Path("config/vellimor.dat"); }
    // An empty file of the given name in the temporary folder.
    QString Touch(const std::string& name) const {
        WriteText(Dir / name, "");
        return Path(name);
    }
    QString Path(const std::string& name) const {
        return QString::fromStdString((Dir / name).string());
    }
    // Copies the example drawings into folder (made if needed); their paths, sorted.
    QStringList CopyExamples(const std::string& folder) const {
        std::filesystem::create_directories(Dir / folder);
        QStringList paths;
        for (const char* name :
             {"blocks-a3.jww", "images-v700.jww", "old-v300.jww", "plan-a4.jww"}) {
            std::filesystem::copy_file(SourceDir() / "examples" / name, Dir / folder / name);
            paths << Path(folder + "/" + name);
        }
        return paths;
    }
    // Clicks the start button and waits for the run's end.
    void RunBatch() {
        QTest::mouseClick(Form->Button3, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->Model().Running(); }, 60000));
    }

    // What the core makes of the drawing at path (loaded, trimmed, saved)
    // under the C locale: the bytes the window's run must have written.
    static std::vector<unsigned char> ConvertedInCLocale(const std::filesystem::path& path) {
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C");
        TBindImageStore images;
        TJwwData doc(images);
        (void)LoadFromFile(doc, path.string());
        EXPECT_TRUE(CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr).Status);
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(SaveToBytes(doc, bytes, doc.Header.Version));
        images.RemoveWorkFolder();
        std::setlocale(LC_ALL, previous.c_str());
        return bytes;
    }

    // The texts the tests expect are the Japanese ones, unless a test
    // chooses another language before it opens the window.
    TLanguageScope Language{TLanguage::Japanese};
    TempDir Dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TForm1> Form;
};

} // namespace vellimor::test
