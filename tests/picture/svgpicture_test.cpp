// Pictures read back: every entity of a drawing with known contents appears
// in its pen colour, where it is, and what the trimming deletes carries the
// deletion colour. A real SVG renderer checks that a picture is valid.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "document/jwwdata.h"
#include "picture/svgpicture.h"
#include "support/localeswitch.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

// One drawing element: its tag, attributes and content.
struct TElement {
    std::string Tag;
    std::map<std::string, std::string> Attributes;
    std::string Content;
};

std::vector<TElement> Elements(const std::string& svg) {
    std::vector<TElement> out;
    const std::regex element(R"(<(path|text|rect)((?:\s+[\w-]+="[^"]*")*)\s*(?:/>|>([^<]*)</\1>))");
    const std::regex attribute(R"(([\w-]+)="([^"]*)\")");
    for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
        TElement e{(*it)[1], {}, (*it)[3]};
        const std::string attributes = (*it)[2];
        for (std::sregex_iterator a(attributes.begin(), attributes.end(), attribute); a != end; ++a)
            e.Attributes[(*a)[1]] = (*a)[2];
        out.push_back(std::move(e));
    }
    return out;
}

// The subpaths ("M" commands) of every path of a kind, by colour.
std::map<std::string, std::vector<std::string>> Subpaths(const std::vector<TElement>& elements,
                                                         const std::string& kind) {
    std::map<std::string, std::vector<std::string>> byColour;
    for (const TElement& e : elements) {
        if (e.Tag != "path" || e.Attributes.at("data-kind") != kind)
            continue;
        const auto stroke = e.Attributes.find("stroke");
        const std::string colour =
            stroke != e.Attributes.end() ? stroke->second : e.Attributes.at("fill");
        const std::string& d = e.Attributes.at("d");
        for (std::size_t at = d.find('M'); at != std::string::npos;) {
            const std::size_t next = d.find('M', at + 1);
            byColour[colour].push_back(d.substr(at, next - at));
            at = next;
        }
    }
    return byColour;
}

TEntJwwBase Pen(uint16_t colour) {
    TEntJwwBase b;
    b.PenStyle = 1;
    b.PenColor = colour;
    return b;
}

// A4 with the drawing's own pen table; pen 3 green, pen 6 blue, and an SXF
// colour 105 of its own.
void StartDrawing(TJwwData& doc) {
    doc.Clear();
    doc.Header.Version = 700;
    doc.Header.PaperSize = 4;
    const uint32_t table[10] = {0xffffff, 0xc0c000, 0x000000, 0x00c000, 0x00c0c0,
                                0xc000c0, 0xff0000, 0x808000, 0x8000ff, 0xc0c0c0};
    for (int i = 0; i < 10; ++i)
        doc.PenColors[size_t(i)].Color = int32_t(table[i]);
    doc.ColorsEx[5].Color = 0x123456;
}

