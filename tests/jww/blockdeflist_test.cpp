#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/jwwfile.h"
#include "jww/saveplan.h"
#include "support/drawings.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

std::vector<unsigned char> Save(const TJwwData& doc, int32_t v = 600) {
    std::vector<unsigned char> out;
    const TStatus saved = SaveToBytes(doc, out, v);
    EXPECT_TRUE(saved) << saved.Message;
    return out;
}

TStatus Load(TJwwData& doc, const std::vector<unsigned char>& bytes) {
    return LoadFromBytes(doc, bytes.data(), bytes.size());
}

} // namespace

// The document is saved as it is, without anything built beforehand: what
// the writer needs it derives from the document.
TEST(BlockDefs, OnlyUsedDefinitionsAreWrittenRenumbered) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int32_t n : {7, 3, 9, 5}) {
        auto i = AddBlockDef(doc, n, "B" + std::to_string(n));
        DefAddLine(doc.BlockDefs[i], Line(0, 0, n, n));
    }
    doc.AppendBlock(Insert(5, 10, 10));
    doc.AppendBlock(Insert(3, 20, 20));
    const TSavePlan plan = PlanSave(doc);
    EXPECT_EQ(plan.DefWritten, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(plan.WrittenNumber(3), 0);
    EXPECT_EQ(plan.WrittenNumber(5), 1);
    EXPECT_EQ(plan.WrittenNumber(7), 7);
    EXPECT_EQ(plan.WrittenNumber(42), 0);

    TJwwData back;
    const TStatus loaded = Load(back, Save(doc));
    ASSERT_TRUE(loaded) << loaded.Message;
    ASSERT_EQ(back.BlockDefCount(), 2);
    EXPECT_EQ(back.BlockDefs[0].Name, "B3");
    EXPECT_EQ(back.BlockDefs[0].Number, 0);
    EXPECT_EQ(back.BlockDefs[1].Name, "B5");
    EXPECT_EQ(back.BlockDefs[1].Number, 1);
    EXPECT_EQ(back.BlockDefs[1].Lines()[0].EndX, 5);
    EXPECT_EQ(back.Inserts()[0].BlockNumber, 1);
    EXPECT_EQ(back.Inserts()[1].BlockNumber, 0);
    EXPECT_EQ(back.BlockDefs[0].Attr, 0x11);
    EXPECT_EQ(back.BlockDefs[0].Stamp, 1003);
}

TEST(BlockDefs, DrawingWithoutInsertsWritesNoDefinitions) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    AddBlockDef(doc, 1, "unused");
    EXPECT_TRUE(Tree(doc).empty());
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
    EXPECT_EQ(PlanSave(doc).DefWritten, (std::vector<bool>{true, false}));
    const auto tree = Tree(doc);
    EXPECT_EQ(tree[1].DefIndex, -1);
    EXPECT_TRUE(tree[1].DefName.IsEmpty());
    TJwwData back;
    ASSERT_TRUE(Load(back, Save(doc)));
    ASSERT_EQ(back.BlockDefCount(), 1);
    EXPECT_EQ(back.BlockDefs[0].Name, "first");
    EXPECT_EQ(back.Inserts()[1].BlockNumber, 0);
}

TEST(BlockDefs, RunningIndexCountsDefinitionsBeforeTheirEntities) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    doc.AppendSen(Line(0, 0, 1, 1));
    auto i = AddBlockDef(doc, 1, "D");
    DefAddLine(doc.BlockDefs[i], Line(0, 0, 2, 2));
    DefAddLine(doc.BlockDefs[i], Line(0, 0, 3, 3));
    doc.AppendBlock(Insert(1, 0, 0));
    auto bytes = Save(doc);
    // From the end: the definition's second line (ref 01 80 + 47), its first
    // line (01 80 + 47), its entity count 02 00, its name, fixed fields and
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
    EXPECT_EQ(back.BlockDefs[0].LineCount(), 2);
}

TEST(BlockDefs, NegativeStampDropsItsExtension) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    for (int n = 1; n <= 3; ++n)
        AddBlockDef(doc, n, "D" + std::to_string(n));
    for (int n = 1; n <= 3; ++n)
        doc.AppendBlock(Insert(n, 0, 0));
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
    const TStatus loaded = Load(back, bytes);
    ASSERT_TRUE(loaded) << loaded.Message;
    EXPECT_EQ(back.BlockDefs[2].Stamp, 3);
    EXPECT_EQ(back.BlockDefs[2].Name, "D3");
    EXPECT_EQ(Save(back).size(), bytes.size() - 8);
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
    auto bytes = Save(doc);
    bytes.resize(bytes.size() - 30); // inside the last line of definition 3
    TJwwData back;
    const TStatus loaded = Load(back, bytes);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.Stage, TLoadStage::BlockDefs);
    ASSERT_EQ(back.BlockDefCount(), 3);
    EXPECT_EQ(back.BlockDefs[1].LineCount(), 2);
    EXPECT_EQ(back.BlockDefs[2].LineCount(), 1);
    EXPECT_EQ(back.BlockDefs[2].ObjectCount(), 1);
    EXPECT_EQ(Tree(back).size(), 3u); // what was read can still be dissolved
    std::vector<unsigned char> again;
    const TStatus saved = SaveToBytes(back, again, 600);
    EXPECT_TRUE(saved) << saved.Message;
}

TEST(BlockDefs, LongNamesKeepAllTheirBytes) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddBlockDef(doc, 1, std::string(300, 'n'));
    doc.AppendBlock(Insert(1, 0, 0));
    TJwwData back;
    ASSERT_TRUE(Load(back, Save(doc)));
    EXPECT_EQ(back.BlockDefs[0].Name.Bytes.size(), 300u);
}
