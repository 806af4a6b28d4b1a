// The settings texts of version-700 drawings: the rule against the real
// drawings and against texts that come close, and the trimming that keeps
// them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "blocks/explode.h"
#include "document/settingstexts.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"
#include "trim/cutoutside.h"

namespace vellimor {
namespace {

using namespace vellimor::test;

std::vector<std::string> AsTexts(const std::vector<TDrawingSetting>& settings) {
    std::vector<std::string> texts;
    for (const TDrawingSetting& s : settings)
        texts.push_back(s.Name + " = " + s.Value);
    return texts;
}

// The live texts of lists, in drawing order, in UTF-8.
std::vector<std::string> LiveTexts(const TEntityLists& lists) {
    std::vector<std::string> texts;
    for (const TEntJwwOrder& o : lists.Orders())
        if (o.Kind == KindMoji)
            texts.push_back(JwwTextToUtf8(lists.Texts()[std::size_t(o.Index)].Text));
    return texts;
}

TEST(SettingsTexts, EveryVersion700CorpusDrawingHoldsTheSixAndNoOtherTextLooksLikeThem) {
    VELLIMOR_REQUIRE_CORPUS();
    // The form alone, written independently of the rule.
    const std::regex form("(Printer|View|Draw)_[A-Za-z0-9_]+ = -?[0-9]+");
    const std::vector<std::string> six(std::begin(CorpusSettingsTexts),
                                       std::end(CorpusSettingsTexts));
    int withSettings = 0;
    for (const auto& file : CorpusFiles()) {
        SCOPED_TRACE(file.filename().string());
        TJwwData doc;
        const TStatus loaded = LoadFromFile(doc, file.string());
        ASSERT_TRUE(loaded) << loaded.Message;
        // Every text of the drawing and of its block definitions that has
        // the form, wherever it lies.
        std::vector<std::string> formed;
        for (const std::string& t : LiveTexts(doc))
            if (std::regex_match(t, form))
                formed.push_back(t);
        for (const TEntJwwBlockDef& def : doc.BlockDefs)
            for (const std::string& t : LiveTexts(def))
                if (std::regex_match(t, form))
                    formed.push_back(t);

        const std::vector<TDrawingSetting> settings = DrawingSettings(doc);
        if (doc.Header.Version < FirstSettingsTextVersion) {
            EXPECT_TRUE(settings.empty());
            EXPECT_TRUE(formed.empty());
            continue;
        }
        ++withSettings;
        // The six, and no other text of the drawing has their form; the
        // last one's value differs between the drawings. They close the
        // drawing order.
        EXPECT_EQ(formed, AsTexts(settings));
        ASSERT_EQ(settings.size(), 6u);
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_EQ(AsTexts(settings)[k], six[k]);
        EXPECT_EQ(settings[5].Name, "Draw_BmpTOUKA");
        for (std::size_t k = 1; k <= 6; ++k) {
            const TEntJwwOrder o = doc.Orders()[std::size_t(doc.ObjectCount()) - k];
            ASSERT_EQ(o.Kind, KindMoji);
            EXPECT_TRUE(IsSettingsText(doc, doc.Texts()[std::size_t(o.Index)]));
        }
        // The trimming keeps all six; no other text lies outside.
        const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(cut.Status) << cut.Status.Message;
        EXPECT_EQ(AsTexts(DrawingSettings(doc)), AsTexts(settings));
        EXPECT_EQ(cut.Figures.Kinds[KindMoji].Deleted, 0);
    }
    EXPECT_EQ(withSettings, 7); // the version-700 drawings of the corpus
}

TEST(SettingsTexts, TextsThatComeCloseAreDrawingContent) {
    const TEntJwwMoji jw = SettingsTextRecord("Printer_Orientation = 0");
    const auto with = [&jw](auto change) {
        TEntJwwMoji t = jw;
        change(t);
        return t;
    };
    const auto reading = [](const char* text) { return SettingsTextRecord(text); };
    struct TCase {
        const char* What;
        int32_t Version;
        TEntJwwMoji Text;
        bool Setting;
    };
    const TCase cases[] = {
        {"as Jw_cad writes it", 700, jw, true},
        {"in the Unicode form", 700, SettingsTextRecord("View_Direct2d = 1", TTextForm::Unicode),
         true},
        {"a negative value", 700, reading("Draw_BmpTOUKA = -12"), true},
        {"a name with digits and _", 700, reading("Printer_Bmp_2 = 0"), true},
        // Left open by the rule: the pen differs between the programs
        // that wrote the drawings, and the layer may be the one in use.
        {"another pen, layer, size and font", 700, with([](TEntJwwMoji& t) {
             t.Base = Pen(9, 9);
             t.Base.Layer = 5;
             t.Base.LayerGroup = 3;
             t.SizeX = t.SizeY = 2;
             t.FontName = "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"; // ＭＳ 明朝
         }),
         true},

        {"a version-600 drawing", 600, jw, false},
        {"1e-9 to the right", 700, with([](TEntJwwMoji& t) { t.StartX = t.EndX = 1e-9; }), false},
        {"1e-9 higher", 700, with([](TEntJwwMoji& t) { t.StartY = t.EndY = -1000 + 1e-9; }), false},
        {"with a length, as a text a user writes", 700, with([](TEntJwwMoji& t) { t.EndX = 34.5; }),
         false},
        {"ending elsewhere", 700, with([](TEntJwwMoji& t) { t.EndY = -999; }), false},
        {"no blanks around =", 700, reading("Printer_Orientation=0"), false},
        {"two blanks before =", 700, reading("Printer_Orientation  = 0"), false},
        {"a blank after the value", 700, reading("Printer_Orientation = 0 "), false},
        {"a line break after the value", 700, reading("Printer_Orientation = 0\r\n"), false},
        {"another prefix", 700, reading("Plotter_Orientation = 0"), false},
        {"the prefix in lower case", 700, reading("printer_Orientation = 0"), false},
        {"the prefix alone", 700, reading("Printer_ = 0"), false},
        {"no value", 700, reading("Printer_Orientation = "), false},
        {"a fraction", 700, reading("Printer_Orientation = 0.5"), false},
        {"a word", 700, reading("View_Direct2d = on"), false},
        {"a sign alone", 700, reading("View_Direct2d = -"), false},
        {"a full-width digit", 700, reading("Printer_Orientation = \x82\x4f"), false},
        {"a Japanese name", 700, reading("Printer_\x88\xf3\x8d\xfc = 0"), false}, // 印刷
        {"a caption before it", 700, reading("\x88\xf3\x8d\xfc Printer_Orientation = 0"), false},
        {"a blank before it", 700, reading(" Printer_Orientation = 0"), false},
        {"an empty text", 700, reading(""), false},
    };
    for (const TCase& c : cases) {
        TJwwData doc;
        doc.Header.Version = c.Version;
        EXPECT_EQ(IsSettingsText(doc, c.Text), c.Setting) << c.What;
    }
}

TEST(SettingsTexts, TrimmingKeepsTheDrawingsOwnOnEveryPaperAndCountsThemKept) {
    // A3, A0 and 3A, the largest paper below which (0, -1000) lies.
    for (const int32_t paper : {3, 0, 9}) {
        SCOPED_TRACE(paper);
        TJwwData built;
        MakeDrawing(built, 700, paper);
        built.AppendSen(Line(-10, 0, 10, 0));
        built.AppendSen(Line(90000, 0, 90010, 0)); // outside
        AddSettingsTexts(built);
        // A text of the drawing at the same place, but with a length.
        TEntJwwMoji near = SettingsTextRecord("View_Zoom = 2");
        near.EndX = 19.5;
        built.AppendMoji(near);
        // A block holding a settings text, placed at the origin unturned:
        // its copy stands exactly where the settings texts stand, but it is
        // the block's content.
        const std::size_t def = AddBlockDef(built, 1, "S");
        DefAddText(built.BlockDefs[def], SettingsTextRecord("View_Direct2d = 0"));
        built.AppendBlock(Insert(1, 0, 0));
        TJwwData doc;
        ASSERT_TRUE(Loaded(doc, Saved(built)));

        const TCutSummary cut = CutOutsidePaper(doc, ExplodeBlocks(doc), nullptr);
        ASSERT_TRUE(cut.Status) << cut.Status.Message;
        const TKindFigures& lines = cut.Figures.Kinds[KindSen];
        const TKindFigures& texts = cut.Figures.Kinds[KindMoji];
        EXPECT_EQ(lines.Deleted, 1);
        EXPECT_EQ(texts.Before, 7);
        EXPECT_EQ(texts.Copies, 1);
        EXPECT_EQ(texts.Deleted, 2); // the near one and the block's copy
        EXPECT_EQ(texts.Kept, 6);
        EXPECT_EQ(cut.Deleted, 3);
        EXPECT_EQ(cut.Kept, 7);
        EXPECT_EQ(cut.Figures.Total(&TKindFigures::Kept), 7);

        TJwwData back;
        ASSERT_TRUE(Loaded(back, Saved(doc)));
        const std::vector<std::string> six(std::begin(CorpusSettingsTexts),
                                           std::end(CorpusSettingsTexts));
        EXPECT_EQ(LiveTexts(back), six);
        EXPECT_EQ(AsTexts(DrawingSettings(back)), six);
    }
}

} // namespace
} // namespace vellimor
