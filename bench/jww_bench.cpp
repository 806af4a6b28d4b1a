// Loading and saving a generated drawing of one million mixed entities,
// reported in MB/s of JWW bytes and in entities per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"

using namespace vellimor;

namespace {

// Spreads entities by their index so that layers and groups both vary: the layer steps with each i
// and the layer group every 16, which runs through all 256 pairs before repeating. For i = 35 this
// gives Group 0, Layer 3 and LayerGroup 2.
TEntJwwBase Head(uint8_t style, uint16_t colour, int i) {
    TEntJwwBase b;
    b.Group = i % 7;
    b.PenStyle = style;
    b.PenColor = colour;
    b.PenWidth = 1;
    b.Layer = uint16_t(i % 16);
    b.LayerGroup = uint16_t((i / 16) % 16);
    return b;
}

// One million entities: mostly lines, with arcs, points, texts, solids and
// dimensions mixed in, as in real drawings.
const std::vector<unsigned char>& MillionEntityDrawing() {
    // Built on the first call and kept until the program ends, so every benchmark works on the
    // same bytes. The callers first reach it before their timed loop, which keeps the building out
    // of the measurement.
    static const std::vector<unsigned char> bytes = [] {
        TJwwData doc;
        doc.Header.Version = 700;
        doc.Header.PaperSize = 3;
        for (int i = 0; i < 1'000'000; ++i) {
            // Keeps x in [-200, 200) and y in [-140, 140) however large i grows. For i = 2000, 740
            // wraps to 340 and gives x = 140, and 220 gives y = 80.
            double x = std::fmod(i * 0.37, 400) - 200, y = std::fmod(i * 0.11, 280) - 140;
            // Cases 0 to 3 take 100,000 entities each; the remaining six residues fall to default,
            // which makes 600,000 lines.
            switch (i % 10) {
            case 0: {
                TEntJwwEnko a;
                a.Base = Head(1, 2, i);
                a.CenterX = x;
                a.CenterY = y;
                a.Radius = 5;
                a.Flatness = 1;
                a.ArcAngle = 1.5;
                doc.AppendEnko(a);
                break;
            }
            case 1: {
                TEntJwwMoji t;
                t.Base = Head(1, 1, i);
                t.StartX = x;
                t.StartY = y;
                t.EndX = x + 20;
                t.EndY = y;
                t.SizeX = t.SizeY = 3;
                t.FontName = "MS Gothic";
                t.Text = "text " + std::to_string(i);
                doc.AppendMoji(t);
                break;
            }
            case 2: {
                TEntJwwTen p;
                p.Base = Head(1, 1, i);
                p.X = x;
                p.Y = y;
                doc.AppendTen(p);
                break;
            }
            case 3: {
                TEntJwwSolid s;
                s.Base = Head(0, 10, i);
                s.P1X = x, s.P1Y = y, s.P2X = x + 1, s.P2Y = y, s.P3X = x + 1, s.P3Y = y + 1;
                s.P4X = x, s.P4Y = y + 1;
                s.Color = 0x808080;
                doc.AppendSolid(s);
                break;
            }
            default: {
                TEntJwwSen l;
                l.Base = Head(1, 1, i);
                l.StartX = x;
                l.StartY = y;
                l.EndX = x + 10;
                l.EndY = y + 5;
                doc.AppendSen(l);
            }
            }
            // Comes on top of the entity the switch has just added, so 1,000 dimensions are
            // appended beyond the million.
            if (i % 1000 == 999) {
                TEntJwwSunpou d;
                d.Base = Head(1, 1, i);
                d.DimLine.Base = d.Base;
                d.DimLine.EndX = 100;
                d.DimText.Base = Head(1, 1, i);
                d.DimText.Text = "100";
                d.SxfMode = 1;
                doc.AppendSunpou(d);
            }
        }
        std::vector<unsigned char> out;
        // There is no benchmark state here to report a failure to, and without the bytes no
        // benchmark has an input.
        if (!SaveToBytes(doc, out, 700))
            std::abort();
        return out;
    }();
    return bytes;
}

void BM_LoadFromBytes(benchmark::State& state) {
    const auto& bytes = MillionEntityDrawing();
    TJwwData doc;
    for (auto _ : state) {
        if (!LoadFromBytes(doc, bytes.data(), bytes.size()))
            state.SkipWithError("load failed");
        // Uses the result of the load, so that the compiler cannot treat the work as unneeded.
        benchmark::DoNotOptimize(doc.LineCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["entities"] = double(doc.EntityCount());
    // kIsRate divides the total over all iterations by the elapsed time, while the plain counter
    // above is reported as it is.
    state.counters["entities/s"] = benchmark::Counter(
        double(doc.EntityCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveToBytes(benchmark::State& state) {
    const auto& bytes = MillionEntityDrawing();
    TJwwData doc;
    // An error set before the loop makes it run no iterations, so control passes on to the
    // counters.
    if (!LoadFromBytes(doc, bytes.data(), bytes.size()))
        state.SkipWithError("the drawing did not load");
    std::vector<unsigned char> out;
    for (auto _ : state) {
        if (!SaveToBytes(doc, out, 700))
            state.SkipWithError("save failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the size of the input drawing for each save, not the size of out.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["entities/s"] = benchmark::Counter(
        double(doc.EntityCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The drawing in a temporary file, removed when the benchmark ends.
struct TInputFile {
    TInputFile() {
        const auto& bytes = MillionEntityDrawing();
        int fd = mkstemp(Path);
        // One write call must take the whole drawing; a short count leaves Written false, which
        // the benchmarks check before loading.
        Written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        if (fd >= 0)
            close(fd);
    }
    // Runs whether or not Written is set, so a partly written file goes too.
    ~TInputFile() { unlink(Path); }
    // mkstemp overwrites the six X in place, so this must be a writable array ending in them.
    char Path[32] = "/tmp/vellimor-bench-in-XXXXXX";
    bool Written = false;
};

// Loading from a file: the reader's pieces and the fresh record memory.
void BM_LoadFromFile(benchmark::State& state) {
    TInputFile in;
    if (!in.Written)
        state.SkipWithError("cannot write the input");
    TJwwData doc;
    for (auto _ : state) {
        if (!LoadFromFile(doc, in.Path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.LineCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MillionEntityDrawing().size()));
}

// Saving into a new file each time, as the batch run does: the writer's
// buffers and the system's write path.
void BM_SaveToNewFile(benchmark::State& state) {
    const auto& bytes = MillionEntityDrawing();
    TJwwData doc;
    if (!LoadFromBytes(doc, bytes.data(), bytes.size()))
        state.SkipWithError("the drawing did not load");
    // The process id keeps two runs at the same time from sharing an output file.
    const std::string out = "/tmp/vellimor-bench-out-" + std::to_string(getpid()) + ".jww";
    for (auto _ : state) {
        if (!SaveToFile(doc, out, doc.Header.Version))
            state.SkipWithError("save failed");
        // Removing the file is left out of the time, yet must happen in each iteration so that the
        // next save creates it anew.
        state.PauseTiming();
        unlink(out.c_str());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The same through real files, as the batch run uses them.
void BM_LoadAndSaveFile(benchmark::State& state) {
    TInputFile in;
    if (!in.Written)
        state.SkipWithError("cannot write the input");
    std::string out = std::string(in.Path) + ".out.jww";
    TJwwData doc;
    for (auto _ : state) {
        // A failed load skips the save. The output stays between iterations, so later saves meet
        // an existing file.
        if (!LoadFromFile(doc, in.Path) || !SaveToFile(doc, out, doc.Header.Version))
            state.SkipWithError("load or save failed");
    }
    // Each iteration counts the drawing twice, once read and once written: ten iterations over 50
    // MB count as 1,000 MB.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MillionEntityDrawing().size()) *
                            2);
    // The destructor of in removes only the input, so the output is removed here.
    unlink(out.c_str());
}

} // namespace

// Real time makes the rates include waiting for the disk and work done on other threads, which the
// main thread's CPU time would miss.
BENCHMARK(BM_LoadFromBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToNewFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndSaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
