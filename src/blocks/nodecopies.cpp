#include "blocks/nodecopies.h"

#include <cstddef>

#include "blocks/entitycopies.h"
#include "document/jwwdata.h"
#include "parallel/parallelfor.h"

namespace vellimor {

namespace {

using TPositions = TEntityLists::TPositions;

// Roughly this many copies make one run of nodes handed to a worker: enough
// to outweigh the hand-over, few enough to keep every thread busy.
constexpr std::size_t RunCopies = 2048;
// Below this many runs the whole explosion takes a few milliseconds and
// stays on the calling thread.
constexpr std::size_t MinParallelRuns = 8;

// Builds the copies of one node's definition into doc's room at the
// positions at, moving them on past the copies.
void CopyNode(TJwwData& doc, TPositions& at, const TEntJwwBlockTree& node) {
    if (node.DefIndex < 0)
        return;
    const TEntJwwBlockDef& def = doc.BlockDefs[std::size_t(node.DefIndex)];
    TCopyPlacement place;
    place.Map = TPlacement{node.Tx, node.Ty, node.M11, node.M12, node.M21, node.M22};
    place.KeepLayers = (node.Base.PenStyle & PenStyleKeepOwnLayers) != 0;
    place.Layer = node.Base.Layer;
    place.LayerGroup = node.Base.LayerGroup;
    place.TextForm = doc.TextForm();
    for (const TEntJwwOrder& o : def.Orders()) {
        const auto i = std::size_t(o.Index);
        switch (o.Kind) {
        case KindSen: doc.Fill(at, ExplodeSen(def.Lines()[i], place)); break;
        case KindEnko: doc.Fill(at, ExplodeEnko(def.Arcs()[i], place)); break;
        case KindTen: doc.Fill(at, ExplodeTen(def.Points()[i], place)); break;
        case KindMoji: doc.Fill(at, ExplodeMoji(def.Texts()[i], place)); break;
        case KindSunpou:
            doc.Fill(at, ExplodeSunpou(def.Dimensions()[i], place, doc.LayerGroups));
            break;
        case KindSolid: doc.Fill(at, ExplodeSolid(def.Solids()[i], place)); break;
        default: // nothing, or a nested insert dissolved through its own node
            break;
        }
    }
}

// Consecutive nodes [First, End), the positions their copies take in the
// drawing's lists, from Start up to End, and whether they are built.
struct TRun {
    std::size_t First = 0, Last = 0;
    TPositions Start{}, End{};
    bool Built = false;
};

// Splits tree into runs of about RunCopies copies; the copies of each kind
// (and their entries) follow those of the run before, from the lists' ends.
std::vector<TRun> SplitIntoRuns(const TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree) {
    std::vector<TRun> runs;
    TPositions at = doc.Mark().Sizes;
    TRun run{0, 0, at, at, false};
    std::size_t copies = 0;
    for (std::size_t n = 0; n < tree.size(); ++n) {
        if (tree[n].DefIndex >= 0) {
            const TEntJwwBlockDef& def = doc.BlockDefs[std::size_t(tree[n].DefIndex)];
            for (int32_t k = KindSen; k <= KindSolid; ++k) {
                const auto c = std::size_t(def.CountOf(k));
                at[std::size_t(k)] += c;
                at[0] += c;
            }
            copies += std::size_t(def.ObjectCount());
        }
        if (copies >= RunCopies || n + 1 == tree.size()) {
            run.Last = n + 1;
            run.End = at;
            runs.push_back(run);
            run = TRun{n + 1, n + 1, at, at, false};
            copies = 0;
        }
    }
    return runs;
}

// Builds the copies of one run; on running out of memory destroys the portion
// built.
void BuildRun(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree, TRun& run) {
    TPositions at = run.Start;
    try {
        for (std::size_t n = run.First; n < run.Last; ++n)
            CopyNode(doc, at, tree[n]);
    } catch (...) {
        doc.Unfill(run.Start, at);
        throw;
    }
    run.Built = true;
}

} // namespace

void AppendNodeCopies(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree) {
    std::vector<TRun> runs = SplitIntoRuns(doc, tree);
    if (runs.empty())
        return;
    const TPositions start = runs.front().Start, end = runs.back().End;
    TPositions counts{};
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = end[k] - start[k];
    doc.MakeRoom(counts);
    try {
        // The runs write to positions of their own, so they may be built in
        // any order; few runs make one piece for the calling thread.
        const std::size_t piece = runs.size() < MinParallelRuns ? runs.size() : 1;
        ParallelFor(runs.size(), piece, [&](std::size_t first, std::size_t last) {
            for (std::size_t r = first; r < last; ++r)
                BuildRun(doc, tree, runs[r]);
        });
    } catch (...) {
        // Every worker has stopped: the runs built are all there is to destroy.
        for (const TRun& run : runs)
            if (run.Built)
                doc.Unfill(run.Start, run.End);
        throw;
    }
    doc.TakeFilled(end);
}

} // namespace vellimor
