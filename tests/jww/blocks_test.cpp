#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "jww/bytestream.h"
#include "jww/jwwdata.h"
#include "support/drawings.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

std::vector<unsigned char> Save(TJwwData& doc, int32_t v = 600) {
    std::vector<unsigned char> out;
    EXPECT_TRUE(doc.SaveToBytes(out, v)) << doc.LastError.Message;
    return out;
}

bool Load(TJwwData& doc, const std::vector<unsigned char>& bytes) {
    return doc.LoadFromBytes(bytes.data(), bytes.size());
}

} // namespace

TEST(BlockDefs, OnlyUsedDefinitionsAreWrittenRenumbered) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int32_t n : {7, 3, 9, 5}) {
        auto i = AddBlockDef(doc, n, "B" + std::to_string(n));
        DefAddLine(doc.BlockDefs[i], Line(0, 0, n, n));
    }
    doc.AppendBlock(Insert(5, 10, 10));
    doc.AppendBlock(Insert(3, 20, 20));
    ASSERT_TRUE(doc.BuildBlockTree());
    EXPECT_EQ(doc.UsedBlockDefCount, 2);
    EXPECT_EQ(doc.BlockDefs[1].NewNumber, 0);
    EXPECT_EQ(doc.BlockDefs[3].NewNumber, 1);
    EXPECT_EQ(doc.BlockDefs[0].NewNumber, -1);
    EXPECT_EQ(doc.MapBlockNumber(5), 1);
    EXPECT_EQ(doc.MapBlockNumber(7), 7);
    EXPECT_EQ(doc.MapBlockNumber(42), 0);

    TJwwData back;
    ASSERT_TRUE(Load(back, Save(doc))) << back.LastError.Message;
    ASSERT_EQ(back.BlockDefCount, 2);
    EXPECT_EQ(back.BlockDefs[0].Name, "B3");
    EXPECT_EQ(back.BlockDefs[0].Number, 0);
    EXPECT_EQ(back.BlockDefs[1].Name, "B5");
    EXPECT_EQ(back.BlockDefs[1].Number, 1);
    EXPECT_EQ(back.BlockDefs[1].Lines[0].EndX, 5);
    EXPECT_EQ(back.Inserts[0].BlockNumber, 1);
    EXPECT_EQ(back.Inserts[1].BlockNumber, 0);
    EXPECT_EQ(back.BlockDefs[0].Attr, 0x11);
    EXPECT_EQ(back.BlockDefs[0].Stamp, 1003);
}

TEST(BlockDefs, DrawingWithoutInsertsWritesNoDefinitions) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    AddBlockDef(doc, 1, "unused");
    ASSERT_TRUE(doc.BuildBlockTree());
    EXPECT_EQ(doc.BlockTreeCount, 0);
    auto bytes = Save(doc);
    EXPECT_EQ(bytes[bytes.size() - 2], 0);
    EXPECT_EQ(bytes[bytes.size() - 1], 0);
}

TEST(BlockDefs, DuplicateNumbersReachTheFirstDefinitionOnly) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddBlockDef(doc, 4, "first");
    AddBlockDef(doc, 4, "second");
    doc.AppendBlock(Insert(4, 0, 0));
    doc.AppendBlock(Insert(8, 0, 0)); // no such definition
    ASSERT_TRUE(doc.BuildBlockTree());
    EXPECT_TRUE(doc.BlockDefs[0].Used);
    EXPECT_FALSE(doc.BlockDefs[1].Used);
    EXPECT_EQ(doc.BlockTree[1].DefIndex, -1);
    EXPECT_TRUE(doc.BlockTree[1].DefName.empty());
    TJwwData back;
    ASSERT_TRUE(Load(back, Save(doc)));
    ASSERT_EQ(back.BlockDefCount, 1);
    EXPECT_EQ(back.BlockDefs[0].Name, "first");
    EXPECT_EQ(back.Inserts[1].BlockNumber, 0);
}

