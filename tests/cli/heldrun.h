// A run of the real program held at its first save, for the Windows tests
// that stop it there from outside as the system does (the console's closing,
// the session's end): four drawings converted one after the other into out/,
// where each has a previous result that the new one keeps as .BAK.
#pragma once

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "batch/jwwfixtures.h"
#include "cli/process.h"

namespace vellimor::test {

inline bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct THeldRunTest : ::testing::Test {
    TempDir Dir;
    // A drawing with something outside its paper, so that its conversion
    // changes it; the run's work folder is under tmp/.
    const std::filesystem::path Drawing = LargeDrawing();
    std::vector<unsigned char> Previous;
    // The drawing as a run that is not stopped converts it.
    std::vector<unsigned char> Converted;

    void SetUp() override {
        for (const char* d : {"in", "out", "tmp", "expected"})
            std::filesystem::create_directory(Dir / d);
        Previous = ReadFileBytes(Drawing);
        Refill();
        ASSERT_EQ(RunVellimor({"--dest-mode", "numbered", "--dest-folder", "expected", "in/p0.jww"},
                              Options())
                      .Status,
                  0);
        Converted = ReadFileBytes(Dir / "expected" / "p0.jww");
        ASSERT_NE(Converted, Previous);
    }
    // Puts the drawings into in/ and out/ as a run finds them, and removes
    // what an earlier run made (its marker, the kept previous result).
    void Refill() const {
        std::filesystem::remove(Dir / "held");
        std::filesystem::remove(Dir / "out" / "p0.BAK");
        for (int i = 0; i < 4; ++i) {
            const std::string name = "p" + std::to_string(i) + ".jww";
            CopyDrawing(Drawing, Dir / "in" / name);
            CopyDrawing(Drawing, Dir / "out" / name);
        }
    }
    // A child in the test's folder, in English, its temporary folder tmp/.
    TChildOptions Options() const {
        TChildOptions o;
        o.WorkDir = Dir.Path().string();
        o.TempFolder = (Dir / "tmp").string();
        o.Lang = "C";
        return o;
    }
    // Starts the run and waits until it is held at its first save, where it
    // stays until signals stops have come (0: for good); null (a failure)
    // when it never got there.
    std::unique_ptr<TVellimorProcess> StartHeld(int signals) const {
        TChildOptions o = Options();
        HoldAtSave(o, 1, signals, (Dir / "held").string());
        auto child = std::make_unique<TVellimorProcess>(
            std::vector<std::string>{"--jobs", "1", "--dest-mode", "numbered", "--dest-folder",
                                     "out", "--on-existing", "bak", "--report", "report.jsonl",
                                     "in"},
            o);
        if (child->WaitForFile((Dir / "held").string()))
            return child;
        ADD_FAILURE() << "not held at its first save: " << child->Out << child->Err;
        return nullptr;
    }
    // The run stopped after the drawing in hand: it was saved whole, its
    // previous result kept, and the report written to its end with that one
    // entry.
    void ExpectTheFileInHandSavedWhole() const {
        EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.jww"), Converted);
        EXPECT_EQ(ReadFileBytes(Dir / "out" / "p0.BAK"), Previous);
        ExpectLaterFilesUntouchedAndNothingLeft();
        const std::string report = ReadText(Dir / "report.jsonl");
        EXPECT_TRUE(Contains(report, "p0.jww")) << report;
        EXPECT_FALSE(Contains(report, "p1.jww")) << report;
        EXPECT_TRUE(!report.empty() && report.back() == '\n');
    }
    // The later destinations still hold their previous results, the sources
    // are as they were, and nothing of the run is left in tmp/ or as a
    // hidden file in out/.
    void ExpectLaterFilesUntouchedAndNothingLeft() const {
        EXPECT_EQ(Names(Dir / "out"),
                  (std::vector<std::string>{"p0.BAK", "p0.jww", "p1.jww", "p2.jww", "p3.jww"}));
        for (const char* later : {"p1.jww", "p2.jww", "p3.jww"})
            EXPECT_EQ(ReadFileBytes(Dir / "out" / later), Previous) << later;
        EXPECT_TRUE(Names(Dir / "tmp").empty());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReadFileBytes(Dir / "in" / ("p" + std::to_string(i) + ".jww")), Previous);
    }
};

} // namespace vellimor::test
