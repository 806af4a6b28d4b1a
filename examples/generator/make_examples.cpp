// Writes the example drawings of examples/ with our own JWW writer:
//   make_examples OUTPUT_FOLDER
// Each drawing shows entities inside, crossing and outside its paper frame;
// one holds nested block inserts, one (version 700) bound images, one of
// which is referred to only by a text outside the paper.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"

using namespace vellimor;

namespace {

TEntJwwBase Head(uint8_t style, uint16_t colour, uint16_t layer = 0) {
    TEntJwwBase b;
    b.PenStyle = style;
    b.PenColor = colour;
    b.PenWidth = 1;
    b.Layer = layer;
    return b;
}

void Setup(TJwwData& doc, int32_t version, int32_t paper, const char* memo) {
    doc.Clear();
    doc.Header.Signature = "JwwData.";
    doc.Header.Version = version;
    doc.Header.PaperSize = paper;
    doc.Header.Memo = memo;
    for (int g = 0; g < 16; ++g) {
        doc.LayerGroups[g].State = 2;
        doc.LayerGroups[g].Scale = 1;
        for (int l = 0; l < 16; ++l)
            doc.Layers[g * 16 + l].State = 2;
    }
    for (int i = 0; i < 10; ++i)
        doc.TextKinds[i] = {2.0 + i, 2.0 + i, 0.0, 1};
    for (int i = 0; i < 257; ++i)
        doc.ColorsEx[i].Name = "Color_" + std::to_string(i);
    for (int i = 0; i < 33; ++i) {
        auto& t = doc.LineTypesEx[i];
        t = {-1, 8, 1, 8, TJwwText("LType_" + std::to_string(i)), 2, {1.0, 1.0}};
    }
}

TEntJwwSen Line(double x1, double y1, double x2, double y2, uint16_t colour = 1) {
    TEntJwwSen e;
    e.Base = Head(1, colour);
    e.StartX = x1, e.StartY = y1, e.EndX = x2, e.EndY = y2;
    return e;
}

TEntJwwEnko Circle(double cx, double cy, double r, uint16_t colour = 2) {
    TEntJwwEnko e;
    e.Base = Head(1, colour);
    e.CenterX = cx, e.CenterY = cy, e.Radius = r;
    e.Flatness = 1;
    e.ArcAngle = 2 * std::numbers::pi;
    e.FullCircle = 1;
    return e;
}

TEntJwwMoji Text(double x, double y, const std::string& text, double size = 5) {
    TEntJwwMoji e;
    e.Base = Head(1, 1);
    e.StartX = x, e.StartY = y;
    e.EndX = x + size * double(text.size()) / 2, e.EndY = y;
    e.TextKind = 3;
    e.SizeX = e.SizeY = size;
    e.FontName = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e"; // ＭＳ ゴシック
    e.Text = text;
    return e;
}

TEntJwwSolid Square(double x, double y, double s) {
    TEntJwwSolid e;
    e.Base = Head(0, 10);
    e.P1X = x, e.P1Y = y, e.P2X = x + s, e.P2Y = y;
    e.P3X = x + s, e.P3Y = y + s, e.P4X = x, e.P4Y = y + s;
    e.Color = 0x3080C0;
    return e;
}

TEntJwwBlock Insert(int32_t number, double x, double y, double scale = 1, double angle = 0) {
    TEntJwwBlock e;
    e.Base = Head(0, 0, 1);
    e.X = x, e.Y = y;
    e.ScaleX = e.ScaleY = scale;
    e.Angle = angle;
    e.BlockNumber = number;
    return e;
}

bool Save(const TJwwData& doc, const std::string& path) {
    const TStatus saved = SaveToFile(doc, path, doc.Header.Version);
    if (saved)
        return true;
    std::fprintf(stderr, "make_examples: %s: %s\n", path.c_str(), saved.Message.c_str());
    return false;
}

// A4: what stays (inside, crossing the frame) and what goes (outside).
bool MakePlan(TJwwData& doc, const std::string& path) {
    Setup(doc, 600, 4, "Vellimor example: A4 plan");
    doc.AppendSen(Line(-148.5, -105, 148.5, -105)); // on the frame: kept
    doc.AppendSen(Line(-100, 0, 100, 0));           // inside
    doc.AppendSen(Line(-1000, 50, 1000, 50));       // crosses the frame
    doc.AppendSen(Line(200, 0, 300, 100, 3));       // outside: deleted
    doc.AppendSen(Line(-300, 0, 0, 300, 3));        // passes outside a corner: deleted
    doc.AppendEnko(Circle(0, 0, 40));               // inside
    doc.AppendEnko(Circle(0, 0, 400, 3));           // encloses the paper: deleted
    doc.AppendEnko(Circle(160, 0, 20));             // crosses the right edge
    doc.AppendMoji(Text(-90, 80, "A4 plan"));
    doc.AppendMoji(Text(0, -200, "outside", 50));     // box below the paper: deleted
    doc.AppendMoji(Text(0, -200, "reaches in", 100)); // its box reaches the paper: kept
    doc.AppendSolid(Square(-20, -60, 20));
    doc.AppendSolid(Square(500, 500, 20)); // outside: deleted
    TEntJwwTen p;
    p.Base = Head(1, 1);
    p.X = 140, p.Y = 100, p.Scale = 1;
    doc.AppendTen(p);
    p.X = 149;
    doc.AppendTen(p); // just outside: deleted
    return Save(doc, path);
}

// A3 with nested blocks: a window block holding a pane block, placed inside,
// across and outside the frame.
bool MakeBlocks(TJwwData& doc, const std::string& path) {
    Setup(doc, 600, 3, "Vellimor example: nested blocks");
    TEntJwwBlockDef pane;
    pane.Base = Head(0, 0, 2);
    pane.Number = 11;
    pane.Name = "pane";
    pane.AppendSen(Line(0, 0, 10, 10));
    pane.AppendSen(Line(0, 10, 10, 0));
    TEntJwwBlockDef window;
    window.Base = Head(0, 0, 3);
    window.Number = 12;
    window.Name = "window";
    for (auto l : {Line(0, 0, 20, 0), Line(20, 0, 20, 10), Line(20, 10, 0, 10), Line(0, 10, 0, 0)})
        window.AppendSen(l);
    window.AppendMoji(Text(2, 12, "W", 3));
    window.AppendBlock(Insert(11, 0, 0, 1));
    window.AppendBlock(Insert(11, 10, 0, 1));
    TEntJwwBlockDef unused;
    unused.Base = Head(0, 0);
    unused.Number = 13;
    unused.Name = "unused";
    unused.AppendSen(Line(0, 0, 1, 1));
    doc.BlockDefs = {pane, window, unused};
    doc.AppendSen(Line(-210, -148.5, 210, -148.5));
    doc.AppendBlock(Insert(12, -100, 0));                         // inside
    doc.AppendBlock(Insert(12, 50, 50, 2, std::numbers::pi / 6)); // rotated and scaled
    doc.AppendBlock(Insert(12, 205, 0));                          // across the right edge
    doc.AppendBlock(Insert(12, 400, 400));                        // outside: its copies go
    doc.AppendBlock(Insert(99, 0, 0));                            // no such block: dropped
    doc.AppendMoji(Text(-200, 130, "nested blocks"));
    return Save(doc, path);
}

// A small 2 x 2 pixel 24-bit BMP.
std::string Bitmap(unsigned char r, unsigned char g, unsigned char b) {
    std::string s = "BM";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += char(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v) {
        s += char(v);
        s += char(v >> 8);
    };
    put32(70), put32(0), put32(54), put32(40), put32(2), put32(2), put16(1), put16(24);
    put32(0), put32(16), put32(2835), put32(2835), put32(0), put32(0);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col)
            s += {char(b), char(g), char(r)};
        s += std::string(2, '\0');
    }
    return s;
}

