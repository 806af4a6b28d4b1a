// Damaged drawings: every truncation and many random corruptions of a real
// small drawing must load without crashing, and whatever was read must save.

#include <gtest/gtest.h>

#include <random>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

// Block definition 1 gets an insert pointing to it, so damage can hit nested data as well as flat
// records. A failed save is recorded with EXPECT_TRUE, since ASSERT_TRUE can't be used in a
// function that returns a value.
std::vector<unsigned char> Fixture(int32_t version) {
    TJwwData doc;
    MakeDrawing(doc, version);
    AddOneOfEach(doc);
    auto d = AddBlockDef(doc, 1, "B");
    DefAddLine(doc.BlockDefs[d], Line(0, 0, 1, 1));
    DefAddText(doc.BlockDefs[d], Text(0, 0, "t"));
    doc.AppendBlock(Insert(1, 5, 5));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(SaveToBytes(doc, bytes, version));
    return bytes;
}

void LoadAndResave(const std::vector<unsigned char>& bytes) {
    TJwwData doc;
    const TStatus loaded = LoadFromBytes(doc, bytes.data(), bytes.size());
    // After a failure in the header or the block tree nothing is resaved. After a failure at
    // another stage the partly filled document must still save, and the result must load without
    // error.
    if (!loaded && (loaded.Stage == TLoadStage::Header || loaded.Stage == TLoadStage::BlockTree))
        return;
    std::vector<unsigned char> out;
    ASSERT_TRUE(Ok(SaveToBytes(doc, out, doc.Header.Version)));
    TJwwData back;
    ASSERT_TRUE(Ok(LoadFromBytes(back, out.data(), out.size())));
}

} // namespace

TEST(Robustness, EveryTruncation) {
    for (int32_t v : {300, 700}) {
        auto bytes = Fixture(v);
        // n stays below the full size, so every cut lacks at least one byte and must be refused.
        for (std::size_t n = 0; n < bytes.size(); ++n) {
            std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
            TJwwData doc;
            ASSERT_FALSE(LoadFromBytes(doc, cut.data(), cut.size())) << n;
            LoadAndResave(cut);
        }
    }
}

TEST(Robustness, RandomCorruption) {
    auto bytes = Fixture(600);
    std::mt19937 rng(12345);
    // Corrupt the object stream mostly: the header is fixed-size numbers.
    std::uniform_int_distribution<std::size_t> pos(bytes.size() / 2, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255), count(1, 4);
    for (int i = 0; i < 3000; ++i) {
        auto bad = bytes;
        // The count is drawn once per round. A position can repeat and a new value can equal the
        // old byte, so a failed load isn't demanded here.
        for (int k = count(rng); k > 0; --k)
            bad[pos(rng)] = uint8_t(value(rng));
        LoadAndResave(bad);
    }
}
