// The example drawings are what the generator writes, and the Quick start's
// run over them converts each one.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/process.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;
namespace fs = std::filesystem;

TEST(Examples, GeneratorReproducesTheCommittedDrawings) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(RunProgram({ProgramPath("make_examples").string(), dir.Path().string()}, out, true),
              0)
        << out;
    int count = 0;
    for (const auto& e : fs::directory_iterator(SourceDir() / "examples")) {
        if (e.path().extension() != ".jww")
            continue;
        ++count;
        EXPECT_EQ(ReadFileBytes(e.path()), ReadFileBytes(dir / e.path().filename().string()))
            << e.path().filename() << " is out of date: run make_examples examples/";
    }
    EXPECT_EQ(count, 4);
}

TEST(Examples, RunOverTheExamples) {
    TempDir dir;
    auto r = RunVellimor({"--dest-mode", "prefixed", "--dest-folder", dir.Path().string(),
                          (SourceDir() / "examples").string()});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    EXPECT_NE(r.Out.find("(変換:4、欠落:0、未変換:0　／計:4)"), std::string::npos) << r.Out;
    TBindImageStore store;
    TJwwData doc(store);
    ASSERT_TRUE(LoadFromFile(doc, (dir / "2_images-v700.jww").string()));
    ASSERT_EQ(doc.BoundImages.size(), 1u); // the image whose text was outside is gone
    EXPECT_EQ(doc.BoundImages[0].Name, "inside.bmp");
    ASSERT_TRUE(LoadFromFile(doc, (dir / "1_blocks-a3.jww").string()));
    EXPECT_EQ(doc.InsertCount(), 0);
    EXPECT_EQ(doc.BlockDefCount(), 0);
    EXPECT_EQ(doc.LineCount(), 24);
}