TEST(SvgPicture, EveryKindAppearsInItsColourAndDeletedOnesInTheDeletionColour) {
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwSen inside{Pen(3), -5, 0, 5, 0};
    TEntJwwSen outside{Pen(3), 500, 0, 510, 0};
    doc.AppendSen(inside);
    doc.AppendSen(outside);
    TEntJwwEnko circle{Pen(6), 0, 0, 10, 0, 0, 0, 1, 1};
    doc.AppendEnko(circle);
    TEntJwwEnko arc{Pen(105), 20, 0, 5, 0, 1, 0, 0.5, 0};
    doc.AppendEnko(arc);
    TEntJwwTen point{Pen(2), 7, 8};
    doc.AppendTen(point);
    TEntJwwMoji text;
    text.Base = Pen(6);
    text.StartX = 1, text.StartY = 2, text.EndX = 31, text.EndY = 2;
    text.SizeX = text.SizeY = 5;
    text.Text = "\x93\xfa\x96\x7b <&>"; // 日本 in Shift-JIS
    doc.AppendMoji(text);
    TEntJwwSolid solid;
    solid.Base = Pen(10);
    solid.Color = 0x0000ff; // red as COLORREF
    solid.P1X = 0, solid.P1Y = 0, solid.P2X = 4, solid.P2Y = 0;
    solid.P3X = 4, solid.P3Y = 4, solid.P4X = 0, solid.P4Y = 4;
    doc.AppendSolid(solid);
    TEntJwwSolid far = solid;
    far.P1X = far.P4X = 900;
    far.P2X = far.P3X = 904;
    doc.AppendSolid(far);
    TEntJwwSunpou dim;
    dim.Base = Pen(3);
    dim.DimLine = {Pen(3), 0, -50, 40, -50};
    dim.DimText = text;
    dim.DimText.Text = "40";
    doc.AppendSunpou(dim);

    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(cut.Status);
    ASSERT_EQ(cut.DeletedEntries.size(), 2u);
    const std::string svg = DrawSvgPicture(doc, &cut.DeletedEntries, {"title", "paper", "gone"});
    const std::vector<TElement> elements = Elements(svg);

    const auto lines = Subpaths(elements, "line");
    EXPECT_EQ(lines.at("#00c000"), std::vector<std::string>{"M-5 0L5 0"});
    EXPECT_EQ(lines.at(DeletedColour), std::vector<std::string>{"M500 0L510 0"});
    EXPECT_EQ(lines.size(), 2u);

    const auto arcs = Subpaths(elements, "arc");
    ASSERT_EQ(arcs.at("#0000ff").size(), 1u);
    // A whole circle is two half arcs back to its start.
    EXPECT_EQ(arcs.at("#0000ff")[0], "M10 0A10 10 0 0 1 -10 0A10 10 0 0 1 10 0");
    ASSERT_EQ(arcs.at("#563412").size(), 1u);
    EXPECT_NE(arcs.at("#563412")[0].find("A5 2.5 0 0 1 "), std::string::npos)
        << arcs.at("#563412")[0];

    EXPECT_EQ(Subpaths(elements, "point").at("#000000"), std::vector<std::string>{"M7 8h0"});

    const auto solids = Subpaths(elements, "solid");
    EXPECT_EQ(solids.at("#ff0000"), std::vector<std::string>{"M0 0L4 0L4 4L0 4Z"});
    EXPECT_EQ(solids.at(DeletedColour), std::vector<std::string>{"M900 0L904 0L904 4L900 4Z"});

    EXPECT_EQ(Subpaths(elements, "dimension").at("#00c000"),
              std::vector<std::string>{"M0 -50L40 -50"});

    std::vector<const TElement*> texts;
    for (const TElement& e : elements)
        if (e.Tag == "text" && e.Attributes.count("data-kind"))
            texts.push_back(&e);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->Attributes.at("data-kind"), "text");
    EXPECT_EQ(texts[0]->Attributes.at("fill"), "#0000ff");
    EXPECT_EQ(texts[0]->Content, "日本 &lt;&amp;&gt;");
    EXPECT_EQ(texts[0]->Attributes.at("font-size"), "5");
    EXPECT_EQ(texts[0]->Attributes.at("textLength"), "30");
    EXPECT_EQ(texts[0]->Attributes.at("transform"), "translate(1 2) scale(1 -1)");
    EXPECT_EQ(texts[1]->Attributes.at("data-kind"), "dimension");
    EXPECT_EQ(texts[1]->Content, "40");

    // Every deleted element is marked so; the legend counts them.
    for (const TElement& e : elements) {
        const bool marked = e.Attributes.count("class") && e.Attributes.at("class") == "del";
        const bool deletionColour =
            (e.Attributes.count("stroke") && e.Attributes.at("stroke") == DeletedColour) ||
            (e.Attributes.count("fill") && e.Attributes.at("fill") == DeletedColour);
        if (e.Tag == "path") {
            EXPECT_EQ(marked, deletionColour) << e.Attributes.at("d");
        }
    }
    EXPECT_NE(svg.find(">gone (2)</text>"), std::string::npos);
    // The view holds the paper and the far solid.
    EXPECT_NE(svg.find("<rect data-kind=\"background\" fill=\"#ffffff\""), std::string::npos);
}

