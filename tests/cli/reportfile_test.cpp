// Where the --report file may go: never over a file of the run or over a
// drawing, not even in a dry run, and never into a folder; the refusal comes
// before any work.
#include <filesystem>
#include <gtest/gtest.h>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::TChildOptions;
using test::TempDir;
using test::TRunResult;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::string S(const fs::path& p) {
    return p.lexically_normal().string();
}

struct TReportPath : ::testing::Test {
    TempDir Dir;
    void SetUp() override {
        for (const char* d : {"in", "out", "old"})
            fs::create_directory(Dir / d);
        test::CopyDrawing(test::SmallDrawing(), Dir / "in" / "a.jww");
        test::CopyDrawing(test::OtherDrawing(), Dir / "in" / "p.jww");
        test::WriteText(Dir / "in" / "notes.txt", "notes");
    }
    TRunResult Vellimor(const std::vector<std::string>& args) const {
        TChildOptions o;
        o.WorkDir = S(Dir.Path());
        o.Lang = "C.UTF-8"; // the English texts
        return test::RunVellimor(args, o);
    }
};

TEST_F(TReportPath, AReportThatWouldReplaceAFileOfTheRunOrADrawingIsRefusedBeforeAnyWork) {
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::string Message; // in English, without "vellimor: --report PATH"
    };
    const std::string in = S(Dir / "in") + platform::PathSeparator;
    const std::string out = S(Dir / "out") + platform::PathSeparator;
    const Case cases[] = {
        // What "--report *.jww" expands to.
        {"another drawing", {"--dry-run", "--report", "in/a.jww", "in/p.jww"}, " holds a drawing"},
        {"the source itself",
         {"--yes", "--on-existing", "overwrite", "--report", "in/p.jww", "in/p.jww"},
         " holds a drawing"},
        {"a listed file that is no drawing",
         {"--report", "in/notes.txt", "in/notes.txt", "in/a.jww"},
         " is the source " + in + "notes.txt of the run"},
        {"the backup to be made",
         {"--report", "in/a.BAK", "in/a.jww"},
         " is where the run keeps the file now at " + in + "a.jww"},
        {"a generation of bk",
         {"--on-existing", "bk", "--report", "in/a.bk3", "in/a.jww"},
         " is where the run keeps the file now at " + in + "a.jww"},
        {"a destination still to be made",
         {"--dry-run", "--dest-mode", "numbered", "--dest-folder", "out", "--report", "out/P.JWW",
          "in/p.jww"},
         " is where the run writes the result of " + in + "p.jww"},
        {"the move-to copy",
         {"--on-existing", "move", "--move-folder", "old", "--report", "old/1_a.jww", "--dest-mode",
          "prefixed", "--dest-folder", "out", "in/a.jww"},
         " is where the run keeps the file now at " + out + "1_a.jww"},
    };
    test::CopyDrawing(test::SmallDrawing(), Dir / "out" / "1_a.jww");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const test::TTree before = test::TreeSnapshot(Dir.Path());
        const TRunResult r = Vellimor(c.Args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        std::string report;
        for (std::size_t i = 0; i + 1 < c.Args.size(); ++i)
            if (c.Args[i] == "--report")
                report = S(Dir / c.Args[i + 1]);
        EXPECT_EQ(r.Err, "vellimor: --report " + report + c.Message + "; name another file\n");
        EXPECT_EQ(test::TreeSnapshot(Dir.Path()), before);
    }
}

// A folder is refused at once, as a usage error, not after the whole run.
TEST_F(TReportPath, AFolderIsAUsageError) {
    for (const char* folder : {"out", "missing/"}) {
        SCOPED_TRACE(folder);
        const test::TTree before = test::TreeSnapshot(Dir.Path());
        const TRunResult r = Vellimor({"--report", folder, "in/a.jww"});
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_TRUE(Contains(
            r.Err, "vellimor: --report names a folder, not a file: " + std::string(folder) + "\n"))
            << r.Err;
        EXPECT_TRUE(Contains(r.Err, "--help")) << r.Err;
        EXPECT_EQ(test::TreeSnapshot(Dir.Path()), before);
    }
}

} // namespace
} // namespace vellimor