// Version 700 with two bound images: one shown inside the paper, one whose
// only text lies outside it and which leaves the file with that text.
bool MakeImages(const std::string& path) {
    TBindImageStore store;
    TJwwData doc(store);
    Setup(doc, 700, 3, "Vellimor example: bound images");
    for (const auto& [name, data] :
         {std::pair<std::string, std::string>{"inside.bmp", Bitmap(200, 40, 40)},
          {"outside.bmp", Bitmap(40, 40, 200)}}) {
        const std::string file = store.NewWorkFile();
        if (file.empty())
            return false;
        std::ofstream(file, std::ios::binary) << data;
        doc.BoundImages.push_back({TJwwText(name), int32_t(data.size()), file});
    }
    doc.AppendSen(Line(-100, -100, 100, 100));
    doc.AppendMoji(Text(-50, -50, "^@BM%temp%inside.bmp,100,75"));
    doc.AppendMoji(Text(300, 0, "^@BM%temp%outside.bmp,100,75"));
    doc.AppendMoji(Text(-200, 130, "bound images"));
    return Save(doc, path);
}

// An older layout: version 300 heads and no SXF fields.
bool MakeOld(TJwwData& doc, const std::string& path) {
    Setup(doc, 300, 2, "Vellimor example: version 300");
    doc.AppendSen(Line(-297, 0, 297, 0));
    doc.AppendSen(Line(400, 0, 500, 0));
    TEntJwwSunpou d;
    d.Base = Head(1, 1);
    d.DimLine = Line(-100, 100, 100, 100);
    d.DimText = Text(-5, 102, "200", 3);
    doc.AppendSunpou(d);
    return Save(doc, path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples OUTPUT_FOLDER\n");
        return 2;
    }
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    TJwwData doc;
    bool ok = MakePlan(doc, dir + "plan-a4.jww") && MakeBlocks(doc, dir + "blocks-a3.jww") &&
              MakeImages(dir + "images-v700.jww") && MakeOld(doc, dir + "old-v300.jww");
    return ok ? 0 : 1;
}
