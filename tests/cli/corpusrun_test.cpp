// The real program over a copy of every real drawing: each one is converted,
// the Unicode ones like the Shift-JIS ones.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/process.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;
namespace fs = std::filesystem;

// The totals of 16 drawings and 5 Unicode ones are fixed here, so both must be adjusted when the
// corpus changes.
TEST(CorpusRun, ConvertsEveryDrawing) {
    VELLIMOR_REQUIRE_CORPUS();
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    const auto files = CorpusFiles();
    // All drawings land in one flat folder. Two with the same file name would make copy_file
    // throw.
    for (const auto& f : files)
        fs::copy_file(f, dir / "in" / f.filename());
    auto r = RunVellimor({"--dest-mode", "prefixed", "--dest-folder", (dir / "out").string(),
                          (dir / "in").string()});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    const std::string n = std::to_string(files.size());
    // With 16 files the summary must read 16 converted, 0 missing, 0 unconverted, 16 in total.
    EXPECT_NE(r.Out.find("(変換:" + n + "、欠落:0、未変換:0　／計:" + n + ")"), std::string::npos)
        << r.Out;
    EXPECT_EQ(files.size(), 16u);

    int unicode = 0;
    for (const std::string& name : Names(dir / "out")) {
        TJwwData doc;
        EXPECT_TRUE(LoadFromFile(doc, (dir / "out" / test::U8(name)).string())) << name;
        // Each result must load again and hold no inserts any more.
        EXPECT_EQ(doc.InsertCount(), 0) << name;
        unicode += doc.TextForm() == TTextForm::Unicode ? 1 : 0;
    }
    EXPECT_EQ(unicode, 5);
}
