// Flattening the block inserts into the block tree: one node per insert,
// nested ones included, each with its placement map composed along the
// nesting, built breadth first.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "blocks/blocktree.h"

#include <new>

#include "document/jwwdata.h"

namespace vellimor {

namespace {

// What dissolving a definition once takes: the tree nodes below it and the
// entities copied for it and everything below it.
struct TDefCost {
    int64_t Nodes = 0;
    int64_t Copies = 0;
    int64_t Bytes = 0; // of the nodes and the copies
};

// Heap bytes a text of n bytes takes beyond its string object.
int64_t TextBytes(const TJwwText& text) {
    constexpr std::size_t Inline = 15; // what a string holds without the heap
    return text.Bytes.size() <= Inline ? 0 : int64_t(text.Bytes.size()) + 1;
}

int64_t MojiBytes(const TEntJwwMoji& t) {
    return TextBytes(t.Text) + TextBytes(t.FontName);
}

// A node of the tree and the name it carries (names are short).
constexpr int64_t NodeBytes = int64_t(sizeof(TEntJwwBlockTree)) + 32;

int64_t SaturatingAdd(int64_t a, int64_t b) {
    constexpr int64_t Cap = int64_t(1) << 62;
    return (a >= Cap - b) ? Cap : a + b;
}

// Depth-first walk of the graph of definitions, where a definition points at
// the definitions its inserts place. Answers false when the graph has a cycle;
// otherwise fills the cost of every definition, so that an oversized tree is
// refused before any of it is built.
bool DefinitionCosts(const std::vector<TEntJwwBlockDef>& defs,
                     const std::vector<std::vector<const TEntJwwBlock*>>& live,
                     const std::unordered_map<int32_t, int32_t>& firstDef,
                     const std::vector<int64_t>& ownBytes, std::vector<TDefCost>& cost) {
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> colour(defs.size(), White);
    cost.assign(defs.size(), TDefCost());
    auto insertsOf = [&](std::size_t d) { return live[d].size(); };
    auto target = [&](std::size_t d, std::size_t l) -> int64_t {
        auto it = firstDef.find(live[d][l]->BlockNumber);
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
                c.Copies = defs[d].EntityCount() - defs[d].InsertCount();
                c.Bytes = ownBytes[d];
                for (std::size_t l = 0; l < insertsOf(d); ++l) {
                    int64_t t = target(d, l);
                    c.Nodes = SaturatingAdd(c.Nodes, 1);
                    c.Bytes = SaturatingAdd(c.Bytes, NodeBytes);
                    if (t >= 0) {
                        c.Nodes = SaturatingAdd(c.Nodes, cost[std::size_t(t)].Nodes);
                        c.Copies = SaturatingAdd(c.Copies, cost[std::size_t(t)].Copies);
                        c.Bytes = SaturatingAdd(c.Bytes, cost[std::size_t(t)].Bytes);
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

std::string TooMuchMemory(int64_t bytes, int64_t limit) {
    constexpr int64_t MiB = int64_t(1) << 20;
    return "dissolving the block inserts needs about " + std::to_string((bytes + MiB - 1) / MiB) +
           " MiB, more than the limit of " + std::to_string(limit / MiB) + " MiB";
}

std::string TooManyCopies() {
    return "dissolving the block inserts would make more than " +
           std::to_string(MaxExplodedEntities) + " entities";
}

// The live inserts of a list in drawing order.
std::vector<const TEntJwwBlock*> LiveInserts(const TEntityLists& lists) {
    std::vector<const TEntJwwBlock*> out;
    out.reserve(std::size_t(lists.InsertCount()));
    for (const TEntJwwOrder& o : lists.Orders())
        if (o.Kind == KindBlock)
            out.push_back(&lists.Inserts()[std::size_t(o.Index)]);
    return out;
}

TStatus Fail(const std::string& why) {
    return TStatus::Failure(why, TLoadStage::BlockTree);
}

// Builds the tree (keep) or only checks the ceilings (!keep, which for
// definitions without cycles builds nothing).
TStatus Build(const TJwwData& doc, std::vector<TEntJwwBlockTree>& tree, bool keep,
              int64_t memoryLimit) {
    const std::vector<TEntJwwBlockDef>& defs = doc.BlockDefs;
    const std::vector<const TEntJwwBlock*> roots = LiveInserts(doc);
    if (roots.empty())
        return TStatus::Success();

    std::unordered_map<int32_t, int32_t> firstDef;
    for (std::size_t i = 0; i < defs.size(); ++i)
        firstDef.emplace(defs[i].Number, int32_t(i));
    std::vector<std::vector<const TEntJwwBlock*>> live(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i)
        live[i] = LiveInserts(defs[i]);
    // Ancestors are only searched when the definitions can reach themselves.
    std::vector<int64_t> ownBytes(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i)
        ownBytes[i] = CopyBytes(defs[i]);
    std::vector<TDefCost> cost;
    const bool cyclic = !DefinitionCosts(defs, live, firstDef, ownBytes, cost);

    auto place = [&](TEntJwwBlockTree& node, int32_t blockNumber) {
        node.BlockNumber = blockNumber;
        auto it = firstDef.find(blockNumber);
        if (it == firstDef.end()) {
            node.DefIndex = -1;
            node.DefName = TJwwText();
            return;
        }
        node.DefIndex = it->second;
        node.DefName = defs[std::size_t(it->second)].Name;
    };

    if (!cyclic) {
        TDefCost total;
        for (const TEntJwwBlock* b : roots) {
            total.Nodes = SaturatingAdd(total.Nodes, 1);
            total.Bytes = SaturatingAdd(total.Bytes, NodeBytes);
            auto it = firstDef.find(b->BlockNumber);
            if (it != firstDef.end()) {
                const TDefCost& c = cost[std::size_t(it->second)];
                total.Nodes = SaturatingAdd(total.Nodes, c.Nodes);
                total.Copies = SaturatingAdd(total.Copies, c.Copies);
                total.Bytes = SaturatingAdd(total.Bytes, c.Bytes);
            }
        }
        if (total.Nodes > MaxBlockTreeNodes)
            return Fail(TooManyNodes());
        if (total.Copies > MaxExplodedEntities)
            return Fail(TooManyCopies());
        if (total.Bytes > memoryLimit)
            return Fail(TooMuchMemory(total.Bytes, memoryLimit));
        if (!keep)
            return TStatus::Success();
        tree.reserve(std::size_t(total.Nodes));
    } else {
        tree.reserve(roots.size());
    }
    // Without a cycle the totals were checked above; with one they are
    // counted as the tree grows.
    int64_t copies = 0;
    int64_t bytes = 0;
    auto countCopies = [&](const TEntJwwBlockTree& node) {
        bytes += NodeBytes;
        if (node.DefIndex >= 0) {
            const auto& d = defs[std::size_t(node.DefIndex)];
            copies += d.EntityCount() - d.InsertCount();
            bytes += ownBytes[std::size_t(node.DefIndex)];
        }
    };
    for (const TEntJwwBlock* r : roots) {
        const TEntJwwBlock& b = *r;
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
        tree.push_back(std::move(node));
    }

    int64_t ancestorSteps = 0;
    for (std::size_t k = 0; k < tree.size(); ++k) {
        int32_t di = tree[k].DefIndex;
        if (di < 0)
            continue;
        const TEntJwwBlockDef& def = defs[std::size_t(di)];
        const std::vector<const TEntJwwBlock*>& inserts = live[std::size_t(di)];
        if (int64_t(tree.size() + inserts.size()) > MaxBlockTreeNodes)
            return Fail(TooManyNodes());
        const double tx = tree[k].Tx, ty = tree[k].Ty;
        const double m11 = tree[k].M11, m12 = tree[k].M12;
        const double m21 = tree[k].M21, m22 = tree[k].M22;
        const int32_t depth = tree[k].Depth;
        for (const TEntJwwBlock* p : inserts) {
            const TEntJwwBlock& b = *p;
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
                for (int64_t q = int64_t(k); q >= 0; q = tree[std::size_t(q)].Parent) {
                    if (++ancestorSteps > 50 * MaxBlockTreeNodes)
                        return Fail("the block inserts nest too deeply");
                    if (tree[std::size_t(q)].DefIndex == node.DefIndex) {
                        node.DefIndex = -1;
                        node.DefName = TJwwText();
                        break;
                    }
                }
            }
            countCopies(node);
            tree.push_back(std::move(node));
        }
        if (cyclic && copies > MaxExplodedEntities)
            return Fail(TooManyCopies());
        if (cyclic && bytes > memoryLimit)
            return Fail(TooMuchMemory(bytes, memoryLimit));
    }
    return TStatus::Success();
}

} // namespace

int64_t CopyBytes(const TEntityLists& lists) {
    int64_t bytes = int64_t(sizeof(TEntJwwOrder)) * (lists.EntityCount() - lists.InsertCount());
    bytes += int64_t(sizeof(TEntJwwSen)) * lists.LineCount();
    bytes += int64_t(sizeof(TEntJwwEnko)) * lists.ArcCount();
    bytes += int64_t(sizeof(TEntJwwTen)) * lists.PointCount();
    bytes += int64_t(sizeof(TEntJwwMoji)) * lists.TextCount();
    bytes += int64_t(sizeof(TEntJwwSunpou)) * lists.DimensionCount();
    bytes += int64_t(sizeof(TEntJwwSolid)) * lists.SolidCount();
    for (const TEntJwwOrder& o : lists.Orders()) {
        if (o.Kind == KindMoji)
            bytes += MojiBytes(lists.Texts()[std::size_t(o.Index)]);
        else if (o.Kind == KindSunpou)
            bytes += MojiBytes(lists.Dimensions()[std::size_t(o.Index)].DimText);
    }
    return bytes;
}

TStatus BuildBlockTree(const TJwwData& doc, std::vector<TEntJwwBlockTree>& tree,
                       int64_t memoryLimit) {
    tree.clear();
    TStatus status;
    try {
        status = Build(doc, tree, true, memoryLimit);
    } catch (const std::bad_alloc&) {
        status = TStatus::NoMemory(TLoadStage::BlockTree);
    }
    if (!status) {
        tree.clear();
        tree.shrink_to_fit();
    }
    return status;
}

TStatus CheckBlockTree(const TJwwData& doc) {
    std::vector<TEntJwwBlockTree> tree;
    try {
        return Build(doc, tree, false, NoExplodeMemoryLimit);
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory(TLoadStage::BlockTree);
    }
}

} // namespace vellimor
