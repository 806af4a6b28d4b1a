#include <gtest/gtest.h>

#include <filesystem>

#include "document/boundimages.h"
#include "document/imagetext.h"
#include "document/jwwdata.h"
#include "document/referencedimages.h"
#include "jww/bytestream.h"
#include "jww/jwwfile.h"
#include "jww/jwwstring.h"
#include "platform/paths.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;
namespace fs = std::filesystem;

namespace {

// A version-700 drawing whose image section holds the given entries (name,
// bytes), built by patching our own writer's empty section.
using TImages = std::vector<std::pair<TJwwText, std::string>>;

std::vector<unsigned char> DrawingWithNamedImages(const TJwwData& doc, const TImages& images) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(Ok(SaveToBytes(doc, bytes, 700)));
    bytes.resize(bytes.size() - 4); // the empty count
    ByteWriter w;
    w.WriteInt32(int32_t(images.size()));
    for (const auto& [name, data] : images) {
        WriteJwwString(w, name);
        w.WriteInt32(int32_t(data.size()));
        w.Write(data.data(), data.size());
    }
    bytes.insert(bytes.end(), w.Bytes().begin(), w.Bytes().end());
    return bytes;
}

// The same with Shift-JIS names.
std::vector<unsigned char>
DrawingWithImages(const TJwwData& doc,
                  const std::vector<std::pair<std::string, std::string>>& images) {
    TImages named;
    for (const auto& [name, data] : images)
        named.emplace_back(TJwwText(name), data);
    return DrawingWithNamedImages(doc, named);
}

std::string ImageText(const std::string& ref) {
    return "^@BM%temp%" + ref + ",100,75";
}

// A version-700 drawing with one text referring to each image, in order.
std::vector<unsigned char>
ReferredImages(TJwwData& doc, const std::vector<std::pair<std::string, std::string>>& images) {
    MakeDrawing(doc, 700);
    for (const auto& image : images)
        doc.AppendMoji(Text(0, 0, ImageText(image.first)));
    return DrawingWithImages(doc, images);
}

std::vector<std::string> SavedImageNames(const TJwwData& doc) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(Ok(SaveToBytes(doc, out, 700)));
    TJwwData back;
    EXPECT_TRUE(Ok(LoadFromBytes(back, out.data(), out.size())));
    std::vector<std::string> names;
    for (const auto& e : back.BoundImages)
        names.push_back(e.Name.Bytes);
    return names;
}

} // namespace

TEST(BoundImages, ReferencedImagesAreBoundAgain) {
    TBindImageStore store;
    ASSERT_TRUE(store.CreateWorkFolder());
    const std::string folder = store.WorkFolder();
#ifndef _WIN32
    // On Windows the user's own temporary folder keeps others out.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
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
    ASSERT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    ASSERT_EQ(doc.BoundImages.size(), 7u);
    EXPECT_EQ(ReadFileBytes(doc.BoundImages[1].WorkFile).size(), 5000u);
    EXPECT_TRUE(doc.BoundImages[4].WorkFile.empty()); // nameless: never written back
    // entries after the skipped one stay readable
    EXPECT_EQ(ReadText(doc.BoundImages[6].WorkFile), "L");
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

TEST(BoundImages, UnicodeNamesAndReferencesMatchAsShiftJisOnesDo) {
    TBindImageStore store;
    ASSERT_TRUE(store.CreateWorkFolder());
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    UseUnicodeNames(doc);
    doc.AppendMoji(UnicodeTextRecord(0, 0, ImageText("PLAN.bmp"))); // ASCII case folded
    doc.AppendMoji(UnicodeTextRecord(0, 0, ImageText("ｚ.bmp")));   // full-width: exact
    doc.AppendMoji(Text(0, 0, SjisText(ImageText("図面")).Bytes));  // the other form
    auto bytes = DrawingWithNamedImages(doc, {{UnicodeText("plan.bmp"), "P"},
                                              {UnicodeText("Ｚ.bmp"), "Z"},
                                              {UnicodeText("図面.bmp"), "D"}});
    ASSERT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    // A Unicode name gets a work file of its own like any other.
    ASSERT_EQ(doc.BoundImages.size(), 3u);
    EXPECT_EQ(platform::FolderPart(doc.BoundImages[2].WorkFile), store.WorkFolder());
    EXPECT_EQ(ReadText(doc.BoundImages[2].WorkFile), "D");
    std::vector<unsigned char> out;
    ASSERT_TRUE(Ok(SaveToBytes(doc, out, 700)));
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromBytes(back, out.data(), out.size())));
    ASSERT_EQ(back.BoundImages.size(), 2u);
    EXPECT_EQ(back.BoundImages[0].Name, UnicodeText("plan.bmp"));
    EXPECT_EQ(back.BoundImages[1].Name, UnicodeText("図面.bmp"));
}

TEST(BoundImages, DeletedReferenceDropsTheImage) {
    TBindImageStore store;
    TJwwData doc(store);
    auto bytes = ReferredImages(doc, {{"a.bmp", "A"}, {"b.bmp", "BB"}});
    ASSERT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    doc.DeleteEntry(1); // as the trimming pass deletes a text
    EXPECT_EQ(SavedImageNames(doc), (std::vector<std::string>{"a.bmp"}));
    // A work file that disappeared is not silently dropped: the save fails.
    ASSERT_EQ(doc.BoundImages.size(), 2u);
    fs::remove(doc.BoundImages[0].WorkFile);
    std::vector<unsigned char> out;
    EXPECT_FALSE(SaveToBytes(doc, out, 700));
}

