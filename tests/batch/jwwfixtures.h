// Drawings for the batch and command-line tests: real corpus drawings copied
// into temporary folders, and small damaged files made from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "jww/jwwdata.h"
#include "support/drawings.h"
#include "support/testsupport.h"

namespace vellimor::test {

// The smallest corpus drawing (9 lines, A3).
inline std::filesystem::path SmallDrawing() {
    return CorpusDir() / "ezjww-敷地図.jww";
}
// A corpus drawing of a few hundred entities (A2).
inline std::filesystem::path OtherDrawing() {
    return CorpusDir() / "ezjww-Test2.jww";
}
// A corpus drawing whose entity list makes up most of the file.
inline std::filesystem::path LargeDrawing() {
    return CorpusDir() / "ezjww-Test1.jww";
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
        doc.BlockDefs[i].Used = true;
        doc.BlockDefs[i].NewNumber = n;
    }
    doc.AppendBlock(Insert(0, 0, 0));
    std::vector<unsigned char> bytes;
    doc.SaveToBytes(bytes, 600);
    return bytes;
}

} // namespace vellimor::test
