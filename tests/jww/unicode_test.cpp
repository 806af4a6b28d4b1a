// Drawings whose strings are stored in the Unicode form, built by our own
// writer: every string comes back in the form it was read, the texts the
// writer makes take the drawing's form, and a cut-off Unicode string fails
// the load where it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

using namespace vellimor::test;

// Every string the document holds, in order, for comparing two documents.
std::vector<TJwwText> Strings(const TJwwData& doc) {
    std::vector<TJwwText> s = {doc.Header.Memo};
    for (const auto& l : doc.Layers)
        s.push_back(l.Name);
    for (const auto& g : doc.LayerGroups)
        s.push_back(g.Name);
    for (const auto& c : doc.ColorsEx)
        s.push_back(c.Name);
    for (const auto& t : doc.LineTypesEx)
        s.push_back(t.Name);
    for (const auto& t : doc.Texts()) {
        s.push_back(t.FontName);
        s.push_back(t.Text);
    }
    for (const auto& d : doc.Dimensions())
        s.push_back(d.DimText.Text);
    for (const auto& d : doc.BlockDefs)
        s.push_back(d.Name);
    return s;
}

// A version-700 drawing with a text, a dimension and a named block.
void MakeBlocksDrawing(TJwwData& doc) {
    MakeDrawing(doc, 700);
    auto d = AddBlockDef(doc, 1, "");
    DefAddLine(doc.BlockDefs[d], Line(0, 0, 10, 0));
    doc.AppendBlock(Insert(1, 20, 20));
    doc.AppendSunpou(Dimension(0, 0, 100, 0));
    doc.ColorsEx[5].Name = "";      // written as Color_5
    doc.LineTypesEx[3].Name = "\t"; // written as LType_3
}

TEST(UnicodeDrawing, ResavesExactlyWithEveryStringInItsForm) {
    TJwwData doc;
    MakeBlocksDrawing(doc);
    UseUnicodeNames(doc);
    doc.BlockDefs[0].Name = UnicodeText("ブロック１");
    doc.AppendMoji(UnicodeTextRecord(-50, 40, "平面図 A-1"));
    const std::vector<unsigned char> first = Saved(doc);
    // The memo "memo\r\n" at offset 12: the marker, then 6 code units.
    ASSERT_GT(first.size(), 16u);
    EXPECT_EQ(std::vector<unsigned char>(first.begin() + 12, first.begin() + 16),
              (std::vector<unsigned char>{0xFF, 0xFE, 0xFF, 0x06}));

    TJwwData back;
    ASSERT_TRUE(Ok(Loaded(back, first)));
    EXPECT_EQ(back.TextForm(), TTextForm::Unicode);
    EXPECT_EQ(back.BlockDefs.at(0).Name, UnicodeText("ブロック１"));
    EXPECT_EQ(back.Texts().at(0).Text, UnicodeText("平面図 A-1"));
    EXPECT_EQ(back.ColorsEx[5].Name, UnicodeText("Color_5"));
    EXPECT_EQ(back.LineTypesEx[3].Name, UnicodeText("LType_3"));
    EXPECT_EQ(back.Layers[1].Name, UnicodeText("L0-1"));
    // What was written once is written again byte for byte.
    EXPECT_EQ(Saved(back), first);
}

TEST(UnicodeDrawing, MixedFormsComeBackAsTheyCame) {
    TJwwData doc;
    MakeBlocksDrawing(doc); // Shift-JIS memo: the drawing's form is Shift-JIS
    doc.Layers[1].Name = UnicodeText("壁");
    doc.LayerGroups[2].Name = UnicodeText("");
    doc.BlockDefs[0].Name = UnicodeText("ブロック");
    TEntJwwMoji t = UnicodeTextRecord(-50, 40, "寸法");
    t.FontName = "MS Gothic";
    doc.AppendMoji(t);
    const std::vector<unsigned char> first = Saved(doc);

    TJwwData back;
    ASSERT_TRUE(Ok(Loaded(back, first)));
    EXPECT_EQ(back.TextForm(), TTextForm::ShiftJis);
    std::vector<TJwwText> expected = Strings(doc);
    // The writer's substitutions, in the drawing's form.
    expected[1 + 256 + 16 + 5] = TJwwText("Color_5");
    expected[1 + 256 + 16 + 257 + 3] = TJwwText("LType_3");
    EXPECT_EQ(Strings(back), expected);
    EXPECT_EQ(back.LayerGroups[2].Name, UnicodeText(""));
    EXPECT_EQ(Saved(back), first);
}

TEST(UnicodeDrawing, TextsAreCutAtWholeCharacters) {
    const std::u16string pair = {0xD83D, 0xDE00};
    struct Case {
        std::u16string Text;
        std::size_t Kept;
    };
    const Case cases[] = {
        {std::u16string(253, u'a') + pair, 255}, // 255 bytes in Shift-JIS: kept
        {std::u16string(254, u'a') + pair, 254}, // the pair would cross the cut
        {std::u16string(300, u'x'), 255},
    };
    for (const Case& c : cases) {
        TJwwData doc;
        MakeDrawing(doc, 700);
        UseUnicodeNames(doc);
        TEntJwwMoji t = UnicodeTextRecord(0, 0, "");
        t.Text = TJwwText::FromUnits(c.Text);
        doc.AppendMoji(t);
        TJwwData back;
        ASSERT_TRUE(Ok(Loaded(back, Saved(doc))));
        EXPECT_EQ(back.Texts().at(0).Text, TJwwText::FromUnits(c.Text.substr(0, c.Kept)))
            << c.Text.size();
    }
}

TEST(UnicodeDrawing, ACutOffStringFailsWhereItsUnitsBegin) {
    TJwwData doc;
    MakeDrawing(doc, 700);
    UseUnicodeNames(doc);
    doc.AppendMoji(UnicodeTextRecord(0, 0, "Unicode 本文"));
    std::vector<unsigned char> bytes = Saved(doc);
    const std::string text = UnicodeText("Unicode 本文").Bytes;
    const std::vector<unsigned char> units(text.begin(), text.end());
    const auto at = std::search(bytes.begin(), bytes.end(), units.begin(), units.end());
    ASSERT_NE(at, bytes.end());
    const int64_t offset = at - bytes.begin();
    // Cut inside the code units, or inside the marker FF FE FF (whose 16-bit
    // word starts 3 bytes before the units).
    for (std::size_t keep : {std::size_t(offset) + 3, std::size_t(offset) - 2}) {
        SCOPED_TRACE(keep);
        TJwwData back;
        const TStatus s =
            Loaded(back, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(keep)));
        EXPECT_FALSE(s);
        EXPECT_NE(s.Message.find("cut off inside entity 1 of 1"), std::string::npos) << s.Message;
        EXPECT_EQ(s.Offset, keep == std::size_t(offset) + 3 ? offset : offset - 3);
    }
}

} // namespace
} // namespace vellimor
