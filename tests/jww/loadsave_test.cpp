#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "jww/jwwdata.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;
namespace fs = std::filesystem;

namespace {
std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
} // namespace

TEST(LoadSave, SignatureTest) {
    TempDir dir;
    const struct {
        const char* Name;
        std::string Content;
        bool Jww;
    } cases[] = {{"good.jww", std::string("JwwData.") + "\x58\x02", true},
                 {"only.jww", "JwwData.", true},
                 {"lower.jww", "jwwdata.xxxx", false},
                 {"zero.jww", std::string("JwwData\0xxxx", 12), false},
                 {"short.jww", "JwwDat", false}};
    for (const auto& c : cases) {
        WriteFileBytes(dir / c.Name, Bytes(c.Content));
        EXPECT_EQ(TJwwData::IsJwwFile((dir / c.Name).string()), c.Jww) << c.Name;
    }
    EXPECT_FALSE(TJwwData::IsJwwFile((dir / "missing.jww").string()));
    EXPECT_FALSE(TJwwData::IsJwwFile(dir.Path().string()));
}

TEST(LoadSave, RefusedAndBrokenFiles) {
    TempDir dir;
    TJwwData doc;
    WriteFileBytes(dir / "old.jww", Bytes(std::string("JwwData.") + std::string("\x64\0\0\0", 4)));
    EXPECT_FALSE(doc.LoadFromFile((dir / "old.jww").string()));
    EXPECT_EQ(doc.Header.Version, 100);
    EXPECT_EQ(doc.Header.Signature, "JwwData.");
    EXPECT_EQ(doc.Layers.size(), 256u);
    EXPECT_EQ(doc.LastError.Stage, TLoadStage::Header);

    WriteFileBytes(dir / "sig.jww", Bytes("JwwData."));
    EXPECT_FALSE(doc.LoadFromFile((dir / "sig.jww").string()));
    EXPECT_EQ(doc.Header.Version, 0);

    EXPECT_FALSE(doc.LoadFromFile((dir / "missing.jww").string()));
    EXPECT_EQ(doc.LastError.Stage, TLoadStage::NotStarted);
    EXPECT_TRUE(doc.Layers.empty());
}

TEST(LoadSave, SaveReplacesSafely) {
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    const std::string path = (dir / "out.jww").string();
    ASSERT_TRUE(doc.SaveToFile(path, 600)) << doc.LastError.Message;
    TJwwData back;
    ASSERT_TRUE(back.LoadFromFile(path)) << back.LastError.Message;
    EXPECT_EQ(back.TextCount, 1);

    // A replaced file keeps its permission bits.
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(doc.SaveToFile(path, 600));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A save that fails leaves the previous file as it was and no stray file.
    auto before = ReadFileBytes(path);
    doc.LineCount = 5; // inconsistent: the writer refuses it
    EXPECT_FALSE(doc.SaveToFile(path, 600));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // A missing folder or an unloaded document: false, nothing created.
    doc.LineCount = 1;
    EXPECT_FALSE(doc.SaveToFile((dir / "no" / "such.jww").string(), 600));
    EXPECT_FALSE(fs::exists(dir / "no"));
    TJwwData empty;
    EXPECT_FALSE(empty.SaveToFile((dir / "empty.jww").string(), 600));
    EXPECT_FALSE(fs::exists(dir / "empty.jww"));
}

TEST(LoadSave, DrawingOrderNamingARecordTwiceIsNotSaved) {
    // Two lines, both counted, but the order list names the first one twice
    // and the second one never: the counts agree, the list does not.
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    doc.AppendSen(Line(2, 2, 3, 3));
    doc.Orders[1].Index = 0;
    const fs::path path = dir / "twice.jww";
    EXPECT_FALSE(doc.SaveToFile(path.string(), 600));
    EXPECT_TRUE(doc.LastError.Failed);
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(LoadSave, SavedUnderAnotherVersion) {
    TJwwData doc;
    MakeDrawing(doc, 420);
    AddOneOfEach(doc);
    std::vector<unsigned char> v420, v300;
    ASSERT_TRUE(doc.SaveToBytes(v420, 420));
    ASSERT_TRUE(doc.SaveToBytes(v300, 300));
    TJwwData back;
    ASSERT_TRUE(back.LoadFromBytes(v300.data(), v300.size()));
    EXPECT_EQ(back.Header.Version, 300);
    EXPECT_EQ(back.Dimensions[0].SxfMode, 0);
    EXPECT_EQ(back.ColorsEx[5].Color, 0); // no SXF block
    EXPECT_LT(v300.size(), v420.size() - 9000);
}
