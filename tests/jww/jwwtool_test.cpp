// Runs the real jwwtool binary on real files.

#include <gtest/gtest.h>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

std::string Tool() {
    return ProgramPath("jwwtool").string();
}

std::string MakeFixture(const TempDir& dir) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    std::string path = (dir / "fixture 図面.jww").string();
    EXPECT_TRUE(SaveToFile(doc, path, 600));
    return path;
}

} // namespace

TEST(JwwTool, InfoDumpAndResave) {
    TempDir dir;
    std::string in = MakeFixture(dir);
    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "info", in}, out), 0) << out;
    for (const char* field : {"\"loaded\":true", "\"version\":600", "\"paperSize\":3",
                              "\"texts\":1", "\"dimensions\":1", "\"memo\":\"memo\\r\\n\""})
        EXPECT_NE(out.find(field), std::string::npos) << field << " in " << out;

    ASSERT_EQ(RunProgram({Tool(), "dump", in}, out), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    EXPECT_NE(out.find("\"text\":\"Hello 日本\""), std::string::npos) << out;

    std::string resaved = (dir / "resaved.jww").string();
    ASSERT_EQ(RunProgram({Tool(), "resave", in, resaved}, out), 0);
    EXPECT_EQ(ReadFileBytes(resaved), ReadFileBytes(in));
    ASSERT_EQ(RunProgram({Tool(), "resave", in, resaved, "--version", "300"}, out), 0);
    TJwwData back;
    ASSERT_TRUE(LoadFromFile(back, resaved));
    EXPECT_EQ(back.Header.Version, 300);
}

TEST(JwwTool, TrimPrintsWhatItDid) {
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 600, 4); // A4
    doc.AppendSen(Line(0, 0, 10, 10));
    doc.AppendSen(Line(500, 0, 600, 0));
    auto d = AddBlockDef(doc, 1, "B");
    DefAddLine(doc.BlockDefs[d], Line(0, 0, 1, 0));
    DefAddLine(doc.BlockDefs[d], Line(0, 1, 1, 1));
    doc.AppendBlock(Insert(1, 1000, 0));
    std::string in = (dir / "in.jww").string(), out = (dir / "out.jww").string();
    ASSERT_TRUE(SaveToFile(doc, in, 600));
    std::string text;
    ASSERT_EQ(RunProgram({Tool(), "trim", in, out}, text), 0);
    EXPECT_NE(text.find("3 entities, 2 copies from block inserts, 3 deleted, 1 kept"),
              std::string::npos)
        << text;
    TJwwData back;
    ASSERT_TRUE(LoadFromFile(back, out));
    EXPECT_EQ(back.LineCount(), 1);
    EXPECT_EQ(back.BlockDefCount(), 0);
}

TEST(JwwTool, ReportsWhereALoadStopped) {
    TempDir dir;
    auto bytes = ReadFileBytes(MakeFixture(dir));
    bytes.resize(bytes.size() - 40);
    std::string cut = (dir / "cut.jww").string();
    WriteFileBytes(cut, bytes);
    std::string out;
    EXPECT_EQ(RunProgram({Tool(), "info", cut}, out), 1);
    EXPECT_NE(out.find("\"loaded\":false"), std::string::npos);
    EXPECT_NE(out.find("cut off inside entity 6 of 6 at offset 0x"), std::string::npos) << out;
    // A damaged header is not resaved: there is nothing worth writing.
    WriteFileBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 500));
    EXPECT_EQ(RunProgram({Tool(), "resave", cut, (dir / "x.jww").string()}, out, true), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jww"));
    EXPECT_EQ(RunProgram({Tool(), "bogus"}, out, true), 2);
}