TEST(BoundImages, OlderVersionsHaveNoImageSection) {
    TJwwData doc;
    MakeDrawing(doc, 700);
    doc.AppendMoji(Text(0, 0, ImageText("keep.bmp")));
    auto bytes = DrawingWithImages(doc, {{"keep.bmp", "KKK"}});
    ASSERT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    ASSERT_EQ(SavedImageNames(doc), (std::vector<std::string>{"keep.bmp"}));
    // Saved as 600 the referenced image is not written ...
    std::vector<unsigned char> v600, without;
    ASSERT_TRUE(Ok(SaveToBytes(doc, v600, 600)));
    doc.BoundImages.clear();
    ASSERT_TRUE(Ok(SaveToBytes(doc, without, 600)));
    EXPECT_EQ(v600, without);
    // ... and a version-600 load reads none: the file ends after the
    // definitions, and the loaded drawing has no images.
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromBytes(back, v600.data(), v600.size())));
    EXPECT_TRUE(back.BoundImages.empty());
}

TEST(BoundImages, CutOffImageKeepsItsBytesAndFails) {
    TBindImageStore store;
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    auto bytes = DrawingWithImages(doc, {{"a.bmp", std::string(3000, 'a')}});
    bytes.resize(bytes.size() - 1000);
    TStatus status = LoadFromBytes(doc, bytes.data(), bytes.size());
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Stage, TLoadStage::Images);
    ASSERT_EQ(doc.BoundImages.size(), 1u);
    EXPECT_EQ(platform::FolderPart(doc.BoundImages[0].WorkFile), store.WorkFolder());
    EXPECT_EQ(ReadFileBytes(doc.BoundImages[0].WorkFile).size(), 2000u);
}

// Whatever an image is called, it gets a work file of its own inside the
// work folder and comes back with its own bytes: names whose Shift-JIS trail
// byte is 0x5C, names longer than a file name may be, names that look like
// paths, and two images of one name (the first is the one referred to).
TEST(BoundImages, EveryNamedImageKeepsItsOwnBytes) {
    const std::string hyo = "\x95\x5C.bmp"; // 表.bmp
    const std::string longName = std::string(300, 'n') + ".bmp";
    const std::vector<std::pair<std::string, std::string>> images = {
        {hyo, "HYO"},       {longName, "LONG"},   {"..\\x.bmp", "DOTS"},
        {"a/b:c", "SLASH"}, {"dup.bmp", "FIRST"}, {"dup.bmp", "SECOND"}};
    TBindImageStore store;
    TJwwData doc(store);
    MakeDrawing(doc, 700);
    // A text holds at most 255 bytes; it refers to a long name by its start.
    for (const std::string& ref : {hyo, longName.substr(0, 200), std::string("..\\x.bmp"),
                                   std::string("a/b:c"), std::string("dup.bmp")})
        doc.AppendMoji(Text(0, 0, ImageText(ref)));
    auto bytes = DrawingWithImages(doc, images);
    ASSERT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    ASSERT_EQ(doc.BoundImages.size(), images.size());
    EXPECT_TRUE(AllImagesKept(doc.BoundImages));
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.BoundImages[i].Name, images[i].first);
        EXPECT_EQ(platform::FolderPart(doc.BoundImages[i].WorkFile), store.WorkFolder());
        EXPECT_EQ(ReadText(doc.BoundImages[i].WorkFile), images[i].second);
    }

    std::vector<unsigned char> out;
    ASSERT_TRUE(Ok(SaveToBytes(doc, out, 700)));
    TBindImageStore other;
    TJwwData back(other);
    ASSERT_TRUE(Ok(LoadFromBytes(back, out.data(), out.size())));
    ASSERT_EQ(back.BoundImages.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.BoundImages[i].Name, images[i].first);
        EXPECT_EQ(ReadText(back.BoundImages[i].WorkFile), images[i].second);
    }
}

// An image whose bytes cannot be kept (here the work file runs into the
// file-size limit, as on a full disk) is reported, and a save refuses to
// drop it instead of writing the drawing without it.
TEST(BoundImages, AnImageThatCannotBeKeptFailsTheSave) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit");
    TBindImageStore store;
    TJwwData doc(store);
    auto bytes =
        ReferredImages(doc, {{"big.bmp", std::string(64 * 1024, 'b')}, {"small.bmp", "s"}});
    {
        TFileSizeLimit limit(16 * 1024);
        EXPECT_TRUE(Ok(LoadFromBytes(doc, bytes.data(), bytes.size())));
    }
    ASSERT_EQ(doc.BoundImages.size(), 2u);
    EXPECT_TRUE(doc.BoundImages[0].WorkFile.empty());
    EXPECT_EQ(ReadText(doc.BoundImages[1].WorkFile), "s");
    EXPECT_FALSE(AllImagesKept(doc.BoundImages));
    std::vector<unsigned char> out;
    EXPECT_FALSE(SaveToBytes(doc, out, 700));
    EXPECT_TRUE(out.empty());
}

TEST(BoundImages, ImageReferenceNames) {
    TJwwText name;
    EXPECT_TRUE(ImageReferenceName(TJwwText("^@BM%temp%p.jpg,1"), name));
    EXPECT_EQ(name, "p.jpg");
    EXPECT_FALSE(ImageReferenceName(TJwwText("^@BM%temp%"), name));
    EXPECT_FALSE(ImageReferenceName(TJwwText("^@BM%temp%p.jpg"), name));
}
