// Throughput of the block explosion, of the trimming and of drawing the
// trimmed picture on a generated drawing of one million mixed entities with a
// few thousand block inserts, and of the explosion of a million copies that
// take little computing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>

#include "blocks/blocktree.h"
#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "parallel/parallelfor.h"
#include "picture/svgpicture.h"
#include "trim/cutoutside.h"

namespace {

using namespace vellimor;

constexpr int EntityCount = 1'000'000;
constexpr int InsertCount = 4'000;
constexpr int DefinitionCount = 4;

TEntJwwBase Head(std::mt19937& rng) {
    TEntJwwBase b;
    b.PenStyle = 1;
    b.PenColor = uint16_t(1 + rng() % 9);
    b.Layer = uint16_t(rng() % 16);
    b.LayerGroup = uint16_t(rng() % 16);
    return b;
}

// An entity with coordinates in [-spread, spread], of a kind chosen by kind
// (0 to 19): lines 0 to 10, arcs 11 to 13, texts 14 and 15 (an image text),
// solids 16 and 17, a point 18 and a dimension 19.
template <class Append>
void AddEntity(std::mt19937& rng, double spread, unsigned kind, Append append) {
    std::uniform_real_distribution<double> pos(-spread, spread), len(1, 50), ang(0, 6.28);
    if (kind < 11) {
        TEntJwwSen e;
        e.Base = Head(rng);
        e.StartX = pos(rng);
        e.StartY = pos(rng);
        e.EndX = e.StartX + len(rng);
        e.EndY = e.StartY + len(rng);
        append(e);
    } else if (kind < 14) {
        TEntJwwEnko e;
        e.Base = Head(rng);
        e.CenterX = pos(rng);
        e.CenterY = pos(rng);
        e.Radius = len(rng);
        e.Flatness = kind == 13 ? 0.5 : 1;
        e.StartAngle = ang(rng);
        e.ArcAngle = kind == 11 ? 0 : ang(rng);
        e.FullCircle = kind == 11;
        append(e);
    } else if (kind < 16) {
        TEntJwwMoji e;
        e.Base = Head(rng);
        e.StartX = pos(rng);
        e.StartY = pos(rng);
        e.EndX = e.StartX + 20;
        e.EndY = e.StartY;
        e.SizeX = e.SizeY = 2.5;
        e.FontName = "MS Gothic";
        e.Text = kind == 15 ? "^@BMpic.bmp,100,50" : "Vellimor 1234";
        append(e);
    } else if (kind < 18) {
        TEntJwwSolid e;
        e.Base = Head(rng);
        e.P1X = pos(rng);
        e.P1Y = pos(rng);
        e.P2X = e.P1X + 10;
        e.P2Y = e.P1Y;
        e.P3X = e.P1X + 10;
        e.P3Y = e.P1Y + 10;
        e.P4X = e.P1X;
        e.P4Y = e.P1Y + 10;
        append(e);
    } else if (kind < 19) {
        TEntJwwTen e;
        e.Base = Head(rng);
        e.X = pos(rng);
        e.Y = pos(rng);
        append(e);
    } else {
        TEntJwwSunpou e;
        e.Base = Head(rng);
        e.DimLine.StartX = pos(rng);
        e.DimLine.StartY = pos(rng);
        e.DimLine.EndX = e.DimLine.StartX + 100;
        e.DimLine.EndY = e.DimLine.StartY;
        e.DimText.StartX = e.DimLine.StartX + 40;
        e.DimText.StartY = e.DimLine.StartY + 1;
        e.DimText.EndX = e.DimText.StartX + 10;
        e.DimText.EndY = e.DimText.StartY;
        e.DimText.SizeX = e.DimText.SizeY = 2.5;
        e.DimText.Base.PenWidth = 0x0002;
        e.DimText.Text = "100";
        e.SxfMode = 1;
        append(e);
    }
}

// Entities of every kind; for the drawing itself about half of them fall
// inside the A1 paper.
template <class Append> void AddEntity(std::mt19937& rng, double spread, Append append) {
    const unsigned kind = rng() % 20;
    AddEntity(rng, spread, kind, append);
}

// Appends to a definition's own lists.
struct TDefAppender {
    TEntJwwBlockDef& D;
    void operator()(const TEntJwwSen& e) { D.AppendSen(e); }
    void operator()(const TEntJwwEnko& e) { D.AppendEnko(e); }
    void operator()(const TEntJwwTen& e) { D.AppendTen(e); }
    void operator()(const TEntJwwMoji& e) { D.AppendMoji(e); }
    void operator()(const TEntJwwSunpou& e) { D.AppendSunpou(e); }
    void operator()(const TEntJwwSolid& e) { D.AppendSolid(e); }
    void operator()(const TEntJwwBlock& e) { D.AppendBlock(e); }
};

struct TDocAppender {
    TJwwData& Doc;
    void operator()(const TEntJwwSen& e) { Doc.AppendSen(e); }
    void operator()(const TEntJwwEnko& e) { Doc.AppendEnko(e); }
    void operator()(const TEntJwwTen& e) { Doc.AppendTen(e); }
    void operator()(const TEntJwwMoji& e) { Doc.AppendMoji(e); }
    void operator()(const TEntJwwSunpou& e) { Doc.AppendSunpou(e); }
    void operator()(const TEntJwwSolid& e) { Doc.AppendSolid(e); }
};

TEntJwwBlock MakeInsert(std::mt19937& rng, int32_t number, double spread) {
    std::uniform_real_distribution<double> pos(-spread, spread), scale(0.5, 2), ang(0, 6.28);
    TEntJwwBlock b;
    b.Base = Head(rng);
    b.Base.PenStyle = (rng() % 4 == 0) ? PenStyleKeepOwnLayers : 1;
    b.X = pos(rng);
    b.Y = pos(rng);
    b.ScaleX = scale(rng);
    b.ScaleY = rng() % 2 ? b.ScaleX : scale(rng);
    b.Angle = ang(rng);
    b.BlockNumber = number;
    return b;
}

// One million live entities: the drawing's own plus the inserts; four
// definitions of 25 entities each, the last one holding two inserts of the
// first, so some of the copies come through nesting.
void BuildDrawing(TJwwData& doc) {
    std::mt19937 rng(20261222);
    doc.Clear();
    doc.Header.Version = 700;
    doc.Header.PaperSize = 1; // A1: 841 x 594
    for (int32_t g = 0; g < 16; ++g)
        doc.LayerGroups[size_t(g)].Scale = 1 + g;
    for (int32_t d = 0; d < DefinitionCount; ++d) {
        TEntJwwBlockDef def;
        def.Number = d + 1;
        def.Name = std::string("B").append(std::to_string(d + 1));
        doc.BlockDefs.push_back(std::move(def));
        TDefAppender add{doc.BlockDefs.back()};
        for (int k = 0; k < 25; ++k)
            AddEntity(rng, 50, add);
        if (d == DefinitionCount - 1) {
            add(MakeInsert(rng, 1, 30));
            add(MakeInsert(rng, 1, 30));
        }
    }
    doc.ReserveEntries(EntityCount);
    TDocAppender add{doc};
    for (int i = 0; i < EntityCount - InsertCount; ++i) {
        AddEntity(rng, 500, add);
        if (i % 250 == 0)
            doc.AppendBlock(MakeInsert(rng, int32_t(1 + (i / 250) % DefinitionCount), 500));
    }
}

// A drawing of 10,000 inserts of one definition of 100 lines, texts, solids
// and points: a million copies that take little computing each, so that
// most of the explosion's time goes into storing them.
void BuildStraightDrawing(TJwwData& doc) {
    constexpr unsigned kinds[] = {0, 1, 2, 3, 4, 5, 14, 16, 17, 18};
    std::mt19937 rng(20261223);
    doc.Clear();
    doc.Header.Version = 700;
    doc.Header.PaperSize = 1;
    TEntJwwBlockDef def;
    def.Number = 1;
    def.Name = std::string("S");
    doc.BlockDefs.push_back(std::move(def));
    TDefAppender add{doc.BlockDefs.back()};
    for (int k = 0; k < 100; ++k)
        AddEntity(rng, 50, kinds[k % 10], add);
    for (int i = 0; i < 10'000; ++i)
        doc.AppendBlock(MakeInsert(rng, 1, 500));
}

// The explosion of the drawing build makes, on the worker threads the
// argument names (0: one per processor).
void MeasureExplosion(benchmark::State& state, void (*build)(TJwwData&)) {
    SetWorkerThreads(unsigned(state.range(0)));
    TJwwData doc;
    int64_t copies = 0, inserts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build(doc);
        const int32_t before = doc.ObjectCount();
        std::vector<TEntJwwBlockTree> tree;
        if (!BuildBlockTree(doc, tree))
            state.SkipWithError("the block tree could not be built");
        inserts += int64_t(tree.size());
        state.ResumeTiming();
        if (!ExplodeBlocks(doc))
            state.SkipWithError("the explosion failed");
        state.PauseTiming();
        copies += doc.ObjectCount() - before;
        state.ResumeTiming();
    }
    state.counters["copies/s"] = benchmark::Counter(double(copies), benchmark::Counter::kIsRate);
    state.counters["nodes/s"] = benchmark::Counter(double(inserts), benchmark::Counter::kIsRate);
    state.counters["copies"] = double(copies) / double(state.iterations());
    SetWorkerThreads(0);
}

void BM_ExplodeBlocks(benchmark::State& state) {
    MeasureExplosion(state, BuildDrawing);
}

void BM_ExplodeStraightBlocks(benchmark::State& state) {
    MeasureExplosion(state, BuildStraightDrawing);
}

void BM_CutOutsidePaper(benchmark::State& state) {
    TJwwData doc;
    int64_t tested = 0, deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BuildDrawing(doc);
        // The explosion is measured above; here only the trimming counts.
        const TExplosion explosion = ExplodeBlocks(doc);
        if (!explosion)
            state.SkipWithError("the explosion failed");
        tested += doc.EntityCount();
        state.ResumeTiming();
        const TCutSummary s = CutOutsidePaper(doc, explosion, nullptr);
        deleted += s.Deleted;
    }
    state.counters["entities/s"] = benchmark::Counter(double(tested), benchmark::Counter::kIsRate);
    state.counters["entities"] = double(tested) / double(state.iterations());
    state.counters["deleted"] = double(deleted) / double(state.iterations());
}

void BM_DrawTrimmedPicture(benchmark::State& state) {
    TJwwData doc;
    BuildDrawing(doc);
    const TCutSummary s = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    if (!s.Status)
        state.SkipWithError("the explosion failed");
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::string svg = DrawSvgPicture(doc, &s.DeletedEntries, {"bench", "paper", "gone"});
        bytes += int64_t(svg.size());
    }
    state.counters["entities"] = double(s.Kept + s.Deleted);
    state.counters["MB"] = double(bytes) / double(state.iterations()) / 1e6;
}

BENCHMARK(BM_ExplodeBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(0);
BENCHMARK(BM_ExplodeStraightBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(0);
BENCHMARK(BM_CutOutsidePaper)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DrawTrimmedPicture)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
