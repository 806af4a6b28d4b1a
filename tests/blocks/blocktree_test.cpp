// The block tree: nested placements composed along the nesting, cycles cut,
// and nesting beyond the tree's ceiling refused by the tree and by the load.
#include <gtest/gtest.h>

#include <numbers>

#include "blocks/blocktree.h"
#include "document/jwwdata.h"
#include "jww/saveplan.h"
#include "support/drawings.h"

using namespace vellimor;
using namespace vellimor::test;

TEST(BlockTree, NestedPlacementIsComposed) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    auto a = AddBlockDef(doc, 1, "A");
    AddBlockDef(doc, 2, "B");
    DefAddInsert(doc.BlockDefs[a], Insert(2, 10, 0, 2, 2, 0));
    doc.BlockDefs[a].Base.Layer = 9;
    doc.AppendBlock(Insert(1, 100, 100, 1, 1, std::numbers::pi / 2));
    doc.AppendBlock(Insert(1, 0, 0));
    const auto tree = Tree(doc);
    ASSERT_EQ(tree.size(), 4u);
    // Breadth first: the two inserts of the drawing, then one node below each.
    const auto& b = tree[2];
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
    EXPECT_EQ(tree[3].Parent, 1);
    EXPECT_EQ(PlanSave(doc).DefWritten, (std::vector<bool>{true, true}));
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
    const auto tree = Tree(doc);
    ASSERT_EQ(tree.size(), 4u);
    EXPECT_EQ(tree[1].DefIndex, int32_t(b));
    EXPECT_EQ(tree[2].DefIndex, -1);
    EXPECT_EQ(tree[3].DefIndex, -1);
}

// The costs of a tree with cycles are counted without building it, and are
// those of the tree that is then built: its nodes, and the entities placed.
TEST(BlockTree, CyclicCostsAreThoseOfTheBuiltTree) {
    for (int defs : {2, 3, 5}) {
        SCOPED_TRACE(defs);
        TJwwData doc;
        MakeDrawing(doc, 600);
        for (int n = 0; n < defs; ++n) {
            auto i = AddBlockDef(doc, n, "C" + std::to_string(n));
            for (int k = 0; k <= n; ++k)
                DefAddLine(doc.BlockDefs[i], Line(0, 0, k, 1));
            for (int m = 0; m < defs; ++m)
                DefAddInsert(doc.BlockDefs[i], Insert(m, m, 0));
            DefAddInsert(doc.BlockDefs[i], Insert(99, 0, 0)); // no such definition
        }
        doc.AppendBlock(Insert(defs - 1, 0, 0));
        doc.AppendBlock(Insert(0, 0, 0));
        TBlockCosts costs;
        ASSERT_TRUE(CheckBlockTree(doc, costs));
        EXPECT_TRUE(costs.Known);
        EXPECT_TRUE(costs.Cyclic);
        const auto tree = Tree(doc);
        EXPECT_EQ(costs.Nodes, int64_t(tree.size()));
        int64_t copies = 0;
        for (const TEntJwwBlockTree& node : tree)
            if (node.DefIndex >= 0)
                copies += doc.BlockDefs[std::size_t(node.DefIndex)].LineCount();
        EXPECT_EQ(costs.Copies, copies);
        std::vector<TEntJwwBlockTree> limited;
        EXPECT_FALSE(BuildBlockTree(doc, limited, costs.Bytes - 1, costs));
        EXPECT_TRUE(BuildBlockTree(doc, limited, costs.Bytes, costs));
    }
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
    std::vector<TEntJwwBlockTree> tree;
    const TStatus built = BuildBlockTree(doc, tree);
    EXPECT_FALSE(built);
    EXPECT_EQ(built.Stage, TLoadStage::BlockTree);
    EXPECT_TRUE(tree.empty());
    // The writer does not need the tree: it writes every definition placed.
    auto bytes = Saved(doc);
    TJwwData back;
    const TStatus loaded = Loaded(back, bytes);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.Stage, TLoadStage::BlockTree);
    EXPECT_EQ(back.BlockDefCount(), 10);
    EXPECT_EQ(back.InsertCount(), 1);
}
