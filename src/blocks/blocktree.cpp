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
#include "geometry/sincos.h"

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

// The definitions as the tree reaches them: the first definition of each
// block number, the live inserts of each definition and, where the costs are
// estimated or counted, the bytes one copy of each takes.
struct TDefinitionIndex {
    const std::vector<TEntJwwBlockDef>& Defs;
    std::unordered_map<int32_t, int32_t> FirstDef;
    std::vector<std::vector<const TEntJwwBlock*>> Live;
    std::vector<int64_t> OwnBytes;

    // The index of the definition an insert of blockNumber places, or -1.
    int64_t Target(int32_t blockNumber) const {
        auto it = FirstDef.find(blockNumber);
        return it == FirstDef.end() ? -1 : it->second;
    }
};

// The live inserts of a list in drawing order.
std::vector<const TEntJwwBlock*> LiveInserts(const TEntityLists& lists) {
    std::vector<const TEntJwwBlock*> out;
    out.reserve(std::size_t(lists.InsertCount()));
    for (const TEntJwwOrder& o : lists.Orders())
        if (o.Kind == KindBlock)
            out.push_back(&lists.Inserts()[std::size_t(o.Index)]);
    return out;
}

// Indexing: the first definition of every number, and each definition's live
// inserts and (withBytes) copy bytes.
TDefinitionIndex IndexDefinitions(const std::vector<TEntJwwBlockDef>& defs, bool withBytes) {
    TDefinitionIndex index{defs, {}, {}, {}};
    for (std::size_t i = 0; i < defs.size(); ++i)
        index.FirstDef.emplace(defs[i].Number, int32_t(i));
    index.Live.resize(defs.size());
    for (std::size_t i = 0; i < defs.size(); ++i)
        index.Live[i] = LiveInserts(defs[i]);
    if (withBytes) {
        index.OwnBytes.resize(defs.size());
        for (std::size_t i = 0; i < defs.size(); ++i)
            index.OwnBytes[i] = CopyBytes(defs[i]);
    }
    return index;
}

