#include "blocks/nodecopies.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "blocks/entitycopies.h"
#include "document/jwwdata.h"

namespace vellimor {

namespace {

// Roughly this many copies make one run of nodes handed to a worker: enough
// to outweigh the hand-over, few enough to keep every thread busy.
constexpr std::size_t RunCopies = 2048;
// Runs computed ahead of the appending, per thread, bounding the memory the
// finished but not yet appended copies take.
constexpr std::size_t RunsAheadPerThread = 4;
// Below this many runs the whole explosion takes a few milliseconds and
// stays on the calling thread.
constexpr std::size_t MinParallelRuns = 8;

// The copies of one run, in the order they are to be appended.
struct TCopyBuffer {
    std::vector<int32_t> Kinds;
    std::vector<TEntJwwSen> Lines;
    std::vector<TEntJwwEnko> Arcs;
    std::vector<TEntJwwTen> Points;
    std::vector<TEntJwwMoji> Texts;
    std::vector<TEntJwwSunpou> Dimensions;
    std::vector<TEntJwwSolid> Solids;

    void AppendSen(TEntJwwSen e) { Add(Lines, KindSen, std::move(e)); }
    void AppendEnko(TEntJwwEnko e) { Add(Arcs, KindEnko, std::move(e)); }
    void AppendTen(TEntJwwTen e) { Add(Points, KindTen, std::move(e)); }
    void AppendMoji(TEntJwwMoji e) { Add(Texts, KindMoji, std::move(e)); }
    void AppendSunpou(TEntJwwSunpou e) { Add(Dimensions, KindSunpou, std::move(e)); }
    void AppendSolid(TEntJwwSolid e) { Add(Solids, KindSolid, std::move(e)); }

    // Moves every copy into doc in order.
    void MoveInto(TJwwData& doc) {
        std::array<std::size_t, 8> next{};
        for (const int32_t kind : Kinds) {
            std::size_t& i = next[std::size_t(kind)];
            switch (kind) {
            case KindSen: doc.AppendSen(std::move(Lines[i])); break;
            case KindEnko: doc.AppendEnko(std::move(Arcs[i])); break;
            case KindTen: doc.AppendTen(std::move(Points[i])); break;
            case KindMoji: doc.AppendMoji(std::move(Texts[i])); break;
            case KindSunpou: doc.AppendSunpou(std::move(Dimensions[i])); break;
            case KindSolid: doc.AppendSolid(std::move(Solids[i])); break;
            default: break;
            }
            ++i;
        }
    }

    // Empties the buffer, keeping its room, and makes room for the copies
    // of a run (counts by kind).
    void Prepare(const std::array<std::size_t, 8>& counts) {
        Kinds.clear();
        Lines.clear();
        Arcs.clear();
        Points.clear();
        Texts.clear();
        Dimensions.clear();
        Solids.clear();
        std::size_t all = 0;
        for (std::size_t k = KindSen; k <= KindSolid; ++k)
            all += counts[k];
        Kinds.reserve(all);
        Lines.reserve(counts[KindSen]);
        Arcs.reserve(counts[KindEnko]);
        Points.reserve(counts[KindTen]);
        Texts.reserve(counts[KindMoji]);
        Dimensions.reserve(counts[KindSunpou]);
        Solids.reserve(counts[KindSolid]);
    }

