// Flattening the block inserts into the block tree: one node per insert,
// nested ones included, each with its placement map composed along the
// nesting, built breadth first. Definitions reached by an insert are marked
// and renumbered in list order.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "jww/jwwdata.h"

namespace vellimor {

namespace {

// What dissolving a definition once takes: the tree nodes below it and the
// entities copied for it and everything below it.
struct TDefCost {
    int64_t Nodes = 0;
    int64_t Copies = 0;
};

int64_t SaturatingAdd(int64_t a, int64_t b) {
    constexpr int64_t Cap = int64_t(1) << 62;
    return (a >= Cap - b) ? Cap : a + b;
}

// Depth-first walk of the graph of definitions, where a definition points at
// the definitions its inserts place. Answers false when the graph has a cycle;
// otherwise fills the cost of every definition, so that an oversized tree is
// refused before any of it is built.
bool DefinitionCosts(const std::vector<TEntJwwBlockDef>& defs,
                     const std::unordered_map<int32_t, int32_t>& firstDef,
                     std::vector<TDefCost>& cost) {
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> colour(defs.size(), White);
    cost.assign(defs.size(), TDefCost());
    auto insertsOf = [&](std::size_t d) {
        return std::min(defs[d].Inserts.size(), std::size_t(std::max(defs[d].InsertCount, 0)));
    };
    auto target = [&](std::size_t d, std::size_t l) -> int64_t {
        auto it = firstDef.find(defs[d].Inserts[l].BlockNumber);
        return it == firstDef.end() ? -1 : it->second;
    };
    std::vector<std::pair<std::size_t, std::size_t>> stack; // definition, next insert
    for (std::size_t root = 0; root < defs.size(); ++root) {
        if (colour[root] != White)
            continue;
        stack.push_back({root, 0});
        colour[root] = Grey;
        while (!stack.empty()) {
            auto& [d, next] = stack.back();
            if (next == insertsOf(d)) {
                // All children are done: add up this definition's cost.
                TDefCost c;
                c.Copies = defs[d].EntityCount() - defs[d].InsertCount;
                for (std::size_t l = 0; l < insertsOf(d); ++l) {
                    int64_t t = target(d, l);
                    c.Nodes = SaturatingAdd(c.Nodes, 1);
                    if (t >= 0) {
                        c.Nodes = SaturatingAdd(c.Nodes, cost[std::size_t(t)].Nodes);
                        c.Copies = SaturatingAdd(c.Copies, cost[std::size_t(t)].Copies);
                    }
                }
                cost[d] = c;
                colour[d] = Black;
                stack.pop_back();
                continue;
            }
            int64_t t = target(d, next++);
            if (t < 0)
                continue;
            auto c = std::size_t(t);
            if (colour[c] == Grey)
                return false;
            if (colour[c] == White) {
                colour[c] = Grey;
                stack.push_back({c, 0});
            }
        }
    }
    return true;
}

std::string TooManyNodes() {
    return "the block inserts nest into more than " + std::to_string(MaxBlockTreeNodes) +
           " placements";
}

std::string TooManyCopies() {
    return "dissolving the block inserts would make more than " +
           std::to_string(MaxExplodedEntities) + " entities";
}

} // namespace

bool TJwwData::BuildBlockTree() {
    BlockTree.clear();
    BlockTreeCount = 0;
    for (auto& d : BlockDefs) {
        d.Used = false;
        d.NewNumber = -1;
    }
    if (InsertCount == 0)
        return true;

    std::unordered_map<int32_t, int32_t> firstDef;
    for (std::size_t i = 0; i < BlockDefs.size(); ++i)
        firstDef.emplace(BlockDefs[i].Number, int32_t(i));
    // Ancestors are only searched when the definitions can reach themselves.
    std::vector<TDefCost> cost;
    const bool cyclic = !DefinitionCosts(BlockDefs, firstDef, cost);

    auto place = [&](TEntJwwBlockTree& node, int32_t blockNumber) {
        node.BlockNumber = blockNumber;
        auto it = firstDef.find(blockNumber);
        if (it == firstDef.end()) {
            node.DefIndex = -1;
            node.DefName.clear();
            return;
        }
        node.DefIndex = it->second;
        TEntJwwBlockDef& d = BlockDefs[std::size_t(it->second)];
        node.DefName = d.Name;
        d.Used = true;
    };
    auto fail = [&](const std::string& why) {
        BlockTree.clear();
        BlockTree.shrink_to_fit();
        BlockTreeCount = 0;
        for (auto& d : BlockDefs) {
            d.Used = false;
            d.NewNumber = -1;
        }
        LastError.Failed = true;
        LastError.Stage = TLoadStage::BlockTree;
        LastError.Offset = -1;
        LastError.Message = why;
        return false;
    };

    std::size_t roots = std::min(Inserts.size(), std::size_t(InsertCount));
    if (!cyclic) {
        TDefCost total;
        for (std::size_t i = 0; i < roots; ++i) {
            total.Nodes = SaturatingAdd(total.Nodes, 1);
            auto it = firstDef.find(Inserts[i].BlockNumber);
            if (it != firstDef.end()) {
                total.Nodes = SaturatingAdd(total.Nodes, cost[std::size_t(it->second)].Nodes);
                total.Copies = SaturatingAdd(total.Copies, cost[std::size_t(it->second)].Copies);
            }
        }
        if (total.Nodes > MaxBlockTreeNodes)
            return fail(TooManyNodes());
        if (total.Copies > MaxExplodedEntities)
            return fail(TooManyCopies());
        BlockTree.reserve(std::size_t(total.Nodes));
    } else {
        BlockTree.reserve(roots);
    }
    // Without a cycle the totals were checked above; with one they are
    // counted as the tree grows.
    int64_t copies = 0;
    auto countCopies = [&](const TEntJwwBlockTree& node) {
        if (node.DefIndex >= 0) {
            const auto& d = BlockDefs[std::size_t(node.DefIndex)];
            copies += d.EntityCount() - d.InsertCount;
        }
    };
    for (std::size_t i = 0; i < roots; ++i) {
        const TEntJwwBlock& b = Inserts[i];
        TEntJwwBlockTree node;
        node.Base = b.Base;
        node.Depth = 0;
        node.Parent = -1;
        node.Tx = b.X;
        node.Ty = b.Y;
        node.M11 = b.ScaleX * std::cos(b.Angle);
        node.M12 = -b.ScaleY * std::sin(b.Angle);
        node.M21 = b.ScaleX * std::sin(b.Angle);
        node.M22 = b.ScaleY * std::cos(b.Angle);
        place(node, b.BlockNumber);
        countCopies(node);
        BlockTree.push_back(std::move(node));
    }

    int64_t ancestorSteps = 0;
    for (std::size_t k = 0; k < BlockTree.size(); ++k) {
        int32_t di = BlockTree[k].DefIndex;
        if (di < 0)
            continue;
        const TEntJwwBlockDef& def = BlockDefs[std::size_t(di)];
        std::size_t a = std::min(def.Inserts.size(), std::size_t(std::max(def.InsertCount, 0)));
        if (int64_t(BlockTree.size() + a) > MaxBlockTreeNodes)
            return fail(TooManyNodes());
        const double tx = BlockTree[k].Tx, ty = BlockTree[k].Ty;
        const double m11 = BlockTree[k].M11, m12 = BlockTree[k].M12;
        const double m21 = BlockTree[k].M21, m22 = BlockTree[k].M22;
        const int32_t depth = BlockTree[k].Depth;
        for (std::size_t l = 0; l < a; ++l) {
            const TEntJwwBlock& b = def.Inserts[l];
            TEntJwwBlockTree node;
            node.Base = def.Base;
            node.Depth = depth + 1;
            node.Parent = int32_t(k);
            const double a11 = b.ScaleX * std::cos(b.Angle), a12 = -b.ScaleY * std::sin(b.Angle);
            const double a21 = b.ScaleX * std::sin(b.Angle), a22 = b.ScaleY * std::cos(b.Angle);
            node.Tx = (m11 * b.X + tx) + m12 * b.Y;
            node.Ty = (m21 * b.X + ty) + m22 * b.Y;
            node.M11 = m11 * a11 + m12 * a21;
            node.M12 = m11 * a12 + m12 * a22;
            node.M21 = m21 * a11 + m22 * a21;
            node.M22 = m21 * a12 + m22 * a22;
            place(node, b.BlockNumber);
            // An insert that places a definition already among its own
            // ancestors would nest without end: it gets a node that places
            // nothing.
            if (cyclic && node.DefIndex >= 0) {
                for (int64_t p = int64_t(k); p >= 0; p = BlockTree[std::size_t(p)].Parent) {
                    if (++ancestorSteps > 50 * MaxBlockTreeNodes)
                        return fail("the block inserts nest too deeply");
                    if (BlockTree[std::size_t(p)].DefIndex == node.DefIndex) {
                        node.DefIndex = -1;
                        node.DefName.clear();
                        break;
                    }
                }
            }
            countCopies(node);
            BlockTree.push_back(std::move(node));
        }
        if (cyclic && copies > MaxExplodedEntities)
            return fail(TooManyCopies());
    }
    BlockTreeCount = int32_t(BlockTree.size());

    int32_t next = 0;
    for (auto& d : BlockDefs)
        if (d.Used)
            d.NewNumber = next++;
    UsedBlockDefCount = next;
    return true;
}

} // namespace vellimor
