// Drawings for the batch and command-line tests, written by our own writer
// and copied into temporary folders, and small damaged files made from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

namespace vellimor::test {

namespace fixtures {

// Writes a drawing of our own once per test process and answers its path.
inline std::filesystem::path Written(const char* name, int32_t version, int32_t paper, int lines,
                                     int texts) {
    static TempDir dir;
    std::filesystem::path path = dir / name;
    if (!std::filesystem::exists(path)) {
        TJwwData doc;
        MakeDrawing(doc, version, paper);
        for (int i = 0; i < lines; ++i)
            doc.AppendSen(Line(-100 + i % 200, -50, -100 + i % 200, 50));
        for (int i = 0; i < texts; ++i)
            doc.AppendMoji(Text(-80, -40 + i % 80, "text " + std::to_string(i)));
        doc.AppendSen(Line(1000, 1000, 1100, 1000)); // outside every paper
        EXPECT_TRUE(SaveToFile(doc, path.string(), version));
    }
    return path;
}

} // namespace fixtures

// A small drawing (9 lines, A3, version 600).
inline std::filesystem::path SmallDrawing() {
    return fixtures::Written("small.jww", 600, 3, 8, 0);
}
// A drawing of a few dozen entities in the older version-300 layout (A2).
inline std::filesystem::path OtherDrawing() {
    return fixtures::Written("other.jww", 300, 2, 40, 20);
}
// A drawing whose entity list makes up most of the file.
inline std::filesystem::path LargeDrawing() {
    return fixtures::Written("large.jww", 600, 2, 2000, 200);
}

// A version-700 drawing (A3) of a few lines with count bound images of size
// bytes each, every one shown by a text inside the paper.
inline std::filesystem::path ImageDrawing(int count, int size) {
    static TempDir dir;
    const std::string name = "images" + std::to_string(count) + "x" + std::to_string(size);
    std::filesystem::path path = dir / (name + ".jww");
    if (!std::filesystem::exists(path)) {
        TBindImageStore store;
        TJwwData doc(store);
        MakeDrawing(doc, 700, 3);
        doc.AppendSen(Line(-100, -50, 100, 50));
        for (int i = 0; i < count; ++i) {
            const std::string image = "img" + std::to_string(i) + ".bmp";
            const std::string file = store.NewWorkFile();
            WriteText(file, std::string(std::size_t(size), char('a' + i % 26)));
            doc.BoundImages.push_back({TJwwText(image), int32_t(size), file});
            doc.AppendMoji(Text(-80, -40 + i % 80, "^@BM%temp%" + image + ",10,10"));
        }
        EXPECT_TRUE(SaveToFile(doc, path.string(), 700));
    }
    return path;
}

// Copies a drawing to target (a plain writable file, whatever the corpus
// file's permissions are).
inline void CopyDrawing(const std::filesystem::path& from, const std::filesystem::path& target) {
    WriteFileBytes(target, ReadFileBytes(from));
}

// The signature and a version below the oldest one read, then some bytes.
inline std::vector<unsigned char> OldVersionBytes() {
    std::vector<unsigned char> b = {'J', 'w', 'w', 'D', 'a', 't', 'a', '.', 100, 0, 0, 0};
    b.resize(200, 0);
    return b;
}

// A real drawing cut off inside its header section.
inline std::vector<unsigned char> CutHeaderBytes() {
    std::vector<unsigned char> b = ReadFileBytes(SmallDrawing());
    b.resize(300);
    return b;
}

// A real drawing cut off inside its entity list (well past the header).
inline std::vector<unsigned char> CutEntitiesBytes() {
    std::vector<unsigned char> b = ReadFileBytes(LargeDrawing());
    b.resize(b.size() * 6 / 10);
    return b;
}

// A drawing whose block inserts nest into 40^9 placements: it reads to the
// end, but its block tree is refused.
inline std::vector<unsigned char> ExplosiveNestingBytes() {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    for (int n = 0; n < 10; ++n) {
        auto i = AddBlockDef(doc, n, "L");
        DefAddLine(doc.BlockDefs[i], Line(0, 0, 1, 1));
        for (int k = 0; k < 40 && n < 9; ++k)
            DefAddInsert(doc.BlockDefs[i], Insert(n + 1, k, 0));
    }
    doc.AppendBlock(Insert(0, 0, 0));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(SaveToBytes(doc, bytes, 600));
    return bytes;
}

// A drawing of a few kilobytes whose one insert nests levels deep, each
// definition holding a text of textBytes bytes and fanout inserts of the next:
// dissolving it copies the text once per path through the nesting.
inline std::vector<unsigned char> NestedTextBytes(int levels, int fanout, int textBytes) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    for (int n = 0; n < levels; ++n) {
        auto i = AddBlockDef(doc, n, "T");
        DefAddText(doc.BlockDefs[i], Text(0, 0, std::string(std::size_t(textBytes), 'x')));
        for (int k = 0; k < fanout && n + 1 < levels; ++k)
            DefAddInsert(doc.BlockDefs[i], Insert(n + 1, k * 0.001, 0));
    }
    doc.AppendBlock(Insert(0, 0, 0));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(SaveToBytes(doc, bytes, 600));
    return bytes;
}

// A drawing of a few kilobytes whose definitions all place each other:
// defs definitions of a line, each inserting every definition times times,
// and one insert of the first; cut where a definition meets itself, the
// tree still has far more than MaxBlockTreeNodes placements.
inline std::vector<unsigned char> CycleFanBytes(int defs, int times) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int n = 0; n < defs; ++n) {
        auto i = AddBlockDef(doc, n, "F" + std::to_string(n));
        DefAddLine(doc.BlockDefs[i], Line(0, 0, 1, 1));
        for (int m = 0; m < defs; ++m)
            for (int k = 0; k < times; ++k)
                DefAddInsert(doc.BlockDefs[i], Insert(m, k, m));
    }
    doc.AppendBlock(Insert(0, 0, 0));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(SaveToBytes(doc, bytes, 600));
    return bytes;
}

namespace fixtures {

// Writes once per test process a flat drawing (A3, version 600) of count
// entities, entity i appended by add(doc, i), and a line outside the paper,
// as name, and answers its path.
template <class TAdd> std::filesystem::path Flat(const std::string& name, int count, TAdd add) {
    static TempDir dir;
    std::filesystem::path path = dir / name;
    if (!std::filesystem::exists(path)) {
        TJwwData doc;
        MakeDrawing(doc, 600, 3);
        for (int i = 0; i < count; ++i)
            add(doc, i);
        doc.AppendSen(Line(1000, 1000, 1100, 1000));
        EXPECT_TRUE(SaveToFile(doc, path.string(), 600));
    }
    return path;
}

} // namespace fixtures

// A flat drawing of count texts of 200 bytes each (about 300 bytes of file
// and of memory per text) and a line outside the paper.
inline std::filesystem::path ManyTextsDrawing(int count) {
    return fixtures::Flat("texts" + std::to_string(count) + ".jww", count,
                          [](TJwwData& doc, int i) {
                              doc.AppendMoji(Text(-80, -40 + i % 80, std::string(200, 'm')));
                          });
}

// A flat drawing of count points inside the paper (about 37 bytes of file
// and 64 of memory per point) and a line outside it.
inline std::filesystem::path ManyPointsDrawing(int count) {
    return fixtures::Flat("points" + std::to_string(count) + ".jww", count,
                          [](TJwwData& doc, int i) { doc.AppendTen(Point(i % 100, i % 77)); });
}

} // namespace vellimor::test