TEST(BlockDefs, RunningIndexCountsDefinitionsBeforeTheirEntities) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    auto i = AddBlockDef(doc, 1, "D");
    DefAddLine(doc.BlockDefs[i], Line(0, 0, 2, 2));
    DefAddLine(doc.BlockDefs[i], Line(0, 0, 3, 3));
    doc.AppendBlock(Insert(1, 0, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
    auto bytes = Save(doc);
    // From the end: the definition's second line (ref 01 80 + 47), its first
    // line (01 80 + 47), its entity count 02 00, its name, fixed part and
    // head, then the new-class tag of "CDataList", which is class 5 here:
    // CDataSen 1, line 2, CDataBlock 3, insert 4.
    std::size_t second = bytes.size() - 49, first = second - 49;
    EXPECT_EQ(bytes[second], 0x01);
    EXPECT_EQ(bytes[second + 1], 0x80);
    EXPECT_EQ(bytes[first], 0x01);
    EXPECT_EQ(bytes[first + 1], 0x80);
    EXPECT_EQ(bytes[first - 2], 0x02);
    const char list[] = "CDataList";
    auto it = std::search(bytes.begin(), bytes.end(), list, list + 9);
    ASSERT_NE(it, bytes.end());
    EXPECT_EQ(*(it - 2), 9);    // name length
    EXPECT_EQ(*(it - 6), 0xFF); // new-class tag
    // A second definition would refer to "CDataList" as class 5 (05 80).
    TJwwData back;
    ASSERT_TRUE(Load(back, bytes));
    EXPECT_EQ(back.BlockDefs[0].LineCount, 2);
}

TEST(BlockDefs, NegativeStampDropsItsExtension) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int n = 1; n <= 3; ++n)
        AddBlockDef(doc, n, "D" + std::to_string(n));
    for (int n = 1; n <= 3; ++n)
        doc.AppendBlock(Insert(n, 0, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
    auto bytes = Save(doc);
    // Give the third definition a stamp of -1 followed by 8 extra bytes.
    const char name[] = "\x02"
                        "D3";
    auto it = std::search(bytes.begin(), bytes.end(), name, name + 3);
    ASSERT_NE(it, bytes.end());
    std::size_t stamp = std::size_t(it - bytes.begin()) - 4;
    ASSERT_EQ(ByteReader::GetInt32(&bytes[stamp]), 1003);
    ByteWriter::PutInt32(&bytes[stamp], -1);
    bytes.insert(bytes.begin() + long(stamp) + 4, 8, 0xEE);
    TJwwData back;
    ASSERT_TRUE(Load(back, bytes)) << back.LastError.Message;
    EXPECT_EQ(back.BlockDefs[2].Stamp, 3);
    EXPECT_EQ(back.BlockDefs[2].Name, "D3");
    EXPECT_EQ(Save(back).size(), bytes.size() - 8);
}

TEST(BlockTree, NestedPlacementIsComposed) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    auto a = AddBlockDef(doc, 1, "A");
    AddBlockDef(doc, 2, "B");
    DefAddInsert(doc.BlockDefs[a], Insert(2, 10, 0, 2, 2, 0));
    doc.BlockDefs[a].Base.Layer = 9;
    doc.AppendBlock(Insert(1, 100, 100, 1, 1, M_PI / 2));
    doc.AppendBlock(Insert(1, 0, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
    ASSERT_EQ(doc.BlockTreeCount, 4);
    // Breadth first: the two inserts of the drawing, then one node below each.
    const auto& b = doc.BlockTree[2];
    EXPECT_EQ(b.Depth, 1);
    EXPECT_EQ(b.Parent, 0);
    EXPECT_EQ(b.DefName, "B");
    EXPECT_EQ(b.Base.Layer, 9); // the head of the definition holding the insert
    EXPECT_NEAR(b.Tx, 100, 1e-12);
    EXPECT_NEAR(b.Ty, 110, 1e-12);
    EXPECT_NEAR(b.M11, 0, 1e-12);
    EXPECT_NEAR(b.M12, -2, 1e-12);
    EXPECT_NEAR(b.M21, 2, 1e-12);
    EXPECT_NEAR(b.M22, 0, 1e-12);
    EXPECT_EQ(doc.BlockTree[3].Parent, 1);
    EXPECT_EQ(doc.UsedBlockDefCount, 2);
}

TEST(BlockTree, CyclesAreCut) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    auto a = AddBlockDef(doc, 1, "A");
    auto b = AddBlockDef(doc, 2, "B");
    DefAddInsert(doc.BlockDefs[a], Insert(2, 0, 0));
    DefAddInsert(doc.BlockDefs[b], Insert(1, 0, 0)); // B places A again
    DefAddInsert(doc.BlockDefs[b], Insert(2, 0, 0)); // and itself
    doc.AppendBlock(Insert(1, 0, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
    ASSERT_EQ(doc.BlockTreeCount, 4);
    EXPECT_EQ(doc.BlockTree[1].DefIndex, int32_t(b));
    EXPECT_EQ(doc.BlockTree[2].DefIndex, -1);
    EXPECT_EQ(doc.BlockTree[3].DefIndex, -1);
}

TEST(BlockTree, ExplosiveNestingFailsTheLoad) {
    // Ten levels of definitions, each placing the next one forty times:
    // 40^10 placements.
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int n = 0; n < 10; ++n) {
        auto i = AddBlockDef(doc, n, "L" + std::to_string(n));
        DefAddLine(doc.BlockDefs[i], Line(0, 0, 1, 1));
        for (int k = 0; k < 40 && n < 9; ++k)
            DefAddInsert(doc.BlockDefs[i], Insert(n + 1, k, 0));
    }
    doc.AppendBlock(Insert(0, 0, 0));
    EXPECT_FALSE(doc.BuildBlockTree());
    EXPECT_EQ(doc.BlockTreeCount, 0);
    // Write the definitions all the same, as a hostile file would hold them.
    for (int n = 0; n < 10; ++n) {
        doc.BlockDefs[std::size_t(n)].Used = true;
        doc.BlockDefs[std::size_t(n)].NewNumber = n;
    }
    auto bytes = Save(doc);
    TJwwData back;
    EXPECT_FALSE(Load(back, bytes));
    EXPECT_EQ(back.LastError.Stage, TLoadStage::BlockTree);
    EXPECT_EQ(back.BlockTreeCount, 0);
    EXPECT_EQ(back.InsertCount, 1);
}

TEST(BlockDefs, CutOffDefinitionKeepsEarlierOnes) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int n = 1; n <= 3; ++n) {
        auto i = AddBlockDef(doc, n, "D");
        DefAddLine(doc.BlockDefs[i], Line(0, 0, n, 0));
        DefAddLine(doc.BlockDefs[i], Line(0, 0, n, 1));
        doc.AppendBlock(Insert(n, 0, 0));
    }
    ASSERT_TRUE(doc.BuildBlockTree());
    auto bytes = Save(doc);
    bytes.resize(bytes.size() - 30); // inside the last line of definition 3
    TJwwData back;
    EXPECT_FALSE(Load(back, bytes));
    EXPECT_EQ(back.LastError.Stage, TLoadStage::BlockDefs);
    ASSERT_EQ(back.BlockDefCount, 3);
    EXPECT_EQ(back.BlockDefs[1].LineCount, 2);
    EXPECT_EQ(back.BlockDefs[2].LineCount, 1);
    EXPECT_EQ(back.BlockDefs[2].OrderCount, 1);
    EXPECT_EQ(back.BlockTreeCount, 3); // the tree is still built
    std::vector<unsigned char> again;
    EXPECT_TRUE(back.SaveToBytes(again, 600)) << back.LastError.Message;
}

TEST(BlockDefs, LongNamesKeepAllTheirBytes) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddBlockDef(doc, 1, std::string(300, 'n'));
    doc.AppendBlock(Insert(1, 0, 0));
    ASSERT_TRUE(doc.BuildBlockTree());
    TJwwData back;
    ASSERT_TRUE(Load(back, Save(doc)));
    EXPECT_EQ(back.BlockDefs[0].Name.size(), 300u);
}
