// A real main window on Qt's offscreen platform, with its settings file in a
// fresh temporary folder and its dialogs answered by the test.
#pragma once

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <clocale>
#include <filesystem>
#include <memory>

#include "document/jwwdata.h"
#include "gui/mainwindow.h"
#include "gui/scripteddialogs.h"
#include "jww/jwwfile.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vellimor::test {

class TFormFixture : public ::testing::Test {
  protected:
    // Shows a new window started with the given command-line arguments.
    TForm1& Open(const QStringList& arguments = {}) {
        TFormSetup setup;
        setup.SettingsPath = SettingsPath();
        setup.Arguments = arguments;
        setup.Dialogs = &Dialogs;
        Form = std::make_unique<TForm1>(setup);
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        return *Form;
    }
    // Where the window keeps its settings: a folder that does not exist yet.
    QString SettingsPath() const {
        return QString::fromStdString((Dir / "config" / "vellimor.dat").string());
    }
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
    // Starts the run and waits for its end; answers how it ended.
    TBatchOutcome RunBatch() {
        QSignalSpy finished(Form.get(), &TForm1::RunFinished);
        Form->Button3Click();
        EXPECT_TRUE(finished.wait(60000));
        EXPECT_FALSE(Form->Running());
        return finished.isEmpty() ? TBatchOutcome::Invalid
                                  : finished.first().first().value<TBatchOutcome>();
    }

    TempDir Dir;
    TScriptedDialogs Dialogs;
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
    std::unique_ptr<TForm1> Form;
};

} // namespace vellimor::test