TEST(SvgPicture, ArcSolidsAndImagesAreDrawnByTheirShape) {
    TJwwData doc;
    StartDrawing(doc);
    auto arcSolid = [](uint8_t style, double mark) {
        TEntJwwSolid s;
        s.Base = Pen(3);
        s.Base.PenStyle = style;
        s.P1X = 0, s.P1Y = 0, s.P2X = 10, s.P2Y = 1, s.P3X = 0, s.P3Y = 0;
        s.P4X = std::acos(-1.0) / 2, s.P4Y = mark;
        return s;
    };
    doc.AppendSolid(arcSolid(101, 0));   // sector: from the centre
    doc.AppendSolid(arcSolid(101, 100)); // whole ellipse
    doc.AppendSolid(arcSolid(105, 4));   // ring with inner radius 4
    TEntJwwMoji image;
    image.Base = Pen(6);
    image.StartX = 10, image.StartY = 20;
    image.SizeY = 5;
    image.Text = "^@BMpic.bmp,100,50";
    doc.AppendMoji(image);

    const auto elements = Elements(DrawSvgPicture(doc, nullptr, {"t", "p", "d"}));
    const auto solids = Subpaths(elements, "solid").at("#00c000");
    ASSERT_EQ(solids.size(), 3u);
    EXPECT_EQ(solids[0], "M0 0L10 0A10 10 0 0 1 0 10Z");
    EXPECT_EQ(solids[1], "M10 0A10 10 0 0 1 -10 0A10 10 0 0 1 10 0Z");
    EXPECT_EQ(solids[2], "M10 0A10 10 0 0 1 0 10L0 4A4 4 0 0 0 4 0Z");
    const auto images = Subpaths(elements, "image").at("#0000ff");
    ASSERT_EQ(images.size(), 3u); // the frame and its two diagonals
    EXPECT_EQ(images[0], "M10 20L110 20L110 70L10 70Z");
}

// A window runs in the user's locale; the picture's numbers keep "." there.
TEST(SvgPicture, ATurnedTextIsWrittenAlikeUnderACommaLocale) {
    TJwwData doc;
    StartDrawing(doc);
    TEntJwwMoji text;
    text.Base = Pen(6);
    text.StartX = 0, text.StartY = 0, text.EndX = 26, text.EndY = 15; // 30 degrees
    text.SizeX = text.SizeY = 5;
    text.Text = "turned";
    doc.AppendMoji(text);
    const std::string plain = DrawSvgPicture(doc, nullptr, {"t", "p", "d"});
    EXPECT_NE(plain.find(" rotate(29.98)"), std::string::npos);
    test::TLocaleSwitch german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not available (scripts/setup generates it)";
    EXPECT_EQ(DrawSvgPicture(doc, nullptr, {"t", "p", "d"}), plain);
}

TEST(SvgPicture, RendersWithARealSvgRenderer) {
    VELLIMOR_SKIP_ON_WINDOWS("the renderer (rsvg-convert) is a program of the build machine");
    std::string out;
    if (test::RunCommand("command -v rsvg-convert", out) != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    TJwwData doc;
    StartDrawing(doc);
    for (int i = 0; i < 50; ++i)
        doc.AppendSen(TEntJwwSen{Pen(uint16_t(1 + i % 9)), -300.0 + 12 * i, -200, 12.0 * i, 200});
    TEntJwwMoji text;
    text.Base = Pen(2);
    text.EndX = 40;
    text.SizeY = 8;
    text.Text = "\x90\x7d\x96\xca"; // 図面
    doc.AppendMoji(text);
    const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
    ASSERT_TRUE(cut.Status);
    test::TempDir dir;
    const std::string svg = (dir / "picture.svg").string(), png = (dir / "picture.png").string();
    ASSERT_TRUE(WritePictureFile(svg, DrawSvgPicture(doc, &cut.DeletedEntries, {"図", "p", "d"})));
    ASSERT_EQ(
        test::RunCommand("rsvg-convert -o " + test::ShellQuote(png) + " " + test::ShellQuote(svg),
                         out, true),
        0)
        << out;
    const std::vector<unsigned char> bytes = test::ReadFileBytes(png);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
}

} // namespace
} // namespace vellimor
