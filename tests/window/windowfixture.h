// The window model on a recording view, with its settings file in a fresh
// temporary folder: real files on disk, real batch runs on a worker thread.
#pragma once

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/pathname.h"
#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/languagesetting.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"
#include "window/recordingview.h"
#include "window/testlanguage.h"
#include "window/windowmodel.h"

namespace vellimor::test {

// A path as the model takes it: UTF-8 text.
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The folder text the model keeps: the folder with its trailing separator.
inline std::string FolderText(const std::filesystem::path& folder) {
    return NormaliseFolder(Utf8(folder));
}

class TWindowFixture : public ::testing::Test {
  protected:
    ~TWindowFixture() override { Model.reset(); }

    // A new window started with the given command-line arguments, not yet
    // shown: the test may still set its screens.
    TWindowModel& Create(const std::vector<std::string>& arguments = {}) {
        Model.reset();
        View = std::make_unique<TRecordingView>();
        TWindowSetup setup;
        setup.SettingsPath = SettingsPath();
        setup.Arguments = arguments;
        setup.HomeFolder = Utf8(Dir / "home");
        setup.ExplodeMemoryLimit = ExplodeMemoryLimit;
        Model = std::make_unique<TWindowModel>(*View, setup);
        View->Model = Model.get();
        return *Model;
    }
    // A new window, shown.
    TWindowModel& Open(const std::vector<std::string>& arguments = {}) {
        Create(arguments).FormShow();
        return *Model;
    }
    // Starts the run and delivers its calls until it has ended.
    void RunBatch() {
        Model->Button3Click();
        EXPECT_TRUE(View->RunToEnd()) << "the run did not end";
    }

    // Where the window keeps its settings: a folder that does not exist yet.
    std::string SettingsPath() const { return Utf8(Dir / "config" / "vellimor.dat"); }
    // A name in the temporary folder ("in/a.jww"), with the system's separators.
    std::string Path(const std::string& name) const { return Utf8((Dir / name).make_preferred()); }
    // An empty file of the given name in the temporary folder.
    std::string Touch(const std::string& name) const {
        WriteText(Dir / name, "");
        return Path(name);
    }
    // Copies the example drawings into folder (made if needed); their paths, sorted.
    std::vector<std::string> CopyExamples(const std::string& folder) const {
        std::filesystem::create_directories(Dir / folder);
        std::vector<std::string> paths;
        for (const char* name : ExampleNames) {
            std::filesystem::copy_file(SourceDir() / "examples" / name, Dir / folder / name);
            paths.push_back(Path(folder + "/" + name));
        }
        return paths;
    }
    // Copies the real drawings into folder (made if needed), writable as a
    // user's own copies are; their paths, sorted.
    std::vector<std::string> CopyCorpus(const std::string& folder) const {
        std::filesystem::create_directories(Dir / folder);
        std::vector<std::string> paths;
        for (const auto& p : CorpusFiles()) {
            std::filesystem::path copy = Dir / folder / p.filename();
            std::filesystem::copy_file(p, copy);
            std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
            paths.push_back(Utf8(copy.make_preferred()));
        }
        return paths;
    }
    // The destination page set to write into the folder "out" (made here)
    // in destination mode destMode.
    void WriteInto(int destMode) {
        std::filesystem::create_directories(Dir / "out");
        View->Controls.DestMode = destMode;
        View->Controls.DestFolder = Path("out");
    }

    // What the core makes of the drawing at path (loaded, trimmed, saved)
    // under the C locale: the bytes the window's run must have written.
    static std::vector<unsigned char> Converted(const std::filesystem::path& path) {
        TBindImageStore images;
        TJwwData doc(images);
        (void)LoadFromFile(doc, Utf8(path));
        EXPECT_TRUE(CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr).Status);
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(SaveToBytes(doc, bytes, doc.Header.Version));
        images.RemoveWorkFolder();
        return bytes;
    }

    static constexpr const char* ExampleNames[] = {"blocks-a3.jww", "images-v700.jww",
                                                   "old-v300.jww", "plan-a4.jww"};
    // The texts the tests expect are the Japanese ones, unless a test
    // chooses another language.
    TLanguageScope Language{TLanguage::Japanese};
    TempDir Dir;
    // The explosion's memory limit of the windows Create makes.
    int64_t ExplodeMemoryLimit = DefaultExplodeMemoryLimit;
    std::unique_ptr<TRecordingView> View;
    std::unique_ptr<TWindowModel> Model;
};

} // namespace vellimor::test
