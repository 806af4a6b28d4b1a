// Writes the large drawings the speed and memory benchmarks run on:
//   make_large lines|inserts|outside|turned OUTPUT.jww
//   make_large repeat INPUT.jww N OUTPUT.jww
// Each generated drawing repeats one sheet of real-sized content until it
// has the size of a big drawing:
//   lines    ~42 MB: lines with a few arcs, points and texts, on A2;
//   inserts  ~31 MB: lines, arcs and texts with 54 inserts per sheet of 20
//            block definitions (one of them nested), mostly unrotated;
//   outside  ~34 MB: lines and texts of which nine in ten lie outside A3.
//   turned   ~0.4 MB (5.5 MB trimmed): arcs and ellipses inserted at all
//            angles and uneven scales, so that every copy of an arc has its
//            axes searched; a check that the explosion keeps every byte.
// "repeat" writes N copies of a drawing's own entity list (its block
// definitions once), the way the figures of real drawings were taken.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"

using namespace vellimor;

namespace {

TEntJwwBase Head(uint16_t colour, uint16_t layer) {
    TEntJwwBase b;
    b.PenStyle = 1;
    b.PenColor = colour;
    b.Layer = layer;
    b.LayerGroup = 0;
    return b;
}

// A small deterministic generator, so that the drawings are the same on
// every machine.
struct TRandom {
    uint64_t State = 0x9E3779B97F4A7C15ull;
    double Next() {
        State = State * 6364136223846793005ull + 1442695040888963407ull;
        return double(State >> 11) / double(uint64_t(1) << 53);
    }
    double In(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

template <class Lists> void AddLine(Lists& l, TRandom& r, double x, double y, double len) {
    TEntJwwSen e;
    e.Base = Head(uint16_t(1 + int(r.In(0, 8))), uint16_t(r.In(0, 16)));
    const double a = r.In(0, 2 * std::numbers::pi);
    e.StartX = x;
    e.StartY = y;
    e.EndX = x + len * std::cos(a);
    e.EndY = y + len * std::sin(a);
    l.AppendSen(e);
}

template <class Lists> void AddArc(Lists& l, TRandom& r, double x, double y, double radius) {
    TEntJwwEnko e;
    e.Base = Head(2, uint16_t(r.In(0, 16)));
    e.CenterX = x;
    e.CenterY = y;
    e.Radius = radius;
    e.Flatness = r.Next() < 0.2 ? 0.5 : 1;
    e.StartAngle = r.In(0, std::numbers::pi);
    e.ArcAngle = r.Next() < 0.3 ? 2 * std::numbers::pi : r.In(0.2, 3);
    e.Tilt = e.Flatness == 1 ? 0 : r.In(0, std::numbers::pi);
    e.FullCircle = e.ArcAngle == 2 * std::numbers::pi ? 1 : 0;
    l.AppendEnko(e);
}

template <class Lists> void AddPoint(Lists& l, double x, double y) {
    TEntJwwTen e;
    e.Base = Head(1, 0);
    e.X = x;
    e.Y = y;
    e.Scale = 1;
    l.AppendTen(e);
}

template <class Lists> void AddText(Lists& l, double x, double y, double size, int n) {
    // "敷地" (site) and a number, in Shift-JIS.
    TEntJwwMoji e;
    e.Base = Head(1, 4);
    e.StartX = x;
    e.StartY = y;
    e.EndX = x + size * 4;
    e.EndY = y;
    e.SizeX = e.SizeY = size;
    e.FontName = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"; // ＭＳ ゴシック
    e.Text = "\x95\x7e\x92\x6e ";
    e.Text.AppendAscii(std::to_string(n));
    l.AppendMoji(e);
}

void Setup(TJwwData& doc, int32_t version, int32_t paper) {
    doc.Clear();
    doc.Header.Version = version;
    doc.Header.PaperSize = paper;
    for (auto& g : doc.LayerGroups) {
        g.State = 2;
        g.Scale = 1;
    }
    for (auto& layer : doc.Layers)
        layer.State = 2;
}

// A2 (594 x 420) with nearly everything inside.
void Lines(TJwwData& doc) {
    Setup(doc, 600, 2);
    TRandom r;
    for (int sheet = 0; sheet < 501; ++sheet) {
        for (int i = 0; i < 1642; ++i)
            AddLine(doc, r, r.In(-280, 280), r.In(-200, 200), r.In(1, 60));
        for (int i = 0; i < 4; ++i) {
            AddArc(doc, r, r.In(-250, 250), r.In(-180, 180), r.In(1, 20));
            AddPoint(doc, r.In(-280, 280), r.In(-200, 200));
        }
        for (int i = 0; i < 36; ++i)
            AddText(doc, r.In(-280, 250), r.In(-200, 200), 4, i);
    }
}

// An empty block definition numbered n, named prefix + n.
TEntJwwBlockDef Definition(int n, const std::string& prefix) {
    TEntJwwBlockDef def;
    def.Base = Head(0, 0);
    def.Number = n;
    def.Name = prefix + std::to_string(n);
    return def;
}

// A3 (420 x 297); 20 definitions of about 75 entities each, the last one
// holding an insert of the first.
void Inserts(TJwwData& doc) {
    Setup(doc, 700, 3);
    TRandom r;
    for (int d = 0; d < 20; ++d) {
        TEntJwwBlockDef def = Definition(d + 1, "B");
        for (int i = 0; i < 68; ++i)
            AddLine(def, r, r.In(-50, 50), r.In(-50, 50), r.In(1, 30));
        for (int i = 0; i < 4; ++i)
            AddArc(def, r, r.In(-40, 40), r.In(-40, 40), r.In(1, 10));
        AddPoint(def, 0, 0);
        AddText(def, -20, -45, 3, d);
        if (d == 19) {
            TEntJwwBlock b;
            b.Base = Head(0, 0);
            b.ScaleX = b.ScaleY = 0.5;
            b.BlockNumber = 1;
            def.AppendBlock(b);
        }
        doc.BlockDefs.push_back(std::move(def));
    }
    for (int sheet = 0; sheet < 228; ++sheet) {
        for (int i = 0; i < 2265; ++i)
            AddLine(doc, r, r.In(-200, 200), r.In(-140, 140), r.In(1, 40));
        for (int i = 0; i < 69; ++i)
            AddArc(doc, r, r.In(-190, 190), r.In(-130, 130), r.In(1, 15));
        for (int i = 0; i < 87; ++i)
            AddPoint(doc, r.In(-200, 200), r.In(-140, 140));
        for (int i = 0; i < 64; ++i)
            AddText(doc, r.In(-200, 170), r.In(-140, 140), 4, i);
        for (int i = 0; i < 54; ++i) {
            TEntJwwBlock b;
            b.Base = Head(2, uint16_t(i % 16));
            b.X = r.In(-180, 180);
            b.Y = r.In(-120, 120);
            b.ScaleX = b.ScaleY = i % 3 == 0 ? 1 : 0.01 * (1 + i % 5);
            b.Angle = i % 9 == 0 ? std::numbers::pi / 2 : 0;
            b.BlockNumber = 1 + i % 20;
            doc.AppendBlock(b);
        }
    }
}

// A3 with nine in ten entities far outside the paper.
void Outside(TJwwData& doc) {
    Setup(doc, 700, 3);
    TRandom r;
    for (int sheet = 0; sheet < 1098; ++sheet) {
        for (int i = 0; i < 618; ++i) {
            const bool in = i % 10 == 0;
            const double x = in ? r.In(-200, 200) : r.In(400, 4000);
            AddLine(doc, r, x, r.In(-140, 140), r.In(1, 40));
        }
        for (int i = 0; i < 6; ++i)
            AddText(doc, r.In(500, 900), r.In(-140, 140), 4, i);
    }
}

// A3; 16 definitions of arcs and ellipses at all tilts, a few lines each and
// the last holding an insert of the first, placed 6,000 times at random
// angles with uneven scales, some of them mirrored.
void Turned(TJwwData& doc) {
    Setup(doc, 700, 3);
    TRandom r;
    for (int d = 0; d < 16; ++d) {
        TEntJwwBlockDef def = Definition(d + 1, "T");
        for (int i = 0; i < 4; ++i)
            AddLine(def, r, r.In(-20, 20), r.In(-20, 20), r.In(1, 10));
        for (int i = 0; i < 12; ++i) {
            TEntJwwEnko e;
            e.Base = Head(2, uint16_t(i));
            e.CenterX = r.In(-20, 20);
            e.CenterY = r.In(-20, 20);
            e.Radius = r.In(0.5, 15) * std::pow(10.0, std::floor(r.In(-3, 4)));
            e.Flatness = i % 3 == 0 ? 1 : r.In(0.05, 2);
            e.StartAngle = r.In(-7, 7);
            e.ArcAngle = i % 4 == 0 ? 2 * std::numbers::pi : r.In(-6, 6);
            e.Tilt = r.In(-4, 4);
            e.FullCircle = i % 4 == 0 ? 1 : 0;
            def.AppendEnko(e);
        }
        if (d == 15) {
            TEntJwwBlock b;
            b.Base = Head(0, 0);
            b.ScaleX = 0.7;
            b.ScaleY = 1.3;
            b.Angle = 0.3;
            b.BlockNumber = 1;
            def.AppendBlock(b);
        }
        doc.BlockDefs.push_back(std::move(def));
    }
    for (int i = 0; i < 6000; ++i) {
        TEntJwwBlock b;
        b.Base = Head(2, uint16_t(i % 16));
        b.X = r.In(-180, 180);
        b.Y = r.In(-120, 120);
        b.ScaleX = r.In(0.05, 3) * (i % 7 == 0 ? -1 : 1);
        b.ScaleY = r.In(0.05, 3);
        b.Angle = r.In(-7, 7);
        b.BlockNumber = 1 + i % 16;
        doc.AppendBlock(b);
    }
}

// n copies of the drawing's own entity list.
void Repeat(TJwwData& doc, int n) {
    const int32_t orders = doc.ObjectCount();
    for (int copy = 1; copy < n; ++copy)
        for (int32_t i = 0; i < orders; ++i) {
            const TEntJwwOrder o = doc.Orders()[std::size_t(i)];
            const auto k = std::size_t(o.Index);
            switch (o.Kind) {
            case KindSen: doc.AppendSen(doc.Lines()[k]); break;
            case KindEnko: doc.AppendEnko(doc.Arcs()[k]); break;
            case KindTen: doc.AppendTen(doc.Points()[k]); break;
            case KindMoji: doc.AppendMoji(doc.Texts()[k]); break;
            case KindSunpou: doc.AppendSunpou(doc.Dimensions()[k]); break;
            case KindSolid: doc.AppendSolid(doc.Solids()[k]); break;
            case KindBlock: doc.AppendBlock(doc.Inserts()[k]); break;
            default: break;
            }
        }
}

int Usage() {
    std::fprintf(stderr, "usage: make_large lines|inserts|outside|turned OUTPUT.jww\n"
                         "       make_large repeat INPUT.jww N OUTPUT.jww\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string kind = argv[1];
    TJwwData doc;
    std::string out = argv[2];
    if (kind == "lines") {
        Lines(doc);
    } else if (kind == "inserts") {
        Inserts(doc);
    } else if (kind == "outside") {
        Outside(doc);
    } else if (kind == "turned") {
        Turned(doc);
    } else if (kind == "repeat" && argc == 5) {
        const TStatus loaded = LoadFromFile(doc, argv[2]);
        if (!loaded) {
            std::fprintf(stderr, "make_large: %s: %s\n", argv[2], loaded.Message.c_str());
            return 1;
        }
        Repeat(doc, std::atoi(argv[3]));
        out = argv[4];
    } else {
        return Usage();
    }
    const TStatus saved = SaveToFile(doc, out, doc.Header.Version);
    if (!saved) {
        std::fprintf(stderr, "make_large: %s: %s\n", out.c_str(), saved.Message.c_str());
        return 1;
    }
    return 0;
}