// Depth-first walk of the graph of definitions, where a definition points at
// the definitions its inserts place. Answers false when the graph has a cycle;
// otherwise fills the cost of every definition, so that an oversized tree is
// refused before any of it is built.
bool DefinitionCosts(const TDefinitionIndex& index, std::vector<TDefCost>& cost) {
    const std::vector<TEntJwwBlockDef>& defs = index.Defs;
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> colour(defs.size(), White);
    cost.assign(defs.size(), TDefCost());
    auto insertsOf = [&](std::size_t d) { return index.Live[d].size(); };
    auto target = [&](std::size_t d, std::size_t l) {
        return index.Target(index.Live[d][l]->BlockNumber);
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
                c.Bytes = index.OwnBytes[d];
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

TPhrase TooManyNodes() {
    return TPhrase(TMessage::BlocksTooManyNodes, {std::to_string(MaxBlockTreeNodes)});
}

TPhrase TooMuchMemory(int64_t bytes, int64_t limit) {
    constexpr int64_t MiB = int64_t(1) << 20;
    return TPhrase(TMessage::BlocksTooMuchMemory,
                   {std::to_string((bytes + MiB - 1) / MiB), std::to_string(limit / MiB)});
}

TPhrase TooManyCopies() {
    return TPhrase(TMessage::BlocksTooManyCopies, {std::to_string(MaxExplodedEntities)});
}

TStatus Fail(TPhrase why) {
    return TStatus::Failure(std::move(why), TLoadStage::BlockTree);
}

// The costs of a tree whose definitions reach themselves, counted by walking
// it depth first without building it: a placement of a definition already
// on its own path places nothing, as in the tree. Only the path is held, so
// counting takes memory for one branch however large the tree; the walk
// stops once the nodes pass MaxBlockTreeNodes, which bounds its time too.
TBlockCosts CountCyclicCosts(const std::vector<const TEntJwwBlock*>& roots,
                             const TDefinitionIndex& index) {
    const std::vector<TEntJwwBlockDef>& defs = index.Defs;
    std::vector<std::vector<int32_t>> targets(defs.size());
    for (std::size_t d = 0; d < defs.size(); ++d)
        for (const TEntJwwBlock* b : index.Live[d])
            targets[d].push_back(int32_t(index.Target(b->BlockNumber)));
    TBlockCosts total;
    total.Known = true;
    total.Cyclic = true;
    std::vector<uint8_t> onPath(defs.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> path; // definition, next insert
    // Counts a node placing definition t (none when t < 0 or cut) and, when
    // it places one, goes down into it; false once the nodes are too many.
    auto visit = [&](int64_t t) {
        total.Nodes = SaturatingAdd(total.Nodes, 1);
        total.Bytes = SaturatingAdd(total.Bytes, NodeBytes);
        if (total.Nodes > MaxBlockTreeNodes)
            return false;
        if (t < 0 || onPath[std::size_t(t)])
            return true;
        const auto d = std::size_t(t);
        total.Copies = SaturatingAdd(total.Copies, defs[d].EntityCount() - defs[d].InsertCount());
        total.Bytes = SaturatingAdd(total.Bytes, index.OwnBytes[d]);
        onPath[d] = 1;
        path.push_back({d, 0});
        return true;
    };
    for (const TEntJwwBlock* root : roots) {
        if (!visit(index.Target(root->BlockNumber)))
            return total;
        while (!path.empty()) {
            auto& [d, next] = path.back();
            if (next == targets[d].size()) {
                onPath[d] = 0;
                path.pop_back();
            } else if (!visit(targets[d][next++])) {
                return total;
            }
        }
    }
    return total;
}

// Cost check: what dissolving the roots takes, from the definitions' costs,
// or, where definitions reach themselves, counted over the tree.
TBlockCosts EstimateCosts(const std::vector<const TEntJwwBlock*>& roots,
                          const TDefinitionIndex& index) {
    TBlockCosts total;
    total.Known = true;
    std::vector<TDefCost> cost;
    if (!DefinitionCosts(index, cost))
        return CountCyclicCosts(roots, index);
    for (const TEntJwwBlock* b : roots) {
        total.Nodes = SaturatingAdd(total.Nodes, 1);
        total.Bytes = SaturatingAdd(total.Bytes, NodeBytes);
        const int64_t t = index.Target(b->BlockNumber);
        if (t >= 0) {
            const TDefCost& c = cost[std::size_t(t)];
            total.Nodes = SaturatingAdd(total.Nodes, c.Nodes);
            total.Copies = SaturatingAdd(total.Copies, c.Copies);
            total.Bytes = SaturatingAdd(total.Bytes, c.Bytes);
        }
    }
    return total;
}

// Fails when the costs of a tree exceed its ceilings or memoryLimit.
TStatus CheckCosts(const TBlockCosts& total, int64_t memoryLimit) {
    if (total.Nodes > MaxBlockTreeNodes)
        return Fail(TooManyNodes());
    if (total.Copies > MaxExplodedEntities)
        return Fail(TooManyCopies());
    if (total.Bytes > memoryLimit)
        return Fail(TooMuchMemory(total.Bytes, memoryLimit));
    return TStatus::Success();
}

// Gives node the block number and the definition it places (none when no
// definition has that number).
void Place(TEntJwwBlockTree& node, int32_t blockNumber, const TDefinitionIndex& index) {
    node.BlockNumber = blockNumber;
    const int64_t t = index.Target(blockNumber);
    if (t < 0) {
        node.DefIndex = -1;
        node.DefName = TJwwText();
        return;
    }
    node.DefIndex = int32_t(t);
    node.DefName = index.Defs[std::size_t(t)].Name;
}

// Roots: a node for each of the drawing's inserts, with the insert's own map.
void PlaceRoots(const std::vector<const TEntJwwBlock*>& roots, const TDefinitionIndex& index,
                std::vector<TEntJwwBlockTree>& tree) {
    for (const TEntJwwBlock* r : roots) {
        const TEntJwwBlock& b = *r;
        TEntJwwBlockTree node;
        node.Base = b.Base;
        node.Depth = 0;
        node.Parent = -1;
        node.Tx = b.X;
        node.Ty = b.Y;
        double s, c;
        DoubleSinCos(b.Angle, s, c);
        node.M11 = b.ScaleX * c;
        node.M12 = -b.ScaleY * s;
        node.M21 = b.ScaleX * s;
        node.M22 = b.ScaleY * c;
        Place(node, b.BlockNumber, index);
        tree.push_back(std::move(node));
    }
}

// Expansion: below every node, breadth first, a node for each live insert of
// its definition, its map composed with the node's. With cyclic definitions
// a node whose definition is among its own ancestors places nothing.
TStatus ExpandTree(const TDefinitionIndex& index, bool cyclic,
                   std::vector<TEntJwwBlockTree>& tree) {
    int64_t ancestorSteps = 0;
    for (std::size_t k = 0; k < tree.size(); ++k) {
        int32_t di = tree[k].DefIndex;
        if (di < 0)
            continue;
        const TEntJwwBlockDef& def = index.Defs[std::size_t(di)];
        const std::vector<const TEntJwwBlock*>& inserts = index.Live[std::size_t(di)];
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
            double s, c;
            DoubleSinCos(b.Angle, s, c);
            const double a11 = b.ScaleX * c, a12 = -b.ScaleY * s;
            const double a21 = b.ScaleX * s, a22 = b.ScaleY * c;
            node.Tx = (m11 * b.X + tx) + m12 * b.Y;
            node.Ty = (m21 * b.X + ty) + m22 * b.Y;
            node.M11 = m11 * a11 + m12 * a21;
            node.M12 = m11 * a12 + m12 * a22;
            node.M21 = m21 * a11 + m22 * a21;
            node.M22 = m21 * a12 + m22 * a22;
            Place(node, b.BlockNumber, index);
            // An insert that places a definition already among its own
            // ancestors would nest without end: it gets a node that places
            // nothing.
            if (cyclic && node.DefIndex >= 0) {
                for (int64_t q = int64_t(k); q >= 0; q = tree[std::size_t(q)].Parent) {
                    if (++ancestorSteps > 50 * MaxBlockTreeNodes)
                        return Fail(TMessage::BlocksNestTooDeep);
                    if (tree[std::size_t(q)].DefIndex == node.DefIndex) {
                        node.DefIndex = -1;
                        node.DefName = TJwwText();
                        break;
                    }
                }
            }
            tree.push_back(std::move(node));
        }
    }
    return TStatus::Success();
}

// Builds the tree (keep) or only checks the ceilings (!keep, which builds
// nothing), estimating costs where they are not known yet. The costs are
// checked before anything is built; with a cycle among the definitions the
// ancestors of each node are searched as the tree grows.
TStatus Build(const TJwwData& doc, std::vector<TEntJwwBlockTree>& tree, bool keep,
              int64_t memoryLimit, TBlockCosts& costs) {
    const std::vector<const TEntJwwBlock*> roots = LiveInserts(doc);
    if (roots.empty()) {
        costs.Known = true; // nothing to dissolve costs nothing
        return TStatus::Success();
    }
    const TDefinitionIndex index = IndexDefinitions(doc.BlockDefs, !costs.Known);
    if (!costs.Known)
        costs = EstimateCosts(roots, index);
    if (TStatus checked = CheckCosts(costs, memoryLimit); !checked)
        return checked;
    if (!keep)
        return TStatus::Success();
    tree.reserve(std::size_t(costs.Nodes));
    PlaceRoots(roots, index, tree);
    return ExpandTree(index, costs.Cyclic, tree);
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
                       int64_t memoryLimit, const TBlockCosts& costs) {
    tree.clear();
    TBlockCosts found = costs;
    TStatus status;
    try {
        status = Build(doc, tree, true, memoryLimit, found);
    } catch (const std::bad_alloc&) {
        status = TStatus::NoMemory(TLoadStage::BlockTree);
    }
    if (!status) {
        tree.clear();
        tree.shrink_to_fit();
    }
    return status;
}

TStatus CheckBlockTree(const TJwwData& doc, TBlockCosts& costs) {
    costs = TBlockCosts();
    std::vector<TEntJwwBlockTree> tree;
    try {
        return Build(doc, tree, false, NoExplodeMemoryLimit, costs);
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory(TLoadStage::BlockTree);
    }
}

} // namespace vellimor
