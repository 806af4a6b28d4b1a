#include <gtest/gtest.h>

#include <filesystem>

#include "jww/bindimage.h"
#include "jww/bytestream.h"
#include "jww/jwwdata.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;
namespace fs = std::filesystem;

namespace {

// A version-700 drawing whose image section holds the given entries (name,
// bytes), built by patching our own writer's empty section.
std::vector<unsigned char>
DrawingWithImages(TJwwData& doc, const std::vector<std::pair<std::string, std::string>>& images) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(doc.SaveToBytes(bytes, 700));
    bytes.resize(bytes.size() - 4); // the empty count
    ByteWriter w;
    w.WriteInt32(int32_t(images.size()));
    for (const auto& [name, data] : images) {
        w.WriteUInt8(uint8_t(name.size()));
        w.Write(name.data(), name.size());
        w.WriteInt32(int32_t(data.size()));
        w.Write(data.data(), data.size());
    }
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    return bytes;
}

std::string ImageText(const std::string& ref) {
    return "^@BM%temp%" + ref + ",100,75";
}

std::vector<std::string> SavedImageNames(TJwwData& doc) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(doc.SaveToBytes(out, 700)) << doc.LastError.Message;
    TBindImageStore store;
    TJwwData back(store);
    EXPECT_TRUE(back.LoadFromBytes(out.data(), out.size())) << back.LastError.Message;
    std::vector<std::string> names;
    for (const auto& e : store.BoundImages)
        names.push_back(e.Name);
    return names;
}

} // namespace

TEST(BoundImages, ReferencedImagesAreBoundAgain) {
    TBindImageStore store;
    ASSERT_TRUE(store.CreateWorkFolder());
    const std::string folder = store.ImageFolder;
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    doc.AppendMoji(Text(0, 0, ImageText("photo.jpg")));
    doc.AppendMoji(Text(0, 0, ImageText("PLAN.BMP")));
    doc.AppendMoji(Text(0, 0, "^@BM%temp%,100,75"));   // empty reference marks nothing
    doc.AppendMoji(Text(0, 0, "^@BMlogo.png,100,75")); // no %temp%: not a reference
    std::string big(5000, 'B');
    auto bytes = DrawingWithImages(doc, {{"photo.jpg.gz", "GZDATA"},
                                         {"plan.bmp", big},
                                         {"plan.bmp.gz", "second"},
                                         {"logo.png", "PNG"},
                                         {"", "skipped"},
                                         {"..\\x.bmp", "outside"},
                                         {"last.bmp", "L"}});
    ASSERT_TRUE(doc.LoadFromBytes(bytes.data(), bytes.size())) << doc.LastError.Message;
    ASSERT_EQ(store.BoundImageCount(), 7);
    EXPECT_EQ(ReadFileBytes(folder + "plan.bmp").size(), 5000u);
    EXPECT_TRUE(fs::exists(folder + "last.bmp")); // entries after the skipped ones stay readable
    EXPECT_FALSE(fs::exists(folder + "..\\x.bmp"));
    // photo.jpg.gz by prefix, plan.bmp case-insensitively and first in list order.
    EXPECT_EQ(SavedImageNames(doc), (std::vector<std::string>{"photo.jpg.gz", "plan.bmp"}));

    store.DeleteImageWorkFiles();
    std::size_t left = 0;
    for (const auto& e : fs::directory_iterator(folder))
        left += e.is_regular_file();
    EXPECT_EQ(left, 0u);
    store.RemoveWorkFolder();
    EXPECT_FALSE(fs::exists(folder));
}

TEST(BoundImages, DeletedReferenceDropsTheImage) {
    TBindImageStore store;
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    doc.AppendMoji(Text(0, 0, ImageText("a.bmp")));
    doc.AppendMoji(Text(0, 0, ImageText("b.bmp")));
    auto bytes = DrawingWithImages(doc, {{"a.bmp", "A"}, {"b.bmp", "BB"}});
    ASSERT_TRUE(doc.LoadFromBytes(bytes.data(), bytes.size()));
    doc.Orders[1].Kind = KindNone; // as the trimming pass deletes a text
    doc.TextCount = 1;
    EXPECT_EQ(SavedImageNames(doc), (std::vector<std::string>{"a.bmp"}));
    // A missing work file is not bound either.
    fs::remove(store.WorkFilePath("a.bmp"));
    EXPECT_TRUE(SavedImageNames(doc).empty());
}

TEST(BoundImages, OlderVersionsHaveNoImageSection) {
    TBindImageStore store;
    store.BoundImages.push_back({"keep.bmp", 3, false});
    TJwwData doc(store);
    MakeDrawing(doc, 600);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes, 600));
    ASSERT_TRUE(doc.LoadFromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(store.BoundImageCount(), 1); // a version-600 load leaves the table alone
}

TEST(BoundImages, CutOffImageKeepsItsBytesAndFails) {
    TBindImageStore store;
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    auto bytes = DrawingWithImages(doc, {{"a.bmp", std::string(3000, 'a')}});
    bytes.resize(bytes.size() - 1000);
    EXPECT_FALSE(doc.LoadFromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(doc.LastError.Stage, TLoadStage::Images);
    EXPECT_EQ(ReadFileBytes(store.WorkFilePath("a.bmp")).size(), 2000u);
}

TEST(BoundImages, WorkFileNamesStayInsideTheFolder) {
    for (const char* bad : {"", ".", "..", "a/b", "..\\x.bmp", "c:x"})
        EXPECT_FALSE(TBindImageStore::NamesWorkFile(bad)) << bad;
    EXPECT_TRUE(TBindImageStore::NamesWorkFile("plan.bmp.gz"));
    std::string name;
    EXPECT_TRUE(ImageReferenceName("^@BM%temp%p.jpg,1", name));
    EXPECT_EQ(name, "p.jpg");
    EXPECT_FALSE(ImageReferenceName("^@BM%temp%", name));
    EXPECT_FALSE(ImageReferenceName("^@BM%temp%p.jpg", name));
}