  private:
    template <class T> void Add(std::vector<T>& v, int32_t kind, T&& e) {
        Kinds.reserve(Kinds.size() + 1);
        v.push_back(std::move(e));
        Kinds.push_back(kind);
    }
};

// Appends the copies of one node's definition to sink (the drawing or a
// buffer).
template <class TSink>
void CopyNode(TSink& sink, const TJwwData& doc, const TEntJwwBlockTree& node) {
    if (node.DefIndex < 0)
        return;
    const TEntJwwBlockDef& def = doc.BlockDefs[std::size_t(node.DefIndex)];
    TCopyPlacement at;
    at.Map = TPlacement{node.Tx, node.Ty, node.M11, node.M12, node.M21, node.M22};
    at.KeepLayers = (node.Base.PenStyle & PenStyleKeepOwnLayers) != 0;
    at.Layer = node.Base.Layer;
    at.LayerGroup = node.Base.LayerGroup;
    at.TextForm = doc.TextForm();
    for (const TEntJwwOrder& o : def.Orders()) {
        const auto i = std::size_t(o.Index);
        switch (o.Kind) {
        case KindSen: sink.AppendSen(ExplodeSen(def.Lines()[i], at)); break;
        case KindEnko: sink.AppendEnko(ExplodeEnko(def.Arcs()[i], at)); break;
        case KindTen: sink.AppendTen(ExplodeTen(def.Points()[i], at)); break;
        case KindMoji: sink.AppendMoji(ExplodeMoji(def.Texts()[i], at)); break;
        case KindSunpou:
            sink.AppendSunpou(ExplodeSunpou(def.Dimensions()[i], at, doc.LayerGroups));
            break;
        case KindSolid: sink.AppendSolid(ExplodeSolid(def.Solids()[i], at)); break;
        default: // nothing, or a nested insert dissolved through its own node
            break;
        }
    }
}

// Consecutive nodes [First, End) and what became of their copies.
struct TRun {
    std::size_t First = 0, End = 0;
    std::array<std::size_t, 8> Counts{}; // copies by kind
    enum TState { Pending, Done, Failed } State = Pending;
};

std::vector<TRun> SplitIntoRuns(const TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree) {
    std::vector<TRun> runs;
    std::size_t copies = 0, first = 0;
    std::array<std::size_t, 8> counts{};
    for (std::size_t n = 0; n < tree.size(); ++n) {
        if (tree[n].DefIndex >= 0) {
            const TEntJwwBlockDef& def = doc.BlockDefs[std::size_t(tree[n].DefIndex)];
            for (int32_t k = KindSen; k <= KindSolid; ++k)
                counts[std::size_t(k)] += std::size_t(def.CountOf(k));
            copies += std::size_t(def.ObjectCount());
        }
        if (copies >= RunCopies || n + 1 == tree.size()) {
            runs.push_back(TRun{first, n + 1, counts});
            first = n + 1;
            copies = 0;
            counts = {};
        }
    }
    return runs;
}

// Workers take runs in list order and compute them while the calling thread
// appends the finished ones in the same order.
class TCopyPipeline {
  public:
    TCopyPipeline(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree, std::vector<TRun>& runs,
                  unsigned threads)
        : Doc(doc), Tree(tree), Runs(runs), Ahead(RunsAheadPerThread * threads), Buffers(Ahead) {
        try {
            Workers.reserve(threads);
            for (unsigned t = 0; t < threads; ++t)
                Workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Fewer threads than asked for; those that started will do.
        } catch (const std::bad_alloc&) {
        }
    }
    ~TCopyPipeline() { Stop(); }
    TCopyPipeline(const TCopyPipeline&) = delete;
    TCopyPipeline& operator=(const TCopyPipeline&) = delete;

    bool Started() const { return !Workers.empty(); }

    // Appends every run in order; throws std::bad_alloc when a run or an
    // append ran out of memory.
    void AppendAll() {
        for (std::size_t r = 0; r < Runs.size(); ++r) {
            {
                std::unique_lock lock(Mutex);
                Finished.wait(lock, [&] { return Runs[r].State != TRun::Pending; });
                if (Runs[r].State == TRun::Failed)
                    throw std::bad_alloc();
            }
            Buffers[r % Ahead].MoveInto(Doc);
            {
                std::lock_guard lock(Mutex);
                Appended = r + 1;
            }
            // The buffer just emptied lets one more run be taken.
            Room.notify_one();
        }
    }

  private:
    void Work() {
        for (;;) {
            std::size_t r;
            {
                std::unique_lock lock(Mutex);
                Room.wait(lock, [&] {
                    return Stopping || Next >= Runs.size() || Next < Appended + Ahead;
                });
                if (Stopping || Next >= Runs.size())
                    return;
                r = Next++;
            }
            // Run r - Ahead, the last user of this buffer, has been appended.
            TRun& run = Runs[r];
            TCopyBuffer& copies = Buffers[r % Ahead];
            TRun::TState state = TRun::Done;
            try {
                copies.Prepare(run.Counts);
                for (std::size_t n = run.First; n < run.End; ++n)
                    CopyNode(copies, Doc, Tree[n]);
            } catch (const std::bad_alloc&) {
                state = TRun::Failed;
            }
            {
                std::lock_guard lock(Mutex);
                run.State = state;
            }
            Finished.notify_one();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(Mutex);
            Stopping = true;
        }
        Room.notify_all();
        for (std::thread& t : Workers)
            t.join();
        Workers.clear();
    }

    TJwwData& Doc;
    const std::vector<TEntJwwBlockTree>& Tree;
    std::vector<TRun>& Runs;
    const std::size_t Ahead;
    std::vector<TCopyBuffer> Buffers; // run r uses buffer r % Ahead
    std::mutex Mutex;
    std::condition_variable Room;     // workers wait for a run they may take
    std::condition_variable Finished; // the calling thread waits for the next run
    std::size_t Next = 0;     // the next run a worker takes
    std::size_t Appended = 0; // runs appended so far
    bool Stopping = false;
    std::vector<std::thread> Workers;
};

} // namespace

void AppendNodeCopies(TJwwData& doc, const std::vector<TEntJwwBlockTree>& tree, unsigned threads) {
    if (threads > 1) {
        std::vector<TRun> runs = SplitIntoRuns(doc, tree);
        if (runs.size() >= MinParallelRuns) {
            TCopyPipeline pipeline(doc, tree, runs, threads);
            if (pipeline.Started()) {
                pipeline.AppendAll();
                return;
            }
        }
    }
    for (const TEntJwwBlockTree& node : tree)
        CopyNode(doc, doc, node);
}

} // namespace vellimor
