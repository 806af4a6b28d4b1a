#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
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
        EXPECT_EQ(IsJwwFile((dir / c.Name).string()), c.Jww) << c.Name;
    }
    EXPECT_FALSE(IsJwwFile((dir / "missing.jww").string()));
    EXPECT_FALSE(IsJwwFile(dir.Path().string()));
}

TEST(LoadSave, RefusedAndBrokenFiles) {
    TempDir dir;
    TJwwData doc;
    WriteFileBytes(dir / "old.jww", Bytes(std::string("JwwData.") + std::string("\x64\0\0\0", 4)));
    TStatus status = LoadFromFile(doc, (dir / "old.jww").string());
    EXPECT_FALSE(status);
    EXPECT_EQ(doc.Header.Version, 100);
    EXPECT_EQ(doc.Header.Signature, "JwwData.");
    EXPECT_EQ(status.Stage, TLoadStage::Header);

    WriteFileBytes(dir / "sig.jww", Bytes("JwwData."));
    EXPECT_FALSE(LoadFromFile(doc, (dir / "sig.jww").string()));
    EXPECT_EQ(doc.Header.Version, 0);

    // A file that cannot be opened still replaces the document by an empty one.
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    status = LoadFromFile(doc, (dir / "missing.jww").string());
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Stage, TLoadStage::NotStarted);
    EXPECT_EQ(doc.Header.Version, 0);
    EXPECT_TRUE(doc.Layers[5].Name.IsEmpty());
    EXPECT_EQ(doc.ObjectCount(), 0);
}

TEST(LoadSave, SaveReplacesSafely) {
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    const std::string path = (dir / "out.jww").string();
    ASSERT_TRUE(Ok(SaveToFile(doc, path, 600)));
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromFile(back, path)));
    EXPECT_EQ(back.TextCount(), 1);

#ifndef _WIN32
    // A replaced file keeps its permission bits (Windows has none to keep
    // but the read-only mark, which refuses the replace).
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(Ok(SaveToFile(doc, path, 600)));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif

    // A save that fails leaves the previous file as it was and no stray file.
    auto before = ReadFileBytes(path);
    doc.AppendMoji(Text(0, 0, std::string(70000, 'x'))); // too long: the writer refuses it
    EXPECT_FALSE(SaveToFile(doc, path, 600));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // A missing folder: false, nothing created.
    doc.DeleteEntry(std::size_t(doc.ObjectCount() - 1));
    EXPECT_FALSE(SaveToFile(doc, (dir / "no" / "such.jww").string(), 600));
    EXPECT_FALSE(fs::exists(dir / "no"));

    // A document that was never loaded has all its tables, so it saves and
    // loads back.
    TJwwData empty;
    const std::string emptyPath = (dir / "empty.jww").string();
    ASSERT_TRUE(Ok(SaveToFile(empty, emptyPath, 600)));
    TJwwData emptyBack;
    ASSERT_TRUE(Ok(LoadFromFile(emptyBack, emptyPath)));
    EXPECT_EQ(emptyBack.Header.Version, 600);
    EXPECT_EQ(emptyBack.ObjectCount(), 0);
}

TEST(LoadSave, SavedUnderAnotherVersion) {
    TJwwData doc;
    MakeDrawing(doc, 420);
    AddOneOfEach(doc);
    std::vector<unsigned char> v420, v300;
    ASSERT_TRUE(Ok(SaveToBytes(doc, v420, 420)));
    ASSERT_TRUE(Ok(SaveToBytes(doc, v300, 300)));
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromBytes(back, v300.data(), v300.size())));
    EXPECT_EQ(back.Header.Version, 300);
    EXPECT_EQ(back.Dimensions()[0].SxfMode, 0);
    EXPECT_EQ(back.ColorsEx[5].Color, 0); // no SXF block
    EXPECT_LT(v300.size(), v420.size() - 9000);
}
